// Lives: the start-up recharge from the saved time of the last change, spending, the limit, the
// ring bonus and the timed unlimited-lives mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/flow/EventsController.h"
#include "core/economy/LifeController.h"
#include "economy_fixture.h"
#include "engine/kernel/log.h"

namespace {
using engine::DateTime;
using engine::Prefs;
using engine::json::OrderedJson;

// Fixture for the life rules. A test sets the limit, the recharge interval and, where needed, the
// hours of the unlimited mode, stores a saved game, boots, and then moves the clock itself, so
// that no result depends on real time. Lives, the limit and the last change are static on
// LifeController and read directly.
class Lives : public economy::EconomyTest {
protected:
    // Fetched anew on each call and not kept, because some tests boot several runs.
    LifeController* Life() { return CoreSingleton<LifeController>::Get(); }
    // The life events in the order raised: "spend", "add", "all".
    std::vector<std::string> events;
    // The three handlers write to one list, so a test can check the order across different events
    // as well as their number.
    void Listen() {
        EventsController::OnLifeSpend.Add([this] { events.push_back("spend"); });
        EventsController::OnLifeAdd.Add([this] { events.push_back("add"); });
        EventsController::OnAllLifeSpend.Add([this] { events.push_back("all"); });
    }
    // Boots with `lives` saved and the last change `minutesAgo` before now.
    void BootWith(int lives, double minutesAgo) {
        // Both values are stored as text: the count in "lf" and the time of the last change in
        // "lLU", which is also what the recharge at start-up works from.
        StoreRecord({{"lf", std::to_string(lives)}, {"lLU", Serial(Now().AddMinutes(-minutesAgo))}});
        Boot();
        events.clear();
        Listen();
    }
    static int Count() { return LifeController::currentLifeCount; }
    static int Limit() { return LifeController::recoverableLifeLimit; }
};

// One start: the saved lives and the age of the last change, then what should be found after the
// boot. A negative age puts the last change in the future.
struct LaunchCase {
    const char* name;
    int lives;
    double minutesAgo;
    int livesAfter;
    bool lastChangeIsNow;
    float secondsToNext;  // checked when the last change stays
};

TEST_F(Lives, LaunchRechargesFromTheSavedTimeOfTheLastChange) {
    // Interval 30 minutes, limit 5.
    const LaunchCase cases[] = {
        {"75 min ago: two regained", 3, 75, 5, true, 0},
        {"20 min ago: none yet", 3, 20, 3, false, 600},
        {"44 min ago: one, the part interval is not carried", 3, 44, 4, true, 0},
        {"full: only the time moves", 5, 400, 5, true, 0},
        {"clock set back: no time passed", 3, -20, 3, false, 1800},
        {"a day away: capped at the limit", 0, 24 * 60, 5, true, 0},
    };
    // Whole intervals of 30 minutes count: 75 minutes give 2, so 3 becomes 5; 44 give 1 and the
    // other 14 are dropped, because the last change moves to now. After 20 minutes nothing is
    // gained, the time stays and 10 minutes, 600 seconds, remain. A day would give 48 and is cut
    // to the limit of 5.
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        UseLifeSettings(5, 30);
        // Worked out from the same clock as the saved value, so the two can be compared exactly.
        const DateTime last = Now().AddMinutes(-c.minutesAgo);
        BootWith(c.lives, c.minutesAgo);
        EXPECT_EQ(Count(), c.livesAfter);
        EXPECT_EQ(Limit(), 5);
        EXPECT_TRUE(Life()->IsInitialized());
        if (c.lastChangeIsNow) {
            EXPECT_EQ(LifeController::lastLifeUpdateTime, Now());
        } else {
            EXPECT_EQ(LifeController::lastLifeUpdateTime, last);
            // Despite its name the field holds seconds: a full interval of 30 minutes is 1800.
            EXPECT_NEAR(LifeController::dynamicMinutesToRecoverLife, c.secondsToNext, 0.01);
        }
        EXPECT_TRUE(events.empty()) << "the start-up pass raises no life event";
    }
}

TEST_F(Lives, RegainedLivesAreSavedAtStartUp) {
    UseLifeSettings(5, 30);
    StoreRecord({{"lf", "3"}, {"lLU", Serial(Now().AddMinutes(-75))}});
    Boot();
    EXPECT_EQ(Stored()["lf"], "5");
    // The new time is saved together with the lives; with the old one, the next start would grant
    // the same two again.
    EXPECT_EQ(Stored()["lLU"], Serial(Now()));
}

