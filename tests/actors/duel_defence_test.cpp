// The duel fighter's defence on the "DuelArena": the block, the block break with its stun, stars
// and shield pieces, the answer to a hit, the recoil, the hit pause and the slow motion of a wasted
// enemy reaction.
#include <gtest/gtest.h>

#include "actors/combat/CombatRagdollController.h"
#include "actors/combat/CombatWeapon.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "actors/combat/TimeController.h"
#include "core/economy/OfflineTimeController.h"
#include "duel_arena.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_ragdoll2d.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace duel {
namespace {

using engine::Vec3;
using KnightCombat::CombatCharacter;
using KnightCombat::Health;
using KnightCombat::Strike;
using R = Health::EDamageResult;

// Fixture for the defence tests: the fight is started and the enemy's AI switched off, so what the
// enemy does comes from the test's own calls and not from a decision taken in between.
class DuelDefenceTest : public DuelArenaTest {
protected:
    void SetUp() override {
        DuelArenaTest::SetUp();
        StartFight();
        Enemy()->ai_disabled = true;
        Frames(30);  // both stand
    }
    // Length of the referenced animation, so that the expected delays follow the asset instead of
    // a number copied into the test.
    static float Duration(const CombatCharacter::AnimRef& r) { return r.get()->Duration(); }
};

// Blocking has no button here: SetMotionVector derives isBlocked from the motion against the
// facing, and a call that is refused must leave the flag as it was.
TEST_F(DuelDefenceTest, WalkingBackBlocksWhileTheFighterMayMove) {
    CombatCharacter* p = Player();
    ASSERT_TRUE(p->SetMotionVector({-1, 0, 0}, nullptr));
    EXPECT_TRUE(p->isBlocked) << "facing right, walking left";
    ASSERT_TRUE(p->SetMotionVector({1, 0, 0}, nullptr));
    EXPECT_FALSE(p->isBlocked);
    p->SetMotionVector({-1, 0, 0}, nullptr);
    p->StopCharacter(0.5f, false);
    EXPECT_FALSE(p->SetMotionVector({1, 0, 0}, nullptr)) << "refused while held";
    EXPECT_TRUE(p->isBlocked) << "and nothing changes";
    // The flag is set by hand, and StopCharacter(0) lifts the hold first. Otherwise the next
    // motion would be refused and isBlocked would not be worked out anew.
    p->isBlockBreaked = true;
    p->StopCharacter(0, false);
    p->SetMotionVector({-1, 0, 0}, nullptr);
    EXPECT_FALSE(p->isBlocked) << "a broken block is gone for good";
}

TEST_F(DuelDefenceTest, ABreakStunsForFourSecondsUnderStarsAndThrowsTheShieldPieces) {
    CombatCharacter* p = Player();
    KnightCombat::CreatureSkeletonAnimator* a = p->GetAnimator();
    // Kept before the break, because the stun swaps the animator's references; the end of the test
    // compares against this one to prove that the set came back.
    auto* normalIdle = a->idle.get();
    p->SetMotionVector({-1, 0, 0}, nullptr);
    ASSERT_TRUE(p->isBlocked);
    const float hp = HealthOf(p)->GetCurrentHealth();
    Strike* smash = Enemy()->FindStrike("smash");
    ASSERT_TRUE(smash && smash->breakHand);
    // A breaking strike reports Blocked and costs no health; its price is the lost block, the stun
    // and the push.
    EXPECT_EQ(HealthOf(p)->GetDamageByStrike(smash, p->transform().position(), false), R::Blocked);
    EXPECT_TRUE(Logged("DuelKnight block breaked"));
    EXPECT_FLOAT_EQ(HealthOf(p)->GetCurrentHealth(), hp);
    EXPECT_TRUE(p->isBlockBreaked && p->isDisarmed);
    EXPECT_FALSE(p->isBlocked);
    EXPECT_FLOAT_EQ(p->stunTime, 4);
    EXPECT_NEAR(p->inertVelocity.x, -3.5f, 1e-4f) << "knocked back";
    EXPECT_EQ(a->idle.get(), p->breakIdle.get());
    EXPECT_EQ(a->idleCombat.get(), p->breakIdle.get());
    EXPECT_EQ(a->walkBack.get(), p->breakedWalkBack.get());
    EXPECT_EQ(a->run.get(), p->breakedWalkForward.get());
    // The stars 0.85 over the head, following the bone.
    engine::GameObject* stars = p->Stars();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->name(), "Stars_parent");
    ASSERT_EQ(stars->transform().childCount(), 1);
    const Vec3 head = a->skeletonAnimation->BoneWorldPosition("head_");
    EXPECT_NEAR(stars->transform().GetChild(0)->position().y - head.y, 0.85f, 0.05f);
    // The shield hides; its pieces fly off and pass through the living.
    ASSERT_NE(p->onBreakHide.front().get(), nullptr);
    EXPECT_FALSE(p->onBreakHide.front()->activeSelf());
    auto* pieces = p->onBreakRagdolls.front().get();
    EXPECT_TRUE(pieces->gameObject()->activeSelf());
    EXPECT_TRUE(pieces->IsRagdollEnabled());
    Frame();
    const int thrown = engine::Layers::NameToLayer("NotCollideWithAlive");
    for (auto& part : pieces->GetComponent<engine::SkeletonRagdoll2D>()->bodies())
        if (part.object) {
            EXPECT_EQ(part.object->layer(), thrown);
        }
    // A second stun is refused; the stun ends after 4 s and puts the set back.
    p->EnterStun(1);
    EXPECT_TRUE(Logged("DuelKnight Already stunned"));
    // With the single frame above this makes 196 frames of 0.02 s, or 3.92 s, just short of the 4
    // s stun. The ten frames that follow bring it to 4.12 s, just past it.
    Frames(195);
    EXPECT_TRUE(p->isDisarmed);
    Frames(10);
    EXPECT_FALSE(p->isDisarmed);
    EXPECT_EQ(a->idle.get(), normalIdle);
    EXPECT_FALSE(stars->activeSelf());
    // Without a skeleton to find the head on, the stun goes on without stars.
    CombatCharacter* e = Enemy();
    // The stars are placed by the head bone, so taking the skeleton away reaches the branch that
    // logs the missing bone and still has to disarm the fighter.
    e->GetAnimator()->skeletonAnimation = nullptr;
    e->EnterStun(1);
    EXPECT_TRUE(Logged("Cant find bone named head_"));
    EXPECT_TRUE(e->isDisarmed);
}

