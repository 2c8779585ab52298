#pragma once
// What the level animator and the duel animator share: their fields, the chain record's common
// part, the time lock's delayed play, the completion handlers' bookkeeping, the timed actions and
// the per-animation play speed. `Self` is the animator class itself (its own basic play, chain end
// and bone attachment are called through it); `Chain` its chain record.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actors/AnimatorShared.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/event.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine/kernel/time.h"

namespace actors {

// A list of animations played one after another. Owned by the component that declares it; the
// animator only holds it (weakly, see ChainHandle) while it plays.
template <class Link>
struct AnimationChainCore {
    std::string chainName = "Null";
    std::vector<Link> chainAnimations;
    bool endless = false;
    int currentAnimIndex = 0;
    float duration = 0;  // cached total; 0: not yet worked out

    // The sum of the links' animation durations (random alternatives not counted), cached.
    float GetChainDuration() {
        if (duration != 0) return duration;
        float sum = 0;
        for (auto& link : chainAnimations)
            if (engine::AnimationReference* r = link.animationReference.get()) sum += r->Duration();
        duration = sum;
        return duration;
    }
    void Serialize(engine::Archive& ar) {
        ar("chainName", chainName);
        ar("chainAnimations", chainAnimations);
        ar("endless", endless);
    }
};

// The chain an animator plays, held by a weak handle: the chain lives inside a component (often one
// of another object) and reads as none once that component is destroyed.
template <class Chain>
class ChainHandle {
public:
    ChainHandle() = default;
    ChainHandle(std::nullptr_t) {}
    ChainHandle& operator=(std::nullptr_t) {
        chain_ = nullptr;
        owner_.reset();
        return *this;
    }
    void Set(Chain* chain, engine::Component* owner) {
        chain_ = chain;
        owner_ = owner;
    }
    Chain* get() const { return owner_.get() ? chain_ : nullptr; }
    Chain* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Chain* chain) const { return get() == chain; }

private:
    Chain* chain_ = nullptr;
    engine::Ref<engine::Component> owner_;
};

template <class Self, class Chain>
class SkeletonAnimatorCore : public engine::Component {
public:
    using Ref = engine::AnimationReference;
    using ChainType = Chain;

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
    ChainHandle<Chain> currentAnimationReferenceChain;
    std::vector<SpeedByAnimation> customSpeed;
    // Raised with the animation a new play cuts off.
    engine::Event<engine::Animation*> onAnimationSkip;
    std::vector<AnimationEvent> animationEvents;
    bool debugSkeletonState = false;
    float trackTime = 0;
    engine::TrackEntry* entry = nullptr;
    std::string boneToAttach;
    std::vector<std::function<void(engine::TrackEntry*)>> onCompliteActions;

    void Serialize(engine::Archive& ar) override {
        ar("skeletonAnimation", skeletonAnimation);
        ar("ui_SkeletonAnimation", ui_SkeletonAnimation);
        ar("customSpeed", customSpeed);
        ar("debugSkeletonState", debugSkeletonState);
    }
    void Awake() override { OnCreate(); }
    void Update() override { self().UpdateManual(); }
    void OnDestroy() override {
        // The skeleton may outlive this animator: leave none of our handlers on it.
        if (engine::AnimationState* st = State()) {
            for (;;) {
                size_t before = st->Complete.Count();
                st->Complete.Remove(this, &SkeletonAnimatorCore::OnSpecialAnimationDone);
                st->Complete.Remove(&self(), &Self::OnChainAnimationDone);
                if (st->Complete.Count() == before) break;
            }
        }
    }

    // The basic play, then the time lock set to game time + delay whether or not it played. -1 for
    // no reference; otherwise the animation's duration (0 when it does not resolve).
    float PlayAnimation(Ref* reference, float delay, bool isLoop, bool force, float mixTime) {
        if (!reference) {
            engine::Log::Info("Try play null animation on [" + gameObject()->name() + "]");
            return -1;
        }
        self().PlayAnimation(reference, isLoop, force, mixTime);
        t_unlockAnimation = GameTime() + delay;
        return reference->Duration();
    }

