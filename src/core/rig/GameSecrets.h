#pragma once
// Keys and secrets of the platform kits. They are never shipped with the game's content: each is
// read from an environment variable or, failing that, from a secrets file outside the content
// folder, `$XDG_CONFIG_HOME/lornfield/secrets.json` (default `~/.config/lornfield/secrets.json`,
// or the file named by LORNFIELD_SECRETS_FILE). A missing value is empty. Values are never logged.
//
// The secrets file:
//   {"vexil": {"android": {"clientSecret": "...", "trackerSDKKey": "..."},
//              "iOS":     {"clientSecret": "...", "trackerSDKKey": "..."}},
//    "tenjinSDKKey": "...", "androidTapJoySDKKey": "...", "iOSTapJoySDKKey": "..."}
#include <string>

struct GameSecrets {
    std::string vexilAndroidClientSecret;
    std::string vexilAndroidTrackerSDKKey;
    std::string vexilIOSClientSecret;
    std::string vexilIOSTrackerSDKKey;
    std::string tenjinSDKKey;
    std::string androidTapJoySDKKey;
    std::string iOSTapJoySDKKey;

    // Read on first use and kept for the process.
    static const GameSecrets& Get();
    // Reads them again (after the environment or the file changed).
    static void Reload();
    // The secrets file that is read when present.
    static std::string FilePath();
};
