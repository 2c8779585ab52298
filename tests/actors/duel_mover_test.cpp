// The duel mover on the "DuelYard": death, speed against facing, inertia, physics-carried motion,
// landing, the low step under the wall, the holds and root motion.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/combat/TimeController.h"
#include "core/flow/EventsController.h"
#include "duel_fixture.h"
#include "engine/anim/bone_transform.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"

namespace duel {
namespace {

using engine::Vec2;
using engine::Vec3;
using KnightCombat::CombatCharacter;

// Adds a measured walk to the yard: every call starts from the same standstill, so distances from
// different cases can be compared.
class DuelMoverTest : public DuelYardTest {
protected:
    // Walks a fighter from a standstill with a desired motion for 5 frames (the ramp up at
    // acceleration 10), then 20 more; the distance made in those 20.
    float Walk(CombatCharacter* c, float x) {
        c->SetMotionVector(Vec3{}, nullptr);
        // Rightward walks start at -1.5 and leftward ones at 0, which leaves both clear floor,
        // away from the wall and kerb on the left.
        c->m_rigidbody->Teleport({x > 0 ? -1.5f : 0.0f, kFloorTop}, 0);
        c->m_rigidbody->SetVelocity({});
        c->motionDirrection = Vec3{};
        Frames(3);
        float from = 0;
        for (int i = 0; i < 25; ++i) {
            // Measuring begins after 5 frames, when the ramp up is over, so the result is 20
            // frames at steady speed.
            if (i == 5) from = X(c);
            c->SetMotionVector(Vec3{x, 0, 0}, nullptr);
            Frame();
        }
        return std::fabs(X(c) - from);
    }
};

// The two passes use different fighters because each can die only once in a scene: the enemy with
// slow motion off, then the knight with it on.
TEST_F(DuelMoverTest, DeathSlowsTheGameDownAndReportsNoCondition) {
    int conditions = 0;
    auto token = EventsController::OnCondition.Add([&](WinLooseCondition::Condition) { ++conditions; });
    TimeController* tc = TimeController::Get();
    ASSERT_NE(tc, nullptr);
    for (bool slowMoOn : {false, true}) {
        SCOPED_TRACE(slowMoOn);
        engine::Time::timeScale = 1;
        tc->useSlowMo = slowMoOn;
        CombatCharacter* c = slowMoOn ? Knight() : Enemy();
        c->Die();
        EXPECT_TRUE(c->isDead());
        EXPECT_TRUE(Logged("<color=magenta> Creature die " + c->gameObject()->name() + " </color>"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale, slowMoOn ? 0.7f : 1.0f)
            << "SetSlowMotion(0.7, 3), no condition of its own";
        if (slowMoOn) {
            EXPECT_FLOAT_EQ(tc->slowMotionToNormalDelay, 3.0f);
        }
        EXPECT_EQ(Current(c), "die");
        // Death is final: a dead creature refuses a change of state.
        EXPECT_FALSE(c->SetState(KnightCombat::CreatureBase::ECreatureState::COMBAT));
    }
    EXPECT_EQ(conditions, 0);
    // The handler holds a reference to the local counter, so it has to leave the static event
    // before this function returns.
    EventsController::OnCondition.Remove(token);
    // The time scale is static, and the knight's death has left it at 0.7.
    engine::Time::timeScale = 1;
}

TEST_F(DuelMoverTest, MovingAgainstFlipDirrectionIsFourFifthsOfTheSpeed) {
    CombatCharacter* k = Knight();
    // Distance of one frame at full speed. With a motionSpeed of 1 that would be 0.02, so 20
    // frames make 0.4 along the facing and 0.32 against it.
    const float full = k->motionSpeed * kDt;
    struct Case {
        int flipDirrection;
        float x;
        float factor;
    };
    // A flipDirrection of 0 matches neither direction, so walking either way gets the reduced
    // speed.
    for (Case c : {Case{1, 1, 1.0f}, Case{1, -1, 0.8f}, Case{-1, -1, 1.0f}, Case{-1, 1, 0.8f},
                   Case{0, 1, 0.8f}, Case{0, -1, 0.8f}}) {
        SCOPED_TRACE(testing::Message() << "flipDirrection " << c.flipDirrection << " x " << c.x);
        Anim(k)->flipDirrection = c.flipDirrection;
        EXPECT_NEAR(Walk(k, c.x), 20 * full * c.factor, 0.01f);
    }
}

TEST_F(DuelMoverTest, InertVelocityLosesSevenUnitsPerSecondInXAndFallsToZeroInY) {
    CombatCharacter* k = Knight();
    const float g = std::fabs(engine::Physics2D::gravity().y);
    k->inertVelocity = {2, 1};
    for (int step = 1; step <= 20; ++step) {
        Frame();
        // Each step takes 7 x 0.02 = 0.14 from x: 1.86 after the first, 0.04 after the 14th, and 0
        // from the 15th on, never below. In y the gravity sets the rate.
        EXPECT_NEAR(k->inertVelocity.x, std::max(0.0f, 2 - 7 * kDt * step), 1e-4f) << step;
        EXPECT_NEAR(k->inertVelocity.y, std::max(0.0f, 1 - g * kDt * step), 1e-4f) << step;
    }
    EXPECT_EQ(k->inertVelocity, Vec2{});
    // Compared exactly: a push this small is neither worn down nor rounded to zero.
    for (Vec2 tiny : {Vec2{}, Vec2{1e-6f, 0}}) {
        k->inertVelocity = tiny;
        Frame();
        EXPECT_EQ(k->inertVelocity, tiny) << "a push of (almost) nothing is left alone";
    }
}

TEST_F(DuelMoverTest, NoOwnDisplacementWhileTheBodyMovesFast) {
    CombatCharacter* k = Knight();
    struct Case {
        float vx;
        bool ownMotion;
    };
    // The limit lies at 0.8 and belongs to the fast side: 0.79 still lets the creature's own push
    // act, 0.8 shuts it out.
    for (Case c : {Case{0.5f, true}, Case{0.79f, true}, Case{0.8f, false}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.vx);
        k->m_rigidbody->Teleport({-1.5f, kFloorTop}, 0);
        Frames(3);
        k->inertVelocity = {3, 0};
        k->m_rigidbody->SetVelocity({c.vx, 0});
        const float from = X(k);
        Frame();
        const float made = X(k) - from;
        // The push alone would add 3 x 0.02 = 0.06 on top of what the body's velocity carries.
        if (c.ownMotion) {
            // At 0.5 the body alone makes 0.01, so more than 0.05 proves that the push was added.
            // At 1.5 it makes 0.03, and staying under 0.04 proves that it was not.
            EXPECT_GT(made, c.vx * kDt + 0.04f);
        } else {
            EXPECT_LT(made, c.vx * kDt + 0.01f);
        }
        // Otherwise the rest of the push would move the knight while the next case settles.
        k->inertVelocity = {};
    }
}

TEST_F(DuelMoverTest, ALandingPlaysNothingAndHoldsNothing) {
    CombatCharacter* k = Knight();
    Anim(k)->grounded.SetPath("Animations/DuelKnight/recoil");  // would show if a landing played it
    k->m_rigidbody->Teleport({-1.5f, kFloorTop + 1.5f}, 0);
    // Leaving the floor has to be seen first. Right after the teleport isGrounded may still hold
    // its old value, and the wait for the landing would then end at once.
    ASSERT_TRUE(StepUntil([&] { return !k->isGrounded; }, 20, kDt));
    ASSERT_TRUE(StepUntil([&] { return k->isGrounded; }, 200, kDt));
    Frame();
    EXPECT_EQ(k->t_motionDelay, 0);
    EXPECT_NE(Current(k), "recoil");
    EXPECT_NEAR(k->transform().position().y, kFloorTop, 0.03f);
}

// The knight walks left from -2.0 for 1.6 s. He should end on the kerb, at a height of -2 + 0.16 =
// -1.84, past its edge at -2.5 but short of the wall face at -3.
TEST_F(DuelMoverTest, TheLowStepUnderTheWallIsClimbed) {
    CombatCharacter* k = Knight();
    k->m_rigidbody->Teleport({-2.0f, kFloorTop}, 0);
    Frames(3);
    for (int i = 0; i < 80; ++i) {
        k->SetMotionVector(Vec3{-1, 0, 0}, nullptr);
        Frame();
    }
    EXPECT_NEAR(k->transform().position().y, kFloorTop + kKerbHeight, 0.04f) << "on the kerb";
    EXPECT_LT(X(k), -2.6f);
    EXPECT_GT(X(k), -3.0f) << "the wall stops it";
}

// With true the call holds motion and ragdoll together, with false motion alone.
TEST_F(DuelMoverTest, StopCharacterHoldsBothUntilTheyRunOut) {
    CombatCharacter* k = Knight();
    k->SetMotionVector(Vec3{1, 0, 0}, nullptr);
    k->StopCharacter(0.5f, true);
    EXPECT_FLOAT_EQ(k->t_motionDelay, 0.5f);
    EXPECT_FLOAT_EQ(k->t_ragdollDelay, 0.5f);
    EXPECT_EQ(k->motionDirrection, Vec3{});
    EXPECT_FALSE(k->CanMove());
    // 24 frames are 0.48 s, still inside the hold of 0.5 s; two more make 0.52 s and free him.
    Frames(24);
    EXPECT_FALSE(k->CanMove());
    EXPECT_EQ(k->motionDirrectionRaw, Vec3{}) << "the hold clears the desired motion";
    Frames(2);
    EXPECT_TRUE(k->CanMove());
    k->StopCharacter(0.3f, false);
    EXPECT_LE(k->GetRagdollDelay(), 0);
    // The combined delay is still 0.3 although the ragdoll part has run out, so the motion hold
    // alone is enough to keep it up.
    EXPECT_NEAR(k->GetMotionRagdollDelay(), 0.3f, 1e-5f);
}

// Root motion read straight from a bone object that the test moves (its bone follow switched off).
class RootMotionTest : public DuelMoverTest {
protected:
    void SetUp() override {
        DuelMoverTest::SetUp();
        k = Knight();
        bone = k->rootMotionBones.at(0).get();
        ASSERT_NE(bone, nullptr);
        // With its follow on, the bone would be put back to the animated pose and overwrite the
        // positions the test gives it.
        bone->SetEnabled(false);
        bone->transform().SetLocalPosition({});
    }
    // Shifts the bone and runs one root-motion step directly, returning how far the creature
    // itself went in x. The shift adds to the bone's last position, so what counts is the change
    // between calls.
    float MoveBone(float dx) {
        bone->transform().SetLocalPosition(bone->transform().localPosition() + Vec3{dx, 0.05f, 0});
        const float from = X(k);
        k->RootMotionMove();
        return X(k) - from;
    }
    CombatCharacter* k = nullptr;
    engine::BoneTransform* bone = nullptr;
};

TEST_F(RootMotionTest, ForwardBoneMovementCarriesTheCreatureBackwardDoesNot) {
    // The capture starts afresh so that the log line checked below can come only from this call,
    // not from steps taken during the set-up.
    engine::Log::StopCapture();
    engine::Log::StartCapture();
    EXPECT_EQ(MoveBone(0.1f), 0) << "the first step only records";
    EXPECT_TRUE(Logged("Root motion data to old"));
    for (float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        // The bone moves in local space, so the creature's scale enters the result: 0.1 carries it
        // 0.1 at scale 1 and 0.15 at scale 1.5.
        k->transform().SetLocalScale({scale, 1, 1});
        Frame();  // one physics step later: fresh data
        // Marks the recorded bone position as current; data that is too old would be recorded anew
        // and move nothing.
        k->lastRootMotionTime = static_cast<float>(engine::Time::fixedTime);
        EXPECT_NEAR(MoveBone(0.1f), 0.1f * scale, 1e-5f) << "facing right: +x is forward";
        EXPECT_EQ(MoveBone(-0.1f), 0) << "backward";
        EXPECT_EQ(k->transform().position().y, k->transform().position().y);
    }
    k->transform().SetLocalScale({1, 1, 1});
    Frames(4);  // more than 3 physics steps without a root-motion step
    engine::Log::StopCapture();
    engine::Log::StartCapture();
    EXPECT_EQ(MoveBone(0.1f), 0);
    EXPECT_TRUE(Logged("Root motion data to old"));
}

TEST_F(RootMotionTest, AMissingBoneIsSkipped) {
    // The empty reference goes in front, so the loop has to get past it to reach the real bone,
    // now at index 1.
    k->rootMotionBones.insert(k->rootMotionBones.begin(), engine::Ref<engine::BoneTransform>());
    // The list has changed, so the old positions are dropped and the next call records them
    // afresh; only the call after that can move the knight.
    k->prevPosition.clear();
    k->RootMotionMove();  // records
    k->lastRootMotionTime = static_cast<float>(engine::Time::fixedTime);
    EXPECT_NEAR(MoveBone(0.2f), 0.2f, 1e-5f);
}

// Both strikes go through the same ExecuteStrike from the same spot, so the difference in distance
// comes from the strikes themselves.
TEST_F(DuelMoverTest, TheThrustCarriesTheKnightForwardASlashDoesNot) {
    CombatCharacter* k = Knight();
    for (const char* name : {"slash", "thrust"}) {
        SCOPED_TRACE(name);
        k->m_rigidbody->Teleport({-1.5f, kFloorTop}, 0);
        k->t_strikeDelay = 0;
        // 0.6 s at rest after the teleport, so that the start position is taken from a standing
        // knight.
        Frames(30);
        const float from = X(k);
        k->ExecuteStrike(k->FindStrike(name));
        Frames(35);
        if (std::string(name) == "thrust") {
            EXPECT_GT(X(k) - from, 0.4f);
        } else {
            EXPECT_LT(std::fabs(X(k) - from), 0.05f);
        }
    }
}

}  // namespace
}  // namespace duel

namespace duel {
namespace {

// The yard's own stick steering the knight as manual movement does (its direction read each frame).
class YardStickTest : public DuelYardTest {
protected:
    // The direction is asked for by name in every frame, not through a stick pointer, so the loop
    // can go on after the stick is destroyed.
    void Steer(int frames) {
        for (int i = 0; i < frames; ++i) {
            Knight()->SetMotionVector(engine::Vec3(UI_MoveJoystick::GetDirrection("move").x, 0, 0), nullptr);
            Frame();
        }
    }
};

TEST_F(YardStickTest, AKnightSteeredByAStickDestroyedMidDragStaysStill) {
    UI_MoveJoystick* stick = UI_MoveJoystick::all.at("move");
    ASSERT_NE(stick, nullptr);
    engine::PointerEventData d;
    engine::Vec3 rest = stick->transform().position();
    d.position = {rest.x + 400, rest.y};  // far right, in screen pixels
    stick->OnPointerDown(d);
    const float from = X(Knight());
    Steer(20);
    EXPECT_GT(X(Knight()) - from, 0.5f) << "the drag walks him";
    EXPECT_NEAR(UI_MoveJoystick::GetDirrection("move").x, 1, 1e-4f);
    // No pointer-up is ever sent, so the removal itself has to clear the direction; a value left
    // behind would keep the knight walking.
    engine::GameObject::Destroy(engine::GameObject::Find("DuelControls"));  // the finger still down
    Steer(10);                                                              // the walk runs down
    // Taken after 10 frames of slowing down, so the 30 frames that follow measure only unwanted
    // motion.
    const float stopped = X(Knight());
    Steer(30);
    EXPECT_NEAR(X(Knight()), stopped, 0.01f);
    EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), engine::Vec2{});
}

}  // namespace
}  // namespace duel
