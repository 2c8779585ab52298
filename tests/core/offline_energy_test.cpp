// Offline time (heartbeat, absence report, late subscribers, stop tokens) and energy (changes,
// regeneration on the frame driver, catch-up at creation).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/economy/EnergyController.h"
#include "core/economy/OfflineTimeController.h"
#include "core/flow/SceneLoader.h"
#include "economy_fixture.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

namespace {
using engine::DateTime;
using engine::Prefs;

// A castle timer that subtracts the time away.
class AwayListener : public engine::Component {
public:
    // Keeps each report as an entry of its own, so the tests can tell one report of 300 s from two
    // of 100 s and 200 s.
    void OnOffline(float seconds) { received.push_back(seconds); }
    std::vector<float> received;
};
LF_REGISTER_COMPONENT(AwayListener)

class OfflineTime : public economy::EconomyTest {
protected:
    OfflineTimeController* Offline() { return CoreSingleton<OfflineTimeController>::Get(); }
    // Sets the heartbeat back by the given seconds, as if the game had last run then. A negative
    // value puts it in the future.
    void Beat(double secondsAgo) {
        Prefs::SetString(OfflineTimeController::kHeartbeatKey, Serial(Now().AddSeconds(-secondsAgo)));
    }
    // The object's name matters: a new listener under the same name counts as the same timers and
    // does not receive an absence again, while another name is served separately.
    AwayListener* NewListener(const std::string& name = "Castle timers") {
        return engine::GameObject::Create(name)->AddComponent<AwayListener>();
    }
    static void Subscribe(AwayListener* l) {
        OfflineTimeController::AddOfflineSubscriber(l, &AwayListener::OnOffline, "OnOffline");
    }
    static void Unsubscribe(AwayListener* l) {
        OfflineTimeController::RemoveOfflineSubscribers(l, &AwayListener::OnOffline, "OnOffline");
    }
};

TEST_F(OfflineTime, HeartbeatIsWrittenEveryTenthFrame) {
    Boot();
    std::vector<int> writes;
    std::string last = Prefs::GetString(OfflineTimeController::kHeartbeatKey);
    for (int i = 0; i < 25; ++i) {
        // The clock moves only when told to, so without this second each heartbeat would store the
        // same text and a write could not be seen.
        engine::Clock::Advance(1);
        Step();
        const std::string now = Prefs::GetString(OfflineTimeController::kHeartbeatKey);
        if (now != last) writes.push_back(engine::Time::frameCount);
        last = now;
    }
    // The first frame measures the time away before the launch, which restarts the heartbeat.
    EXPECT_EQ(writes, (std::vector<int>{1, 10, 20}));
    // The loop ends at frame 25 and the last write was in frame 20, which is five frames of 1 s
    // earlier.
    EXPECT_EQ(last, Serial(Now().AddSeconds(-5))) << "the UTC time of frame 20";
}

struct AwayCase {
    double away;
    bool reported;
};

// The limit of 50 s is inclusive: 49 s is measured but not reported, 50 s is. The long case shows
// that the full time is passed on.
TEST_F(OfflineTime, AbsenceIsReportedFromFiftySeconds) {
    const AwayCase cases[] = {{49, false}, {50, true}, {3600, true}};
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.away);
        FreshRun();
        Boot();
        AwayListener* l = NewListener();
        Subscribe(l);
        // The heartbeat is set back after booting and subscribing, so the absence is found by the
        // focus event and reaches the listener directly, not as a late report.
        Beat(c.away);
        engine::World::SendApplicationFocus(true);
        EXPECT_TRUE(Logged("[#OTC]Application Focused:True"));
        EXPECT_EQ(Prefs::GetString(OfflineTimeController::kHeartbeatKey), Serial(Now())) << "the heartbeat restarts";
        // The measured time is kept even when it is too short to report; offlineTimeGlobal moves
        // only with a report.
        EXPECT_FLOAT_EQ(OfflineTimeController::lastOfflineSec, static_cast<float>(c.away));
        if (c.reported) {
            EXPECT_EQ(l->received, (std::vector<float>{static_cast<float>(c.away)}));
            EXPECT_FLOAT_EQ(OfflineTimeController::offlineTimeGlobal, static_cast<float>(c.away));
            // The count is one higher than the single listener added here, so another subscriber
            // is already present after booting. Adding one elsewhere in the start-up changes this
            // text.
            EXPECT_TRUE(Logged("<color=yellow>[#OTC]Invoke offline Time:" + std::to_string(static_cast<int>(c.away)) +
                               "  multiplayer:1.0 subscribers:2 </color>"));
            EXPECT_TRUE(Logged("[#OTC]Invoke method: OnOffline"));
        } else {
            EXPECT_TRUE(l->received.empty());
            EXPECT_FLOAT_EQ(OfflineTimeController::offlineTimeGlobal, 0);
        }
    }
}

