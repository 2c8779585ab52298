#pragma once
// Local notifications on the desktop. Each entry keeps its fire time; when it falls due (the game
// is minimised then: a resume cancels everything) it is posted to the desktop's notification
// service, org.freedesktop.Notifications on the session bus, with the game's icon. Cancelling drops
// the pending entries and closes the shown ones. Headless, or without a session bus, the notifier
// logs that once and records what it would have posted.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace engine {

class DesktopNotifier {
public:
    struct Entry {
        std::string title;
        std::string text;
        std::string icon;  // a file path
        std::string data;  // handed back when the notification opens the game
        DateTime fireUtc;
    };
    enum class Mode { Auto, Bus, Recorder };

    static DesktopNotifier& Get();

    void RegisterChannel(const std::string& id, const std::string& name, const std::string& description, int importance);
    void Schedule(const Entry& entry);
    void CancelAll();
    // Posts the entries that fell due (the frame loop calls it).
    void Poll();

    // Auto: the bus in a windowed run with a session bus, else the recorder.
    void SetMode(Mode mode);
    bool UsingBus();

    const std::vector<Entry>& Pending() const { return pending_; }
    const std::vector<Entry>& Posted() const { return posted_; }
    const std::vector<std::string>& Channels() const { return channels_; }
    // Ids the notification service gave the shown notifications.
    const std::vector<std::uint32_t>& Shown() const { return shownIds_; }

    void Reset();

private:
    bool Connect();
    bool Post(const Entry& e, std::uint32_t& id);
    void Close(std::uint32_t id);

    Mode mode_ = Mode::Auto;
    void* bus_ = nullptr;
    bool triedBus_ = false;
    bool loggedRecorder_ = false;
    std::vector<Entry> pending_;
    std::vector<Entry> posted_;
    std::vector<std::string> channels_;
    std::vector<std::uint32_t> shownIds_;
};

}  // namespace engine
