// Local notifications: the queue around pause and resume, stored push moments, reward payloads and
// their windows, and the desktop notifier on a private session bus with a fake notification server.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/device/SettingsController.h"
#include "core/economy/ResourcesController.h"
#include "engine/clock.h"
#include "engine/json_record.h"
#include "engine/platform/desktop_notifier.h"
#include "engine/prefs.h"
#include "neighbours.h"
#include "services/notifications/NotificationController.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/NR_Panel.h"

// posix_spawnp takes the environment as an argument, and POSIX leaves it to the program to declare
// this variable.
extern char** environ;

namespace {

using engine::DesktopNotifier;

// The clock stands at noon UTC on 1 December 2026 and moves when a test advances it, so push
// moments can be written as fixed texts. Recorder mode keeps the tests off the desktop's real bus.
class Notifications : public neighbours::CoreRigTest {
protected:
    void SetUp() override {
        CoreRigTest::SetUp();
        engine::Clock::SetUtcOverride(engine::DateTime::FromYMDHMS(2026, 12, 1, 12, 0, 0));
        SettingsController::SetNotificationsOn(true);
        DesktopNotifier::Get().SetMode(DesktopNotifier::Mode::Recorder);
    }
    void TearDown() override {
        // The override is shared by the whole program and has to go before the next test.
        engine::Clock::ClearOverride();
        CoreRigTest::TearDown();
    }
    // Settings and stored prefs that the start should see must be in place before this call,
    // because the controller reads them while it starts.
    NotificationController* Start() {
        Boot();
        EXPECT_TRUE(StepUntilInited());
        return CoreSingleton<NotificationController>::Get();
    }
    static engine::DateTime Now() { return engine::Clock::UtcNow(); }
};

TEST_F(Notifications, APauseSendsTheQueueAndStoresItAResumeCancelsAndEmptiesIt) {
    NotificationController* n = Start();
    ASSERT_TRUE(n->IsInitialized());
    EXPECT_EQ(DesktopNotifier::Get().Channels(), std::vector<std::string>{"Dorrin_Channel"});
    EXPECT_TRUE(Logged("NOTIFY ANDROID REGISTER"));
    n->RegisterNotify("Lornfield", "Your Time Warp is Ready!", Now().AddHours(4), "small", "large", "Warp Ready");
    engine::World::SendApplicationPause(true);
    ASSERT_EQ(DesktopNotifier::Get().Pending().size(), 1u);
    // This entry is looked at before the resume further down, which empties the list.
    const auto& e = DesktopNotifier::Get().Pending()[0];
    EXPECT_EQ(e.title, "Lornfield");
    EXPECT_NEAR((e.fireUtc - Now()).TotalHours(), 4.0, 0.001);
    EXPECT_NE(e.icon.find("art/ui/big_icon.svg"), std::string::npos) << "every notification carries the game's icon";
    EXPECT_TRUE(Logged("SENDED NOTIFY ON ANDROID SEND with icon id = big_icon"));
    // The stored text is JSON within JSON: a list of texts, each of them one notification written
    // as JSON, which is why the time is searched for inside strings[0].
    NotificationController::PackingClass stored;
    ASSERT_TRUE(engine::json::Read(engine::Prefs::GetString("notifications"), stored));
    ASSERT_EQ(stored.strings.size(), 1u);
    EXPECT_NE(stored.strings[0].find("\"timeToPush\":\"2026-12-01 16:00:00\""), std::string::npos) << stored.strings[0];

    // One hour on it is 13:00, three hours before the push is due, so the list below is empty
    // because of the resume and not because the time has passed.
    engine::Clock::Advance(3600);
    engine::World::SendApplicationPause(false);
    EXPECT_TRUE(DesktopNotifier::Get().Pending().empty());
    // The second pause looks for leftovers: an entry still in the queue would be sent again and
    // the prefs key written again.
    engine::World::SendApplicationPause(true);
    EXPECT_TRUE(DesktopNotifier::Get().Pending().empty()) << "the queue emptied at the resume sends nothing";
    EXPECT_FALSE(engine::Prefs::HasKey("notifications"));
}

TEST_F(Notifications, PassedAndUnreadablePushMomentsAreDroppedWhenTheQueueIsRead) {
    NotificationController::PackingClass stored;
    // Against a clock at 12:00:00 the first moment is one second gone and the second is an hour
    // ahead. The third has another format, and the fourth names a day that February does not have.
    for (const char* at : {"2026-12-01 11:59:59", "2026-12-01 13:00:00", "01/12/2026 13:00", "2026-02-31 13:00:00"}) {
        NotificationController::NotificationInfo info{"t", "x", at, "", "", ""};
        stored.strings.push_back(engine::json::Write(info));
    }
    // The list is stored before Start, since the queue is read from the prefs during the start.
    engine::Prefs::SetString("notifications", engine::json::Write(stored));
    NotificationController* n = Start();
    ASSERT_TRUE(n->notifications.has_value());
    ASSERT_EQ(n->notifications->size(), 1u);
    EXPECT_EQ((*n->notifications)[0].timeToPush, "2026-12-01 13:00:00");
    EXPECT_TRUE(Logged("the push time \"01/12/2026 13:00\" is not readable; the notification is dropped"));
}

TEST_F(Notifications, NotificationsOffAtStartEndTheStartAtOnceAndSwitchingOnStartsThem) {
    // The switch is turned off before the start, so the controller finds it off when it first
    // looks.
    SettingsController::SetNotificationsOn(false);
    int ended = 0;
    NotificationController::OnEndOfInit.Add([&ended] { ++ended; });
    NotificationController* n = Start();
    // The end of the start is announced although nothing was initialised, so code waiting for the
    // event goes on.
    EXPECT_GE(ended, 1);
    EXPECT_FALSE(n->IsInitialized());
    n->RegisterNotify("t", "x", Now().AddHours(1), "", "", "");
    // The queue is an optional value that has not been created at this point, so the registration
    // above is dropped and not kept for later.
    EXPECT_FALSE(n->notifications.has_value());
    SettingsController::SetNotificationsOn(true);
    // One frame after the switch the controller must be ready, without another Boot.
    Step();
    EXPECT_TRUE(n->IsInitialized());
    EXPECT_EQ(NotificationController::RegisteredChannel(), "Dorrin_Channel");
}

TEST_F(Notifications, PayloadsKeepOnlyKnownPiecesWithCountsInRange) {
    NotificationController* n = Start();
    NotificationReward* r = n->notificationReward.get();
    ASSERT_NE(r, nullptr);
    struct Case {
        // Pieces are parted by semicolons, and each is a type and a count parted by a comma.
        std::string text;
        std::vector<std::pair<std::string, int>> items;  // empty: not kept
        const char* logged;
    };
    // A bad piece is skipped and the good ones beside it stay, but a payload over the limit for
    // bytes or pieces is dropped whole: the 17 good pieces are not cut down to 16. GOLD goes up to
    // 100000 and LIFE to 100, both ends included. The count 2147483648 is one more than a signed
    // 32-bit number can hold, so it is refused with a message of its own.
    const std::vector<Case> cases = {
        {"GOLD,100;LIFE,2", {{"GOLD", 100}, {"LIFE", 2}}, nullptr},
        {"GOLD,abc;LIFE,2", {{"LIFE", 2}}, nullptr},
        {"XP,5;GOLD,10", {{"GOLD", 10}}, nullptr},
        {"XP,5;MANA,1", {}, nullptr},
        {"GOLD,100000;HINT,100", {{"GOLD", 100000}, {"HINT", 100}}, nullptr},
        {"GOLD,-99999", {}, "\"GOLD,-99999\" is not a count from 1 to 100000; skipped"},
        {"GOLD,2147483648", {}, "\"GOLD,2147483648\" is outside 32 bits; skipped"},
        {"LIFE,101;SKIP,1", {{"SKIP", 1}}, "\"LIFE,101\" is not a count from 1 to 100; skipped"},
        {"GOLD,0", {}, "\"GOLD,0\" is not a count"},
        {std::string(2048, 'G'), {}, "a payload of 2048 bytes is over 1024; dropped"},
        {"GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1;GOLD,1",
         {},
         "a payload of 17 pieces is over 16; dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        // The payloads of the case before are cleared, so that a size of 1 below speaks for this
        // case alone.
        r->payloads.clear();
        r->counter = 0;
        r->AddNewPayload(c.text);
        if (c.items.empty()) {
            EXPECT_TRUE(r->payloads.empty());
        } else {
            ASSERT_EQ(r->payloads.size(), 1u);
            // The pieces are compared as a list, so their order counts as well as their types and
            // counts.
            std::vector<std::pair<std::string, int>> got;
            for (const auto& i : r->payloads[0].parsedPayload) got.emplace_back(i.type, i.count);
            EXPECT_EQ(got, c.items);
        }
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

TEST_F(Notifications, RewardWindowsOpenOneAtATimeAndAWindowClosedUnusedKeepsItsPayload) {
    NotificationController* n = Start();
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    // The change is measured from this balance, so the test does not depend on what a new player
    // starts with.
    const int before = wallet->GetResource(ResourcesController::ResourceType::COIN);
    // The one window open other than `previous`, once it comes.
    auto next = [this](NR_Panel* previous) -> NR_Panel* {
        NR_Panel* found = nullptr;
        StepUntil([&] {
            auto open = engine::World::FindObjectsOfType<NR_Panel>();
            // While no window is open, or more than one, or still the previous one, nothing is
            // taken and the frames go on. Two windows that stayed open together would therefore
            // end in a null and fail the caller's check.
            found = open.size() == 1 && open[0] != previous ? open[0] : nullptr;
            return found != nullptr;
        }, 600);
        return found;
    };
    // The three payloads end differently: GOLD is taken, SKIP is left behind, and HINT is taken
    // after it.
    n->LoadNotificationRewards({"GOLD,100", "SKIP,2", "HINT,3"});
    NR_Panel* first = next(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(NotificationController::IsOpened());
    first->Use();
    first->Use();  // a second tap on the closing window grants nothing more
    NR_Panel* second = next(first);
    ASSERT_NE(second, nullptr);
    // The balance is read once the second window is up, after both taps: 100 more and not 200.
    EXPECT_EQ(wallet->GetResource(ResourcesController::ResourceType::COIN), before + 100);
    // The second window is closed without its take button: the third follows.
    second->panel->gameObject()->SetActive(false);
    NR_Panel* third = next(second);
    ASSERT_NE(third, nullptr);
    third->Use();
    EXPECT_TRUE(StepUntil([] { return !NotificationController::IsOpened(); }, 600));
    // The two payloads that were used are gone from the list, and the one whose window was closed
    // without Use is still there.
    EXPECT_EQ(n->SaveNotificationRewards(), std::vector<std::string>{"SKIP,2"}) << "kept for the next start";
    EXPECT_EQ(wallet->GetResource(ResourcesController::ResourceType::COIN), before + 100);
}

// ------------------------------------------------------------------ the desktop notifier on a bus

// A private session bus (dbus-daemon) and a fake notification server on it.
class PrivateBus {
public:
    // Starts the daemon with its output going into a pipe and takes the bus address from the first
    // line it prints. An empty address counts as a failed start.
    bool Start() {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The daemon prints its address to descriptor 1, which becomes the write end of the pipe.
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        // With --nofork the daemon stays the very process that was spawned, so pid_ is the right
        // one to signal and wait for in Stop.
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1", nullptr};
        const int rc = posix_spawnp(&pid_, "dbus-daemon", &fa, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        // The parent must give up its own write end, or the read below would not see the end of
        // the pipe if the daemon quits without printing.
        close(out[1]);
        if (rc != 0) return false;
        char buf[512] = {};
        std::string line;
        // One read may bring just part of the line, so the parts are joined until the line break
        // arrives.
        while (line.find('\n') == std::string::npos) {
            const ssize_t n = read(out[0], buf, sizeof buf - 1);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        address_ = line.substr(0, line.find('\n'));
        return !address_.empty();
    }
    // The server thread is joined first, so it closes its connection while the bus is still
    // running.
    void Stop() {
        stop_ = true;
        if (server_.joinable()) server_.join();
        // The check matters because kill with -1 would signal every process the user may signal.
        // Resetting pid_ afterwards lets the destructor call Stop again without effect.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~PrivateBus() { Stop(); }
    const std::string& address() const { return address_; }

    struct Call {
        std::string method, icon, title, text;
        unsigned id = 0;
    };
    // Owns org.freedesktop.Notifications and answers Notify with growing ids.
    bool Serve() {
        DBusError err;
        dbus_error_init(&err);
        // A private connection is not shared with other users of libdbus in this process, and
        // libdbus allows only private ones to be closed, as the thread does at its end.
        DBusConnection* c = dbus_connection_open_private(address_.c_str(), &err);
        if (!c || !dbus_bus_register(c, &err)) return false;
        // The name is owned before the thread starts and before Serve returns, so the first Notify
        // finds a receiver. Without queueing, a name already taken fails here instead of waiting.
        if (dbus_bus_request_name(c, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            return false;
        server_ = std::thread([this, c] {
            // The id is raised before it is used, so the first notification gets 42. It cannot be
            // confused with the 0 that an unread id would hold.
            unsigned next = 41;
            // The call waits at most 50 ms for traffic, so stop_ is noticed soon, and it returns
            // false once the connection is lost.
            while (!stop_ && dbus_connection_read_write(c, 50)) {
                // One read can bring in several messages, so the queue is emptied before the next
                // wait.
                while (DBusMessage* m = dbus_connection_pop_message(c)) {
                    DBusMessage* reply = nullptr;
                    if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) {
                        // The arguments are read in the order the notification interface sends
                        // them: application name, id to replace, icon, title, text. The pointers
                        // lead into the message itself, so the texts are copied into a Call before
                        // the message is released.
                        const char *app, *icon, *title, *text;
                        dbus_uint32_t replaces;
                        DBusMessageIter it;
                        dbus_message_iter_init(m, &it);
                        dbus_message_iter_get_basic(&it, &app);
                        dbus_message_iter_next(&it);
                        dbus_message_iter_get_basic(&it, &replaces);
                        dbus_message_iter_next(&it);
                        dbus_message_iter_get_basic(&it, &icon);
                        dbus_message_iter_next(&it);
                        dbus_message_iter_get_basic(&it, &title);
                        dbus_message_iter_next(&it);
                        dbus_message_iter_get_basic(&it, &text);
                        dbus_uint32_t id = ++next;
                        {
                            std::lock_guard<std::mutex> lock(mu_);
                            calls_.push_back({"Notify", icon, title, text, id});
                        }
                        // The caller expects the new id as an unsigned 32-bit number and needs it
                        // to withdraw the notification later.
                        reply = dbus_message_new_method_return(m);
                        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                    } else if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "CloseNotification")) {
                        dbus_uint32_t id = 0;
                        dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                        {
                            std::lock_guard<std::mutex> lock(mu_);
                            calls_.push_back({"CloseNotification", "", "", "", id});
                        }
                        reply = dbus_message_new_method_return(m);
                    }
                    // Other messages, such as the bus's own signals, get no reply and are just
                    // released.
                    if (reply) {
                        dbus_connection_send(c, reply, nullptr);
                        dbus_message_unref(reply);
                    }
                    dbus_message_unref(m);
                }
            }
            dbus_connection_close(c);
            dbus_connection_unref(c);
        });
        return true;
    }
    // The list is copied under the lock, because the server thread may be adding to it.
    std::vector<Call> Calls() {
        std::lock_guard<std::mutex> lock(mu_);
        return calls_;
    }

private:
    pid_t pid_ = -1;
    std::string address_;
    std::atomic<bool> stop_{false};
    std::thread server_;
    std::mutex mu_;
    std::vector<Call> calls_;
};

TEST_F(Notifications, ADueEntryIsPostedOnTheSessionBusAndAResumeWithdrawsIt) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Start()) << "dbus-daemon is needed (scripts/setup.sh installs it)";
    ASSERT_TRUE(bus.Serve());
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The text is copied because the setenv below may invalidate the pointer from getenv.
    // Afterwards old serves just to tell whether the variable was set at all.
    const std::string saved = old ? old : "";
    // The address is changed before the switch to Bus mode, so that the notifier connects to the
    // private bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    DesktopNotifier::Get().SetMode(DesktopNotifier::Mode::Bus);

    NotificationController* n = Start();
    // The entry is due after 2 s. The clock goes to 1.5 s, where nothing may be shown, and then to
    // 2.1 s, where it must be.
    n->RegisterNotify("Lornfield", "The warp is ready", Now().AddSeconds(2), "", "", "Warp Ready");
    engine::World::SendApplicationPause(true);  // minimised
    engine::Clock::Advance(1.5);
    Step();
    EXPECT_TRUE(DesktopNotifier::Get().Shown().empty()) << "not due yet";
    engine::Clock::Advance(0.6);
    Step();
    ASSERT_EQ(DesktopNotifier::Get().Shown().size(), 1u);
    auto calls = bus.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "Notify");
    EXPECT_EQ(calls[0].title, "Lornfield");
    EXPECT_EQ(calls[0].text, "The warp is ready");
    EXPECT_NE(calls[0].icon.find("art/ui/big_icon.svg"), std::string::npos);

    engine::World::SendApplicationPause(false);
    // The server thread notes the closing call in its own time, so it gets a real 100 ms before
    // the list is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    calls = bus.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].method, "CloseNotification");
    // The ids must agree, so the resume withdraws the very notification that was posted.
    EXPECT_EQ(calls[1].id, calls[0].id);
    EXPECT_TRUE(DesktopNotifier::Get().Shown().empty());

    // The notifier leaves the bus before the address is restored and the daemon is stopped.
    DesktopNotifier::Get().SetMode(DesktopNotifier::Mode::Recorder);
    if (old) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    bus.Stop();
}

}  // namespace
