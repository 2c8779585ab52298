// Duel strikes and moves on the "DuelYard": the choice by direction, combos and cool-downs, weapon
// events, bad requests, dashes, the back-jump strike, inertia and the downward dodge.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/combat/CombatWeapon.h"
#include "duel_fixture.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"

namespace duel {
namespace {

using engine::Vec2;
using engine::Vec3;
using KnightCombat::CombatCharacter;
using KnightCombat::Strike;

// Runs strikes and moves directly on a fixture's fighters, without stick or buttons, and checks
// the effects through public timers, rigid body velocities, animation names and captured log
// lines. The helpers build small strike lists and ask which strike a direction picks; the tests
// then follow a request from that choice through the cool-down, the weapon and the combo wait.
// Time moves only when a test steps frames of 0.02 s, so a frame count is a duration: 5 frames are
// 0.1 s. The timers for strikes, motion and the ragdoll gate later requests, so tests that repeat
// a move first put them back by hand.
class DuelStrikeTest : public DuelYardTest {
protected:
    // Appends a strike that differs only in name, direction and flags. The order of the calls
    // matters, because the choice between equally good strikes falls to the earlier one. The
    // strikes share one animation path, as these cases never play it.
    static Strike& Add(CombatCharacter* c, const std::string& name, Vec2 dir, bool doubleTap = false,
                       bool disabled = false) {
        Strike& s = c->strikes.emplace_back(5.0f);
        s.strikeName = name;
        s.inputDirrection = dir;
        s.doubleTap = doubleTap;
        s.disabled = disabled;
        s.strikeAnimation.SetPath("Animations/DuelKnight/slash");
        return s;
    }
    // Turns a null result into "none", so that a miss can stand in the same table as the strike
    // names.
    static std::string Picked(CombatCharacter* c, Vec2 input, bool doubleTap = false) {
        Strike* s = c->GetStrikeByDirrection(input, doubleTap);
        return s ? s->strikeName : "none";
    }
    // Unit vector for an angle counted from straight ahead (+x) towards up: At(80) is about (0.17,
    // 0.98) and At(-30) points forward and down.
    static Vec2 At(float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return {std::cos(r), std::sin(r)};
    }
    // Counts messages, not occurrences: a captured message that holds the fragment twice still
    // adds one.
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& e : engine::Log::Captured())
            if (e.message.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(DuelStrikeTest, TheStrikeByDirection) {
    CombatCharacter* k = Knight();
    k->strikes.clear();
    // Stands first and is neutral, so it would win the centred-stick case if disabled strikes were
    // not passed over.
    Add(k, "off", {}, false, true);
    Add(k, "neutral", {});
    Add(k, "neutral2", {});
    Add(k, "right", {1, 0});
    // At 80 and 100 degrees these two lie 10 degrees either side of straight up, which makes an
    // input of (0, 1) an exact tie.
    Add(k, "up20", At(80));
    Add(k, "up-20", At(100));
    Add(k, "double", {}, true);
    Add(k, "doubleRight", {1, 0}, true);
    struct Case {
        Vec2 input;
        bool doubleTap;
        const char* expected;
    };
    // The input's angle decides, not its length: (0.5, 0) still finds "doubleRight". At 31 degrees
    // the nearest single-press strike is "right", one degree too far, while "up20" is 49 degrees
    // away. Straight back is 80 degrees from "up-20", so nothing fits.
    const Case cases[] = {
        {{}, false, "neutral"},        // the first enabled neutral strike
        {{1, 0.05f}, false, "right"},  // a tilted stick never picks a neutral strike
        {At(30), false, "right"},      // 30 degrees still counts
        {At(-30), false, "right"},
        {At(31), false, "none"},  // 31 degrees off every strike
        {{0, 1}, false, "up20"},  // equal angles: the earlier strike
        {{}, true, "double"},     // double taps pick double-tap strikes only
        {{0.5f, 0}, true, "doubleRight"},
        {{-1, 0}, false, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picked(k, c.input, c.doubleTap), c.expected) << c.input.x << ", " << c.input.y;
    EXPECT_TRUE(Logged("strike by dirrection:(0.00, 1.00) : up20 : dir[(0.17, 0.98)] angle:10.00"));
    // With the neutral strikes gone, a zero input has no angle to compare and must give nothing
    // rather than fall to the only strike left.
    k->strikes.clear();
    Add(k, "right", {1, 0});
    EXPECT_EQ(Picked(k, {}), "none") << "a centred stick never picks a directional strike";
}

TEST_F(DuelStrikeTest, ARepeatWithinTheWindowQueuesTheComboAfterTheCoolDown) {
    CombatCharacter* k = Knight();
    Strike* slash = k->FindStrike("slash");
    ASSERT_NE(slash, nullptr);
    // The two listeners add 1 and 10, so the sum tells which strikes ran and how often: 11 at the
    // end means "slash" once and "slash2" once.
    int raised = 0;
    slash->onStrike.AddListener([&] { ++raised; });
    k->FindStrike("slash2")->onStrike.AddListener([&] { raised += 10; });
    k->ExecuteStrike(slash);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(k->comboExecutionTime, 0.8f * slash->GetAnimationDelay());
    Frames(5);  // 0.1 s: the cool-down has been set
    // During the same cool-down a different strike is refused, while a repeat of the running one
    // is queued. This request comes first because it must not start the combo wait that is checked
    // next.
    k->ExecuteStrike(k->FindStrike("thrust"));
    EXPECT_TRUE(Logged("-Skip strike, wait delay: 0."));
    k->ExecuteStrike(slash);
    EXPECT_TRUE(k->waitForComboRoutine.IsRunning());
    EXPECT_TRUE(Logged("<color=yellow> COMBO, wait for: "));
    k->ExecuteStrike(slash);  // a second request while waiting: no second wait
    EXPECT_EQ(Count("COMBO, wait for"), 1);
    int frames = 0;
    // The bound of 100 frames, 2 s, keeps a combo that never comes from hanging the test.
    while (!Logged("Execute strike: slash2") && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(Logged("<color=yellow> combo strike: slash2</color>"));
    // The 5 frames stepped earlier count too. 24 frames are 0.48 s, one frame short of 0.5 s,
    // which leaves room for rounding in the frame steps.
    EXPECT_GE(5 + frames, 24) << "not before the cool-down of 0.5 s is over";
    EXPECT_EQ(raised, 11);
    EXPECT_EQ(k->currentStrike, k->FindStrike("slash2"));
    EXPECT_FALSE(k->waitForComboRoutine.IsRunning());
}

TEST_F(DuelStrikeTest, TheOldCoolDownRulesForATenthOfASecond) {
    CombatCharacter* k = Knight();
    // A value below zero serves as a marker: while it stays negative, the new strike has not yet
    // written its own cool-down.
    k->t_strikeDelay = -1;
    k->targetStrike = k->FindStrike("slash");
    k->ExecuteTargetStrike();
    EXPECT_TRUE(Logged("<color=#6AFF00>[DuelKnight] Execute strike: slash </color>"));
    EXPECT_FLOAT_EQ(k->t_motionDelay, 0.2f);
    Frames(4);  // 0.08 s
    EXPECT_LT(k->t_strikeDelay, 0);
    Frames(2);  // 0.12 s
    // The cool-down of 0.4 s is written at about 0.1 s and then counts down. The tolerance accepts
    // roughly 0.36 to 0.40, so it does not matter in which frame the write falls.
    EXPECT_NEAR(k->t_strikeDelay, 0.4f - 0.02f, 0.021f);
    EXPECT_EQ(k->targetStrike, nullptr);
}

TEST_F(DuelStrikeTest, AShootingWeaponFiresOnEveryEventOffIncluded) {
    CombatCharacter* k = Knight();
    Strike* bow = k->FindStrike("Bow");
    ASSERT_NE(bow, nullptr);
    // The strike holds its weapon by a more general type; the cast both proves that it is the
    // shooting kind and gives access to its shot counter.
    auto* shooter = dynamic_cast<KnightCombat::CombatWeaponShoot*>(bow->customWeapon.get());
    ASSERT_NE(shooter, nullptr);
    engine::Collider2D* sword = k->m_weapon->m_collider.get();
    k->targetStrike = bow;
    k->ExecuteTargetStrike();
    EXPECT_EQ(shooter->currentStrike, bow);
    // The division is cut to whole frames, and the 2 extra ones carry the run past the end of the
    // animation, so its complete event has come before the checks.
    Frames(static_cast<int>(bow->GetAnimationDelay() / kDt) + 2);
    EXPECT_EQ(shooter->shots, 1) << "the bow's one \"arrow\" key";
    k->SetWeaponByEvent(true);
    // An "off" event fires as well: one shot from the animation plus these two calls makes 3.
    k->SetWeaponByEvent(false);
    EXPECT_EQ(shooter->shots, 3);
    EXPECT_TRUE(Logged("Shoot by weapon : Bow"));
    EXPECT_FALSE(sword->enabled()) << "events switch no collider then";
    EXPECT_TRUE(Logged("<color=magenta>Animation complete event, set strike delay</color>"));
    EXPECT_EQ(k->m_weapon->currentStrike, nullptr);
}

TEST_F(DuelStrikeTest, ARequestMatchingNoStrikeEndsAtItsError) {
    CombatCharacter* k = Knight();
    Frames(30);
    const std::string before = Current(k);
    k->t_strikeDelay = 0;
    // 60 degrees below straight ahead lies outside the 30 degree limit of the knight's strikes, so
    // the choice itself yields the null that is passed on.
    Strike* none = k->GetStrikeByDirrection(At(-60), false);
    ASSERT_EQ(none, nullptr);
    k->ExecuteStrike(none);
    EXPECT_TRUE(Logged("DuelKnight execute null target strike, ERROR"));
    EXPECT_FLOAT_EQ(k->comboExecutionTime, 0.3f) << "set on the way";
    EXPECT_EQ(k->m_weapon->currentStrike, nullptr);
    EXPECT_EQ(k->t_motionDelay, 0);
    // 0.2 s is twice the time after which a started strike writes its cool-down, so a value still
    // at zero shows that none was started.
    Frames(10);
    EXPECT_EQ(k->t_strikeDelay, 0) << "no cool-down";
    EXPECT_EQ(Current(k), before);
    EXPECT_EQ(k->currentStrike, nullptr);
}

TEST_F(DuelStrikeTest, AFighterWithoutItsWeaponLogsOnceAndCannotStrike) {
    engine::GameObject* g =
        engine::Instantiate(engine::TemplateRef{"Templates/DuelEnemy"}, Vec3{0.5f, kFloorTop, 0});
    ASSERT_NE(g, nullptr);
    auto* c = g->GetComponent<CombatCharacter>();
    // The weapon is taken away before the fighter's first frame step. Two requests follow, yet the
    // error is expected once, so it must not be written per request.
    c->m_weapon.reset();
    Frames(3);
    c->ExecuteStrike(c->FindStrike("chop"));
    c->ExecuteStrike(c->FindStrike("chop"));
    EXPECT_EQ(Count("duel fighter without its main weapon"), 1);
    EXPECT_FALSE(Logged("[DuelEnemy] Execute strike: chop"));
    EXPECT_EQ(c->currentStrike, nullptr);
}

TEST_F(DuelStrikeTest, ADoublePressDashesWithinAFifthOfAnUnscaledSecond) {
    struct Case {
        int framesApart;  // frames of 0.02 s unscaled, at time scale 0.5
        bool dashes;
    };
    // The window is 0.2 s of unscaled time: 5 and 9 frames are 0.1 and 0.18 s, 11 frames are 0.22
    // s. At half speed 11 frames are only 0.11 s of game time, so a window measured on the game
    // clock would wrongly let the last case dash.
    for (Case c : {Case{5, true}, Case{9, true}, Case{11, false}}) {
        SCOPED_TRACE(c.framesApart);
        engine::Time::timeScale = 0.5f;
        for (bool forward : {true, false}) {
            CombatCharacter* k = Knight();
            k->m_rigidbody->Teleport({-1.5f, kFloorTop}, 0);
            k->t_strikeDelay = 0;
            // One knight serves all passes. Stopping the old routine and clearing its handle makes
            // sure that a running routine seen below was started in this pass.
            k->currentStrikeRoutine.Stop();
            k->currentStrikeRoutine = {};
            // Puts the last presses far in the past, so the first press of a pass cannot pair with
            // one from the pass before.
            k->t_lastTimeForward = k->t_lastTimeBack = -99;
            auto press = [&] { forward ? k->ForwardButtonPressed() : k->BackButtonPressed(); };
            press();
            Frames(c.framesApart);
            // Clears any cool-down left by the first press, so that only the time between the
            // presses decides.
            k->t_strikeDelay = 0;
            press();
            if (forward) {
                EXPECT_EQ(k->currentStrike == k->FindStrike("thrust"), c.dashes);
                if (c.dashes) {
                    EXPECT_NEAR(k->m_rigidbody->velocity().x, 4.6f, 0.01f);
                }
            } else {
                EXPECT_EQ(k->currentStrikeRoutine.IsRunning(), c.dashes);
            }
            // Without this, "thrust" from an earlier dash would still be current when the case
            // that must not dash is checked.
            k->currentStrike = nullptr;
            Frames(60);
        }
    }
    // The time scale is global, so it is put back to normal speed for whatever runs next.
    engine::Time::timeScale = 1;
}

TEST_F(DuelStrikeTest, TheBackJumpStrikeOfThePlayerAndOfTheEnemy) {
    for (CombatCharacter* c : {Knight(), Enemy()}) {
        SCOPED_TRACE(c->gameObject()->name());
        // Velocities are compared along the facing, so the same numbers hold for fighters looking
        // either way.
        const float fwd = c->CharacterForward().x;
        engine::SequenceHandle h = c->DoubleBackStrike(false);
        EXPECT_TRUE(h.IsRunning());
        EXPECT_FLOAT_EQ(c->t_strikeDelay, 1);
        EXPECT_FLOAT_EQ(c->t_ragdollDelay, 10);
        EXPECT_EQ(Current(c), "backJump");
        EXPECT_NEAR(c->m_rigidbody->velocity().x, -3 * fwd, 1e-4f);
        EXPECT_NEAR(c->m_rigidbody->velocity().y, 2, 1e-4f);
        // A second request during the jump returns a handle that is not running and leaves the
        // first routine alone.
        EXPECT_FALSE(c->DoubleBackStrike(false).IsRunning());
        EXPECT_TRUE(Logged("Current strike routine already exist"));
        Frames(31);  // past 0.6 s: the hold is lifted, the desired motion is zero: the strike
        EXPECT_EQ(c->currentStrike, c->FindStrike("backSlash"));
        EXPECT_FLOAT_EQ(c->t_ragdollDelay, 10);
        Frames(13);  // past 0.25 s more: forward x 5 + up x 2
        EXPECT_GT(c->m_rigidbody->velocity().x * fwd, 3.0f);
        // Together 55 frames, 1.1 s: beyond the 0.6 s jump and the 0.25 s up to the lunge, so the
        // routine has ended and given up its ragdoll hold.
        Frames(11);
        EXPECT_FLOAT_EQ(c->t_ragdollDelay, 0);
        EXPECT_FALSE(c->currentStrikeRoutine.IsRunning());
    }
}

TEST_F(DuelStrikeTest, InertiaAboveTheCapGainsNothing) {
    CombatCharacter* k = Knight();
    struct Case {
        Vec2 start;
        float expectedX;
    };
    // The cap is tested before the leap adds its 6, not applied to the sum: 2.1 is still low
    // enough and becomes 8.1, while 2.3 is too fast already and stays.
    for (Case c : {Case{{2.3f, 0}, 2.3f}, Case{{2.1f, 0}, 8.1f}, Case{{0, 0}, 6}}) {
        SCOPED_TRACE(c.start.x);
        // The previous leap holds motion for its whole animation, and a held fighter does not
        // leap, so each case starts by releasing it.
        k->t_motionDelay = 0;
        k->inertVelocity = c.start;
        k->LeapTo(true);
        EXPECT_FLOAT_EQ(k->inertVelocity.x, c.expectedX);
        EXPECT_EQ(Current(k), "leapForward");
        EXPECT_FLOAT_EQ(k->t_motionDelay, Ref("DuelKnight", "leapForward")->Duration());
        EXPECT_FLOAT_EQ(k->t_ragdollDelay, k->t_motionDelay);
    }
    EXPECT_TRUE(Logged("Cant add more inert velocity"));
    k->inertVelocity = {};
    k->LeapTo(false);  // still held from the last leap: nothing
    EXPECT_EQ(k->inertVelocity, Vec2{});
}

TEST_F(DuelStrikeTest, TheDownwardDodgeHoldsTheCoolDownThenReleasesIt) {
    CombatCharacter* k = Knight();
    const float chain = k->dodgeDown.GetChainDuration();
    EXPECT_NEAR(chain, 0.65f, 1e-4f);
    k->DodgeDown();
    EXPECT_EQ(k->t_strikeDelay, 99);
    EXPECT_FLOAT_EQ(k->t_motionDelay, 0.8f * chain);
    EXPECT_EQ(Current(k), "dodgeDown");
    k->ExecuteStrike(k->FindStrike("slash"));
    EXPECT_TRUE(Logged("-Skip strike, wait delay: 99.00"));
    // The chain of 0.65 s is 32 whole frames; with 2 more the run reaches 0.68 s, just past the
    // release that sets the cool-down to zero.
    Frames(static_cast<int>(chain / kDt) + 2);
    EXPECT_EQ(k->t_strikeDelay, 0);
    k->t_strikeDelay = 1;
    k->DodgeDown();
    EXPECT_EQ(k->t_strikeDelay, 1) << "no dodge during a cool-down";

    CombatCharacter* e = Enemy();
    // The enemy's dodge has no end of its own within this step: the 1000 s hold lasts until the
    // release call clears it and returns the fighter to idle.
    e->OnBottomDodge(false);
    EXPECT_TRUE(e->isBottomDodge);
    EXPECT_FLOAT_EQ(e->t_motionDelay, 1000);
    e->OnReleaseBottomDodge();
    EXPECT_FALSE(e->isBottomDodge);
    EXPECT_EQ(e->t_motionDelay, 0);
    EXPECT_EQ(Current(e), "idle");
}

TEST_F(DuelStrikeTest, TheStarsAreLoadedAndTheBindingsAreThere) {
    EXPECT_TRUE(CombatCharacter::StarsTemplateLoaded());
    CombatCharacter* k = Knight();
    k->t_strikeDelay = 0;
    // The methods are called by name through the registry, so a renamed method or a lost binding
    // shows up here and not when compiling.
    EXPECT_TRUE(engine::TypeRegistry::Call(k, "DoubleForwardStrike"));
    EXPECT_TRUE(Logged("[DuelKnight] Execute strike: thrust </color>"));
    EXPECT_NEAR(k->m_rigidbody->velocity().x, 6.6f, 1e-3f);
    EXPECT_FLOAT_EQ(k->t_ragdollDelay, 0.6f);
    EXPECT_TRUE(engine::TypeRegistry::Call(k, "DoubleBackStrike"));
    EXPECT_TRUE(k->currentStrikeRoutine.IsRunning());
    // A strike without a name prints as [Null]; the other two values are the defaults of a freshly
    // built strike.
    EXPECT_EQ(Strike(3).ToString(), "Nm:[Null], dodge?:[True] break?:[False]");
}

}  // namespace
}  // namespace duel
