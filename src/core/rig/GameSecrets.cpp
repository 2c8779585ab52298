/*
 * Fills one process-wide GameSecrets record from environment variables and a JSON file. Read asks
 * FilePath where the file is, accepts it only when its mode shuts out group and others and its
 * text parses to an object, then settles each key by itself, environment first. Get runs Read on
 * first use and afterwards returns the cached record, which Reload overwrites. A file that is
 * absent or refused is no failure for the caller: the keys that the environment lacks just stay
 * empty.
 */
#include "core/rig/GameSecrets.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/json_record.h"
#include "engine/kernel/log.h"

namespace {
std::optional<GameSecrets>& Cached() {
    static std::optional<GameSecrets> s;
    return s;
}

// A variable that is set but empty counts as unset, so it can't blank a key that the file
// provides.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// The string at a path of keys, or "" (a value of another type reads as missing).
std::string At(const nlohmann::json& root, const char* const (&path)[3]) {
    const nlohmann::json* j = &root;
    for (const char* key : path) {
        // Shorter paths leave the remaining slots null: {"tenjinSDKKey"} takes one step from the
        // root and stops here.
        if (!key) break;
        if (!j->is_object()) return {};
        auto it = j->find(key);
        if (it == j->end()) return {};
        j = &*it;
    }
    return j->is_string() ? j->get<std::string>() : std::string();
}

GameSecrets Read() {
    GameSecrets s;
    nlohmann::json file = nlohmann::json::object();
    const std::string path = GameSecrets::FilePath();
    std::error_code ec;
    struct stat st {};
    // The error_code overload keeps a failing look-up from throwing. An absent file is not logged,
    // unlike one that is refused below.
    const bool present = !path.empty() && std::filesystem::is_regular_file(path, ec) && ::stat(path.c_str(), &st) == 0;
    // Any group or other bit refuses the file: 0640 leaves 040 and is rejected, 0600 leaves 0 and
    // passes.
    if (present && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Keys that others can read are no secret, and keys that others can write are not ours.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        engine::Log::Error("Secrets file " + path + " has mode " + mode +
                           ": it is read only when no one but its owner can read or write it (chmod 600); its keys stay empty");
    } else if (present) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The parser's own message may quote the file, so only the path is logged.
        nlohmann::json parsed;
        if (engine::json::ParseText(text.str(), parsed) != engine::json::ParseStatus::Ok || !parsed.is_object()) {
            engine::Log::Error("Secrets file " + path + " is not a JSON object; its keys stay empty");
        } else {
            // Until this line `file` is an empty object, so after a refusal At finds nothing while
            // the environment values still apply.
            file = std::move(parsed);
        }
    }
    struct Item {
        std::string GameSecrets::*field;
        const char* env;
        const char* path[3];
    };
    const Item items[] = {
        {&GameSecrets::vexilAndroidClientSecret, "LORNFIELD_VEXIL_ANDROID_CLIENT_SECRET", {"vexil", "android", "clientSecret"}},
        {&GameSecrets::vexilAndroidTrackerSDKKey, "LORNFIELD_VEXIL_ANDROID_TRACKER_SDK_KEY", {"vexil", "android", "trackerSDKKey"}},
        {&GameSecrets::vexilIOSClientSecret, "LORNFIELD_VEXIL_IOS_CLIENT_SECRET", {"vexil", "iOS", "clientSecret"}},
        {&GameSecrets::vexilIOSTrackerSDKKey, "LORNFIELD_VEXIL_IOS_TRACKER_SDK_KEY", {"vexil", "iOS", "trackerSDKKey"}},
        {&GameSecrets::tenjinSDKKey, "LORNFIELD_TENJIN_SDK_KEY", {"tenjinSDKKey"}},
        {&GameSecrets::androidTapJoySDKKey, "LORNFIELD_ANDROID_TAPJOY_SDK_KEY", {"androidTapJoySDKKey"}},
        {&GameSecrets::iOSTapJoySDKKey, "LORNFIELD_IOS_TAPJOY_SDK_KEY", {"iOSTapJoySDKKey"}},
    };
    for (const Item& item : items) {
        // The choice is made per key, so one key may come from the environment and its neighbour
        // from the file.
        if (const char* v = Env(item.env)) s.*item.field = v;
        else s.*item.field = At(file, item.path);
    }
    return s;
}
}  // namespace

std::string GameSecrets::FilePath() {
    // The override is final: if the file it names doesn't exist, the default places are not tried.
    if (const char* f = Env("LORNFIELD_SECRETS_FILE")) return f;
    // A relative XDG_CONFIG_HOME is passed over and HOME decides instead.
    if (const char* x = Env("XDG_CONFIG_HOME"); x && x[0] == '/') return std::string(x) + "/lornfield/secrets.json";
    if (const char* h = Env("HOME")) return std::string(h) + "/.config/lornfield/secrets.json";
    return {};
}

const GameSecrets& GameSecrets::Get() {
    if (!Cached()) Cached() = Read();
    return *Cached();
}

// Assigns into the existing record, so references handed out by Get stay valid and show the new
// values. Copies made from it, such as those in GlobalConfigs, don't change.
void GameSecrets::Reload() { Cached() = Read(); }
