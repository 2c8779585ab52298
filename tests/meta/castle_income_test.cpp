// Castle income: payouts into the stores within the floors' capacity, the one offline catch-up,
// the clock set back, the level reward and win streak, and the level-win coins.
#include "castle_fixture.h"
#include "core/flow/EventsController.h"

namespace castle_test {
namespace {

using Skin = PrincessData::EPrincessSkin;

class Income : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
    }
    // Castle creatures shown for the first `n` records, as the castle scene spawns them.
    void ShowCreatures(size_t n) {
        Princess::all.clear();
        for (size_t i = 0; i < n; ++i) Princess::all.emplace_back(engine::GameObject::Create("C")->AddComponent<Princess>());
    }
    static PrincessRewardData& Frog() { return Records().at(0); }
};

TEST_F(Income, APayoutAddsTheRingBonusDoublesUnderTheBoostAndStopsAtTheCapacity) {
    PrincessesDataController::UnlockFrog();  // floor 3, level 0: capacity 10
    struct Case {
        const char* name;
        int ring;
        bool doubleBoost;
        int before;
        int after;
    };
    const Case cases[] = {
        {"a negative ring bonus counts as 0", -3, false, 0, 1},
        {"ring 2 under the double boost", 2, true, 0, 6},
        {"filled to the capacity exactly", 0, false, 10, 10},
        {"a store above the capacity comes down to it", 0, false, 40, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frog().princessData->ringIncomeBonus = c.ring;
        Rewards()->set_princessDoubleBoost(c.doubleBoost);
        Frog().coinsCount = c.before;
        Frog().coinsTimer = 50;
        RewardManager::AddReward(Frog(), RewardManager::coinsForTimeReward, false);
        EXPECT_EQ(Frog().coinsCount, c.after);
        EXPECT_EQ(Frog().coinsTimer, 0.0f);
    }
    // The charged notice: once the store holds more than half its capacity.
    int charged = 0;
    const auto t = RewardManager::OnPrincessRewardCharged.Add([&] { ++charged; });
    Frog().princessData->ringIncomeBonus = 0;
    Rewards()->set_princessDoubleBoost(false);
    Frog().coinsCount = 4;
    RewardManager::AddReward(Frog(), 1, false);
    EXPECT_EQ(charged, 0);
    RewardManager::AddReward(Frog(), 1, false);
    EXPECT_EQ(charged, 1);
    RewardManager::OnPrincessRewardCharged.Remove(t);
    EXPECT_EQ(Prefs::GetString("PrincessesData").find(R"("coins":6)") != std::string::npos, true) << "a payout saves";
}

TEST_F(Income, IncomeFollowsTheClockAndPaysOnlyWhileTheCreatureIsShown) {
    PrincessesDataController::UnlockFrog();
    Step();
    engine::Clock::Advance(150);  // one period (120 s) and more
    Step();
    EXPECT_EQ(Frog().coinsCount, 0) << "not shown: the timer grows, nothing is paid";
    EXPECT_GT(Frog().coinsTimer, 120.0f);
    ShowCreatures(1);
    Step();
    EXPECT_EQ(Frog().coinsCount, 1);
    EXPECT_EQ(Frog().coinsTimer, 0.0f) << "the excess time is dropped";
    // The time boost runs the timers twice as fast.
    Rewards()->set_princessTimeBoost(true);
    Rewards()->pincessIdleX2Timer = 1000;
    engine::Clock::Advance(61);
    Step();
    EXPECT_EQ(Frog().coinsCount, 2);
}

TEST_F(Income, AnAbsenceIsPaidOnceWithinTheCapacity) {
    PrincessesDataController::UnlockFrog();
    // Ten minutes away with a two-minute period: 5 coins.
    RelaunchCastle(600);
    EXPECT_EQ(Frog().coinsCount, 5);
    // A restart right after play pays nothing again, with or without a pause first.
    RelaunchCastle(1);
    EXPECT_EQ(Frog().coinsCount, 5);
    Step();
    engine::Clock::Advance(100);
    Step();
    Rewards()->OnApplicationQuit();
    RelaunchCastle(1);
    EXPECT_EQ(Frog().coinsCount, 5) << "play time is not paid as an absence";
    EXPECT_NEAR(Frog().coinsTimer, 100.0f, 1.0f) << "the income timer carries over";
    // The time of the last save is UTC text of one fixed form, whatever the device's culture.
    Rewards()->OnApplicationPause(true);
    EXPECT_EQ(Prefs::GetString("princessLastTime_0"), "2026-03-10 12:11:42");
    // A long absence fills the store to its capacity and no more.
    RelaunchCastle(3 * 3600);
    EXPECT_EQ(Frog().coinsCount, 10);
}

TEST_F(Income, AClockSetBackPaysNothingAndTakesNothing) {
    PrincessesDataController::UnlockFrog();
    Frog().coinsCount = 3;
    PrincessesData::SaveData();
    RelaunchCastle(-3600);
    EXPECT_EQ(Frog().coinsCount, 3);
    ShowCreatures(1);
    Step();
    engine::Clock::Advance(-7200);
    Step();
    EXPECT_EQ(Frog().coinsCount, 3);
    EXPECT_GE(Frog().coinsTimer, 0.0f);
}

TEST_F(Income, TheFrogsCapacityFollowsFloorThreeWhicheverCreatureCameFirst) {
    PrincessesDataController::UnlockFrog();
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    CastleUpgradeController::floordsData[3].setUpgradeIndex(1);  // capacity 20
    CastleUpgradeController::floordsData[1].setUpgradeIndex(0);  // capacity 10
    RelaunchCastle(3600);
    EXPECT_EQ(Records()[0].princessData->princessName, "Frog0");
    EXPECT_EQ(Records()[0].coinsCount, 20);
    EXPECT_EQ(Records()[1].coinsCount, 10);
}

TEST_F(Income, BoostedMinutesOfTheAbsenceCountTwice) {
    PrincessesDataController::UnlockFrog();
    CastleUpgradeController::floordsData[3].setUpgradeIndex(4);  // capacity 80
    // A time boost of 10 minutes starts as the player leaves; 20 minutes away.
    Rewards()->pincessIdleX2State = 1;
    Rewards()->pincessIdleX2Timer = 600;
    Rewards()->SavePrincessIdleBoostRewardLimit();
    PrincessesData::SaveData();
    RelaunchCastle(1200);
    EXPECT_EQ(Rewards()->totalBoostOfflineMinutes, 10);
    EXPECT_EQ(Frog().coinsCount, 15) << "(10 + 2 x 10) minutes / 2";
}

TEST_F(Income, ALevelRewardGrowsWithTheStreakAndARestartEndsIt) {
    RewardManager* r = Rewards();
    struct Case {
        Core::EGameEvent event;
        int multiply;
        bool max;
    };
    const Case steps[] = {{Core::EGameEvent::Win, 2, false},     {Core::EGameEvent::Win, 3, false},
                          {Core::EGameEvent::Loose, 3, false},   {Core::EGameEvent::Win, 4, false},
                          {Core::EGameEvent::Win, 4, true},      {Core::EGameEvent::Restart, 1, false}};
    for (const Case& c : steps) {
        EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD, c.event);
        EXPECT_EQ(r->rewardMultiply, c.multiply);
        EXPECT_EQ(r->maxMultiply, c.max);
        EXPECT_EQ(Prefs::GetInt("RewardMultiply"), c.multiply);
        EXPECT_EQ(Prefs::GetInt("RewardMultiplyMax"), c.max ? 1 : 0);
    }
    // The streak is read back at start-up.
    r->SetMaxMultiply();
    RelaunchCastle(1);
    EXPECT_EQ(Rewards()->rewardMultiply, 4);
    EXPECT_TRUE(Rewards()->maxMultiply);
}

