// The knight switch on the "DuelArena": the hand-over, the zones, the state requests, the combat
// camera, slow motion and the thrown shield pieces.
#include <gtest/gtest.h>

#include "actors/Hero.h"
#include "actors/combat/CombatRagdollController.h"
#include "actors/combat/TimeController.h"
#include "core/economy/OfflineTimeController.h"
#include "duel_arena.h"
#include "engine/anim/skeleton_ragdoll2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace duel {
namespace {

using State = KnightDungeonController::EKnightState;
using AI = KnightCombat::CombatCharacter_AI;

// Drives the change between the walking knight and the fighter and checks what hangs on it: who is
// visible, which zone is open, when enemies may fight, and what camera, clock and thrown pieces
// do. A request changes the switch's state at once, but the visible change and the enemy's start
// wait for the hand-over, so tests read the state directly and step frames before looking at the
// figures. Fights are kept as a list of targets, and the knight walks again when that list has
// emptied. Time scale and screen size are shared beyond one test, so changes to them need care.
class DuelSwitchTest : public DuelArenaTest {
protected:
    // Visibility is read from the skeleton's mesh renderer, not from whether the object is active.
    static bool FighterShown() {
        auto* s = Player()->GetAnimator()->skeletonAnimation.get();
        return s->meshRenderer().enabled;
    }
    static bool WalkerShown() { return Walker()->GetComponentInChildren<engine::SkeletonComponent>()->meshRenderer().enabled; }
    static engine::GameObject* Zone(int i) { return CombatZone::zones().at(static_cast<size_t>(i))->gameObject(); }
};

TEST_F(DuelSwitchTest, TheFightOpensAfterTheHandOver) {
    EXPECT_EQ(Switch()->knightstate, State::Walk);
    EXPECT_FALSE(FighterShown());
    AI* e = Enemy();
    // 2.5 units is near enough for the enemy to open the fight by itself within the next frame.
    PlaceAt(e, X(Player()->gameObject()) + 2.5f);
    Frame();
    // The switch is in combat already while the enemy still waits; it may only start once the
    // hand-over is done.
    EXPECT_EQ(e->aiState, AI::EAIState::Null);
    EXPECT_EQ(Switch()->knightstate, State::Combat);
    const float wait = Switch()->walkKnight.SwitchDuration();
    EXPECT_GT(wait, 0);
    EXPECT_NEAR(Hero::instance()->GetMotionDelay(), wait, 0.03f) << "the hero stands still as long";
    const double asked = engine::Time::time;
    ASSERT_TRUE(StepUntil([&] { return e->aiState == AI::EAIState::Combat; }, 200, kDt));
    // The tolerance of 0.03 s is one and a half frames, since the state can only be seen to change
    // on a frame step.
    EXPECT_NEAR(engine::Time::time - asked, wait, 0.03);
    EXPECT_TRUE(FighterShown());
    EXPECT_TRUE(Logged("Change ai DuelEnemy state to: Combat"));
}

TEST_F(DuelSwitchTest, ZonesByFightAndStateRequests) {
    KnightDungeonController* k = Switch();
    k->SetState(State::Walk);
    EXPECT_TRUE(Logged("Knight dungeon controller already in state: Walk"));
    ASSERT_EQ(CombatZone::zones().size(), 2u);
    EXPECT_FALSE(Zone(0)->activeSelf());
    EXPECT_FALSE(Zone(1)->activeSelf());
    engine::GameObject* a = Enemy()->gameObject();
    // The zones are used up in order, one per fight: the first fight opens zone 0, the second zone
    // 1, and the third finds none left, yet the knight must still switch as usual.
    for (int fight = 0; fight < 3; ++fight) {
        SCOPED_TRACE(fight);
        EXPECT_GT(k->StartCombatWith(a), 0);
        // A positive result is the time to wait for the hand-over; 0 tells the caller that this
        // request started none.
        EXPECT_EQ(k->StartCombatWith(a), 0) << "listed once";
        EXPECT_EQ(Zone(0)->activeSelf(), fight == 0);
        EXPECT_EQ(Zone(1)->activeSelf(), fight == 1);
        // 1.2 s, enough for the hand-over to finish before the figures are compared. The zones
        // need no such wait, as they close within the call that ends the fight.
        Frames(60);
        EXPECT_TRUE(FighterShown());
        EXPECT_FALSE(WalkerShown());
        k->DoneCombatWith(a);
        EXPECT_FALSE(Zone(0)->activeSelf());
        EXPECT_FALSE(Zone(1)->activeSelf());
        Frames(60);
        EXPECT_FALSE(FighterShown());
        EXPECT_TRUE(WalkerShown());
    }
    EXPECT_TRUE(Logged("Target DuelEnemy already in combat controller"));
    // Ending a fight with a target no longer listed leaves only a log line.
    k->DoneCombatWith(a);
    EXPECT_TRUE(Logged("KnightSwitch does not in target list in combat controller"));
}

TEST_F(DuelSwitchTest, TheKnightWalksOnlyWhenEveryEnemyOfTheFightIsGone) {
    StartFight("DuelEnemy");
    AI* second = Enemy("DuelEnemy2");
    PlaceAt(second, X(Player()->gameObject()) + 3.0f);
    ASSERT_TRUE(StepUntil([&] { return second->aiState == AI::EAIState::Combat; }, 50, kDt)) << "no wait while fighting";
    EXPECT_EQ(Switch()->Targets().size(), 2u);
    // Death takes the enemy off the list within the call, so the state is checked without stepping
    // a frame.
    Enemy()->Die();
    EXPECT_EQ(Switch()->knightstate, State::Combat) << "the second enemy still fights";
    second->Die();
    EXPECT_EQ(Switch()->knightstate, State::Walk);
    // A listed enemy destroyed counts as gone.
    Switch()->StartCombatWith(Enemy()->gameObject());
    // No death and no call to end the fight here: the switch has to notice by itself that its
    // target is gone, and gets two frames for it.
    engine::Object::Destroy(Enemy()->gameObject());
    Frames(2);
    EXPECT_EQ(Switch()->knightstate, State::Walk);
}

TEST_F(DuelSwitchTest, ARequestWithinTheHandOverStopsIt) {
    // The walking knight's hand-over is longer than the fighter's: without the stop, the first
    // switch would end last and show the fighter.
    ASSERT_GT(Switch()->walkKnight.SwitchDuration(), Switch()->combatKnight.SwitchDuration() + 0.02f);
    Switch()->SetState(State::Combat);
    Frame();
    Switch()->SetState(State::Walk);
    // Long enough for the first hand-over to have shown the fighter if the second request had not
    // stopped it.
    Frames(60);
    EXPECT_EQ(Switch()->knightstate, State::Walk);
    EXPECT_TRUE(WalkerShown());
    EXPECT_FALSE(FighterShown());
}

TEST_F(DuelSwitchTest, TheCameraFramesBothFighters) {
    auto& screen = engine::Renderer::Get().MainCamera();
    const int w = screen.pixelWidth, h = screen.pixelHeight;
    // The width is derived from the height so that the expected camera sizes do not depend on the
    // window the tests run in.
    screen.pixelWidth = 2 * h;  // aspect 2
    engine::Camera* cam = engine::Camera::main();
    StartFight();
    // The enemy must stay where it is put; moving by itself it would change the distance being
    // framed.
    Enemy()->ai_disabled = true;
    for (auto [apart, size] : {std::pair{20.0f, 9.0f}, std::pair{4.0f, 4.0f}}) {
        PlaceAt(Player(), -10);
        PlaceAt(Enemy(), -10 + apart);
        Enemy()->SetMotionVector({}, nullptr);
        // The camera gets 4 s to settle. It should then stand midway: at 0 for fighters 20 apart,
        // and at -8 for fighters 4 apart.
        Frames(200);
        EXPECT_NEAR(cam->orthographicSize, size, 0.05f) << apart;
        EXPECT_NEAR(cam->transform().position().x, X(Player()->gameObject()) + apart / 2, 0.1f);
    }
    screen.pixelWidth = w;
}

TEST_F(DuelSwitchTest, SlowMotionReturnsAndAPauseHolds) {
    TimeController::SetSlowMotion(0.7f, 3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.7f);
    Frames(148);  // 2.96 s
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.7f);
    // The speed comes back gradually: at 3.2 s it is still below 1, and by 3.4 s it has arrived.
    // Frames count real time here, whatever the time scale.
    Frames(12);  // 3.2 s
    EXPECT_LT(engine::Time::timeScale, 1);
    Frames(10);  // 3.4 s
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1) << "about 3.3 real seconds later";
    // A stop token out: slow motion runs on underneath and the game stays paused until it is back.
    auto* offline = engine::GameObject::Create("Offline")->AddComponent<OfflineTimeController>();
    const int token = offline->AddStopGame();
    TimeController::SetSlowMotion(0.75f, 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    // 2 s outlast the half second of slow motion and its return. The slow factor is back at 1
    // although the game stood still, so it runs on real time and the pause merely covers it.
    Frames(100);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    EXPECT_FLOAT_EQ(TimeController::Get()->slowFactor(), 1);
    TimeController::SetSlowMotion(0.75f, 5);
    offline->ReleaseStopGame(token);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.75f) << "play resumes at the slow factor";
    // Off in the scene: requests do nothing.
    TimeController::Get()->useSlowMo = false;
    // The earlier request for 0.75 is still running, so an unchanged scale shows that the new one
    // was ignored.
    TimeController::SetSlowMotion(0.3f, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.75f);
}

