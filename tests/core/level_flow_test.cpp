// The level's event hub, its state machine, the win and lose rules and the action lock, driven frame
// by frame in a level scene of a small build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/CameraController.h"
#include "actors/Hero.h"
#include "core/flow/ActionsController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/economy/LifeController.h"
#include "core/rig/SaveLoad.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/prefs.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "flow_fixture.h"
#include "meta/Princess.h"
#include "meta/castle/RewardManager.h"

namespace {
using Condition = WinLooseCondition::Condition;
using State = GameplayController::EGameplayState;
using GameEvent = Core::EGameEvent;

class LevelFlow : public flow::FlowTest {
protected:
    // A build whose level "L1" wins on three enemy deaths after `winDelay` and is lost when the
    // knight dies.
    void OpenLevel(float winDelay = 2) {
        // The build and the data must be written before the scene is opened, since opening reads
        // them.
        WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"},
                    {"L1", flow::LevelObjects(winDelay)}});
        // Condition 4, ENEMY_DIES, stands in both tables on purpose: it wins at 3 and loses at 5,
        // so a test can see one report counted twice and a loss that would follow a win.
        WriteLevelData("L1", R"("winConditions": [{"condition": 4, "quantity": 3}],
                                "looseConditions": [{"condition": 0, "quantity": 1}, {"condition": 4, "quantity": 5}])");
        // The handlers are added after this, so nothing raised while the scene opens gets into the
        // records.
        Open("L1");
        SetLives(5);
        // The handlers here capture the test object, so they may be raised only while it lives.
        EventsController::OnGameOver.Add([this](Condition c, GameEvent e) { gameOvers.emplace_back(c, e); });
        EventsController::OnLifeSpend.Add([this] { ++livesSpent; });
        WinLooseCondition::PrepareToGameOver.Add([this] { ++prepares; });
    }
    static GameplayController* Gameplay() { return GameplayController::Get(); }
    static WinLooseCondition* Rules() { return WinLooseCondition::Get(); }
    static ActionsController* Actions() { return ActionsController::Get(); }
    // Goes through the event hub and not straight to the rules, so the subscription is tested as
    // well.
    static void Report(Condition c) { EventsController::OnCondition.Invoke(c); }
    // Half a step is added before the cut to a whole number, because a float product may fall just
    // under it: 0.06 seconds gives 3 frames, 0.12 gives 6 and 1.1 gives 55.
    void StepSeconds(float seconds) { Steps(static_cast<int>(seconds * 50 + 0.5f), 0.02f); }

    // Kept in the order raised, with the condition that decided the level, so a second decision
    // would show as a second entry.
    std::vector<std::pair<Condition, GameEvent>> gameOvers;
    int livesSpent = 0;
    int prepares = 0;
};

TEST_F(LevelFlow, EveryHubEventCanBeRaisedWithNoSubscriber) {
    // Back to the state of a fresh start, with no scene and no listener, so raising an event meets
    // only what the hub itself holds.
    engine::RunState::ResetAll();
    EventsController::OnCharacterDie.Invoke();
    EventsController::OnCharacterReachFinish.Invoke();
    EventsController::OnLifeSpend.Invoke();
    EventsController::OnLifeAdd.Invoke();
    EventsController::OnAllLifeSpend.Invoke();
    EventsController::OnLevelRestart.Invoke();
    EventsController::OnGameStart.Invoke();
    EventsController::OnGameOver.Invoke(Condition::PLAYER_DIE, GameEvent::Loose);
    EventsController::OnCondition.Invoke(Condition::BY_SKIP);
    EventsController::OnGameStateChanged.Invoke(State::GameOver);
    EventsController::OnGamePhaseChanged.Invoke(State::HeroMovement);
    EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
    // Each still holds exactly its handler that does nothing.
    EXPECT_EQ(EventsController::OnGameOver.Count(), 1u);
    EXPECT_EQ(EventsController::GoToStore.Count(), 1u);
}

