#include "actors/SkeletonAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/AnimatorShared.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(SkeletonAnimator)
// The operations level wiring binds (animation events, buttons).
LF_REGISTER_METHOD(SkeletonAnimator, UpdateManual)
LF_REGISTER_METHOD(SkeletonAnimator, Slot_SetBoneToAttach)
static const int kWiredByPath = (engine::TypeRegistry::AddMethod(
    "Void_PlayAnimation", engine::detail::MakeMethod(&SkeletonAnimator::Void_PlayAnimationByPath)), 0);
static const int kWiredByName = (engine::TypeRegistry::AddMethod(
    "Slot_AttachBySettedBeforeBone", engine::detail::MakeMethod(&SkeletonAnimator::Slot_AttachNamedObject)), 0);

using engine::AnimationState;
using engine::Log;
using engine::TrackEntry;

namespace {
// Game time as the time lock holds it (a float): compared in that precision, a lock set to "now"
// has lapsed now.
float GameTime() { return static_cast<float>(engine::Time::time); }
}  // namespace

// ---------------------------------------------------------------- records
void AnimationReferenceConfig::Serialize(engine::Archive& ar) {
    ar("animationReference", animationReference);
    ar("randomAnimations", randomAnimations);
    ar("isLoop", isLoop);
}

void AnimationReferenceChain::Serialize(engine::Archive& ar) {
    ar("chainName", chainName);
    ar("chainAnimations", chainAnimations);
    ar("endless", endless);
}

float AnimationReferenceChain::GetChainDuration() {
    if (duration != 0) return duration;
    float sum = 0;
    for (auto& link : chainAnimations)
        if (engine::AnimationReference* r = link.animationReference.get()) sum += r->Duration();
    duration = sum;
    return duration;
}

// ---------------------------------------------------------------- component
void SkeletonAnimator::Serialize(engine::Archive& ar) {
    ar("skeletonAnimation", skeletonAnimation);
    ar("ui_SkeletonAnimation", ui_SkeletonAnimation);
    ar("customSpeed", customSpeed);
    ar("debugSkeletonState", debugSkeletonState);
}

void SkeletonAnimator::Awake() { OnCreate(); }

void SkeletonAnimator::OnCreate() {
    if (engine::SkeletonAnimation* s = skeletonAnimation.get()) {
        targetSkeletonAnimation = s;
        targetSkeletonStateComponent = s;
    }
    if (engine::CanvasSkeletonAnimation* u = ui_SkeletonAnimation.get()) {
        targetSkeletonAnimation = u;
        targetSkeletonStateComponent = u;
    }
}

void SkeletonAnimator::OnDestroy() {
    // The skeleton may outlive this animator: leave none of our handlers on it.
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
    return nullptr;  // the skeleton component is gone
}

AnimationState* SkeletonAnimator::State() const {
    engine::SkeletonComponent* h = LiveHolder();
    return h ? h->state() : nullptr;
}

std::string SkeletonAnimator::NameOf(Ref* r) {
    if (!r) return "null";
    return r->AnimationName();
}

