#include "actors/combat/SkeletonAnimator.h"

#include <cstdio>

#include "actors/AnimatorShared.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::SkeletonAnimator, "KnightCombat::SkeletonAnimator")

using engine::AnimationState;
using engine::Log;
using engine::TrackEntry;

namespace KnightCombat {
namespace {
float GameTime() { return static_cast<float>(engine::Time::time); }
}  // namespace

void AnimationReferenceConfig::Serialize(engine::Archive& ar) {
    ar("animationReference", animationReference);
    ar("isLoop", isLoop);
}

void AnimationReferenceChain::Serialize(engine::Archive& ar) {
    ar("chainName", chainName);
    ar("chainAnimations", chainAnimations);
    ar("endless", endless);
    ar("mixDuration", mixDuration);
}

float AnimationReferenceChain::GetChainDuration() {
    if (duration != 0) return duration;
    float sum = 0;
    for (auto& link : chainAnimations)
        if (engine::AnimationReference* r = link.animationReference.get()) sum += r->Duration();
    duration = sum;
    return duration;
}

void SkeletonAnimator::Serialize(engine::Archive& ar) {
    ar("skeletonAnimation", skeletonAnimation);
    ar("ui_SkeletonAnimation", ui_SkeletonAnimation);
    ar("customSpeed", customSpeed);
    ar("debugSkeletonState", debugSkeletonState);
}

void SkeletonAnimator::Awake() { OnCreate(); }

void SkeletonAnimator::OnCreate() {
    if (engine::SkeletonAnimation* s = skeletonAnimation.get())
        targetSkeletonAnimation = targetSkeletonStateComponent = s;
    if (engine::CanvasSkeletonAnimation* u = ui_SkeletonAnimation.get())
        targetSkeletonAnimation = targetSkeletonStateComponent = u;
}

void SkeletonAnimator::OnDestroy() {
    if (AnimationState* st = State()) {
        for (;;) {
            size_t before = st->Complete.Count();
            st->Complete.Remove(this, &SkeletonAnimator::OnSpecialAnimationDone);
            st->Complete.Remove(this, &SkeletonAnimator::OnChainAnimationDone);
            if (st->Complete.Count() == before) break;
        }
    }
}

engine::SkeletonComponent* SkeletonAnimator::LiveHolder() const {
    engine::SkeletonComponent* h = targetSkeletonStateComponent;
    if (!h) return nullptr;
    if (ui_SkeletonAnimation && h == ui_SkeletonAnimation.get()) return h;
    if (skeletonAnimation && h == skeletonAnimation.get()) return h;
    return nullptr;
}

AnimationState* SkeletonAnimator::State() const {
    engine::SkeletonComponent* h = LiveHolder();
    return h ? h->state() : nullptr;
}

bool SkeletonAnimator::WorldSkeletonDisabled() const {
    engine::SkeletonAnimation* w = skeletonAnimation.get();
    return w && !w->enabled();
}

std::string SkeletonAnimator::NameOf(Ref* r) { return r ? r->AnimationName() : "null"; }

engine::Animation* SkeletonAnimator::GetCurrentAnimation() const {
    AnimationState* st = State();
    TrackEntry* e = st ? st->GetCurrent(0) : nullptr;
    return e ? e->animation : nullptr;
}

// ---------------------------------------------------------------- plays
bool SkeletonAnimator::PlayAnimation(Ref* reference, bool loop, bool force, float mixTime) {
    if (!reference) {
        Log::Info("Try play null animation on [" + gameObject()->name() + "]");
        return false;
    }
    if (!targetSkeletonAnimation || !LiveHolder()) {
        Log::Error(gameObject()->name() + "  cant play animation witout skeletonAnimation [null reference]");
        return false;
    }
    if (force) specialAnimation = nullptr;
    const bool chainInProgress = currentAnimationReferenceChain != nullptr;
    if (specialAnimation && specialAnimation != reference && chainInProgress) {
        Log::Info(gameObject()->name() + " skip animation " + reference->AnimationName() + " curSpecial:[" +
                  NameOf(specialAnimation) + "] isplayChain?[True]");
        return false;
    }
    engine::SkeletonComponent* holder = LiveHolder();
    if (!holder->state()) holder->Initialize(false);
    AnimationState* st = holder->state();
    if (!st) return false;
    engine::Animation* anim = reference->GetAnimation();
    if (!anim) return false;
    if (TrackEntry* cur = st->GetCurrent(0); cur && cur->animation == anim) {
        onAnimationSkip.Invoke(cur->animation);
        st->SetEmptyAnimations(0.1f);
    }
    if (engine::SkeletonAnimation* world = skeletonAnimation.get()) world->loop = loop;
    TrackEntry* e = st->SetAnimation(0, anim, loop);
    if (!e) return false;
    e->mixDuration = mixTime;
    st->Complete.Add(this, &SkeletonAnimator::OnSpecialAnimationDone);
    specialAnimation = reference;
    previousAnimation = reference;
    return true;
}

float SkeletonAnimator::PlayAnimation(Ref* reference, float delay, bool isLoop, bool force, float mixTime) {
    if (!reference) {
        Log::Info("Try play null animation on [" + gameObject()->name() + "]");
        return -1;
    }
    PlayAnimation(reference, isLoop, force, mixTime);
    t_unlockAnimation = GameTime() + delay;
    return reference->Duration();
}

float SkeletonAnimator::PlayAnimation(AnimationReferenceChain& chain, bool force) {
    if (chain.chainAnimations.empty()) return 0;
    PlayAnimationChain(chain, force);
    engine::AnimationReference* first = chain.chainAnimations.front().animationReference.get();
    return first ? first->Duration() : 0.0f;
}

void SkeletonAnimator::PlayAnimationChain(AnimationReferenceChain& chain, bool force) {
    if (GameTime() < t_unlockAnimation && !force) return;
    AnimationState* st = State();
    if (!st) return;
    AnimationReferenceConfig* first =
        chain.chainAnimations.empty() ? nullptr : &chain.chainAnimations.front();
    Ref* firstRef = first ? first->animationReference.get() : nullptr;
    const bool canStart = force || !specialAnimation || specialAnimation == firstRef;
    if (canStart && !first) {
        Log::Error("No animations on chain: " + chain.chainName);
        return;
    }
    if (canStart) {
        currentAnimationReferenceChain = &chain;
        chain.currentAnimIndex = 0;
        Log::Info(gameObject()->name() + " play special chain animation: " + NameOf(firstRef));
        if (TrackEntry* cur = st->GetCurrent(0)) onAnimationSkip.Invoke(cur->animation);
        st->SetEmptyAnimations(chain.mixDuration == -1 ? 0.1f : chain.mixDuration);
        if (firstRef && firstRef->GetAnimation())
            st->SetAnimation(0, firstRef->GetAnimation(), first->isLoop);
        st->Complete.Remove(this, &SkeletonAnimator::OnChainAnimationDone);
        st->Complete.Add(this, &SkeletonAnimator::OnChainAnimationDone);
    } else {
        Log::Info(gameObject()->name() + " SKIP special animation: " + NameOf(firstRef) +
                  " current: " + NameOf(specialAnimation));
    }
    specialAnimation = firstRef;
}

// ---------------------------------------------------------------- completion
void SkeletonAnimator::OnSpecialAnimationDone(TrackEntry* e) {
    if (specialAnimation && e && e->animation == specialAnimation->GetAnimation()) specialAnimation = nullptr;
    if (AnimationState* st = State()) st->Complete.Remove(this, &SkeletonAnimator::OnSpecialAnimationDone);
    auto actions = std::move(onCompliteActions);
    onCompliteActions.clear();
    for (auto& a : actions)
        if (a) a(e);
}

void SkeletonAnimator::OnChainAnimationDone(TrackEntry* e) {
    AnimationState* st = State();
    AnimationReferenceChain* chain = currentAnimationReferenceChain;
    if (!chain) {
        if (st) st->Complete.Remove(this, &SkeletonAnimator::OnChainAnimationDone);
        Log::Info("On chain playing done on null chain");
        return;
    }
    ++chain->currentAnimIndex;
    const int count = static_cast<int>(chain->chainAnimations.size());
    if (chain->currentAnimIndex < count) {
        AnimationReferenceConfig& link = chain->chainAnimations[static_cast<size_t>(chain->currentAnimIndex)];
        Ref* r = link.animationReference.get();
        Log::Info("Play next chain anim at index: " + std::to_string(chain->currentAnimIndex) +
                  " name : " + NameOf(r));
        previousAnimation = r;
        if (st && r && r->GetAnimation()) st->SetAnimation(0, r->GetAnimation(), link.isLoop);
        if (st) {
            st->Complete.Remove(this, &SkeletonAnimator::OnChainAnimationDone);
            st->Complete.Add(this, &SkeletonAnimator::OnChainAnimationDone);
        }
        return;
    }
    if (chain->endless) {
        Log::Info("Current animation chain is endless, play forever");
        return;
    }
    Log::Info("Done play chain animation " + chain->chainName + ", out of clips");
    chain->currentAnimIndex = 0;
    currentAnimationReferenceChain = nullptr;
    Ref* special = specialAnimation;
    OnSpecialAnimationDone(e);
    if (special && e && e->animation == special->GetAnimation()) specialAnimation = nullptr;
}

void SkeletonAnimator::AddOnAnimationCompleteEvent(std::function<void(TrackEntry*)> action) {
    onCompliteActions.push_back(std::move(action));
}

// ---------------------------------------------------------------- timed events
void SkeletonAnimator::CreateAnimationEventAtTime(float atTime, Ref* reference,
                                                  std::function<void()> action) {
    if (!reference) {
        Log::Error("Cant create event for null animation");
        return;
    }
    if (atTime == 0) atTime = 0.1f;
    for (auto& ev : animationEvents) {
        if (ev.asset == reference) {
            ev.eventsAtTime.push_back(EventAtTime{atTime, std::move(action)});
            return;
        }
    }
    animationEvents.push_back(AnimationEvent{reference, {EventAtTime{atTime, std::move(action)}}});
}

bool SkeletonAnimator::IsCanPlayAnimation() const {
    if (currentAnimationReferenceChain && !currentAnimationReferenceChain->chainAnimations.empty())
        return false;
    return GameTime() >= t_unlockAnimation;
}

void SkeletonAnimator::CheckEvent(engine::SkeletonComponent* holder) {
    if (!holder || !holder->state()) return;
    checked_.Fire(holder->state()->GetCurrent(0), animationEvents, trackTime);
}

void SkeletonAnimator::DebugSkeletonState() {
    AnimationState* st = State();
    TrackEntry* e = st ? st->GetCurrent(0) : nullptr;
    if (!e) return;
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", static_cast<double>(e->trackTime));
    Log::Info("[" + gameObject()->name() + "] State: [" + e->AnimationName() + "] trackTime: [" + t +
              "] mix: [" + std::to_string(e->mixDuration) + "]");
}

void SkeletonAnimator::UpdateManual() {
    if (WorldSkeletonDisabled()) return;
    if (skeletonAnimation)
        CheckEvent(skeletonAnimation.get());
    else if (ui_SkeletonAnimation)
        CheckEvent(ui_SkeletonAnimation.get());
    if (debugSkeletonState) DebugSkeletonState();
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    if (world) world->timeScale = 1;
    if (customSpeed.empty() || !world) return;
    AnimationState* st = State();
    entry = st ? st->GetCurrent(0) : nullptr;
    if (!entry) return;
    for (auto& s : customSpeed) {
        engine::AnimationReference* r = s.animation.get();
        if (r && r->GetAnimation() == entry->animation) {
            world->timeScale = s.timeScale;
            break;
        }
    }
}

// ---------------------------------------------------------------- bone attachment
void SkeletonAnimator::Slot_AttachObject(engine::Transform* target, const std::string& boneName) {
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    if (!world || !target) return;
    if (!actors::AttachToSeparatorSlot(world, transform(), target, boneName))
        Log::Error(gameObject()->name() + " Cant attach to bone " + boneName + ", cant find it");
}

}  // namespace KnightCombat