TEST_F(LevelFlow, CreationTakesTheLevelDataAndTheFirstFrameCountsTheLevelAndSaves) {
    OpenLevel();
    ASSERT_NE(Gameplay(), nullptr);
    EXPECT_EQ(Gameplay()->gameplayState, State::PlayerInput);
    ASSERT_NE(Gameplay()->levelData.get(), nullptr);
    EXPECT_TRUE(Logged("<color=green> Success while get level data L1 </color>"));
    // Compares addresses: the rules work on the level data's own table and not on a copy. The
    // counters therefore live in the data and outlast a controller.
    EXPECT_EQ(&Rules()->GetWinConditions(), &Gameplay()->levelData.get()->winConditions);
    // Read before the first step, because that frame is the one that counts the level.
    const int played = SaveLoad::saveInfo()->totalLevelsPlayed;
    Step();
    EXPECT_EQ(SaveLoad::saveInfo()->totalLevelsPlayed, played + 1);
    // This number stands directly in the saved game, not inside a nested string, so its quotes
    // carry no backslash.
    EXPECT_NE(engine::Prefs::GetString("saveGame").find("\"tlP\":" + std::to_string(played + 1)), std::string::npos);
    // A second frame must not count the same level start again.
    Step();
    EXPECT_EQ(SaveLoad::saveInfo()->totalLevelsPlayed, played + 1);
}

// A level made active without a switch (opened first thing, from the command line) pays the
// reward a switch to it computes.
TEST_F(LevelFlow, ALevelOpenedWithoutASwitchPaysItsReward) {
    WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"},
                {"L1", flow::LevelObjects()}});
    // A fixed reward makes the sum predictable; a range would give a different one per draw.
    WriteLevelData("L1", R"("winConditions": [{"condition": 4, "quantity": 3}], "fixedReward": 17)");
    Open("L1");
    Step();
    RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->curLevelReward, 17);
    EXPECT_FLOAT_EQ(Gameplay()->CoinsReward(), 17);
    // A switch that follows computes it once more, as before.
    rewards->curLevelReward = 0;
    // The reward was set to 0 just before, so the 17 found afterwards must come from this switch.
    Loader()->ReloadScene();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(rewards->curLevelReward, 17);
}

// A level data record without what the flow needs is named in the log and takes the defaults; a
// file there that is no record at all is named too.
TEST_F(LevelFlow, ALevelDataRecordWithoutItsRulesIsLoggedAndTakesTheDefaults) {
    WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"},
                {"L1", flow::LevelObjects()}, {"L2", flow::LevelObjects()}});
    WriteLevelData("L1", "");
    // Written as a raw file, since the level data helper would produce a proper record.
    WriteContent("resources/LevelData/L2.json", "{}");
    // L1 alone is opened, yet the bad file of L2 is reported too, because the catalogue looks at
    // the data of the other scenes in the build as well.
    Open("L1");
    EXPECT_TRUE(Logged("LevelData L1: no win conditions; the level is won by taking the gold"));
    EXPECT_TRUE(Logged("LevelData L1: no lose conditions"));
    EXPECT_TRUE(Logged("LevelData: LevelData/L2 is not a level data record"));
    // The default is a table with one entry, the gold, so a level without rules can still be
    // ended.
    ASSERT_EQ(Rules()->GetWinConditions().size(), 1u);
    Report(Condition::PLAYER_GET_GOLD);
    Steps(3);
    EXPECT_TRUE(Rules()->EndState()) << "the level ends";
}

TEST_F(LevelFlow, TheCastleTakesNoLevelDataAndCountsNoLevelStart) {
    Open("Castle");  // the shipped castle scene
    ASSERT_NE(Gameplay(), nullptr);
    const int played = SaveLoad::saveInfo()->totalLevelsPlayed;
    Steps(3);
    // The castle has a gameplay controller of its own but no level data, and the count of levels
    // played stays where it was.
    EXPECT_EQ(Gameplay()->levelData.get(), nullptr);
    EXPECT_EQ(Gameplay()->gameplayState, State::PlayerInput);
    EXPECT_EQ(SaveLoad::saveInfo()->totalLevelsPlayed, played);
}

TEST_F(LevelFlow, ANewRulesControllerStartsTheLevelDataCountersFromZero) {
    OpenLevel(2);
    Report(Condition::ENEMY_DIES);
    Report(Condition::ENEMY_DIES);
    // Two of the three deaths needed: the level is under way but not decided, so leftover counts
    // would matter after the restart.
    ASSERT_EQ(Rules()->GetWinConditions()[0].curQuantity, 2);
    Open("L1");  // a restart of the level
    EXPECT_EQ(Rules()->GetWinConditions()[0].curQuantity, 0);
    // Entry 1 of the lose table is ENEMY_DIES, which had counted to 2 along with the win table.
    EXPECT_EQ(Rules()->GetLooseConditions()[1].curQuantity, 0);
}

