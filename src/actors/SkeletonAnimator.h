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
// CreatureSkeletonAnimator adds a creature's named animation set and the choice of animation from
// its motion.
#include <functional>
#include <string>
#include <vector>

#include "actors/AnimatorShared.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

// A list of animations played one after another. Owned by the component that declares it; the
// animator only points at it while it plays.
class SkeletonAnimator;

struct AnimationReferenceConfig {
    engine::AssetRef<engine::AnimationReference> animationReference;
    std::vector<engine::AssetRef<engine::AnimationReference>> randomAnimations;
    bool isLoop = false;
    void Serialize(engine::Archive& ar);
};

struct AnimationReferenceChain {
    std::string chainName = "Null";
    std::vector<AnimationReferenceConfig> chainAnimations;
    bool endless = false;
    int currentAnimIndex = 0;
    float duration = 0;  // cached total; 0: not yet worked out

    // The sum of the links' animation durations (random alternatives not counted), cached.
    float GetChainDuration();
    void Serialize(engine::Archive& ar);
};

using actors::SpeedByAnimation;

class SkeletonAnimator : public engine::Component {
public:
    using Config = AnimationReferenceConfig;
    using Ref = engine::AnimationReference;

    struct EventAtTime {
        float time = 0;
        std::function<void()> actionsAtTime;
    };
    struct AnimationEvent {
        Ref* asset = nullptr;
        std::vector<EventAtTime> eventsAtTime;
    };

    // --- fields, in declaration order ---
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    engine::Ref<engine::CanvasSkeletonAnimation> ui_SkeletonAnimation;
    engine::SkeletonComponent* targetSkeletonAnimation = nullptr;
    engine::SkeletonComponent* targetSkeletonStateComponent = nullptr;
    std::string currentAnimationName;
    float t_unlockAnimation = 0;
    bool isSpecialAnimationPlay = false;
    Ref* previousAnimation = nullptr;
    Ref* referenceAsset = nullptr;
    Ref* specialAnimation = nullptr;
    AnimationReferenceChain* currentAnimationReferenceChain = nullptr;
    std::vector<SpeedByAnimation> customSpeed;
    // Raised with the animation a new play cuts off.
    engine::Event<engine::Animation*> onAnimationSkip;
    std::vector<AnimationEvent> animationEvents;
    bool debugSkeletonState = false;
    float trackTime = 0;
    engine::TrackEntry* entry = nullptr;
    std::string boneToAttach;
    std::vector<std::function<void(engine::TrackEntry*)>> onCompliteActions;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override { UpdateManual(); }
    void OnDestroy() override;

    // The basic play: true when the animation was set on track 0.
    bool PlayAnimation(Ref* reference, bool loop, bool force, float mixTime);
    // Loop off, force on, mix 0.1; returns the animation's duration whether or not it was set.
    float PlayAnimation(Ref* reference);
    // The basic play, then the time lock set to game time + delay whether or not it played. -1 for
    // no reference; otherwise the animation's duration (0 when it does not resolve).
    float PlayAnimation(Ref* reference, float delay, bool isLoop, bool force, float mixTime);
    // Starts the chain; returns its first link's duration whether or not it started.
    float PlayAnimation(AnimationReferenceChain& chain, bool force);
    void Void_PlayAnimation(Ref* reference) { PlayAnimation(reference); }
    void PlayAnimationChain(AnimationReferenceChain& chain, bool force);

    // A one-shot action for the next run of the basic play's completion handler.
    void AddOnAnimationCompleteEvent(std::function<void(engine::TrackEntry*)> action);
    // An action fired each time `reference`'s animation passes `atTime` on track 0 (0 counts as
    // 0.1). Registrations are permanent; registering twice fires twice.
    void CreateAnimationEventAtTime(float atTime, Ref* reference, std::function<void()> action);

    bool IsCanPlayAnimation() const;
    engine::TrackEntry* GetEntry() const;
    Ref* GetCurrentSpecialAnimation() const { return specialAnimation ? specialAnimation : referenceAsset; }
    bool IsPlay(Ref* reference) const { return GetCurrentSpecialAnimation() == reference; }
    bool IsPlayChain(const AnimationReferenceChain& chain) const { return currentAnimationReferenceChain == &chain; }

    // The per-frame step: timed events, debug line, playback speed.
    void UpdateManual();
    // Fires the actions whose time the track-0 entry has passed since the last check of that same
    // entry: previous < time <= current, in animation time, every wrap of a loop counted; a new
    // entry starts from before 0.
    void CheckEvent(engine::SkeletonComponent* holder);
    void DebugSkeletonState();

    void OnSpecialAnimationDone(engine::TrackEntry* e);
    void OnChainAnimationDone(engine::TrackEntry* e);

    // Bone attachment: a new object "BoneFollower_<target>" at the bone of the separator slot named
    // `boneName`, following that bone (neither its rotation nor the flip), with the target as its
    // child at its origin. Nothing happens when no separator slot has that name.
    void Slot_AttachObject(engine::Transform* target, const std::string& boneName);
    void Slot_SetBoneToAttach(const std::string& boneName) { boneToAttach = boneName; }
    void Slot_AttachBySettedBeforeBone(engine::Transform* target) { Slot_AttachObject(target, boneToAttach); }
    // Level wiring: the reference by resource path, the target object by name.
    void Void_PlayAnimationByPath(const std::string& referencePath);
    void Slot_AttachNamedObject(const std::string& targetName);

protected:
    // The creation step.
    virtual void OnCreate();
    engine::SkeletonComponent* LiveHolder() const;
    engine::AnimationState* State() const;

private:
    static std::string NameOf(Ref* r);
    actors::TimedEventCursor checked_;  // CheckEvent's memory
};
