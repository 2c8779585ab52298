#pragma once
// The duel's own animation control layer on the shared animator core, for side-view fights. Unlike
// the level animator:
//  - the basic play never consults the time lock (a forced play during a lock plays at once);
//  - a chain carries its own mix: starting it empties all tracks with `mixDuration` (-1: 0.1),
//    forced or not; a chain without links is refused with an error;
//  - no random idle alternatives at the end of an endless chain;
//  - GetCurrentAnimation: the animation on track 0;
//  - timed actions fire once per pass of the track-0 entry through their time.
// Nothing at all runs while the world skeleton component is present and disabled (a hit pause).
#include <functional>
#include <string>
#include <vector>

#include "actors/AnimatorShared.h"
#include "actors/SkeletonAnimatorCore.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace KnightCombat {

class SkeletonAnimator;

struct AnimationReferenceConfig {
    engine::AssetRef<engine::AnimationReference> animationReference;
    bool isLoop = false;
    void Serialize(engine::Archive& ar);
};

struct AnimationReferenceChain : actors::AnimationChainCore<AnimationReferenceConfig> {
    float mixDuration = -1;  // the mix when the chain starts; -1 stands for 0.1

    void Serialize(engine::Archive& ar);
};

using actors::SpeedByAnimation;

class SkeletonAnimator : public actors::SkeletonAnimatorCore<SkeletonAnimator, AnimationReferenceChain> {
public:
    using AnimationReferenceConfig = KnightCombat::AnimationReferenceConfig;
    using AnimatorCore = actors::SkeletonAnimatorCore<SkeletonAnimator, AnimationReferenceChain>;
    using AnimatorCore::PlayAnimation;
    using AnimatorCore::State;

    // The basic play: true when the animation was set on track 0. The time lock is not consulted.
    bool PlayAnimation(Ref* reference, bool loop, bool force, float mixTime);
    // Loop off, forced, mix 0.1.
    void PlayAnimation(Ref* reference) { PlayAnimation(reference, false, true, 0.1f); }
    // 0 and nothing else for a chain without links; otherwise starts it and returns its first
    // link's duration.
    float PlayAnimation(AnimationReferenceChain& chain, bool force);
    // `owner`: the component the chain belongs to (none: this animator); the chain is dropped when
    // it is destroyed.
    void PlayAnimationChain(AnimationReferenceChain& chain, bool force, engine::Component* owner = nullptr);
    // The runtime animation of the current track-0 entry, or none.
    engine::Animation* GetCurrentAnimation() const;

    void CreateAnimationEventAtTime(float atTime, Ref* reference, std::function<void()> action);

    void UpdateManual();
    void OnChainAnimationDone(engine::TrackEntry* e);

    void Slot_AttachObject(engine::Transform* target, const std::string& boneName);

    // True while the world skeleton component is present and switched off.
    bool WorldSkeletonDisabled() const;
};

}  // namespace KnightCombat