TEST_F(Lives, FirstStartFillsTheLivesFromTheSettings) {
    UseLifeSettings(5, 30);
    Boot();
    EXPECT_EQ(Limit(), 5);
    // Nothing is saved, so the count starts at the limit and not at zero.
    EXPECT_EQ(Count(), 5);
    EXPECT_TRUE(Life()->CanPlay());
}

TEST_F(Lives, ZeroIntervalMeansNoRechargeAndTinyIntervalsDoNotOverflow) {
    // The asset's default interval is 0: no recharge, and an error instead of a division by zero.
    UseLifeSettings(5, 0);
    BootWith(2, 600);
    // 600 minutes would fill the lives at the usual interval; with an interval of 0 they stay at
    // 2.
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Logged("LifeController: the recharge interval minutesToRecoverLife is"));

    // From the earliest date-time, a tiny interval gives a count of intervals far beyond 32 bits.
    FreshRun();
    // 0.0001 minutes makes 14.4 million intervals a day, so about 150 days are enough to pass a
    // signed 32-bit count.
    UseLifeSettings(5, 0.0001);
    Boot();
    EXPECT_EQ(Count(), 5);
}

TEST_F(Lives, UnreadableSavedValuesAreIgnored) {
    UseLifeSettings(5, 30);
    // Neither value can be read, neither the number nor the date, and the start must still
    // succeed.
    StoreRecord({{"lf", "three"}, {"lLU", "soon"}});
    Boot();
    EXPECT_TRUE(Logged("LifeController: the saved life count \"lf\" = \"three\" is not a whole number"));
    EXPECT_EQ(Count(), 5) << "as on a first start";
}

TEST_F(Lives, SpendingTheLastLifeRaisesSpendThenAllSpent) {
    UseLifeSettings(5, 30);
    // The last change is now, so no recharge can add to the single life.
    BootWith(1, 0);
    Life()->SpendLife();
    EXPECT_EQ(Count(), 0);
    // Spend comes before all-spent, so listeners of the second already know that a life went.
    EXPECT_EQ(events, (std::vector<std::string>{"spend", "all"}));
    EXPECT_EQ(Stored()["lf"], "0");
    // Spending moves the time of the last change to now.
    EXPECT_EQ(LifeController::lastLifeUpdateTime, Now());
    EXPECT_FALSE(Life()->CanPlay());

    // With no life left nothing is taken or saved, and all-spent is raised again.
    events.clear();
    // Removed so that any save by the next call would show up as a new key.
    Prefs::DeleteKey(SaveLoad::saveGameName);
    Life()->SpendLife();
    EXPECT_EQ(events, (std::vector<std::string>{"all"}));
    EXPECT_FALSE(Prefs::HasKey(SaveLoad::saveGameName));
}

TEST_F(Lives, GivenLivesStayAboveTheLimit) {
    UseLifeSettings(5, 30);
    BootWith(5, 0);
    Life()->AddLife(3, "Notification Reward", 0);
    // 5 + 3 = 8: the limit holds back the recharge, not lives that are given.
    EXPECT_EQ(Count(), 8);
    EXPECT_EQ(events, (std::vector<std::string>{"add"}));
    EXPECT_EQ(Stored()["lf"], "8");
    // A later recharge check must not cut the count down to the limit either.
    LifeController::CheckRecoveredLife();
    EXPECT_EQ(Count(), 8);
}

// One raise of the limit by two: the lives before, then the lives and the limit after, and whether
// an add event is expected.
struct LimitCase {
    int lives;
    int livesAfter;
    int limitAfter;
    bool added;
};

TEST_F(Lives, IncreaseLifeLimitByTwo) {
    const LimitCase cases[] = {{5, 7, 7, true}, {9, 9, 7, false}};
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.lives);
        FreshRun();
        UseLifeSettings(5, 30);
        BootWith(c.lives, 0);
        // With 5 lives the limit and the count both go up by 2, to 7. With 9 the count is already
        // above the new limit, so it stays and no event is raised.
        Life()->IncreaseLifeLimit(2);
        EXPECT_EQ(Count(), c.livesAfter);
        EXPECT_EQ(Limit(), c.limitAfter);
        EXPECT_EQ(events, c.added ? std::vector<std::string>{"add"} : std::vector<std::string>{});
        // The limit has a preference key of its own, apart from the saved game that holds the
        // lives.
        EXPECT_EQ(Prefs::GetInt(LifeController::kLimitKey), 7);
        EXPECT_EQ(Stored()["lf"], std::to_string(c.livesAfter));
    }
    // The raised limit is kept for later runs.
    Relaunch(0);
    Boot();
    // The 7 is read back from that key.
    EXPECT_EQ(Limit(), 7);
}