// The enemy is caught in the middle of a back jump with its weapon on, so one hit has to end the
// reaction, the running strike routine and the active collider together.
TEST_F(DuelDefenceTest, AHitKnocksBackTurnsTheWeaponsOffAndStopsEverySequence) {
    auto* e = Enemy();
    e->ReactAs(KnightCombat::CombatCharacter_AI::EReactType::DodgeBackThenSit);
    ASSERT_TRUE(e->IsReacting());
    e->m_weapon->SetWeaponActive(true);
    // Cleared so that the 2.95 expected below is the push of the hit alone, with nothing left over
    // from the back jump.
    e->inertVelocity = {};
    EXPECT_EQ(HealthOf(e)->GetDamage(1, e->transform().position(), Health::DamageType::MECHANIC), R::Alowwed);
    EXPECT_FALSE(e->IsReacting());
    EXPECT_FALSE(e->currentStrikeRoutine.IsRunning()) << "the back jump too";
    EXPECT_TRUE(Logged("Stop all routines, cleaer all varibles please!!"));
    EXPECT_NEAR(e->inertVelocity.x, 2.95f, 1e-4f) << "facing left, knocked right";
    EXPECT_FALSE(e->m_weapon->m_collider->enabled());
    // Striking and walking are held for exactly the length of the hit reaction, the 0.45 s named
    // in the log line.
    EXPECT_FLOAT_EQ(e->t_strikeDelay, Duration(e->hitReaction));
    EXPECT_FLOAT_EQ(e->GetMotionDelay(), Duration(e->hitReaction));
    EXPECT_TRUE(Logged("<color=red>[DAMAGE]DuelEnemy get damage, stop for 0.45 secs</color>"));
    EXPECT_TRUE(Logged("AI Get Damage: "));
}

