/*
 * Picks and plays a duel fighter's motion animation and passes animation events on to the weapon.
 * OnCreate subscribes HandleEvent to the skeleton's animation state, and eventsOn_ remembers which
 * state holds the subscription until OnDestroy. UpdateAnimationVelocity goes through several
 * gates, asks GetTargetAnimation for a clip and sets it on track 0 when the target has changed.
 * The unlock time and previousAnimation carry over between calls and keep a clip from restarting
 * each time.
 */
#include "actors/combat/CreatureSkeletonAnimator.h"

#include <cmath>

#include "actors/LogText.h"
#include "actors/combat/MovableCreature.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::CreatureSkeletonAnimator, "KnightCombat::CreatureSkeletonAnimator")

using engine::Log;

namespace KnightCombat {

void CreatureSkeletonAnimator::Serialize(engine::Archive& ar) {
    SerializeSet(
        ar, [&] { ar("motionType", motionType); }, [&] { ar("walkBack", walkBack); });
}

void CreatureSkeletonAnimator::OnCreate() {
    CreatureAnimatorCore::OnCreate();
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    if (!world) return;
    if (!world->state()) world->Initialize(false);
    // Running again with the same state changes nothing, so an event is not delivered twice; a new
    // state takes over the subscription.
    if (engine::AnimationState* st = world->state(); st && st != eventsOn_) {
        if (eventsOn_) eventsOn_->EventNotice.Remove(this, &CreatureSkeletonAnimator::HandleEvent);
        st->EventNotice.Add(this, &CreatureSkeletonAnimator::HandleEvent);
        eventsOn_ = st;
    }
}

void CreatureSkeletonAnimator::OnDestroy() {
    // Unsubscribes only while the remembered state is still the current one, as a replaced state
    // may no longer exist. The base teardown comes last because State() is still needed here.
    if (eventsOn_ && State() == eventsOn_)
        eventsOn_->EventNotice.Remove(this, &CreatureSkeletonAnimator::HandleEvent);
    eventsOn_ = nullptr;
    SkeletonAnimator::OnDestroy();
}

void CreatureSkeletonAnimator::HandleEvent(engine::TrackEntry*, const engine::EventKey& e) {
    if (e.name == "on" || e.name == "arrow") {
        if (!weaponEvent.Empty()) weaponEvent.Invoke(true);
    } else if (e.name == "off") {
        if (!weaponEvent.Empty()) weaponEvent.Invoke(false);
    } else {
        Log::Info("Unknown animation trigger by name: " + e.name);
    }
}

// Forward means the raw motion has the same sign as flipDirrection: with -1, x = -0.5 is forward
// and x = 0.5 is backward. At x = 0 it is neither.
bool CreatureSkeletonAnimator::IsMoveForward(const MovableCreature* c) const {
    const float x = c->motionDirrectionRaw.x;
    if (flipDirrection == -1) return x < 0;
    if (flipDirrection == 1) return x > 0;
    return false;
}

bool CreatureSkeletonAnimator::IsMoveBackward(const MovableCreature* c) const {
    return c->motionDirrectionRaw.x != 0 && !IsMoveForward(c);
}

// Without a live skeleton the answer is left.
engine::Vec3 CreatureSkeletonAnimator::GetLookDirrection() const {
    engine::SkeletonComponent* s = LiveHolder();
    return s && s->flipX() ? engine::Vec3{1, 0, 0} : engine::Vec3{-1, 0, 0};
}

std::pair<engine::AnimationReference*, bool> CreatureSkeletonAnimator::GetTargetAnimation(
    const MovableCreature* c) const {
    // Standing still is not forward either, so TargetFor is handed walkBack at x = 0 too.
    const bool back = motionType == EMotionType::WalkOnlyOneDirrection && !IsMoveForward(c);
    return TargetFor(c, back ? walkBack : run);
}

void CreatureSkeletonAnimator::UpdateAnimationVelocity(MovableCreature* creature, float lockAnimationState) {
    engine::AnimationState* st = State();
    if (!st || !creature || WorldSkeletonDisabled() || !enabled() || creature->GetMotionRagdollDelay() > 0)
        return;
    const float now = static_cast<float>(engine::Time::time);
    // With lockAnimationState = 0.2, a call that passes at time 10.0 blocks the calls before 10.2.
    // The facing is not updated during that time either, and the lock is renewed even if no new
    // clip starts.
    if (now < t_unlockAnimation) {
        animationVelocityDebug =
            "Time " + actors::Num(now) + " < " + actors::Num(t_unlockAnimation) + " cant play";
        return;
    }
    if (motionType == EMotionType::FlipToDirrection) FlipByDirrection(creature->motionDirrection.x);
    t_unlockAnimation = now + lockAnimationState;

    auto [target, loop] = GetTargetAnimation(creature);
    referenceAsset = target;
    engine::Animation* targetAnim = target ? target->GetAnimation() : nullptr;
    engine::TrackEntry* cur = st->GetCurrent(0);
    if (cur) {
        currentAnimationName = cur->AnimationName();
        engine::SkeletonAnimation* world = skeletonAnimation.get();
        // Returns without touching previousAnimation, so a changed target is still due once the
        // looped play has ended.
        if (world && world->loop && cur->animation != targetAnim) {
            animationVelocityDebug = "Play looped animation, cant play other animations";
            return;
        }
    }
    isSpecialAnimationPlay = specialAnimation && cur && cur->animation == specialAnimation->GetAnimation();
    animationVelocityDebug = std::string("isSpecial: ") + (isSpecialAnimationPlay ? "True" : "False") +
                             " isCanPlay: " + (IsCanPlayAnimation() ? "True" : "False") +
                             " targetAnimation: " + (target ? target->AnimationName() : "null") +
                             " isPreviousOK?: " + (previousAnimation != target ? "True" : "False");
    // Compares with the last target set here, not with the clip on the track.
    if (previousAnimation == target || !target || !targetAnim) return;
    // Clear motion interrupts even a special animation: x = 0.3 switches at once, while x = 0.1
    // waits until no special plays and IsCanPlayAnimation agrees.
    if (std::fabs(creature->motionDirrectionRaw.x) > 0.2f ||
        (!isSpecialAnimationPlay && IsCanPlayAnimation())) {
        st->SetAnimation(0, targetAnim, loop);
        previousAnimation = target;
    }
}

}  // namespace KnightCombat
