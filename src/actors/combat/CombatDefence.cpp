// The defending side of the duel fighter: the block by walking backwards, the answer to a hit, the
// block break with its stun, stars and flying shield pieces, the recoil of a blocked attacker, the
// hit pause of an attacker whose weapon touched a body, and the stop of the fighter's sequences.
#include <cstdio>

#include "actors/combat/CombatCharacter.h"
#include "actors/combat/CombatRagdollController.h"
#include "actors/combat/CombatWeapon.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "actors/combat/TimeController.h"
#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"

using engine::Log;
using engine::Vec3;

namespace KnightCombat {
namespace {
std::string F2(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
    return b;
}
float Duration(engine::AnimationReference* r) { return r ? r->Duration() : 0.0f; }
}  // namespace

// While the motion delay runs, the call is refused and isBlocked keeps its old value. Otherwise
// the block is worked out afresh from the new motion, so the base call has to come first. A broken
// block is not raised again here.
bool CombatCharacter::SetMotionVector(Vec3 motion, engine::GameObject* owner) {
    if (GetMotionRagdollDelay() > 0) return false;
    const bool accepted = MovableCreature::SetMotionVector(motion, owner);
    isBlocked = false;
    CreatureSkeletonAnimator* a = GetAnimator();
    if (a && a->IsMoveBackward(this) && GetMotionRagdollDelay() <= 0 && !isBlockBreaked) isBlocked = true;
    return accepted;
}

bool CombatCharacter::CanBeDamaged(const Strike* strike, std::string& reason) {
    // The dodge is tested before the block, so even a fighter with a broken block escapes a
    // dodgeable strike while sitting. A null strike cannot be dodged.
    if (isBottomDodge && strike && strike->canBeDodged) {
        reason = "dodge";
        return false;
    }
    if (isBlockBreaked) {
        reason = "blocked";
        return true;
    }
    reason = std::string("isblock: ") + (isBlocked ? "True" : "False");
    return !isBlocked;
}

void CombatCharacter::BreakBlock() {
    Log::Info(gameObject()->name() + " block breaked");
    isBlocked = false;
    // ExitStun does not clear this flag, so the fighter stays unable to block after the stun is
    // over.
    isBlockBreaked = true;
    // The push goes against the facing direction: a fighter facing right gets -3.5 along x.
    AddInertVelocity((CharacterForward() * -3.5f).xy());
    EnterStun(4);
    for (auto& r : onBreakRagdolls) {
        CombatRagdollController* piece = r.get();
        if (!piece) continue;
        piece->SetRagdollEnabled(true);
        piece->AddExplosionForce(piece->transform().position().xy(), 1.5f, 3.0f);
        piece->gameObject()->SetActive(true);
    }
    for (auto& h : onBreakHide)
        if (engine::GameObject* g = h.get()) g->SetActive(false);
}

void CombatCharacter::EnterStun(float forTime) {
    // A second stun would save the broken-block animations over the normal ones, and ExitStun
    // would then bring back the wrong set. Hence isDisarmed is checked before anything is saved.
    if (isDisarmed) {
        Log::Error(gameObject()->name() + " Already stunned");
        return;
    }
    if (CreatureSkeletonAnimator* a = GetAnimator()) {
        walkBack = a->walkBack;
        run = a->run;
        walk = a->walk;
        idle = a->idle;
        idleCombat = a->idleCombat;
        a->walkBack = breakedWalkBack;
        a->run = breakedWalkForward;
        a->walk = breakedWalkForward;
        a->idle = breakIdle;
        a->idleCombat = breakIdle;
    }
    currentStrikeRoutine.Stop();
    currentStrikeRoutine = {};
    targetStrike = nullptr;
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(hitReaction.get(), false, true, 0.1f);
    // The stop lasts only as long as the hit animation, or 0 s without one, while the stun itself
    // has its own time. The fighter can therefore walk with the broken-block animations before the
    // stun ends.
    StopCharacter(Duration(hitReaction.get()), false);
    stunTime = forTime;
    ShowStars();
    isDisarmed = true;
}

void CombatCharacter::ShowStars() {
    // The stars are built once and then only shown and hidden. If building fails, starsParent_
    // stays empty and the next stun tries again; the stun itself goes on without stars.
    if (engine::GameObject* s = starsParent_.get()) {
        s->SetActive(true);
        return;
    }
    CreatureSkeletonAnimator* a = GetAnimator();
    engine::SkeletonAnimation* skeleton = a ? a->skeletonAnimation.get() : nullptr;
    if (!skeleton || !skeleton->FindBone("head_")) {
        Log::Error("Cant find bone named head_");
        return;
    }
    const Vec3 head = skeleton->BoneWorldPosition("head_");
    engine::GameObject* stars = engine::Instantiate(engine::TemplateRef{"Stars"}, head);
    if (!stars) return;
    starsSkeleton = stars->GetComponentInChildren<engine::SkeletonAnimation>();
    engine::GameObject* parent = engine::GameObject::Create("Stars_parent");
    parent->transform().SetPosition(head);
    auto* follower = parent->AddComponent<engine::BoneFollower>();
    // The parent takes only the position of the head bone, so the stars do not tilt or mirror with
    // the head.
    follower->followBoneRotation = false;
    follower->followSkeletonFlip = false;
    follower->SetBone(skeleton, "head_");
    stars->transform().SetPosition(head + Vec3{0, 0.85f, 0});
    stars->transform().SetParent(&parent->transform());
    starsParent_ = parent;
}

// Expects an EnterStun before it, since it writes the saved animations back whatever they hold.
void CombatCharacter::ExitStun() {
    if (CreatureSkeletonAnimator* a = GetAnimator()) {
        a->walkBack = walkBack;
        a->run = run;
        a->walk = walk;
        a->idle = idle;
        a->idleCombat = idleCombat;
    }
    isDisarmed = false;
    if (engine::GameObject* s = starsParent_.get()) s->SetActive(false);
}

void CombatCharacter::GetDamage(Health::DamageType type) {
    MovableCreature::GetDamage(type);
    // A hit cuts a sit-down short: the sequence that would stand the fighter up is stopped below.
    isBottomDodge = false;
    AddInertVelocity((CharacterForward() * -2.95f).xy());
    const float d = Duration(hitReaction.get());
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(hitReaction.get(), false, true, 0.1f);
    Log::Info("<color=red>[DAMAGE]" + gameObject()->name() + " get damage, stop for " + F2(d) + " secs</color>");
    // Replaces the old delay instead of adding to it: with 1.2 s left and a 0.5 s hit animation,
    // 0.5 s remains. Recoil, by contrast, keeps the longer of the two.
    t_strikeDelay = d;
    // The hit cuts the fighter's own strike short, so both its usual weapon and the strike's
    // custom weapon are switched off; otherwise they could go on hitting without a strike behind
    // them.
    if (CombatWeapon* w = m_weapon.get()) w->SetWeaponActive(false);
    if (currentStrike)
        if (CombatWeapon* c = currentStrike->customWeapon.get()) c->SetWeaponActive(false);
    StopCharacter(d, false);
    // A virtual call: the enemy fighter's override also empties its reaction handle, so a hit ends
    // a running reaction.
    M_StopAllRoutines();
}

void CombatCharacter::Recoil() {
    engine::AnimationReference* r = recoil.get();
    if (!r) {
        Log::Error(gameObject()->name() + " does not have recoil animation");
        return;
    }
    // A 0.5 s animation blocks striking and moving for 0.7 s. Without a recoil animation the
    // method has already left, and the strike goes on.
    const float d = r->Duration() + 0.2f;
    Log::Info("[" + gameObject()->name() + "] recoil by strike: " + F2(d));
    if (t_strikeDelay < d) t_strikeDelay = d;
    StopCharacter(d, false);
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(r, false, true, 0.01f);
    currentStrikeRoutine.Stop();
    currentStrikeRoutine = {};
    targetStrike = nullptr;
}

void CombatCharacter::OnHitPause() {
    Log::Info("On hit pause for : " + gameObject()->name());
    onHitPauseReleaseRoutine.Stop();
    onHitPauseReleaseRoutine = StartCoroutine(HitPauseRoutine());
}

engine::Sequence CombatCharacter::HitPauseRoutine() {
    CreatureSkeletonAnimator* a = GetAnimator();
    // Kept as a reference and fetched again after each wait, because the skeleton may be destroyed
    // while the pause runs.
    engine::Ref<engine::SkeletonAnimation> skeleton = a ? a->skeletonAnimation.get() : nullptr;
    const float scale = skeleton ? skeleton->timeScale : 1.0f;
    if (skeleton) skeleton->SetEnabled(false);
    co_await engine::NextFrame();
    // The strike delay grows by the length of the pause, so the pause does not use up part of it.
    t_strikeDelay += 0.09f;
    float left = 0.09f;
    // At a steady 60 frames per second, 0.09 s takes six passes of this loop.
    while (left > 0) {
        if (engine::SkeletonAnimation* s = skeleton.get()) s->timeScale = 0;
        left -= engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
    if (engine::SkeletonAnimation* s = skeleton.get()) {
        s->SetEnabled(true);
        s->timeScale = scale;
    }
    onHitPauseReleaseRoutine = {};
}

void CombatCharacter::M_StopAllRoutines() {
    // Every fighter's stop passes here in a normal fight: a notice, not a fault.
    Log::Warning("Stop all routines, cleaer all varibles please!!");
    // Stopped sequences do not reach their own closing lines, so the handles are emptied below.
    StopAllCoroutines();
    currentStrikeRoutine = {};
    onHitPauseReleaseRoutine = {};
    setStrikeDelay_routine = {};
    waitForComboRoutine = {};
    CreatureSkeletonAnimator* a = GetAnimator();
    // A hit pause cut off in the middle leaves the skeleton disabled, and the fighter would stay
    // frozen if it were not switched on here.
    if (engine::SkeletonAnimation* s = a ? a->skeletonAnimation.get() : nullptr; s && !s->enabled()) s->SetEnabled(true);
}

// Ends the strike alone. Other sequences keep running, which is why a reaction can call this from
// within itself.
void CombatCharacter::M_StopCurrentStrikeRoutines() {
    currentStrikeRoutine.Stop();
    currentStrikeRoutine = {};
    targetStrike = nullptr;
}

// Called by an enemy that only walked back from the strike. Slow motion starts when the strike's
// guessed distance covers the gap: with 1.5 it does at a gap of 1.2, but not at 1.8.
void CombatCharacter::CurrentEnemyReactionFalse(CombatCharacter* enemy) {
    if (!enemy) return;
    const float d = (enemy->transform().position().xy() - transform().position().xy()).Length();
    Log::Info("Deffence reaction distrance: " + F2(d));
    Strike* s = GetCurrentStrike();
    if (s && s->strikeGuesssDistance >= d) TimeController::SetSlowMotion(0.75f, 2.23f);
}

}  // namespace KnightCombat
