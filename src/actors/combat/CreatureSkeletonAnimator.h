#pragma once
// A duel fighter's named animation set (the shared part in CreatureAnimatorCore) and the choice of the looping motion animation from its
// state, ground contact and motion. Unlike the level set it has a walk-backward animation for
// fighters that keep facing their opponent (WalkOnlyOneDirrection), switches the weapon from events
// keyed into the animations ("on", "arrow": on; "off": off), and a basic play with loop on
// suspends the motion choice until the target is the animation playing or a play without loop.
#include <utility>

#include "actors/CreatureAnimatorCore.h"
#include "actors/combat/SkeletonAnimator.h"

namespace KnightCombat {

class MovableCreature;

class CreatureSkeletonAnimator : public actors::CreatureAnimatorCore<SkeletonAnimator> {
public:
    enum class EMotionType { FlipToDirrection = 0, WalkOnlyOneDirrection = 1 };

    // --- fields of the duel set, besides the shared ones ---
    EMotionType motionType = EMotionType::FlipToDirrection;
    AnimRef walkBack;
    // Raised true by the events "on" and "arrow", false by "off".
    engine::Event<bool> weaponEvent;

    void UpdateAnimationVelocity(MovableCreature* creature, float lockAnimationState);
    std::pair<engine::AnimationReference*, bool> GetTargetAnimation(const MovableCreature* creature) const;
    bool IsMoveForward(const MovableCreature* creature) const;
    bool IsMoveBackward(const MovableCreature* creature) const;
    // Right when the skeleton is flipped, left otherwise.
    engine::Vec3 GetLookDirrection() const;
    void HandleEvent(engine::TrackEntry* entry, const engine::EventKey& e);

    void Serialize(engine::Archive& ar) override;
    void OnDestroy() override;

protected:
    void OnCreate() override;

private:
    engine::AnimationState* eventsOn_ = nullptr;
};

}  // namespace KnightCombat