TEST_F(Income, AWinPaysTheCreaturesAndResetsTheTapRewards) {
    PrincessesDataController::UnlockFrog();
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    Records()[1].coinsCount = 9;
    Rewards()->tapPawnsNames = {"TapAction_1"};
    Prefs::SetString("TapAction_1", "true");
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win);
    EXPECT_EQ(Records()[0].coinsCount, 2) << "the frog's level-win coins";
    EXPECT_EQ(Records()[1].coinsCount, 10) << "Olivia's, limited to her capacity";
    EXPECT_EQ(Prefs::GetString("TapAction_1"), "false");
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win);
    EXPECT_EQ(Records()[1].coinsCount, 10) << "a full store is skipped";
}

TEST_F(Income, ARebuildOfTheIncomeRecordsNeedsADevelopmentRun) {
    PrincessesDataController::UnlockFrog();
    Frog().coinsTimer = 33;
    Press(engine::KeyCode::N);
    EXPECT_GT(Frog().coinsTimer, 32.0f);
    engine::Application::SetDevMode(true);
    Prefs::SetFloat("princessCoinsTimer_0", 5);
    Press(engine::KeyCode::N);
    EXPECT_NEAR(Frog().coinsTimer, 5.0f, 0.1f);
}

}  // namespace
}  // namespace castle_test