TEST_F(OfflineTime, FirstLaunchAndALostFocusReportNothing) {
    Boot();
    AwayListener* l = NewListener();
    Subscribe(l);
    // Without a heartbeat there is nothing to measure from, so the focus event reports nothing and
    // only writes the first one.
    engine::World::SendApplicationFocus(true);  // no heartbeat yet
    EXPECT_TRUE(l->received.empty());
    EXPECT_TRUE(Prefs::HasKey(OfflineTimeController::kHeartbeatKey));
    Beat(600);
    // Losing the focus must not measure anything: ten minutes lie in the store here and still no
    // report goes out.
    engine::World::SendApplicationFocus(false);
    EXPECT_TRUE(Logged("[#OTC]Application Focused:False"));
    EXPECT_TRUE(l->received.empty());
    // A heartbeat later than now (the clock was set back) is no time away.
    Beat(-600);
    engine::World::SendApplicationFocus(true);
    EXPECT_TRUE(l->received.empty());
    // The negative difference is stored as 0, not as -600.
    EXPECT_FLOAT_EQ(OfflineTimeController::lastOfflineSec, 0);
}

// What late timers receive is the sum of the absences so far less what they have already had. The
// absences are 120, 60, 100 and 200 s, 480 in all. The castle timers had 120 + 60 = 180, so they
// get 300 on their return; timers that had nothing get 480.
TEST_F(OfflineTime, LateSubscriberReceivesEachMissedAbsenceOnce) {
    Boot();
    Beat(120);
    engine::World::SendApplicationFocus(true);  // reported with nobody listening

    AwayListener* first = NewListener();
    Subscribe(first);
    EXPECT_EQ(first->received, (std::vector<float>{120}));
    EXPECT_TRUE(Logged("<color=orange>[#OTC] Late Invoke offline time[120] for: Castle timers (AwayListener) </color>"));

    // The castle scene closes and opens again: the same timers must not count the absence twice.
    Unsubscribe(first);
    // The listener is unsubscribed before it is destroyed, so the service is not left with a
    // pointer to a dead object.
    engine::Object::DestroyImmediate(first->gameObject());
    AwayListener* second = NewListener();
    Subscribe(second);
    EXPECT_TRUE(second->received.empty());

    // An absence while they are subscribed reaches them once, directly.
    Beat(60);
    engine::World::SendApplicationFocus(true);
    EXPECT_EQ(second->received, (std::vector<float>{60}));
    // A report received directly counts as received too, so leaving and coming back adds nothing.
    Unsubscribe(second);
    Subscribe(second);
    EXPECT_EQ(second->received, (std::vector<float>{60}));

    // Two absences while they are away arrive together on their return.
    Unsubscribe(second);
    Beat(100);
    engine::World::SendApplicationFocus(true);
    Beat(200);
    engine::World::SendApplicationFocus(true);
    Subscribe(second);
    EXPECT_EQ(second->received, (std::vector<float>{60, 300}));

    // Other timers are served on their own.
    AwayListener* other = NewListener("Chest timers");
    Subscribe(other);
    EXPECT_EQ(other->received, (std::vector<float>{480}));
}