    // A one-shot action for the next run of the basic play's completion handler.
    void AddOnAnimationCompleteEvent(std::function<void(engine::TrackEntry*)> action) {
        onCompliteActions.push_back(std::move(action));
    }

    bool IsCanPlayAnimation() const {
        if (currentAnimationReferenceChain && !currentAnimationReferenceChain->chainAnimations.empty())
            return false;
        return GameTime() >= t_unlockAnimation;
    }
    Ref* GetCurrentSpecialAnimation() const { return specialAnimation ? specialAnimation : referenceAsset; }
    bool IsPlay(Ref* reference) const { return GetCurrentSpecialAnimation() == reference; }
    bool IsPlayChain(const Chain& chain) const { return currentAnimationReferenceChain.get() == &chain; }

    // Fires the actions whose time the track-0 entry has passed since the last check of that same
    // entry: previous < time <= current, in animation time, every wrap of a loop counted; a new
    // entry starts from before 0.
    void CheckEvent(engine::SkeletonComponent* holder) {
        if (!holder || !holder->state()) return;
        checked_.Fire(holder->state()->GetCurrent(0), animationEvents, trackTime);
    }

    void OnSpecialAnimationDone(engine::TrackEntry* e) {
        if (specialAnimation && e && e->animation == specialAnimation->GetAnimation()) specialAnimation = nullptr;
        if (engine::AnimationState* st = State())
            st->Complete.Remove(this, &SkeletonAnimatorCore::OnSpecialAnimationDone);
        auto actions = std::move(onCompliteActions);
        onCompliteActions.clear();
        for (auto& a : actions)
            if (a) a(e);
    }

    void DebugSkeletonState() {
        engine::TrackEntry* e = CurrentEntry();
        if (!e) return;
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", static_cast<double>(e->trackTime));
        engine::Log::Info("[" + gameObject()->name() + "] State: [" + e->AnimationName() + "] trackTime: [" + t +
                          "] mix: [" + std::to_string(e->mixDuration) + "]");
    }

    void Slot_SetBoneToAttach(const std::string& boneName) { boneToAttach = boneName; }
    void Slot_AttachBySettedBeforeBone(engine::Transform* target) { self().Slot_AttachObject(target, boneToAttach); }

protected:
    // The creation step.
    virtual void OnCreate() {
        if (engine::SkeletonAnimation* s = skeletonAnimation.get())
            targetSkeletonAnimation = targetSkeletonStateComponent = s;
        if (engine::CanvasSkeletonAnimation* u = ui_SkeletonAnimation.get())
            targetSkeletonAnimation = targetSkeletonStateComponent = u;
    }
    engine::SkeletonComponent* LiveHolder() const {
        engine::SkeletonComponent* h = targetSkeletonStateComponent;
        if (!h) return nullptr;
        if (ui_SkeletonAnimation && h == ui_SkeletonAnimation.get()) return h;
        if (skeletonAnimation && h == skeletonAnimation.get()) return h;
        return nullptr;  // the skeleton component is gone
    }
    engine::AnimationState* State() const {
        engine::SkeletonComponent* h = LiveHolder();
        return h ? h->state() : nullptr;
    }
    engine::TrackEntry* CurrentEntry() const {
        engine::AnimationState* st = State();
        return st ? st->GetCurrent(0) : nullptr;
    }
    static std::string NameOf(Ref* r) { return r ? r->AnimationName() : "null"; }
    // Game time as the time lock holds it (a float): compared in that precision, a lock set to "now"
    // has lapsed now.
    static float GameTime() { return static_cast<float>(engine::Time::time); }