TEST_F(DuelDefenceTest, AHitCutsASitDownShort) {
    // An arrow or an undodgeable strike lands on a ducking enemy: it stands again and no longer
    // dodges the strikes that follow.
    auto* e = Enemy();
    // A standing block would answer the strike with Blocked, and the hit that should end the duck
    // would never land.
    e->isBlocked = false;
    e->ReactAs(KnightCombat::CombatCharacter_AI::EReactType::SitDown);
    ASSERT_TRUE(e->isBottomDodge);
    Strike undodgeable(1);
    undodgeable.canBeDodged = false;
    EXPECT_EQ(HealthOf(e)->GetDamageByStrike(&undodgeable, {}, false), R::Alowwed);
    EXPECT_FALSE(e->isBottomDodge);
    // 1.2 s pass before the second strike, so a sit-down sequence that was still running would
    // have had time to set the duck again.
    Frames(60);
    Strike cut(1);
    EXPECT_EQ(HealthOf(e)->GetDamageByStrike(&cut, {}, false), R::Alowwed);
}

TEST_F(DuelDefenceTest, RecoilAndHitPause) {
    CombatCharacter* p = Player();
    p->t_strikeDelay = 0;
    p->Recoil();
    // The hold is the recoil animation plus 0.2 s; the logged 0.65 therefore stands for an
    // animation of 0.45 s.
    const float d = Duration(p->recoil) + 0.2f;
    EXPECT_FLOAT_EQ(p->t_strikeDelay, d);
    EXPECT_FLOAT_EQ(p->GetMotionDelay(), d);
    EXPECT_TRUE(Logged("[DuelKnight] recoil by strike: 0.65"));
    // 2 s is longer than the 0.65 s a recoil asks for, so the longer delay must survive.
    p->t_strikeDelay = 2;
    p->Recoil();
    EXPECT_FLOAT_EQ(p->t_strikeDelay, 2) << "raised, never lowered";

    p->t_strikeDelay = 0;
    engine::SkeletonAnimation* s = p->GetAnimator()->skeletonAnimation.get();
    // The call freezes the skeleton but leaves the strike delay at 0; the delay shows up only
    // after the next frame, as 0.09.
    p->OnHitPause();
    EXPECT_FALSE(s->enabled()) << "the pose freezes at once";
    EXPECT_FLOAT_EQ(p->t_strikeDelay, 0);
    Frame();
    EXPECT_NEAR(p->t_strikeDelay, 0.09f, 1e-5f);
    // The pose is still frozen after 5 frames (0.1 s) and runs again by the 8th (0.16 s), with the
    // release routine finished.
    Frames(4);
    EXPECT_FALSE(s->enabled());
    Frames(3);
    EXPECT_TRUE(s->enabled());
    EXPECT_FLOAT_EQ(s->timeScale, 1);
    EXPECT_FALSE(p->onHitPauseReleaseRoutine.IsRunning());
}

// The reach is the strike's strikeGuesssDistance, set 0.1 above and 0.1 below the real gap between
// the fighters, so the two cases differ in nothing but which side of the limit they fall on.
TEST_F(DuelDefenceTest, AWastedReactionInReachSlowsTheGame) {
    CombatCharacter* p = Player();
    Strike* s = p->FindStrike("thrust");
    const float d = std::abs(X(Enemy()->gameObject()) - X(p->gameObject()));
    struct Case {
        float guess;
        bool slow;
    };
    for (Case c : {Case{d + 0.1f, true}, Case{d - 0.1f, false}}) {
        // Both scales are static and outlive a case; without the reset the out-of-reach case would
        // still read the 0.75 left by the first.
        engine::Time::timeScale = 1;
        OfflineTimeController::playTimeScale = 1;
        s->strikeGuesssDistance = c.guess;
        p->targetStrike = s;
        p->CurrentEnemyReactionFalse(Enemy());
        EXPECT_FLOAT_EQ(engine::Time::timeScale, c.slow ? 0.75f : 1.0f) << c.guess;
        if (c.slow) {
            EXPECT_FLOAT_EQ(TimeController::Get()->slowMotionToNormalDelay, 2.23f);
        }
    }
    EXPECT_TRUE(Logged("Deffence reaction distrance: "));
}

}  // namespace
}  // namespace duel
