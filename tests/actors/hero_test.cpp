// The knight: his walk over the path graph and its ends, the walk attempts during player input, the
// gold and its collision switch, stuck zones on real time, rock breaking, hits, death, the game-over
// animations, the core states that kill him and the developer keys.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "actors/CameraController.h"
#include "actors/CreatureSkeletonAnimator.h"
#include "actors/KnightPathPoint.h"
#include "core/flow/EventsController.h"
#include "core/rig/Core.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "fighters_fixture.h"
#include "mechanics/Chest.h"

namespace {
using fighters::FightersTest;
using Phase = GameplayController::EGameplayState;
using Condition = WinLooseCondition::Condition;
using PT = KnightPathPoint::EPointType;
using engine::Vec3;

// Conditions are gathered from the event in the order they are raised, so a test can check which
// were announced and how often.
class HeroTest : public FightersTest {
protected:
    void SetUp() override {
        FightersTest::SetUp();
        // With the level's own path gone, the knight can find no points but those a test makes.
        if (engine::GameObject* path = engine::GameObject::Find("Path")) engine::Object::DestroyImmediate(path);
        EventsController::OnCondition.Add([this](Condition c) { conditions.push_back(c); });
    }
    // A chain of linked path points: (name, x, type), half a unit above the test floor.
    void MakePath(const std::vector<std::tuple<std::string, float, PT>>& points) {
        std::vector<engine::GameObject*> made;
        std::vector<KnightPathPoint*> comps;
        for (auto& [name, x, type] : points) {
            engine::GameObject* g = engine::GameObject::Create(name);
            // Points are built while inactive and switched on together at the end, so none of them
            // starts up before its type and its links are in place.
            g->SetActive(false);
            g->transform().SetPosition({x, 0.5f, 0});
            KnightPathPoint* p = g->AddComponent<KnightPathPoint>();
            p->pointType = type;
            made.push_back(g);
            comps.push_back(p);
        }
        // Links run forward only, from each point to the next, and the last point has none.
        // Writing i + 1 < size keeps an empty list from wrapping the unsigned count around.
        for (size_t i = 0; i + 1 < comps.size(); ++i) comps[i]->linkedPoints.emplace_back(comps[i + 1]);
        for (engine::GameObject* g : made) g->SetActive(true);
    }
    GameplayController* Level() { return GameplayController::Get(); }
    int LogCount(const std::string& fragment) const {
        int n = 0;
        for (const engine::LogEntry& e : engine::Log::Captured()) n += e.message.find(fragment) != std::string::npos;
        return n;
    }
    std::vector<Condition> conditions;
};

TEST_F(HeroTest, AFinishCallsFinishDoneNotMotionDoneAndPlaysTheWinChainOnce) {
    Hero* knight = MakeKnight(200);
    MakePath({{"Start", 200, PT::StartPoint}, {"A", 202, PT::PathPoint}, {"Finish", 204, PT::FinishPoint}});
    Frames(5);
    // Changing the phase starts the walk within the call; no frame is needed before motionState
    // reads Motion.
    Level()->SetGamePhase(Phase::HeroMovement);
    EXPECT_EQ(knight->motionState, Hero::EMotionState::Motion);
    Frames(200);
    EXPECT_TRUE(Logged("Next point for knight: A"));
    EXPECT_TRUE(Logged("Next point for knight: Finish"));
    EXPECT_EQ(LogCount("Finish !!!! Player win the game"), 1);
    // An ordinary end of a walk hands the level back to PlayerInput, as the blocker test below
    // shows. Reaching a finish must not take that route.
    EXPECT_EQ(LogCount("Phase state changet to PlayerInput"), 0);
    EXPECT_EQ(LogCount("play special animation: win"), 1);
    EXPECT_EQ(knight->motionState, Hero::EMotionState::WaitForInput);
    EXPECT_FALSE(knight->moveToNextPoint.IsRunning());
}

TEST_F(HeroTest, ABlockerEndsTheWalkAndTheAttemptsResumeItOnceItIsGone) {
    MakeKnight(200);
    MakePath({{"Start", 200, PT::StartPoint}, {"A", 203, PT::PathPoint}});
    // The blocker covers x 201.3 to 201.7 from the floor up to y 2, between the knight and point
    // A.
    engine::GameObject* blocker = Box("Blocker", "Default", 201.5f, 1, 0.4f, 2);
    Frames(5);
    Level()->SetGamePhase(Phase::HeroMovement);
    Frames(2);
    EXPECT_TRUE(Logged("Cant find next path point for: Knight"));
    EXPECT_EQ(Level()->gameplayState, Phase::PlayerInput);  // OnKnightMotionDone
    engine::Object::DestroyImmediate(blocker);
    // The first attempt comes after 2 s of player input in IDLE (counted since the knight's creation).
    Frames(80);
    EXPECT_FALSE(Logged("Next point for knight: A"));
    Frames(25);
    EXPECT_TRUE(Logged("Next point for knight: A"));
    Frames(150);
    EXPECT_TRUE(Logged("<color=green> Point A passed"));
}

TEST_F(HeroTest, ANoProgressPointIsGivenUpAStandingKnightNever) {
    Hero* knight = MakeKnight(200);
    MakePath({{"Start", 200, PT::StartPoint}, {"A", 206, PT::PathPoint}});
    Frames(5);
    Level()->SetGamePhase(Phase::HeroMovement);
    Frames(20);
    // Pushed back from the point while walking: given up after 0.4 s and sought again.
    const int before = LogCount("Next point for knight: A");
    // Moving the knight back by 0.2 each frame outweighs his own walking. The loop lasts 0.8 s,
    // twice the give-up time, so he has room to drop the point and choose it again.
    for (int f = 0; f < 40; ++f) {
        knight->m_rigidbody->Teleport({knight->transform().position().x - 0.2f, 0}, 0);
        Frame();
    }
    EXPECT_GT(LogCount("Next point for knight: A"), before);
    // Held still at the same distance: d never exceeds 0.99 d + 0.2, no give-up.
    const int held = LogCount("Next point for knight: A");
    // The stop lasts 2 s and the check covers 1.2 s of it, so he is still standing when the count
    // is read. At 6 units the limit would be 6.14, which an unchanged distance doesn't reach.
    knight->StopCharacter(2);
    Frames(60);
    EXPECT_EQ(LogCount("Next point for knight: A"), held);
}

TEST_F(HeroTest, TakingTheGold) {
    Hero* knight = MakeKnight(200);
    std::vector<engine::GameObject*> coins;
    for (float x : {203.0f, 203.4f})
        coins.push_back(engine::Instantiate(engine::TemplateRef{"Templates/Coin"}, {x, 0.16f, 0}));
    Frames(5);
    knight->SetMotionVector({1, 0, 0}, nullptr);
    // The walk ends as soon as the gold is taken, with 3 s as the limit. The timing checks below
    // count from that frame.
    for (int f = 0; f < 150 && !knight->ignoreGold; ++f) Frame();
    ASSERT_TRUE(knight->ignoreGold);
    EXPECT_EQ(Core::Get()->CurrentState(), Core::State::Win);
    // The condition is raised once although two coins lie close together.
    EXPECT_EQ(conditions, std::vector<Condition>{Condition::PLAYER_GET_GOLD});
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(12, 11));
    EXPECT_GT(knight->GetMotionDelay(), 99999);
    EXPECT_FALSE(Level()->suckingCoins);
    // 24 frames are 0.48 s and two more make 0.52 s, so the start of the gold run is pinned to the
    // half second in between.
    Frames(24);  // suckDelay 0.5 s: PlayerTakeCoin starts the level's gold run
    EXPECT_FALSE(Level()->suckingCoins);
    Frames(2);
    EXPECT_TRUE(Level()->suckingCoins);
    // Touching gold while the coins are collected only stops him.
    knight->ignoreGold = false;
    knight->OnTriggerEnter2D(coins[1]->GetComponent<engine::Collider2D>());
    EXPECT_EQ(std::count(conditions.begin(), conditions.end(), Condition::PLAYER_GET_GOLD), 1);
    EXPECT_FALSE(knight->ignoreGold);
    // Disabling the knight who took the gold switches the Player / Gold collisions back on.
    knight->ignoreGold = true;
    knight->SetEnabled(false);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(12, 11));
}

