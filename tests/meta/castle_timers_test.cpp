// Boosts, warp and chests: uses per cycle, the stored boost records, the warp cooldown and coins,
// the countdown text, the daily chest's record, migration and period, and the strange chest.
#include "castle_fixture.h"

namespace castle_test {
namespace {

using Flag = RewardManager::DailyCastleChestData::Flag;

// Charges boosts, warp and chests through RewardManager, moves the clock and checks what is still
// running. State crosses a restart through the prefs, or for the daily chest through the text that
// LoadData takes and SaveData returns. RelaunchCastle takes the seconds to pass while the castle
// is closed, and successive calls add up; tests ask for Rewards() again afterwards instead of
// keeping the earlier pointer. Steps instead lets time pass in play, frame by frame.
class Timers : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
    }
};

TEST_F(Timers, TheCountdownTextShowsHoursMinutesAndSeconds) {
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds. A negative time is shown as
    // zero.
    EXPECT_EQ(RewardManager::UpdateTimer(3725), "01 : 02 : 05");
    EXPECT_EQ(RewardManager::UpdateTimer(0), "00 : 00 : 00");
    EXPECT_EQ(RewardManager::UpdateTimer(-1), "00 : 00 : 00");
    EXPECT_EQ(RewardManager::UpdateTimer(36000), "10 : 00 : 00");
}

TEST_F(Timers, ABoostTakesFiveUsesACycleAndRefusesTheSixthOnEveryPath) {
    RewardManager* r = Rewards();
    const std::vector<int32_t> minutes = r->additionalBoostTimes;
    ASSERT_EQ(minutes.size(), 5u);
    float expected = 0;
    for (int use = 0; use < 5; ++use) {
        ASSERT_TRUE(r->ChargeBoost(0));
        // Uses add up: each one lengthens the running timer by its own entry in the list, in
        // minutes, so the timer holds the sum of the entries used so far.
        expected += static_cast<float>(minutes[static_cast<size_t>(use)]) * 60;
        EXPECT_FLOAT_EQ(r->princessLevelCompliteX2Timer, expected);
    }
    // Refused twice, to show that a refusal is not itself counted: the count stays at 5 and the
    // timer does not grow.
    EXPECT_FALSE(r->ChargeBoost(0));
    EXPECT_FALSE(r->ChargeBoost(0));
    EXPECT_FLOAT_EQ(r->princessLevelCompliteX2State, 5);
    EXPECT_FLOAT_EQ(r->princessLevelCompliteX2Timer, expected);
    // A stored count beyond the list is refused too.
    r->pincessIdleX2State = 4.5f;
    // Four entries cover four uses, so a count of 4.5 asks for a fifth that the list lacks. The
    // charge is refused and logged instead of reading past the end.
    r->additionalBoostTimes.resize(4);
    EXPECT_FALSE(r->ChargeBoost(1));
    EXPECT_TRUE(Logged("RewardManager.additionalBoostTimes has no minutes for use 5"));
}

TEST_F(Timers, BoostRecordsAreStoredInOrderAndTheirCycleEndsADayAfterItsFirstUse) {
    RewardManager* r = Rewards();
    ASSERT_TRUE(r->ChargeBoost(1));  // the time boost's first use: 5 minutes
    const std::string t0 = Serial(Now());
    // The field named timer holds the moment the boost ends, not a duration: 5 minutes from now,
    // hence the 300 seconds.
    EXPECT_EQ(Prefs::GetString("IdleRewardBoostLimit"),
              R"({"currentProgress":1,"lastUpdateTime":")" + t0 + R"(","timer":")" + Serial(Now().AddSeconds(300)) +
                  R"(","startTime":")" + t0 + R"(","minutesOffline":0})");
    ASSERT_TRUE(r->ChargeBoost(0));
    // Boost 0 is stored under its own key and in the same form, but leaves startTime empty, where
    // boost 1 writes the moment of its first use.
    EXPECT_EQ(Prefs::GetString("LevelRewardBoostLimit"),
              R"({"currentProgress":1,"lastUpdateTime":")" + t0 + R"(","timer":")" + Serial(Now().AddSeconds(300)) +
                  R"(","startTime":"","minutesOffline":0})");
    // Switched on by hand before the restart, so that finding it off afterwards is a result of the
    // restart.
    r->set_princessDoubleBoost(true);
    // An hour later: the uses are kept, the boost has run out.
    RelaunchCastle(3600);
    EXPECT_FLOAT_EQ(Rewards()->princessLevelCompliteX2State, 1);
    EXPECT_FALSE(Rewards()->princessDoubleBoost());
    ASSERT_TRUE(Rewards()->ChargeBoost(0));
    EXPECT_NE(Prefs::GetString("LevelRewardBoostLimit").find(R"("lastUpdateTime":")" + t0), std::string::npos)
        << "later uses keep the cycle's first";
    // A day after the first use the cycle starts again.
    RelaunchCastle(24 * 3600);
    EXPECT_FLOAT_EQ(Rewards()->princessLevelCompliteX2State, 0);
}