struct RingCase {
    const char* name;
    int lives;          // before the ring goes on (limit 5)
    int withRing;       // lives with the ring on (limit 6)
    int afterRemoval;   // lives after it comes off (limit 5)
};

TEST_F(Lives, RingOnAndOffMovesOnlyItsOwnBonus) {
    const RingCase cases[] = {
        {"full", 5, 6, 5},
        {"below the limit: the ring gives a life, which stays", 3, 4, 4},
        {"given lives above the limit stay", 9, 9, 8},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        UseLifeSettings(5, 30);
        BootWith(c.lives, 0);
        // The first two cases differ in what comes off again: 5 rises to 6 and falls back to 5,
        // the restored limit, while 3 rises to 4, which is below 5 and is kept.
        Life()->RingAdditionIncrease(1);
        EXPECT_EQ(Limit(), 6);
        EXPECT_EQ(Count(), c.withRing);
        EXPECT_EQ(LifeController::ringAdditionalLife, 1);
        EXPECT_EQ(Prefs::GetInt(LifeController::kRingKey), 1);

        // Putting the ring on may have raised an add event; what follows looks at the removal
        // alone.
        events.clear();
        Life()->ResetRingAdditionalLifes();
        EXPECT_EQ(Limit(), 5);
        EXPECT_EQ(Count(), c.afterRemoval);
        EXPECT_TRUE(events.empty()) << "taking the ring off spends no life";
        EXPECT_EQ(LifeController::ringAdditionalLife, 0);
        EXPECT_EQ(Prefs::GetInt(LifeController::kRingKey), 0);
        // The stored limit has to fall back too, or the next start would read 6 with no ring on.
        EXPECT_EQ(Prefs::GetInt(LifeController::kLimitKey), 5);
        EXPECT_EQ(Stored()["lf"], std::to_string(c.afterRemoval));
    }
}

TEST_F(Lives, RingBonusIsReadAtStartUp) {
    UseLifeSettings(5, 30);
    Prefs::SetInt(LifeController::kLimitKey, 6);
    Prefs::SetInt(LifeController::kRingKey, 1);
    BootWith(6, 0);
    // The stored limit already contains the ring's life, so start-up must not add it again: 6, not
    // 7.
    EXPECT_EQ(Limit(), 6);
    EXPECT_EQ(LifeController::ringAdditionalLife, 1);
}

TEST_F(Lives, GodModeKeepsLivesAndEndsAfterItsHours) {
    UseLifeSettings(5, 30, 2);
    // With no lives left, being able to play later can come only from the mode.
    BootWith(0, 0);
    int started = 0, ended = 0;
    LifeController::StartGodMode.Add([&] { ++started; });
    LifeController::EndGodMode.Add([&] { ++ended; });
    EXPECT_FALSE(Life()->CanPlay());

    Life()->EnableGodMode();
    EXPECT_EQ(started, 1);
    // Checked with no frame stepped in between.
    EXPECT_TRUE(Life()->GodMode()) << "on when the call returns";
    EXPECT_TRUE(Life()->CanPlay());
    EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "the record is flushed";
    OrderedJson record = OrderedJson::parse(Prefs::GetString(LifeController::godModeSaveName));
    EXPECT_EQ(record["godMode"], true);
    EXPECT_EQ(record["bLastUpdateTime"], Serial(Now()));
    // Two hours from the settings are 7200 seconds.
    EXPECT_NEAR(Life()->secondsToEndGodMode, 7200, 0.5);

    // Spending raises nothing and keeps the count.
    Life()->SpendLife();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Count(), 0);

    engine::Clock::Advance(3600);
    // Moving the clock alone changes nothing in the controller; the frame makes it look at the
    // time again.
    Step();
    EXPECT_NEAR(Life()->secondsToEndGodMode, 3600, 0.5);
    EXPECT_EQ(ended, 0);

    engine::Clock::Advance(3600);
    Step();
    // The mode ends when exactly the 7200 seconds are reached, and the further frame below does
    // not raise the end a second time.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Life()->GodMode());
    EXPECT_EQ(OrderedJson::parse(Prefs::GetString(LifeController::godModeSaveName))["godMode"], false);
    Step();
    EXPECT_EQ(ended, 1);
}