TEST_F(HeroTest, TouchingTheChestTakesItAndWins) {
    Hero* knight = MakeKnight(200);
    engine::GameObject* chest = Box("Chest", "Pickable", 201, 0.3f, 0.6f, 0.6f, true);
    chest->SetTag("TakebleObject");
    Chest* c = chest->AddComponent<Chest>();
    Frames(3);
    // The trigger is reported by hand and the results are read at once, so opening the chest,
    // winning and stopping the knight all happen within this call.
    knight->OnTriggerEnter2D(chest->GetComponent<engine::Collider2D>());
    EXPECT_TRUE(c->opened);
    EXPECT_EQ(knight->curTakebleObject.get(), c);
    EXPECT_EQ(conditions, std::vector<Condition>{Condition::PLAYER_GET_GOLD});
    EXPECT_EQ(Level()->gameplayState, Phase::GameOver);
    EXPECT_TRUE(Level()->needToGetRewardByForce);
    EXPECT_GT(knight->GetMotionDelay(), 99999);
}

TEST_F(HeroTest, AStuckZoneReportsAfterTwoSecondsOfRealTimeAlsoAtTimeScaleZero) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // The conditions belong to the test object and would otherwise carry the first pass's
        // report into the second.
        conditions.clear();
        Hero* knight = MakeKnight(200);
        Frames(3);
        engine::GameObject* zone = engine::Instantiate(engine::TemplateRef{"Templates/StuckZone"}, {200, 0.5f, 0});
        // Waiting for the countdown itself gives both passes the same starting point, however long
        // the physics takes to report the zone.
        ASSERT_TRUE(StepUntil([&] { return knight->stuckSequence.IsRunning(); }, 10, fighters::kDt));
        // Entered in this frame's physics step; from here on the time scale may stop the game.
        engine::Time::timeScale = scale;
        // 98 frames make 1.96 s and three more 2.02 s. The result is the same at time scale 0,
        // because the countdown doesn't use scaled time.
        Steps(98, fighters::kDt);
        EXPECT_TRUE(conditions.empty());
        Steps(3, fighters::kDt);
        EXPECT_EQ(conditions, std::vector<Condition>{Condition::PLAYER_STUCK});
        // The scale is static and has to be back at 1 before the next knight needs moving frames.
        engine::Time::timeScale = 1;
        engine::Object::DestroyImmediate(zone);
        engine::Object::DestroyImmediate(knight->gameObject());
    }
    // Leaving the zone first cancels the countdown.
    conditions.clear();
    Hero* knight = MakeKnight(200);
    Frames(3);
    engine::GameObject* zone = engine::Instantiate(engine::TemplateRef{"Templates/StuckZone"}, {200, 0.5f, 0});
    // One second in the zone is half the countdown. The 2 s waited after moving it 20 units away
    // would have been enough for a report if leaving didn't cancel it.
    Frames(50);
    zone->transform().SetPosition({220, 0.5f, 0});
    Frames(100);
    EXPECT_TRUE(conditions.empty());
    EXPECT_FALSE(knight->stuckSequence.IsRunning());
}