TEST_F(Timers, ARunningBoostIsResumedFromItsStoredEnd) {
    RewardManager* r = Rewards();
    ASSERT_TRUE(r->ChargeBoost(1));
    RelaunchCastle(120);
    EXPECT_TRUE(Rewards()->princessTimeBoost());
    // 300 seconds were charged and 120 passed while the castle was closed, which leaves 180.
    EXPECT_NEAR(Rewards()->pincessIdleX2Timer, 180.0f, 0.5f);
    // 600 steps of a third of a second make 200 seconds, enough to use up the 180 that remain.
    Steps(600, 1.0f / 3);
    EXPECT_FALSE(Rewards()->princessTimeBoost());
}

TEST_F(Timers, AStoredBoostOrTimeThatDoesNotReadIsLoggedAndMeansNone) {
    const std::pair<const char*, std::string> cases[] = {
        {"IdleRewardBoostLimit", "{oops"},
        {"IdleRewardBoostLimit", R"({"currentProgress":"2"})"},
        {"LevelRewardBoostLimit", R"({"currentProgress":-1})"},
        {"LevelRewardBoostLimit", R"({"currentProgress":1,"timer":"tomorrow"})"},
        {"WarpStartTime", "last week"},
        {"StrangeChestCharge", "12:00"},
    };
    for (const auto& [key, text] : cases) {
        SCOPED_TRACE(std::string(key) + " " + text);
        engine::Log::StartCapture();
        Prefs::SetString(key, text);
        // Init reads the stored values again in the same manager, so no restart is needed for each
        // case.
        Rewards()->Init();
        EXPECT_TRUE(Logged(std::string(key) + ":"));
        EXPECT_FALSE(Rewards()->princessTimeBoost() || Rewards()->princessDoubleBoost() ||
                     Rewards()->warpRewardIsCharging() || Rewards()->strangeChestIsCharging);
        // Left in place, the bad value would be read again by the next case's Init.
        Prefs::DeleteKey(key);
    }
}

TEST_F(Timers, TheWarpsCoinsFollowTheBoostsAndItsCooldownSurvivesARestart) {
    engine::GameObject* g = engine::GameObject::Create("Castle");
    CastleController* castle = g->AddComponent<CastleController>();
    // Three creatures stand in the castle for the amounts below; 900 and 180 come to 300 and 60
    // for each of them.
    for (int i = 0; i < 3; ++i) castle->allActivePrincesses.emplace_back(engine::GameObject::Create("C")->AddComponent<Princess>());
    RewardManager* r = Rewards();
    EXPECT_EQ(r->WarpCoins(true), 900);
    EXPECT_EQ(r->WarpCoins(false), 180);
    r->set_princessDoubleBoost(true);
    EXPECT_EQ(r->WarpCoins(true), 1800) << "the double boost doubles the label only";
    EXPECT_EQ(r->WarpCoins(false), 180);
    r->set_princessTimeBoost(true);
    // The time boost doubles the amount that the double boost left alone, from 180 to 360.
    EXPECT_EQ(r->WarpCoins(false), 360);

    int activations = 0;
    const auto t = RewardManager::OnWarpRewardBoostActivation.Add([&] { ++activations; });
    r->SaveWarpRewardTime();
    // The handler captures a local counter, so it must be removed before the test returns. Saving
    // the warp time raises the event twice.
    RewardManager::OnWarpRewardBoostActivation.Remove(t);
    EXPECT_EQ(activations, 2);
    EXPECT_TRUE(r->warpRewardIsCharging());
    EXPECT_FLOAT_EQ(r->princessesWarpTimer, 8 * 3600.0f);
    RelaunchCastle(3600);
    EXPECT_TRUE(Rewards()->warpRewardIsCharging());
    EXPECT_NEAR(Rewards()->princessesWarpTimer, 7 * 3600.0f, 1.0f);
    // Nine hours have now passed since the warp, one more than its cooldown of eight.
    RelaunchCastle(8 * 3600);
    EXPECT_FALSE(Rewards()->warpRewardIsCharging());
}

TEST_F(Timers, TheDailyChestRecordSurvivesALoadAndSaveByteForByte) {
    // The record is JSON held as a string inside JSON, hence the escaped quotes. The inner text
    // has a time and a number of flag bits; 3 sets FirstTime (1) and Available (2), and leaves
    // IsCharged (4) clear.
    const std::string rM = R"({"dCCD":"{\"lTU\":\")" + Serial(Now().AddHours(-1)) + R"(\",\"f\":3}"})";
    RewardManager* r = Rewards();
    r->LoadData(rM);
    EXPECT_TRUE(r->dailyCastleChestData.GetFlag(Flag::FirstTime));
    EXPECT_TRUE(r->dailyCastleChestData.GetFlag(Flag::Available));
    EXPECT_FALSE(r->dailyCastleChestData.GetFlag(Flag::IsCharged));
    EXPECT_NEAR(RewardManager::dynamicSecondsToDailyReward, 23 * 3600.0f, 1.0f);
    // The countdown must not touch the stored time or flags, or the saved text would differ from
    // the loaded one.
    EXPECT_EQ(r->SaveData(), rM);
}

