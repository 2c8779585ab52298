/*
 * Turns an untyped address into one that may be launched, or refuses it, then hands it to a
 * launcher. Accept has no side effects and refuses whatever it does not recognise; Open launches
 * only what Accept returned. The launcher lives in one shared state that SetLauncher and the
 * run-state reset change, and when it is empty Open uses a temporary desktop launcher.
 */
#include "engine/platform/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"

// posix_spawnp takes the environment as an argument, so the opener inherits the desktop session's
// variables through this.
extern char** environ;

namespace engine {

namespace {
struct OpenerState {
    std::unique_ptr<AddressLauncher> launcher;  // null: the default
};
OpenerState& St() {
    static OpenerState s;
    // Being static, this registers the reset callback once, on the first use of the state.
    [[maybe_unused]] static const int reset = RunState::OnReset([] { St().launcher.reset(); });
    return s;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    // The casts matter because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) return false;
    return true;
}

bool HasControlCharacter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters,
        // refusing UTF-8 text.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// An application identifier: dot-separated names of letters, digits and underscores.
bool ValidApplicationId(const std::string& id) {
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    // Since & and = are not allowed, an identifier cannot add further query parameters to the web
    // address it is appended to.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}
}  // namespace

std::string AddressOpener::Accept(const std::string& address) {
    if (address.empty() || HasControlCharacter(address)) return {};
    if (StartsWithNoCase(address, kStorePrefix)) {
        // The prefix matches in any case, but the identifier keeps its own spelling.
        std::string id = address.substr(std::strlen(kStorePrefix));
        if (!ValidApplicationId(id)) return {};
        return std::string(kStoreWebPrefix) + id;
    }
    if (StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://")) {
        std::string rest = address.substr(address.find("//") + 2);
        return rest.empty() ? std::string() : address;
    }
    // Seven is the length of "mailto:", so a bare scheme with nothing after it is refused.
    if (StartsWithNoCase(address, "mailto:")) return address.size() > 7 ? address : std::string();
    return {};
}

bool AddressOpener::Open(const std::string& address) {
    std::string target = Accept(address);
    if (target.empty()) {
        Log::Error("Refused to open the address \"" + address + "\": only http, https, mailto and store links are opened");
        return false;
    }
    OpenerState& s = St();
    // An installed launcher takes precedence over the headless check, so a recorder still receives
    // addresses in headless tests.
    if (!s.launcher && Application::IsHeadless()) {
        Log::Info("Open address (headless, not launched): " + target);
        return true;
    }
    AddressLauncher* l = s.launcher.get();
    // May live on the stack, because Launch leaves nothing behind that refers to the object; the
    // waiting thread holds only the process id.
    DesktopAddressLauncher desktop;
    if (!l) l = &desktop;
    if (!l->Launch(target)) {
        Log::Error("The address could not be opened: " + target);
        return false;
    }
    return true;
}

AddressLauncher* AddressOpener::SetLauncher(std::unique_ptr<AddressLauncher> launcher) {
    // Destroys the previous launcher, so a pointer returned earlier by Record or SetLauncher is no
    // longer valid.
    St().launcher = std::move(launcher);
    return St().launcher.get();
}

RecordingAddressLauncher* AddressOpener::Record() {
    auto r = std::make_unique<RecordingAddressLauncher>();
    RecordingAddressLauncher* raw = r.get();
    SetLauncher(std::move(r));
    return raw;
}

bool DesktopAddressLauncher::Launch(const std::string& address) {
    // argv needs writable strings, hence the local copies.
    std::string program = "xdg-open";
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number directly instead of setting errno. Success means the opener was
    // started, not that the address was shown.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(std::string("xdg-open could not be started: ") + std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends, so no finished child lingers.
    std::thread([pid] {
        int status = 0;
        // Blocks until the opener exits, which is why it runs on a thread of its own.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