TEST_F(HeroTest, RockBreakingPicksTheRockAheadAndRemovesIt) {
    Hero* knight = MakeKnight(200);
    // Both rocks are 0.6 from the knight, one on either side, so distance can't decide between
    // them; the direction he walks in does.
    engine::GameObject* ahead = Box("RockAhead", "Rock", 200.6f, 0.5f, 0.5f, 1);
    engine::GameObject* behind = Box("RockBehind", "Rock", 199.4f, 0.5f, 0.5f, 1);
    Frames(5);
    knight->SetMotionVector({1, 0, 0}, nullptr);
    for (int f = 0; f < 150 && !Logged("Meet rock, kill him"); ++f) Frame();
    ASSERT_TRUE(Logged("Meet rock, kill him"));
    const float d = knight->killStoneByPickaxe.get()->Duration();
    // The stuck timer is set below zero by 0.3 s plus the length of the pickaxe animation, so
    // standing still while he works isn't counted as being stuck. For a 1 s animation it would
    // start at -1.3.
    EXPECT_NEAR(knight->t_stuckTime, -0.3f - d, 1e-4f);
    // At 0.76 s the rock is still there, and at 0.84 s it is gone.
    Frames(38);
    EXPECT_NE(engine::GameObject::Find("RockAhead"), nullptr);
    Frames(4);  // 0.8 s after
    EXPECT_EQ(engine::GameObject::Find("RockAhead"), nullptr);
    EXPECT_NE(engine::GameObject::Find("RockBehind"), nullptr);
    (void)ahead;
    (void)behind;
}

TEST_F(HeroTest, StuckWithoutARockLogsTheErrorUnlessHiddenOrFinished) {
    // A knight told to walk into a wall for 1.6 s: stuck, unless the duel keeps him hidden (his body
    // out of the world) or he has taken his level's goal.
    enum class Knight { Walking, Hidden, Finished };
    for (Knight k : {Knight::Walking, Knight::Hidden, Knight::Finished}) {
        SCOPED_TRACE(static_cast<int>(k));
        // The whole set-up runs again for each case. The later cases expect no stuck error in the
        // log, and the first one has just written it; a wall and a knight from the previous pass
        // would also be in the way.
        SetUp();
        Hero* knight = MakeKnight(200);
        Box("Wall", "Default", 200.6f, 0.5f, 0.5f, 1);
        Frames(5);
        if (k == Knight::Hidden) knight->m_rigidbody->SetSimulated(false);
        if (k == Knight::Finished) knight->PlayerWin(WinLooseCondition::Condition::PLAYER_GET_GOLD);
        // The motion is set after the special state, so all three knights get the same order to
        // walk and differ in that state alone.
        knight->SetMotionVector({1, 0, 0}, nullptr);
        Frames(80);
        EXPECT_EQ(Logged("STUCK AND NULL STONE LVL: "), k == Knight::Walking);
    }
}