TEST_F(LevelFlow, APhaseChangeRaisesItsTwoEventsInsideTheCall) {
    OpenLevel();
    std::vector<std::string> seen;
    EventsController::OnGameStateChanged.Add([&](State s) { seen.push_back(std::string("state ") + GameplayController::StateName(s)); });
    EventsController::OnGamePhaseChanged.Add([&](State s) {
        // Listeners of the phase see the state already changed.
        EXPECT_EQ(Gameplay()->gameplayState, s);
        seen.push_back(std::string("phase ") + GameplayController::StateName(s));
    });
    // No frame is stepped before the check, so both events have to be raised inside this call, the
    // state first and the phase second.
    Gameplay()->OnConstructionMotionDone();
    EXPECT_EQ(seen, (std::vector<std::string>{"state HeroMovement", "phase HeroMovement"}));
    EXPECT_TRUE(Logged("<color=magenta>[GAMEPLAY] Phase state changet to HeroMovement </color>"));
    EXPECT_TRUE(Logged("<color=cyan>[GAMEPLAY] GAMESTATE state changet to HeroMovement </color>"));

    // A walk that ends during a fight leaves the state alone.
    Gameplay()->SetGamePhase(State::WaithHeroCombat);
    Gameplay()->OnKnightMotionDone();
    EXPECT_EQ(Gameplay()->gameplayState, State::WaithHeroCombat);
}

TEST_F(LevelFlow, AWinMetDecidesTheLevelALossDuringTheWinDelayChangesNothing) {
    OpenLevel(2);
    Report(Condition::ENEMY_DIES);
    Report(Condition::ENEMY_DIES);
    EXPECT_EQ(prepares, 0);
    Report(Condition::ENEMY_DIES);
    // The announcement comes at once with the third death, while the game over itself waits for
    // the win delay.
    EXPECT_EQ(prepares, 1);
    EXPECT_TRUE(Logged("Win"));
    StepSeconds(1);
    // These would lose the level twice over if the tables were still open: the knight's death is
    // enough alone, and two more enemy deaths make 3 + 2 = 5.
    for (Condition late : {Condition::PLAYER_DIE, Condition::GOLD_MELTED, Condition::ENEMY_DIES, Condition::ENEMY_DIES}) Report(late);
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_EQ(livesSpent, 0);
    // During an ordinary win delay the end state is not set yet; a skip, tested below, sets it at
    // once.
    EXPECT_FALSE(Rules()->EndState());
    // 1 + 1.1 seconds passes the delay of 2, so the win that was decided first comes through.
    StepSeconds(1.1f);
    EXPECT_EQ(gameOvers, (std::vector<std::pair<Condition, GameEvent>>{{Condition::ENEMY_DIES, GameEvent::Win}}));
    EXPECT_EQ(livesSpent, 0);
    EXPECT_EQ(LifeController::LifeCount(), 5);
    EXPECT_EQ(Rules()->curCondition, Condition::ENEMY_DIES);
}