// Time stands still as long as one token is out. Releases go by token, not by number, so releasing
// one holder cannot free the game for another.
TEST_F(OfflineTime, StopTokensHoldTheTimeScaleUntilTheLastIsBack) {
    Boot();
    OfflineTimeController* o = Offline();
    const int first = o->AddStopGame();
    const int second = o->AddStopGame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(engine::Time::timeScale, 0);
    o->ReleaseStopGame(first);
    EXPECT_EQ(engine::Time::timeScale, 0) << "one token is still out";
    o->ReleaseStopGame(second);
    EXPECT_EQ(engine::Time::timeScale, 1);

    // A scene switch drops every token; an old token released later changes nothing.
    const int stale = o->AddStopGame();
    o->AddStopGame();
    // The event is raised by hand in place of a real scene switch. Tokens 2 and 3 are dropped, but
    // the numbering goes on, so the next one is 4 and cannot be mistaken for an old one.
    SceneLoader::SceneSwitched.Invoke();
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_TRUE(o->stopTimeObjects.empty());
    const int fresh = o->AddStopGame();
    EXPECT_EQ(fresh, 4) << "tokens count up over the process";
    // The old token is no longer in the list, so its release must neither restart time nor remove
    // the token that is still out.
    o->ReleaseStopGame(stale);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(o->stopTimeObjects, (std::vector<int32_t>{fresh}));
    o->ReleaseStopGame(fresh);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(OfflineTime, ClockOperationsRoundTrip) {
    const DateTime now = OfflineTimeController::UtcNow();
    // The service takes its time from the engine's clock, which stands at the fixture's start
    // time, so exact comparisons are possible.
    EXPECT_EQ(now, economy::StartTime());
    EXPECT_EQ(OfflineTimeController::BinaryUtcNow(), now.ToBinary());
    EXPECT_EQ(OfflineTimeController::FromBinary(std::to_string(OfflineTimeController::ToBinary(now))), now);
    // The serial has to carry the kind as well as the moment, so the kind is checked separately
    // after the round trip.
    EXPECT_EQ(OfflineTimeController::FromBinary(std::to_string(OfflineTimeController::ToBinary(now))).GetKind(),
              DateTime::Kind::Utc);
    // Unreadable text gives the smallest date and a log entry instead of an exception, so a
    // damaged store does not stop the caller.
    EXPECT_EQ(OfflineTimeController::FromBinary("yesterday"), DateTime::MinValue());
    EXPECT_TRUE(Logged("The date-time serial \"yesterday\" is not readable"));
}

// ---------------------------------------------------------------- energy
class Energy : public economy::EconomyTest {
protected:
    EnergyController* Service() { return CoreSingleton<EnergyController>::Get(); }
    static int Count() { return EnergyController::currentEnergyCount(); }
    // Both events pass the new total and not the change: adding 5 to 98 records 100, and spending
    // 10 of 100 records 90.
    std::vector<int> added, spent;
    void Listen() {
        EnergyController::OnEnergyAdded.Add([this](int32_t c) { added.push_back(c); });
        EnergyController::OnEnergySpended.Add([this](int32_t c) { spent.push_back(c); });
    }
};

TEST_F(Energy, NewPlayerStartsFullAtTheDefaultLimit) {
    Boot();
    EXPECT_EQ(EnergyController::recoverableEnergyLimit(), 100);
    EXPECT_EQ(Count(), 100);
    // A timer of 0 means that regeneration is idle, as it should be with full energy.
    EXPECT_EQ(Service()->energyRegenTimer, 0);
}

TEST_F(Energy, AddingCapsAtTheLimitAndIdlesTheRegeneration) {
    // The stored count is read when the service is created, so it has to be set before Boot.
    Prefs::SetInt(EnergyController::kCountKey, 98);
    Boot();
    Listen();
    // Stands for a period with 50 s left. Adding 5 to 98 would give 103; the count stops at 100
    // and the running period is dropped, since there is nothing left to regain.
    Service()->energyRegenTimer = 50;
    EnergyController::AddEnergy(5, true);
    EXPECT_EQ(Count(), 100);
    EXPECT_EQ(Service()->energyRegenTimer, 0);
    EXPECT_EQ(added, (std::vector<int>{100}));
    EXPECT_EQ(Prefs::GetString(EnergyController::kLastUpdateKey), Serial(Now()));
}

TEST_F(Energy, SpendingStartsOnePeriodThatAFurtherSpendDoesNotRestart) {
    Boot();
    Listen();
    EnergyController::SpendEnergy(10);
    EXPECT_EQ(Count(), 90);
    // One point takes 180 s, and the first spend from full energy starts that period.
    EXPECT_FLOAT_EQ(Service()->energyRegenTimer, 180);
    EXPECT_EQ(spent, (std::vector<int>{90}));
    EXPECT_EQ(Prefs::GetString(EnergyController::kLastUpdateKey), Serial(Now()));

    Steps(240, 0.25f);  // 60 s of game time
    EXPECT_NEAR(Service()->energyRegenTimer, 120, 0.01);
    // Steps move only game time, so the clock is moved separately. The stored time then stays 60 s
    // behind it, which proves that the second spend kept the start of the running period;
    // restarting it would let frequent spending put off the next point for ever.
    engine::Clock::Advance(60);
    EnergyController::SpendEnergy(10);
    EXPECT_EQ(Count(), 80);
    EXPECT_NEAR(Service()->energyRegenTimer, 120, 0.01);
    EXPECT_EQ(Prefs::GetString(EnergyController::kLastUpdateKey), Serial(Now().AddSeconds(-60)));

    // The frame driver regains a point when the period runs out and starts the next one.
    Steps(480, 0.25f);
    EXPECT_EQ(Count(), 81);
    EXPECT_EQ(added, (std::vector<int>{81}));
    EXPECT_NEAR(Service()->energyRegenTimer, 180, 0.01);

    // Nothing regenerates while the time scale is 0.
    engine::Time::timeScale = 0;
    // These are 250 s of unscaled steps, enough for another point if the timer ignored the time
    // scale.
    Steps(1000, 0.25f);
    EXPECT_NEAR(Service()->energyRegenTimer, 180, 0.01);
}

// A time of last update, given in minutes before now, with the energy stored then, and the energy
// and seconds left in the period that are expected after creation.
struct CatchUpCase {
    const char* name;
    double minutesAgo;
    int energy;
    int energyAfter;
    float timer;
};

TEST_F(Energy, CreationMakesUpForTheTimeTheGameWasClosed) {
    // A period is 180 s. Ten minutes are 600 s: three periods give 53 and the 60 s left over leave
    // 120 on the timer. A day would give 480 points but stops at the limit with the timer idle. A
    // time in the future gives no points and a full period.
    const CatchUpCase cases[] = {
        {"10 min", 10, 50, 53, 120},
        {"2 min", 2, 50, 50, 60},
        {"a day", 24 * 60, 0, 100, 0},
        {"exactly 6 min", 6, 50, 52, 180},  // a whole period starts: energy keeps coming back
        {"clock set back", -5, 50, 50, 180},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        // Each case writes its store between the fresh run and Boot, because catching up happens
        // once, at creation.
        Prefs::SetInt(EnergyController::kCountKey, c.energy);
        Prefs::SetString(EnergyController::kLastUpdateKey, Serial(Now().AddMinutes(-c.minutesAgo)));
        Boot();
        EXPECT_EQ(Count(), c.energyAfter);
        EXPECT_NEAR(Service()->energyRegenTimer, c.timer, 0.01);
    }
    // After an exact number of periods the next point comes one period later, without any spending.
    FreshRun();
    Prefs::SetInt(EnergyController::kCountKey, 50);
    Prefs::SetString(EnergyController::kLastUpdateKey, Serial(Now().AddMinutes(-6)));
    Boot();
    ASSERT_EQ(Count(), 52);
    // 182.5 s is just over one period, enough for exactly one point. A timer left at 0 after the
    // exact division would count as idle, and the count would stay at 52.
    Steps(730, 0.25f);  // 182.5 s
    EXPECT_EQ(Count(), 53);

    // Never started: nothing happens.
    FreshRun();
    // Without a stored time of last update there is no period to continue, so even a count below
    // the limit does not start the timer.
    Prefs::SetInt(EnergyController::kCountKey, 50);
    Boot();
    EXPECT_EQ(Count(), 50);
    EXPECT_EQ(Service()->energyRegenTimer, 0);
}

TEST_F(Energy, DeveloperKeysWorkOnlyInDeveloperMode) {
    Prefs::SetInt(EnergyController::kCountKey, 50);
    Boot();
    // The first press, before developer mode is on, must change nothing. Afterwards Z adds 2 and X
    // takes 2 away, which brings the count back to 50.
    Press(engine::KeyCode::Z);
    EXPECT_EQ(Count(), 50);
    engine::Application::SetDevMode(true);
    Press(engine::KeyCode::Z);
    EXPECT_EQ(Count(), 52);
    Press(engine::KeyCode::X);
    EXPECT_EQ(Count(), 50);
}

}  // namespace
