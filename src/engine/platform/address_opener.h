#pragma once
// Opening an address with the system: a web page, the store page of an application or a new e-mail.
//
// Only three kinds of address are opened:
//   http:// and https://   web pages
//   mailto:                a new e-mail
//   market://details?id=X  the store page of application X, opened as its web page
//                          (https://play.google.com/store/apps/details?id=X)
// Anything else (other schemes, control characters, a store link of another form) is logged and
// refused. The accepted address reaches the desktop's opener (`xdg-open`) as one argument of a
// process started without a shell, so no character of it is ever interpreted by one.
//
// Headless runs (tests, the headless game) never start a process: the address is logged. Tests
// install a recorder in place of the desktop launcher.
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The last step: hands an accepted address to the system.
class AddressLauncher {
public:
    virtual ~AddressLauncher() = default;
    virtual bool Launch(const std::string& address) = 0;
};

// Starts `xdg-open <address>` through posix_spawnp (no shell) and reaps it in the background.
class DesktopAddressLauncher : public AddressLauncher {
public:
    bool Launch(const std::string& address) override;
};

// Keeps what would have been opened (tests).
class RecordingAddressLauncher : public AddressLauncher {
public:
    bool Launch(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class AddressOpener {
public:
    static constexpr const char* kStorePrefix = "market://details?id=";
    static constexpr const char* kStoreWebPrefix = "https://play.google.com/store/apps/details?id=";

    // Checks and maps the address and hands it to the launcher. False (logged) when refused or when
    // the launch failed.
    static bool Open(const std::string& address);
    // The address as it would be launched, or "" when it is refused (no log).
    static std::string Accept(const std::string& address);

    // Replaces the launcher (tests: a RecordingAddressLauncher); null goes back to the default.
    // Returns the launcher now in use. The run-state reset restores the default.
    static AddressLauncher* SetLauncher(std::unique_ptr<AddressLauncher> launcher);
    // Installs and returns a fresh recorder.
    static RecordingAddressLauncher* Record();
};

}  // namespace engine
