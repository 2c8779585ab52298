#pragma once
// The game's own control layer over the skeleton runtime: every animated character starts its
// animations through it. On top of the runtime's track 0 it adds
//  - a time lock: plays are refused while game time is below `t_unlockAnimation`;
//  - the special animation: the one last started on request, remembered until it completes; a
//    running chain protects it against unforced plays of other animations;
//  - chains: links played one after another, optionally ending in an endless random idle;
//  - actions fired at a time into an animation: each fires once per pass of the track-0 entry
//    through its time (checked every frame, a loop's wrap included);
//  - one-shot actions run at the next completion after a basic play;
//  - playback speed per animation;
//  - objects attached to bones (a "BoneFollower_<target>" object that keeps them on the bone).
// The fields and the shared plays live in SkeletonAnimatorCore (the duel animator has the same core).
// CreatureSkeletonAnimator adds a creature's named animation set and the choice of animation from
// its motion.
#include <functional>
#include <string>
#include <vector>

#include "actors/AnimatorShared.h"
#include "actors/SkeletonAnimatorCore.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class SkeletonAnimator;

struct AnimationReferenceConfig {
    engine::AssetRef<engine::AnimationReference> animationReference;
    std::vector<engine::AssetRef<engine::AnimationReference>> randomAnimations;
    bool isLoop = false;
    void Serialize(engine::Archive& ar);
};

struct AnimationReferenceChain : actors::AnimationChainCore<AnimationReferenceConfig> {};

using actors::SpeedByAnimation;

class SkeletonAnimator : public actors::SkeletonAnimatorCore<SkeletonAnimator, AnimationReferenceChain> {
public:
    using Config = AnimationReferenceConfig;
    using AnimatorCore = actors::SkeletonAnimatorCore<SkeletonAnimator, AnimationReferenceChain>;
    using AnimatorCore::PlayAnimation;

    // The basic play: true when the animation was set on track 0.
    bool PlayAnimation(Ref* reference, bool loop, bool force, float mixTime);
    // Loop off, force on, mix 0.1; returns the animation's duration whether or not it was set.
    float PlayAnimation(Ref* reference);
    // Starts the chain; returns its first link's duration whether or not it started.
    float PlayAnimation(AnimationReferenceChain& chain, bool force);
    void Void_PlayAnimation(Ref* reference) { PlayAnimation(reference); }
    // `owner`: the component the chain belongs to (none: this animator); the chain is dropped when
    // it is destroyed.
    void PlayAnimationChain(AnimationReferenceChain& chain, bool force, engine::Component* owner = nullptr);

    // An action fired each time `reference`'s animation passes `atTime` on track 0 (0 counts as
    // 0.1). Registrations are permanent; registering twice fires twice.
    void CreateAnimationEventAtTime(float atTime, Ref* reference, std::function<void()> action);

    engine::TrackEntry* GetEntry() const { return CurrentEntry(); }

    // The per-frame step: timed events, debug line, playback speed.
    void UpdateManual();

    void OnChainAnimationDone(engine::TrackEntry* e);

    // Bone attachment: a new object "BoneFollower_<target>" at the bone of the separator slot named
    // `boneName`, following that bone (neither its rotation nor the flip), with the target as its
    // child at its origin. Nothing happens when no separator slot has that name.
    void Slot_AttachObject(engine::Transform* target, const std::string& boneName);
    // Level wiring: the reference by resource path, the target object by name.
    void Void_PlayAnimationByPath(const std::string& referencePath);
    void Slot_AttachNamedObject(const std::string& targetName);
};
