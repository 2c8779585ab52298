/*
 * Queues timed notifications in memory and, on a poll, moves those whose time has come to the
 * posted list, then tries to show them through a blocking D-Bus call. A system registered with
 * World drives the polling and the reset. The session bus is opened on first need and tried at
 * most once between resets; when it can't be used, the posted list is the whole record. Ids
 * returned by the service are kept so that a later cancel can close what is on screen.
 */
#include "engine/platform/desktop_notifier.h"

#include <dbus/dbus.h>

#include <cstdlib>

#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/world.h"

namespace engine {

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 500;

class NotifierSystem : public System {
public:
    void Frame() override { DesktopNotifier::Get().Poll(); }
    void Reset() override { DesktopNotifier::Get().Reset(); }
};
}  // namespace

DesktopNotifier& DesktopNotifier::Get() {
    static DesktopNotifier n;
    static NotifierSystem sys;
    // The first Get registers the system, so no polling happens before some code has asked for the
    // notifier. Both objects are static, which keeps the pointer given to World valid.
    static bool reg = false;
    if (!reg) {
        reg = true;
        World::AddSystem(&sys);
    }
    return n;
}

// Forgets the shown ids without closing those notifications; CancelAll has to run first if they
// should leave the screen.
void DesktopNotifier::Reset() {
    pending_.clear();
    posted_.clear();
    channels_.clear();
    shownIds_.clear();
    mode_ = Mode::Auto;
    loggedRecorder_ = false;
    if (bus_) {
        auto* c = static_cast<DBusConnection*>(bus_);
        // libdbus wants a private connection closed before its last reference is dropped.
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
    bus_ = nullptr;
    triedBus_ = false;
}

void DesktopNotifier::SetMode(Mode mode) {
    // Reset puts the mode back to Auto, so the new mode is stored after it. It also empties the
    // queue, so a mode is chosen before entries are scheduled.
    Reset();
    mode_ = mode;
}

// Remembers a failure as well as a success: after one failed try it returns false at once until
// Reset clears triedBus_.
bool DesktopNotifier::Connect() {
    if (bus_) return true;
    if (triedBus_) return false;
    triedBus_ = true;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Only Auto looks at the headless flag and the address; Bus goes on to the connection attempt
    // even when both speak against it.
    if (mode_ == Mode::Recorder || (mode_ == Mode::Auto && (Application::IsHeadless() || !address || !*address))) return false;
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
    if (!c) {
        Log::Warning(std::string("Notifications: no session bus (") + (err.message ? err.message : "unknown") +
                     "); notifications are recorded only");
        dbus_error_free(&err);
        // The warning has already told the log, so UsingBus doesn't add its own line.
        loggedRecorder_ = true;
        return false;
    }
    // By default libdbus ends the process when a bus connection is lost; the game has to outlive
    // its session bus.
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    bus_ = c;
    return true;
}

// Not a plain query: the first call may open the connection.
bool DesktopNotifier::UsingBus() {
    const bool bus = Connect();
    if (!bus && !loggedRecorder_) {
        loggedRecorder_ = true;
        Log::Info("Notifications: no desktop notification service in this run; notifications are recorded only");
    }
    return bus;
}

// Only the id is kept. Registering a known id again changes nothing.
void DesktopNotifier::RegisterChannel(const std::string& id, const std::string&, const std::string&, int) {
    for (const std::string& c : channels_)
        if (c == id) return;
    channels_.push_back(id);
}

void DesktopNotifier::Schedule(const Entry& entry) { pending_.push_back(entry); }

void DesktopNotifier::Poll() {
    if (pending_.empty()) return;
    const DateTime now = Clock::UtcNow();
    std::vector<Entry> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An entry due exactly now counts: with now at tick 200, entries at 100 and 200 go and one
        // at 201 stays. They leave in the order they were scheduled, not by fire time.
        if (it->fireUtc.Ticks() <= now.Ticks()) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Entry& e : due) {
        // Recorded before the sending, so an entry the desktop refuses is still listed as posted.
        posted_.push_back(e);
        std::uint32_t id = 0;
        // UsingBus comes first because Post uses bus_ without a null check.
        if (UsingBus() && Post(e, id)) shownIds_.push_back(id);
    }
}

bool DesktopNotifier::Post(const Entry& e, std::uint32_t& id) {
    auto* c = static_cast<DBusConnection*>(bus_);
    DBusMessage* m = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!m) return false;
    const char* app = "Lornfield";
    // Zero asks for a new notification instead of replacing an earlier one.
    dbus_uint32_t replaces = 0;
    const char* icon = e.icon.c_str();
    const char* summary = e.title.c_str();
    const char* body = e.text.c_str();
    // Minus one leaves the display time to the notification service.
    dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(m, &args);
    // The arguments must follow the order and types of Notify. For basic types libdbus takes the
    // address of the value, hence the local pointer variables.
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    // No actions and no hints are sent, but the signature still needs both arrays, so each is
    // opened and closed empty.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_close_container(&args, &actions);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    DBusError err;
    dbus_error_init(&err);
    // Holds up the calling thread for at most 500 ms per entry, so three due entries with a silent
    // service can cost 1.5 seconds of one frame.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, m, kCallTimeoutMs, &err);
    dbus_message_unref(m);
    if (!reply) {
        Log::Warning(std::string("Notifications: the desktop did not take \"") + e.title + "\": " + (err.message ? err.message : ""));
        dbus_error_free(&err);
        return false;
    }
    dbus_uint32_t got = 0;
    const bool ok = dbus_message_get_args(reply, &err, DBUS_TYPE_UINT32, &got, DBUS_TYPE_INVALID);
    if (!ok) dbus_error_free(&err);
    dbus_message_unref(reply);
    id = got;
    return ok;
}

// Best effort: without a bus it does nothing, and a failed call is dropped without a log line.
void DesktopNotifier::Close(std::uint32_t id) {
    auto* c = static_cast<DBusConnection*>(bus_);
    if (!c) return;
    DBusMessage* m = dbus_message_new_method_call(kService, kPath, kService, "CloseNotification");
    if (!m) return;
    dbus_uint32_t v = id;
    dbus_message_append_args(m, DBUS_TYPE_UINT32, &v, DBUS_TYPE_INVALID);
    DBusError err;
    dbus_error_init(&err);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, m, kCallTimeoutMs, &err);
    dbus_message_unref(m);
    if (reply) dbus_message_unref(reply);
    else dbus_error_free(&err);
}

void DesktopNotifier::CancelAll() {
    pending_.clear();
    for (std::uint32_t id : shownIds_) Close(id);
    shownIds_.clear();
}

}  // namespace engine
