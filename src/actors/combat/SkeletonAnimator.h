#pragma once
// The duel's own animation control layer, forked from the level animator for side-view fights:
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

struct AnimationReferenceChain {
    std::string chainName = "Null";
    std::vector<AnimationReferenceConfig> chainAnimations;
    bool endless = false;
    int currentAnimIndex = 0;
    float mixDuration = -1;  // the mix when the chain starts; -1 stands for 0.1
    float duration = 0;      // cached total; 0: not yet worked out

    float GetChainDuration();
    void Serialize(engine::Archive& ar);
};

using actors::SpeedByAnimation;

class SkeletonAnimator : public engine::Component {
public:
    using AnimationReferenceConfig = KnightCombat::AnimationReferenceConfig;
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

    // The basic play: true when the animation was set on track 0. The time lock is not consulted.
    bool PlayAnimation(Ref* reference, bool loop, bool force, float mixTime);
    // The basic play, then the time lock := game time + delay whether or not it played. -1 for no
    // reference, else the animation's duration.
    float PlayAnimation(Ref* reference, float delay, bool isLoop, bool force, float mixTime);
    // Loop off, forced, mix 0.1.
    void PlayAnimation(Ref* reference) { PlayAnimation(reference, false, true, 0.1f); }
    // 0 and nothing else for a chain without links; otherwise starts it and returns its first
    // link's duration.
    float PlayAnimation(AnimationReferenceChain& chain, bool force);
    void PlayAnimationChain(AnimationReferenceChain& chain, bool force);
    // The runtime animation of the current track-0 entry, or none.
    engine::Animation* GetCurrentAnimation() const;

    void AddOnAnimationCompleteEvent(std::function<void(engine::TrackEntry*)> action);
    void CreateAnimationEventAtTime(float atTime, Ref* reference, std::function<void()> action);
    bool IsCanPlayAnimation() const;
    Ref* GetCurrentSpecialAnimation() const { return specialAnimation ? specialAnimation : referenceAsset; }
    bool IsPlay(Ref* reference) const { return GetCurrentSpecialAnimation() == reference; }
    bool IsPlayChain(const AnimationReferenceChain& chain) const {
        return currentAnimationReferenceChain == &chain;
    }

    void UpdateManual();
    void CheckEvent(engine::SkeletonComponent* holder);
    void DebugSkeletonState();
    void OnSpecialAnimationDone(engine::TrackEntry* e);
    void OnChainAnimationDone(engine::TrackEntry* e);

    void Slot_AttachObject(engine::Transform* target, const std::string& boneName);
    void Slot_SetBoneToAttach(const std::string& boneName) { boneToAttach = boneName; }
    void Slot_AttachBySettedBeforeBone(engine::Transform* target) { Slot_AttachObject(target, boneToAttach); }

    // True while the world skeleton component is present and switched off.
    bool WorldSkeletonDisabled() const;
    engine::AnimationState* State() const;

protected:
    virtual void OnCreate();
    engine::SkeletonComponent* LiveHolder() const;

private:
    static std::string NameOf(Ref* r);
    actors::TimedEventCursor checked_;  // CheckEvent's memory
};

}  // namespace KnightCombat