TEST_F(Lives, GodModePeriodThatEndedWhileClosedEndsDuringStartUp) {
    UseLifeSettings(5, 30, 2);
    // The period is two hours, so one begun three hours ago ran out an hour before this start.
    const DateTime begun = Now().AddHours(-3);
    Prefs::SetString(LifeController::godModeSaveName,
                     engine::json::Dump(OrderedJson{{"godMode", true},
                                                    {"lastUpdateTime", begun.ToDisplayString()},
                                                    {"bLastUpdateTime", Serial(begun)}}));
    int ended = 0;
    // Added before the boot, because the event is raised during it.
    LifeController::EndGodMode.Add([&] { ++ended; });
    Boot();
    EXPECT_EQ(ended, 1) << "inside the start-up";
    EXPECT_FALSE(Life()->GodMode());
    OrderedJson record = OrderedJson::parse(Prefs::GetString(LifeController::godModeSaveName));
    EXPECT_EQ(record["godMode"], false);
    // The start time stays as it was; just the flag is switched off.
    EXPECT_EQ(record["bLastUpdateTime"], Serial(begun));
}

TEST_F(Lives, GodModeSurvivesARestartAndAnOldRecordStartsNow) {
    UseLifeSettings(5, 30, 2);
    Boot();
    Life()->EnableGodMode();
    Relaunch(3600);
    UseLifeSettings(5, 30, 2);
    Boot();
    EXPECT_TRUE(Life()->GodMode());
    // The hour spent closed counts: 7200 - 3600 seconds remain.
    EXPECT_NEAR(Life()->secondsToEndGodMode, 3600, 0.5);

    // A record without the serial start begins its period when it is read.
    FreshRun();
    UseLifeSettings(5, 30, 2);
    // The display text is no usable date, and the serial start is missing.
    Prefs::SetString(LifeController::godModeSaveName, R"({"godMode":true,"lastUpdateTime":"long ago"})");
    Boot();
    EXPECT_TRUE(Life()->GodMode());
    EXPECT_NEAR(Life()->secondsToEndGodMode, 7200, 0.5);
    // The start chosen now is written back and flushed, so a further restart continues this period
    // and does not begin another.
    EXPECT_EQ(OrderedJson::parse(Prefs::GetString(LifeController::godModeSaveName))["bLastUpdateTime"], Serial(Now()));
    EXPECT_FALSE(Prefs::HasUnsavedChanges());

    // A start after now (the clock was set back) counts as no time passed.
    FreshRun();
    UseLifeSettings(5, 30, 2);
    Prefs::SetString(LifeController::godModeSaveName,
                     engine::json::Dump(OrderedJson{{"godMode", true}, {"bLastUpdateTime", Serial(Now().AddDays(30))}}));
    Boot();
    EXPECT_NEAR(Life()->secondsToEndGodMode, 7200, 0.5);
}

TEST_F(Lives, ABuyDuringAPeriodIsNotCutShortByTheFirstPeriod) {
    UseLifeSettings(5, 30, 2);
    Boot();
    int ended = 0;
    LifeController::EndGodMode.Add([&] { ++ended; });
    Life()->EnableGodMode();
    engine::Clock::Advance(3600);
    Step();
    Life()->EnableGodMode();
    engine::Clock::Advance(3600);
    Step();
    // Two hours after the first purchase its period would be over, but the second one, made after
    // an hour, began a new two hours.
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(Life()->GodMode());
    engine::Clock::Advance(3600);
    Step();
    // The end comes at three hours, 1 + 2. The hour left from the first period was not added,
    // which would have made it four.
    EXPECT_EQ(ended, 1);
}

TEST_F(Lives, DeveloperKeysWorkOnlyInDeveloperMode) {
    UseLifeSettings(5, 30);
    BootWith(5, 0);
    Press(engine::KeyCode::S);
    EXPECT_EQ(Count(), 5) << "a desktop keyboard's S does nothing in normal play";

    engine::Application::SetDevMode(true);
    Press(engine::KeyCode::S);
    // In developer mode S takes a life and A gives one back.
    EXPECT_EQ(Count(), 4);
    Press(engine::KeyCode::A);
    EXPECT_EQ(Count(), 5);
    // M moves the last change back by one interval.
    const DateTime before = LifeController::lastLifeUpdateTime;
    Press(engine::KeyCode::M);
    EXPECT_EQ(LifeController::lastLifeUpdateTime, before.AddMinutes(-30));
}

}  // namespace