TEST_F(HeroTest, DeathOrderAndTheCameraOnTheGhost) {
    engine::GameObject* rig = engine::GameObject::Find("Main Camera");
    ASSERT_NE(rig, nullptr);
    Hero* knight = MakeKnight(200);
    Frames(3);
    int died = 0;
    // The listener runs in the middle of the death and fixes its order: the log line comes first,
    // then OnCharacterDie, then the condition. Checking this after the call couldn't tell the last
    // two apart.
    EventsController::OnCharacterDie.Add([&] {
        ++died;
        EXPECT_TRUE(Logged("Hero DIE!"));
        EXPECT_TRUE(conditions.empty());
    });
    // No frame follows, so the state, the camera's new target and the body leaving the simulation
    // are all settled within this call.
    knight->GetComponent<Health>()->GetDamage(999, Health::OMNI);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(conditions, std::vector<Condition>{Condition::PLAYER_DIE});  // no ENEMY_DIES
    EXPECT_EQ(knight->GetState(), CreatureBase::ECreatureState::DEAD);
    EXPECT_EQ(CameraController::Get()->camTarget.get(), knight->ghostTransform.get());
    EXPECT_FALSE(knight->m_rigidbody->simulated());
}

TEST_F(HeroTest, GameOverAnimations) {
    Hero* knight = MakeKnight(200);
    Frames(3);
    CreatureSkeletonAnimator* a = knight->GetAnimator();
    // The event is raised directly, without playing the level to its end; the knight reacts to the
    // event alone.
    EventsController::OnGameOver.Invoke(Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win);
    EXPECT_TRUE(Logged("On game over"));
    EXPECT_TRUE(a->IsPlayChain(a->win));
    EXPECT_FLOAT_EQ(knight->GetMotionDelay(), 1000);
    // A second knight is made after the win, so the loss meets one who isn't already held in the
    // win animation.
    Hero* sad = MakeKnight(210);
    Frames(3);
    EventsController::OnGameOver.Invoke(Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    EXPECT_TRUE(sad->GetAnimator()->IsPlay(sad->GetAnimator()->sad.get()));
    EXPECT_GE(sad->GetAnimator()->t_unlockAnimation, 999.0f);
}

TEST_F(HeroTest, LeavingALiquidDeathStateKillsTheKnight) {
    for (Core::State s : {Core::State::DieKnightWater, Core::State::DieKnightGas, Core::State::DieKnightLava}) {
        Hero* knight = MakeKnight(200);
        Frames(2);
        // Entering the death state leaves the knight alive; the kill comes with the next change. A
        // new knight is made for each of the three states, since the last one is dead.
        Core::Get()->SetCurrentState(s);
        EXPECT_NE(knight->GetState(), CreatureBase::ECreatureState::DEAD);
        Core::Get()->SetCurrentState(Core::State::Play);  // the change announces the state being left
        EXPECT_EQ(knight->GetState(), CreatureBase::ECreatureState::DEAD) << static_cast<int>(s);
        engine::Object::DestroyImmediate(knight->gameObject());
    }
}

TEST_F(HeroTest, DeveloperKeysAreInertWithoutTheDeveloperTools) {
    Hero* knight = MakeKnight(200);
    Frames(3);
    CreatureSkeletonAnimator* a = knight->GetAnimator();
    // Both behaviour methods are called by hand between the key presses and the reset, so
    // whichever of them reads a key sees it as just pressed, and nothing stays pressed for the
    // next round.
    auto press = [&] {
        engine::Input::BeginFrame();
        engine::Input::InjectKeyDown(engine::KeyCode::W);
        engine::Input::InjectKeyDown(engine::KeyCode::Keypad2);
        knight->CreateureBehaviour();
        knight->CreateureBehaviourFixed();
        engine::Input::Reset();
    };
    const float y = knight->transform().position().y;
    press();
    EXPECT_NEAR(knight->transform().position().y, y, 0.05f);
    EXPECT_FALSE(a->IsPlayChain(a->win));
    engine::Application::SetDevMode(true);
    press();
    // Developer mode is global, so it is turned off before the checks. The same keys that did
    // nothing before now lift the knight by 4 and start the win chain.
    engine::Application::SetDevMode(false);
    EXPECT_NEAR(knight->transform().position().y, y + 4, 0.05f);
    EXPECT_TRUE(a->IsPlayChain(a->win));
}

}  // namespace