// ---------------------------------------------------------------- plays
bool SkeletonAnimator::PlayAnimation(Ref* reference, bool loop, bool force, float mixTime) {
    if (GameTime() < t_unlockAnimation) return false;
    if (!reference) {
        Log::Info("Try play null animation on [" + gameObject()->name() + "]");
        return false;
    }
    if (!targetSkeletonAnimation || !targetSkeletonStateComponent) return false;
    if (force) specialAnimation = nullptr;
    bool chainInProgress = currentAnimationReferenceChain != nullptr;
    if (specialAnimation && specialAnimation != reference && chainInProgress) {
        Log::Info(gameObject()->name() + " skip animation " + reference->AnimationName() + " curSpecial:[" +
                  NameOf(specialAnimation) + "] isplayChain?[" + (chainInProgress ? "True" : "False") + "]");
        return false;
    }
    engine::SkeletonComponent* holder = LiveHolder();
    if (!holder) return false;
    if (!holder->state()) holder->Initialize(false);
    AnimationState* st = holder->state();
    if (!st) return false;

    engine::Animation* anim = reference->GetAnimation();
    if (!anim) return false;
    if (TrackEntry* cur = st->GetCurrent(0); cur && cur->animation == anim) {
        onAnimationSkip.Invoke(cur->animation);
        st->SetEmptyAnimations(0.1f);
        Log::Info(gameObject()->name() + "  set same animation ref: " + anim->name);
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

float SkeletonAnimator::PlayAnimation(Ref* reference) {
    PlayAnimation(reference, false, true, 0.1f);
    return reference ? reference->Duration() : 0.0f;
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
    PlayAnimationChain(chain, force);
    if (chain.chainAnimations.empty()) return 0;
    engine::AnimationReference* first = chain.chainAnimations.front().animationReference.get();
    return first ? first->Duration() : 0.0f;
}

void SkeletonAnimator::PlayAnimationChain(AnimationReferenceChain& chain, bool force) {
    if (GameTime() < t_unlockAnimation && !force) return;
    AnimationState* st = State();
    if (!st) return;
    if (chain.chainAnimations.empty()) {
        Log::Error(gameObject()->name() + " play of a chain without links");
        return;
    }
    AnimationReferenceConfig& first = chain.chainAnimations.front();
    Ref* firstRef = first.animationReference.get();
    bool canStart = force || !specialAnimation || specialAnimation == firstRef;
    if (canStart) {
        currentAnimationReferenceChain = &chain;
        chain.currentAnimIndex = 0;
        Log::Info(gameObject()->name() + " play special animation: " + NameOf(firstRef));
        if (TrackEntry* cur = st->GetCurrent(0)) onAnimationSkip.Invoke(cur->animation);
        if (force) st->SetEmptyAnimations(0.01f);
        if (firstRef && firstRef->GetAnimation()) {
            if (TrackEntry* e = st->SetAnimation(0, firstRef->GetAnimation(), first.isLoop)) e->mixDuration = 0.1f;
        }
        st->Complete.Remove(this, &SkeletonAnimator::OnChainAnimationDone);
        st->Complete.Add(this, &SkeletonAnimator::OnChainAnimationDone);
    } else {
        Log::Info(gameObject()->name() + " SKIP special animation: " + NameOf(firstRef) + " current: " +
                  NameOf(specialAnimation));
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
    int count = static_cast<int>(chain->chainAnimations.size());
    if (chain->currentAnimIndex < count) {
        AnimationReferenceConfig& link = chain->chainAnimations[static_cast<size_t>(chain->currentAnimIndex)];
        Ref* r = link.animationReference.get();
        Log::Info("Play next chain anim at index: " + std::to_string(chain->currentAnimIndex) + " name : " + NameOf(r));
        previousAnimation = r;
        if (st && r && r->GetAnimation()) st->SetAnimation(0, r->GetAnimation(), link.isLoop);
        if (st) {
            st->Complete.Remove(this, &SkeletonAnimator::OnChainAnimationDone);
            st->Complete.Add(this, &SkeletonAnimator::OnChainAnimationDone);
        }
        return;
    }
    if (!chain->endless) {
        chain->currentAnimIndex = 0;
        currentAnimationReferenceChain = nullptr;
        Log::Info("Done play chain animation, out of clips");
        OnSpecialAnimationDone(e);
        return;
    }
    AnimationReferenceConfig& last = chain->chainAnimations.back();
    if (last.randomAnimations.empty()) {
        Log::Info("Current animation chain is endless, play forever, no random animations");
        return;
    }
    int pick = engine::Random::Global().Range(0, static_cast<int>(last.randomAnimations.size()) - 1);
    Ref* r = last.randomAnimations[static_cast<size_t>(pick)].get();
    if (st && r && r->GetAnimation()) {
        if (TrackEntry* ne = st->SetAnimation(0, r->GetAnimation(), true)) ne->mixDuration = 0.1f;
    }
    if (st) {
        st->Complete.Remove(this, &SkeletonAnimator::OnChainAnimationDone);
        st->Complete.Add(this, &SkeletonAnimator::OnChainAnimationDone);
    }
}

void SkeletonAnimator::AddOnAnimationCompleteEvent(std::function<void(TrackEntry*)> action) {
    onCompliteActions.push_back(std::move(action));
}

// ---------------------------------------------------------------- timed events
void SkeletonAnimator::CreateAnimationEventAtTime(float atTime, Ref* reference, std::function<void()> action) {
    if (!reference) return;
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
    if (currentAnimationReferenceChain && !currentAnimationReferenceChain->chainAnimations.empty()) return false;
    return GameTime() >= t_unlockAnimation;
}

TrackEntry* SkeletonAnimator::GetEntry() const {
    AnimationState* st = State();
    return st ? st->GetCurrent(0) : nullptr;
}


void SkeletonAnimator::CheckEvent(engine::SkeletonComponent* holder) {
    if (!holder || !holder->state()) return;
    checked_.Fire(holder->state()->GetCurrent(0), animationEvents, trackTime);
}

void SkeletonAnimator::DebugSkeletonState() {
    TrackEntry* e = GetEntry();
    if (!e) return;
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", static_cast<double>(e->trackTime));
    Log::Info("[" + gameObject()->name() + "] State: [" + e->AnimationName() + "] trackTime: [" + t + "] mix: [" +
              std::to_string(e->mixDuration) + "]");
}

void SkeletonAnimator::UpdateManual() {
    if (skeletonAnimation) CheckEvent(skeletonAnimation.get());
    else if (ui_SkeletonAnimation) CheckEvent(ui_SkeletonAnimation.get());
    if (debugSkeletonState) DebugSkeletonState();
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    if (world) world->timeScale = 1;
    if (!customSpeed.empty()) {
        entry = GetEntry();
        if (entry && world) {
            for (auto& s : customSpeed) {
                engine::AnimationReference* r = s.animation.get();
                if (r && r->GetAnimation() == entry->animation) {
                    world->timeScale = s.timeScale;
                    break;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- bone attachment
void SkeletonAnimator::Slot_AttachObject(engine::Transform* target, const std::string& boneName) {
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    if (world && target) actors::AttachToSeparatorSlot(world, transform(), target, boneName);
}

void SkeletonAnimator::Void_PlayAnimationByPath(const std::string& referencePath) {
    PlayAnimation(referencePath.empty() ? nullptr : engine::Resources::Load<engine::AnimationReference>(referencePath));
}

void SkeletonAnimator::Slot_AttachNamedObject(const std::string& targetName) {
    engine::GameObject* g = engine::GameObject::Find(targetName);
    if (!g) {
        Log::Error(gameObject()->name() + ": nothing named " + targetName + " to attach");
        return;
    }
    Slot_AttachBySettedBeforeBone(&g->transform());
}
