/*
 * Starts single animations and chains on track 0 and decides what follows when they complete. A
 * basic play has to pass the time lock, the live-skeleton check and a running chain's protection
 * before SetOnTrack0 sets it. A chain is held weakly and moved on by OnChainAnimationDone, which
 * listens to the track's completions. The per-frame step fires timed actions and sets playback
 * speed. Plays share specialAnimation and currentAnimationReferenceChain, which together decide
 * whether an unforced basic play is refused.
 */
#include "actors/SkeletonAnimator.h"


#include "actors/AnimatorShared.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(SkeletonAnimator)
// The operations level wiring binds (animation events, buttons).
LF_REGISTER_METHOD(SkeletonAnimator, UpdateManual)
static const int kWiredBone = (engine::TypeRegistry::AddMethod(
    "Slot_SetBoneToAttach", engine::detail::MakeMethod(static_cast<void (SkeletonAnimator::*)(const std::string&)>(
                                &SkeletonAnimator::Slot_SetBoneToAttach))), 0);
// Wiring under this name passes a resource path, not the reference that the member
// Void_PlayAnimation takes.
static const int kWiredByPath = (engine::TypeRegistry::AddMethod(
    "Void_PlayAnimation", engine::detail::MakeMethod(&SkeletonAnimator::Void_PlayAnimationByPath)), 0);
static const int kWiredByName = (engine::TypeRegistry::AddMethod(
    "Slot_AttachBySettedBeforeBone", engine::detail::MakeMethod(&SkeletonAnimator::Slot_AttachNamedObject)), 0);

using engine::AnimationState;
using engine::Log;
using engine::TrackEntry;

// ---------------------------------------------------------------- records
void AnimationReferenceConfig::Serialize(engine::Archive& ar) {
    ar("animationReference", animationReference);
    ar("randomAnimations", randomAnimations);
    ar("isLoop", isLoop);
}

// ---------------------------------------------------------------- plays
bool SkeletonAnimator::PlayAnimation(Ref* reference, bool loop, bool force, float mixTime) {
    if (GameTime() < t_unlockAnimation) return false;
    if (!reference) {
        Log::Info("Try play null animation on [" + gameObject()->name() + "]");
        return false;
    }
    if (!targetSkeletonAnimation || !targetSkeletonStateComponent) return false;
    // With no special animation HeldByChain returns false, so a forced play gets past a running
    // chain, though not past the time lock above.
    if (force) specialAnimation = nullptr;
    if (HeldByChain(reference)) return false;
    engine::SkeletonComponent* holder = LiveHolder();
    if (!holder) return false;
    return SetOnTrack0(holder, reference, loop, mixTime, true);
}

float SkeletonAnimator::PlayAnimation(Ref* reference) {
    PlayAnimation(reference, false, true, 0.1f);
    return reference ? reference->Duration() : 0.0f;
}

float SkeletonAnimator::PlayAnimation(AnimationReferenceChain& chain, bool force) {
    PlayAnimationChain(chain, force);
    return FirstLinkDuration(chain);
}

void SkeletonAnimator::PlayAnimationChain(AnimationReferenceChain& chain, bool force, engine::Component* owner) {
    // Unlike in the basic play, force also overrides the time lock here.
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
        currentAnimationReferenceChain.Set(&chain, owner ? owner : this);
        // AdvanceChain increments the index before reading it, so 0 here makes link 1 the next to
        // start.
        chain.currentAnimIndex = 0;
        Log::Info(gameObject()->name() + " play special animation: " + NameOf(firstRef));
        if (TrackEntry* cur = st->GetCurrent(0)) onAnimationSkip.Invoke(cur->animation);
        if (force) st->SetEmptyAnimations(0.01f);
        if (firstRef && firstRef->GetAnimation()) {
            if (TrackEntry* e = st->SetAnimation(0, firstRef->GetAnimation(), first.isLoop)) e->mixDuration = 0.1f;
        }
        ListenChain(st);
    } else {
        Log::Info(gameObject()->name() + " SKIP special animation: " + NameOf(firstRef) + " current: " +
                  NameOf(specialAnimation));
    }
    specialAnimation = firstRef;
}

// ---------------------------------------------------------------- completion
void SkeletonAnimator::OnChainAnimationDone(TrackEntry* e) {
    AnimationState* st = State();
    // True means the chain is gone or another link was started. False implies a live chain, hence
    // no null check below. With three links the index goes 1, 2, then 3, and the third completion
    // gets past this line.
    if (AdvanceChain(st)) return;
    AnimationReferenceChain* chain = currentAnimationReferenceChain.get();
    if (!chain->endless) {
        chain->currentAnimIndex = 0;
        // Released before the one-shot actions run, so an action can start another animation
        // without HeldByChain refusing it. The chain handler stays registered; if no new chain has
        // started, its next call removes it.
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
    // Three alternatives give the bounds 0 and 2. The index stays past the last link, so later
    // completions come back here and pick again.
    int pick = engine::Random::Global().Range(0, static_cast<int>(last.randomAnimations.size()) - 1);
    Ref* r = last.randomAnimations[static_cast<size_t>(pick)].get();
    if (st && r && r->GetAnimation()) {
        if (TrackEntry* ne = st->SetAnimation(0, r->GetAnimation(), true)) ne->mixDuration = 0.1f;
    }
    if (st) ListenChain(st);
}

// ---------------------------------------------------------------- timed events
void SkeletonAnimator::CreateAnimationEventAtTime(float atTime, Ref* reference, std::function<void()> action) {
    if (reference) AddEventAtTime(atTime, reference, std::move(action));
}

void SkeletonAnimator::UpdateManual() {
    CheckEventsAndDebug();
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    // CheckEventsAndDebug has just put the world skeleton's speed back to 1, so an unlisted
    // animation plays at that speed. The entry is read afterwards because a timed action may have
    // started another animation.
    if (!customSpeed.empty()) {
        entry = GetEntry();
        if (entry && world) ApplyCustomSpeed(world);
    }
}

// ---------------------------------------------------------------- bone attachment
void SkeletonAnimator::Slot_AttachObject(engine::Transform* target, const std::string& boneName) {
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    if (world && target) actors::AttachToSeparatorSlot(world, transform(), target, boneName);
}

void SkeletonAnimator::Void_PlayAnimationByPath(const std::string& referencePath) {
    // An empty path becomes a null reference, which the basic play refuses.
    PlayAnimation(referencePath.empty() ? nullptr : engine::Resources::Load<engine::AnimationReference>(referencePath));
}

void SkeletonAnimator::Slot_AttachNamedObject(const std::string& targetName) {
    engine::GameObject* g = engine::GameObject::Find(targetName);
    if (!g) {
        Log::Error(gameObject()->name() + ": nothing named " + targetName + " to attach");
        return;
    }
    // The bone name comes from boneToAttach, so Slot_SetBoneToAttach has to be called first.
    Slot_AttachBySettedBeforeBone(&g->transform());
}
