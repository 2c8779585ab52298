/*
 * Chooses and starts a creature's motion animation on track 0, given its state and motion. Each
 * call passes the delay and lock checks, turns the creature, picks a target, then compares it with
 * the track and with previousAnimation before starting anything. A special animation holds the
 * motion choice back unless the creature is told to walk.
 */
#include "actors/CreatureSkeletonAnimator.h"

#include <cmath>

#include "actors/LogText.h"
#include "actors/MovableCreature.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(CreatureSkeletonAnimator)

using engine::Log;

void CreatureSkeletonAnimator::Serialize(engine::Archive& ar) {
    SerializeSet(ar, [] {}, [] {});
}

std::pair<engine::AnimationReference*, bool> CreatureSkeletonAnimator::GetTargetAnimation(
    const MovableCreature* mc) const {
    // Run serves as the moving animation. TargetFor tests death first, then the air, then motion,
    // so a creature moving sideways in the air still gets fall.
    return TargetFor(mc, run);
}

void CreatureSkeletonAnimator::UpdateAnimationVelocity(MovableCreature* creature, float lockAnimationState) {
    engine::AnimationState* st = State();
    if (!st || !creature || creature->t_motionDelay > 0) return;
    const float now = static_cast<float>(engine::Time::time);  // in the time lock's precision
    if (now < t_unlockAnimation) {
        animationVelocityDebug =
            "Time " + actors::Num(now) + " < " + actors::Num(t_unlockAnimation) + " cant play";
        return;
    }
    if (creature->motionDirrection.x != 0) FlipByDirrection(creature->motionDirrection.x);
    // With lock 0 the next frame may choose again; a lock of 0.5 given at time 10 would block
    // choices until 10.5.
    t_unlockAnimation = now + lockAnimationState;

    auto [target, loop] = GetTargetAnimation(creature);
    referenceAsset = target;
    if (!target) return;
    engine::Animation* targetAnim = target->GetAnimation();
    if (!targetAnim) return;  // the reference logs that once
    engine::TrackEntry* cur = st->GetCurrent(0);
    if (cur) currentAnimationName = cur->AnimationName();
    // An empty previousAnimation also counts as new, so the target is started and recorded even if
    // the track already holds it.
    const bool isNew = !cur || cur->animation != targetAnim || !previousAnimation;
    isSpecialAnimationPlay = specialAnimation && cur && cur->animation == specialAnimation->GetAnimation();
    animationVelocityDebug = "target: " + target->AnimationName();
    // The raw input decides whether to interrupt, while the target was chosen from
    // motionDirrection, so the two can differ for a moment.
    if (previousAnimation != target && isNew) {
        // Told to walk sideways: the motion animation takes over at once, over any special one.
        if (std::fabs(creature->motionDirrectionRaw.x) > 0.2f) {
            st->SetAnimation(0, targetAnim, loop);
            previousAnimation = target;
            animationVelocityDebug += "\n Play by motion";
        } else if (!isSpecialAnimationPlay && IsCanPlayAnimation()) {
            Log::Info("2Play motion animation on: " + gameObject()->name());
            st->SetAnimation(0, targetAnim, loop);
            previousAnimation = target;
            animationVelocityDebug += "\n Play";
        } else {
            animationVelocityDebug += "\n Skip play animation";
        }
    } else {
        // Despite its wording, this is also the ordinary case of a target that is already playing.
        animationVelocityDebug += "\n Error!!! Animation does not apply";
    }
}