TEST_F(LevelFlow, AWinFollowsAfterTheWinDelayAndCountsOnce) {
    OpenLevel(2);
    for (int i = 0; i < 3; ++i) Report(Condition::ENEMY_DIES);
    Report(Condition::ENEMY_DIES);  // a fourth report: the same win sequence
    EXPECT_EQ(prepares, 1);
    // 1.9 seconds are 95 frames, just short of the delay; the next 10 frames take it to 2.1.
    StepSeconds(1.9f);
    EXPECT_TRUE(gameOvers.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(gameOvers, (std::vector<std::pair<Condition, GameEvent>>{{Condition::ENEMY_DIES, GameEvent::Win}}));
    EXPECT_EQ(livesSpent, 0);
    EXPECT_EQ(Gameplay()->gameplayState, State::GameOver);
    Report(Condition::PLAYER_DIE);  // after the decision
    EXPECT_EQ(gameOvers.size(), 1u);
}

TEST_F(LevelFlow, AReportInBothTablesCountsInBoth) {
    OpenLevel(0);
    // ENEMY_DIES: win at 3, loss at 5. Two reports count in both tables; nothing is met yet.
    Report(Condition::ENEMY_DIES);
    Report(Condition::ENEMY_DIES);
    // With no delay a decision would show immediately, so counts of 2 in both tables mean that
    // neither limit was reached.
    EXPECT_EQ(Rules()->GetWinConditions()[0].curQuantity, 2);
    EXPECT_EQ(Rules()->GetLooseConditions()[1].curQuantity, 2);
}

TEST_F(LevelFlow, ASkipWinsWithNoTableEntryAndIsFinalAtOnce) {
    OpenLevel(2);
    // BY_SKIP is in neither table of this level; the skip starts the win sequence directly.
    Rules()->WinBySkip();
    EXPECT_EQ(prepares, 1);
    EXPECT_TRUE(Gameplay()->goldenTangleUsed);
    EXPECT_TRUE(Rules()->EndState());
    // A losing report during the skip's win delay neither ends the level nor spends a life.
    StepSeconds(1);
    Report(Condition::PLAYER_DIE);
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_EQ(livesSpent, 0);
    // The skip still waits out the win delay: the game over arrives once 2.1 seconds have passed.
    StepSeconds(1.1f);
    EXPECT_EQ(gameOvers, (std::vector<std::pair<Condition, GameEvent>>{{Condition::BY_SKIP, GameEvent::Win}}));
    EXPECT_EQ(Rules()->curCondition, Condition::BY_SKIP);
}

TEST_F(LevelFlow, AGameOverRaisedElsewhereClosesTheTables) {
    OpenLevel(0);
    // The duel's death reports its loss directly.
    EventsController::OnGameOver.Invoke(Condition::PLAYER_DIE, GameEvent::Loose);
    EXPECT_TRUE(Rules()->EndState());
    Report(Condition::PLAYER_DIE);
    // The one entry is the event raised directly; the report after it found the tables closed and
    // added neither a game over nor a spent life.
    EXPECT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(livesSpent, 0);
}

TEST_F(LevelFlow, LockedConditionsKeepTheStateMachineAndAreLogged) {
    OpenLevel(0);
    Gameplay()->SetConditionsLocked(true);
    EventsController::OnGameOver.Invoke(Condition::PLAYER_DIE, GameEvent::Loose);
    // The event still reaches its listeners, but the state machine ignores it while the conditions
    // are locked.
    EXPECT_EQ(Gameplay()->gameplayState, State::PlayerInput);
    EXPECT_TRUE(Logged("<color=red>[CONDITIONS] Conditions are locked and game over cant be checked</color>"));
}

TEST_F(LevelFlow, LateCallbacksAfterTheGameOverChangeNoPhaseAndUnlockNothing) {
    OpenLevel(0);
    // This rule makes busy depend on the phase. It is a shared setting, so the test puts it back
    // at the end.
    GlobalConfigs::Get()->playerBusyMatter = true;
    Report(Condition::PLAYER_DIE);
    // With a win delay of 0 and one death needed, the loss is decided inside the report, with no
    // frame stepped.
    ASSERT_EQ(Gameplay()->gameplayState, State::GameOver);
    Gameplay()->OnKnightMotionDone();
    Gameplay()->OnConstructionMotionDone();
    // Even a direct request for a phase is refused once the game is over, not just the late motion
    // callbacks.
    Gameplay()->SetGamePhase(State::PlayerInput);
    EXPECT_EQ(Gameplay()->gameplayState, State::GameOver);
    EXPECT_TRUE(Actions()->IsBusy());
    EXPECT_FALSE(Actions()->Lock());
    GlobalConfigs::Get()->playerBusyMatter = false;
}

TEST_F(LevelFlow, LockTwiceThenTheReleaseAfterItsDelayOfGameTime) {
    OpenLevel();
    int released = 0;
    ActionsController::ActionRelease.Add([&] { ++released; });
    EXPECT_TRUE(Actions()->Lock());
    EXPECT_FALSE(Actions()->Lock());
    // The refused second lock leaves the counter alone.
    EXPECT_EQ(Actions()->actionsCounter, 1);
    Actions()->Unlock(0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(Actions()->IsBusy());
    EXPECT_EQ(released, 0);
    // 0.4 seconds were 20 frames; 6 more make 0.52, just past the delay of 0.5.
    StepSeconds(0.12f);
    EXPECT_FALSE(Actions()->IsBusy());
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(Actions()->Lock());
    Actions()->Unlock(0);  // no delay: released inside the call
    EXPECT_FALSE(Actions()->IsBusy());
    Actions()->Unlock(0);  // nothing busy: nothing happens
    // The delayed release and the immediate one make two; the last unlock found nothing busy and
    // raised no event.
    EXPECT_EQ(released, 2);
}

TEST_F(LevelFlow, TheDecisionLocksEveryActionWhenTheBusyRuleIgnoresThePhase) {
    OpenLevel(2);
    for (int i = 0; i < 3; ++i) Report(Condition::ENEMY_DIES);
    // The decision sets the global lock in the win delay already, before any game over.
    EXPECT_TRUE(Actions()->globalLock);
    EXPECT_TRUE(Actions()->IsBusy());
    EXPECT_FALSE(Actions()->Lock());
}

TEST_F(LevelFlow, WithTheBusyRuleOnAPinWorksDuringTheWinDelayWhileThePlayerHasInput) {
    OpenLevel(2);
    GlobalConfigs::Get()->playerBusyMatter = true;
    for (int i = 0; i < 3; ++i) Report(Condition::ENEMY_DIES);
    EXPECT_TRUE(Actions()->globalLock);
    // The global lock is on, but with the rule set the phase decides, and it is still PlayerInput.
    EXPECT_FALSE(Actions()->IsBusy());
    Gameplay()->OnInputDone();  // a lever: the player has no input until the mechanism settles
    EXPECT_TRUE(Actions()->IsBusy());
    GlobalConfigs::Get()->playerBusyMatter = false;
}

TEST_F(LevelFlow, ThePrincessIsSavedAfterThreeTenthsOfASecondOfContact) {
    OpenLevel(2);
    // Made only when the level has none, since the controller is reached through a single
    // instance.
    if (!CameraController::instance()) engine::GameObject::Create("Level camera")->AddComponent<CameraController>();
    engine::GameObject* p = engine::GameObject::Create("Princess");
    p->transform().SetPosition({1, 0, 0});
    p->AddComponent<Princess>();
    engine::GameObject* k = engine::GameObject::Create("Knight");
    Hero* hero = k->AddComponent<Hero>();
    // Four units from the princess at x = 1, too far for contact.
    k->transform().SetPosition({-3, 0, 0});
    StepSeconds(1);
    EXPECT_EQ(Gameplay()->gameplayState, State::PlayerInput);
    // One unit away, which counts as contact; the time starts here.
    k->transform().SetPosition({0, 0, 0});
    StepSeconds(0.2f);
    k->transform().SetPosition({-3, 0, 0});  // they part: the contact time adds up
    StepSeconds(0.5f);
    // 0.2 seconds of contact is less than the 0.3 needed, and the pause apart adds nothing.
    EXPECT_EQ(Gameplay()->gameplayState, State::PlayerInput);
    k->transform().SetPosition({0, 0, 4});  // another depth: the distance is measured in the plane
    // Contact is now 0.26 seconds in total, still too short. If depth counted, the two would be
    // more than 4 units apart and no time would be added.
    StepSeconds(0.06f);
    EXPECT_EQ(Gameplay()->gameplayState, State::PlayerInput);
    // 0.36 seconds in total passes the limit of 0.3.
    StepSeconds(0.1f);
    EXPECT_EQ(Gameplay()->gameplayState, State::GameOver);
    // The camera frames the two.
    ASSERT_NE(CameraController::instance(), nullptr);
    EXPECT_EQ(CameraController::instance()->camTarget.get(), k);
    EXPECT_EQ(CameraController::instance()->secondTarget.get(), p);
    EXPECT_TRUE(Gameplay()->needToGetRewardByForce);
    EXPECT_TRUE(Logged("Flip princess to hero"));
    EXPECT_TRUE(hero->IsHeldStill());
    // The rescue sets the win delay to 0, although this level was opened with 2.
    EXPECT_EQ(Rules()->winDelay, 0);
    EXPECT_TRUE(gameOvers.empty());  // PRINCESS_SAVED is in no table of this level
}

}  // namespace