    // The basic play's refusal while a chain runs with another special animation; logged.
    bool HeldByChain(Ref* reference) const {
        if (!(specialAnimation && specialAnimation != reference && currentAnimationReferenceChain)) return false;
        engine::Log::Info(gameObject()->name() + " skip animation " + reference->AnimationName() + " curSpecial:[" +
                          NameOf(specialAnimation) + "] isplayChain?[True]");
        return true;
    }
    // The basic play's part on a live holder: the reference's animation on track 0 (the same
    // animation playing is cut off first), its completion heard, the reference special.
    bool SetOnTrack0(engine::SkeletonComponent* holder, Ref* reference, bool loop, float mixTime,
                     bool logSame) {
        if (!holder->state()) holder->Initialize(false);
        engine::AnimationState* st = holder->state();
        if (!st) return false;
        engine::Animation* anim = reference->GetAnimation();
        if (!anim) return false;
        if (engine::TrackEntry* cur = st->GetCurrent(0); cur && cur->animation == anim) {
            onAnimationSkip.Invoke(cur->animation);
            st->SetEmptyAnimations(0.1f);
            if (logSame) engine::Log::Info(gameObject()->name() + "  set same animation ref: " + anim->name);
        }
        if (engine::SkeletonAnimation* world = skeletonAnimation.get()) world->loop = loop;
        engine::TrackEntry* e = st->SetAnimation(0, anim, loop);
        if (!e) return false;
        e->mixDuration = mixTime;
        st->Complete.Add(this, &SkeletonAnimatorCore::OnSpecialAnimationDone);
        specialAnimation = reference;
        previousAnimation = reference;
        return true;
    }
    // The duration of the chain's first link; 0 without links.
    static float FirstLinkDuration(const Chain& chain) {
        if (chain.chainAnimations.empty()) return 0;
        engine::AnimationReference* first = chain.chainAnimations.front().animationReference.get();
        return first ? first->Duration() : 0.0f;
    }
    // The chain's completion handler, heard once.
    void ListenChain(engine::AnimationState* st) {
        st->Complete.Remove(&self(), &Self::OnChainAnimationDone);
        st->Complete.Add(&self(), &Self::OnChainAnimationDone);
    }
    // The chain end's first steps: none playing (handler dropped) or the next link started. False
    // when the chain has run out of links, to be ended by the caller.
    bool AdvanceChain(engine::AnimationState* st) {
        Chain* chain = currentAnimationReferenceChain.get();
        if (!chain) {
            if (st) st->Complete.Remove(&self(), &Self::OnChainAnimationDone);
            engine::Log::Info("On chain playing done on null chain");
            return true;
        }
        ++chain->currentAnimIndex;
        const int count = static_cast<int>(chain->chainAnimations.size());
        if (chain->currentAnimIndex >= count) return false;
        auto& link = chain->chainAnimations[static_cast<size_t>(chain->currentAnimIndex)];
        Ref* r = link.animationReference.get();
        engine::Log::Info("Play next chain anim at index: " + std::to_string(chain->currentAnimIndex) +
                          " name : " + NameOf(r));
        previousAnimation = r;
        if (st && r && r->GetAnimation()) st->SetAnimation(0, r->GetAnimation(), link.isLoop);
        if (st) ListenChain(st);
        return true;
    }
    // A timed action for `reference` (not none); 0 counts as 0.1. Registrations are permanent;
    // registering twice fires twice.
    void AddEventAtTime(float atTime, Ref* reference, std::function<void()> action) {
        if (atTime == 0) atTime = 0.1f;
        for (auto& ev : animationEvents) {
            if (ev.asset == reference) {
                ev.eventsAtTime.push_back(EventAtTime{atTime, std::move(action)});
                return;
            }
        }
        animationEvents.push_back(AnimationEvent{reference, {EventAtTime{atTime, std::move(action)}}});
    }
    // The per-frame step's common part: timed events, debug line, the world skeleton's speed back
    // to 1.
    void CheckEventsAndDebug() {
        if (skeletonAnimation)
            CheckEvent(skeletonAnimation.get());
        else if (ui_SkeletonAnimation)
            CheckEvent(ui_SkeletonAnimation.get());
        if (debugSkeletonState) DebugSkeletonState();
        if (engine::SkeletonAnimation* world = skeletonAnimation.get()) world->timeScale = 1;
    }
    // The listed speed of `entry`'s animation on the world skeleton, when it has one.
    void ApplyCustomSpeed(engine::SkeletonAnimation* world) {
        for (auto& s : customSpeed) {
            engine::AnimationReference* r = s.animation.get();
            if (r && r->GetAnimation() == entry->animation) {
                world->timeScale = s.timeScale;
                break;
            }
        }
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    TimedEventCursor checked_;  // CheckEvent's memory
};

}  // namespace actors