TEST_F(DuelSwitchTest, ThrownPiecesLeaveByDistance) {
    CombatRagdollController* pieces = Player()->onBreakRagdolls.front().get();
    pieces->gameObject()->SetActive(true);
    pieces->SetRagdollEnabled(true);
    // Switching on is one way: the pieces stay loose after this call.
    pieces->SetRagdollEnabled(false);
    EXPECT_TRUE(pieces->IsRagdollEnabled()) << "never switched off";
    auto& parts = pieces->GetComponent<engine::SkeletonRagdoll2D>()->bodies();
    ASSERT_GE(parts.size(), 3u);
    engine::RagdollBody& near = parts[1];
    engine::RagdollBody& at = parts[2];
    const engine::Vec2 free = at.body->position() + engine::Vec2{0, 3};  // clear of everything
    // Without gravity or leftover speed, the velocity read after the push comes from the push
    // alone. One part sits on the centre of the push and the other 0.75 to its side.
    for (engine::RagdollBody* b : {&near, &at}) {                       // and held still
        b->body->SetGravityScale(0);
        b->body->SetVelocity({});
        b->body->SetPosition(b == &at ? free : free + engine::Vec2{0.75f, 0});
    }
    Frame();
    // Read after a frame step, so the push is centred on where the body really is.
    const engine::Vec2 point = at.body->position();
    pieces->AddExplosionForce(point, 1.5f, 3);
    Frame();
    // The distance is divided by the radius before it is subtracted: 0.75 / 1.5 is 0.5, 1.5 - 0.5
    // is 1, and times 3 gives 3.
    EXPECT_NEAR(near.body->velocity().x, 3.0f, 0.05f) << "3 x (1.5 - 0.75 / 1.5)";
    EXPECT_NEAR(at.body->velocity().Length(), 0, 0.2f) << "no direction, no speed";
    EXPECT_EQ(near.object->layer(), engine::Layers::NameToLayer("NotCollideWithAlive"));
    EXPECT_EQ(near.object->transform().parent(), nullptr) << "detached";
    // Thrown pieces still land on the floor but pass through both fighters, so debris cannot block
    // or push them.
    const int thrown = CombatRagdollController::ThrownLayer();
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(thrown, engine::Layers::NameToLayer("Floor")));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(thrown, engine::Layers::NameToLayer("Player")));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(thrown, engine::Layers::NameToLayer("Enemy")));
}

}  // namespace
}  // namespace duel
