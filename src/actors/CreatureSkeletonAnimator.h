#pragma once
// The animator of every level creature: its named animation set, the choice of the looping motion
// animation from the creature's state, ground contact and motion (run when moving, fall when
// airborne, combat idle while fighting, die when dead), the flip toward the direction of motion, and
// two timed sequences that scale the creature or fade its material between black and white.
// One-shot animations are started by the creature classes through the plays of SkeletonAnimator;
// the motion choice takes over again when they end, or at once when the creature is told to walk.
#include <utility>

#include "actors/CreatureAnimatorCore.h"
#include "actors/SkeletonAnimator.h"

class MovableCreature;

class CreatureSkeletonAnimator : public actors::CreatureAnimatorCore<SkeletonAnimator> {
public:
    // The motion choice, every frame (MovableCreature's frame step calls it with lock 0).
    void UpdateAnimationVelocity(MovableCreature* animatedCreature, float lockAnimationState);
    std::pair<engine::AnimationReference*, bool> GetTargetAnimation(const MovableCreature* mc) const;

    void Serialize(engine::Archive& ar) override;
};