TEST_F(Timers, AnOlderSaveMovesItsDailyChestIntoTheRecord) {
    struct Case {
        const char* name;
        bool firstTime, available;
        std::string data;
        int flags;
    };
    const std::string old = Serial(Now().AddHours(-2));
    // The expected number is the sum of the flags: both marks give 1 + 2 = 3, and a charged chest
    // adds 4 to make 7. Data that does not read loses the charge but keeps the mark, so that case
    // still gives 1.
    const Case cases[] = {
        {"nothing", false, false, "", 0},
        {"both marks", true, true, "", 3},
        {"charged", true, true, R"({"lastTimeUpdate":")" + old + R"(","isCharged":true})", 7},
        {"not charged, two hours in", false, true, R"({"lastTimeUpdate":")" + old + R"(","isCharged":false})", 2},
        {"unreadable", true, false, "{broken", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case writes just the keys it needs, so the three older keys are cleared first to keep
        // the previous case's values out.
        for (const char* k : {"DailyRewardChestFirstTime", "DailyRewardChestAvailable", "DailyRewardData"}) Prefs::DeleteKey(k);
        if (c.firstTime) Prefs::SetInt("DailyRewardChestFirstTime", 1);
        if (c.available) Prefs::SetInt("DailyRewardChestAvailable", 1);
        if (!c.data.empty()) Prefs::SetString("DailyRewardData", c.data);
        RewardManager::DailyCastleChestData d;
        d.LoadData("");
        EXPECT_EQ(d.flags, c.flags);
    }
}

TEST_F(Timers, TheDailyChestFillsOverItsPeriodAndRestartsOnCollection) {
    RewardManager* r = Rewards();
    const std::string half = R"({"dCCD":"{\"lTU\":\")" + Serial(Now().AddHours(-12)) + R"(\",\"f\":3}"})";
    r->LoadData(half);
    EXPECT_NEAR(RewardManager::dynamicSecondsToDailyReward, 12 * 3600.0f, 1.0f);
    int charged = 0;
    const auto t = RewardManager::OnDailyRewardCharged.Add([&] { ++charged; });
    // 25 hours exceed the 24-hour period, so loading alone fills the chest and raises the event
    // once.
    r->LoadData(R"({"dCCD":"{\"lTU\":\")" + Serial(Now().AddHours(-25)) + R"(\",\"f\":3}"})");
    EXPECT_EQ(charged, 1);
    EXPECT_TRUE(r->dailyCastleChestData.GetFlag(Flag::IsCharged));
    r->RestartDailyReward();
    EXPECT_FALSE(r->dailyCastleChestData.GetFlag(Flag::IsCharged));
    EXPECT_FLOAT_EQ(RewardManager::dynamicSecondsToDailyReward, 24 * 3600.0f);
    EXPECT_EQ(r->dailyCastleChestData.lastTimeUpdate, Now());
    // The countdown runs in game time.
    Steps(300, 1.0f / 3);
    // 300 steps of a third of a second are 100 seconds of play.
    EXPECT_NEAR(RewardManager::dynamicSecondsToDailyReward, 24 * 3600.0f - 100, 2.0f);
    // A chest not in play does not restart.
    r->LoadData(R"({"dCCD":"{\"lTU\":\")" + Serial(Now().AddHours(-25)) + R"(\",\"f\":1}"})");
    r->RestartDailyReward();
    EXPECT_TRUE(r->dailyCastleChestData.GetFlag(Flag::IsCharged));
    // A clock set back gives no countdown longer than the period.
    r->LoadData(R"({"dCCD":"{\"lTU\":\")" + Serial(Now().AddHours(30)) + R"(\",\"f\":3}"})");
    EXPECT_FLOAT_EQ(RewardManager::dynamicSecondsToDailyReward, 24 * 3600.0f);
    RewardManager::OnDailyRewardCharged.Remove(t);
}

TEST_F(Timers, TheStrangeChestResumesItsCooldownAfterARestart) {
    Rewards()->StartChargeStrangeChest();
    EXPECT_TRUE(Rewards()->strangeChestIsCharging);
    RelaunchCastle(3600);
    EXPECT_TRUE(Rewards()->strangeChestIsCharging);
    // The cooldown is four hours, of which one has passed. The next restart brings the total to
    // five, and the chest is ready.
    EXPECT_NEAR(Rewards()->strangeChestTimer, 3 * 3600.0f, 1.0f);
    RelaunchCastle(4 * 3600);
    EXPECT_FALSE(Rewards()->strangeChestIsCharging);
}

}  // namespace
}  // namespace castle_test
