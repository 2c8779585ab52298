/*
 * Plays single animations and chains of animations on track 0, using the shared core for track
 * access and chain bookkeeping. Starting a chain records it, empties the tracks, sets its first
 * link and hands over to ListenChain; OnChainAnimationDone then advances the chain, leaves an
 * endless one as it is, or closes it. `specialAnimation` holds the first link's reference and
 * decides whether an unforced chain may start. UpdateManual handles timed events and custom speeds
 * separately from the plays.
 */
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

void AnimationReferenceConfig::Serialize(engine::Archive& ar) {
    ar("animationReference", animationReference);
    ar("isLoop", isLoop);
}

void AnimationReferenceChain::Serialize(engine::Archive& ar) {
    AnimationChainCore::Serialize(ar);
    ar("mixDuration", mixDuration);
}

bool SkeletonAnimator::WorldSkeletonDisabled() const {
    engine::SkeletonAnimation* w = skeletonAnimation.get();
    return w && !w->enabled();
}

engine::Animation* SkeletonAnimator::GetCurrentAnimation() const {
    TrackEntry* e = CurrentEntry();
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
    // Cleared before HeldByChain is asked, so on a forced play that test finds no special
    // animation set.
    if (force) specialAnimation = nullptr;
    if (HeldByChain(reference)) return false;
    return SetOnTrack0(LiveHolder(), reference, loop, mixTime, false);
}

float SkeletonAnimator::PlayAnimation(AnimationReferenceChain& chain, bool force) {
    // Returning here keeps a chain without links from reaching the error in PlayAnimationChain,
    // and leaves a running chain as it is.
    if (chain.chainAnimations.empty()) return 0;
    PlayAnimationChain(chain, force);
    // The duration comes back even when PlayAnimationChain declined to start, so a positive result
    // does not prove that the chain plays.
    return FirstLinkDuration(chain);
}

void SkeletonAnimator::PlayAnimationChain(AnimationReferenceChain& chain, bool force, engine::Component* owner) {
    // An unforced start during the time lock ends silently, before any field or track is changed.
    if (GameTime() < t_unlockAnimation && !force) return;
    AnimationState* st = State();
    if (!st) return;
    AnimationReferenceConfig* first =
        chain.chainAnimations.empty() ? nullptr : &chain.chainAnimations.front();
    Ref* firstRef = first ? first->animationReference.get() : nullptr;
    // Without force, a chain may start when no special animation is set or when its own first link
    // is the special one; in the second case it starts again from link 0.
    const bool canStart = force || !specialAnimation || specialAnimation == firstRef;
    if (canStart && !first) {
        Log::Error("No animations on chain: " + chain.chainName);
        return;
    }
    if (canStart) {
        currentAnimationReferenceChain.Set(&chain, owner ? owner : this);
        chain.currentAnimIndex = 0;
        Log::Info(gameObject()->name() + " play special chain animation: " + NameOf(firstRef));
        // Listeners must hear of the interrupted animation before SetEmptyAnimations replaces it
        // as the current entry of track 0.
        if (TrackEntry* cur = st->GetCurrent(0)) onAnimationSkip.Invoke(cur->animation);
        // Only exactly -1 selects the default: -1 gives a mix of 0.1, while 0 stays 0 and cuts at
        // once.
        st->SetEmptyAnimations(chain.mixDuration == -1 ? 0.1f : chain.mixDuration);
        if (firstRef && firstRef->GetAnimation())
            st->SetAnimation(0, firstRef->GetAnimation(), first->isLoop);
        ListenChain(st);
    } else {
        Log::Info(gameObject()->name() + " SKIP special animation: " + NameOf(firstRef) +
                  " current: " + NameOf(specialAnimation));
    }
    specialAnimation = firstRef;
}

// ---------------------------------------------------------------- completion
void SkeletonAnimator::OnChainAnimationDone(TrackEntry* e) {
    // True means the chain went on to another link. Everything below deals with a chain that has
    // run out of links.
    if (AdvanceChain(State())) return;
    AnimationReferenceChain* chain = currentAnimationReferenceChain.get();
    if (chain->endless) {
        Log::Info("Current animation chain is endless, play forever");
        return;
    }
    Log::Info("Done play chain animation " + chain->chainName + ", out of clips");
    // The chain object belongs to the caller and can be played again, so its index goes back to 0.
    // The current chain is dropped before OnSpecialAnimationDone, so code called from there no
    // longer finds it.
    chain->currentAnimIndex = 0;
    currentAnimationReferenceChain = nullptr;
    // Copied first, so the comparison after OnSpecialAnimationDone uses the reference from before
    // that call.
    Ref* special = specialAnimation;
    OnSpecialAnimationDone(e);
    if (special && e && e->animation == special->GetAnimation()) specialAnimation = nullptr;
}

// ---------------------------------------------------------------- timed events
void SkeletonAnimator::CreateAnimationEventAtTime(float atTime, Ref* reference,
                                                  std::function<void()> action) {
    if (!reference) {
        Log::Error("Cant create event for null animation");
        return;
    }
    AddEventAtTime(atTime, reference, std::move(action));
}

void SkeletonAnimator::UpdateManual() {
    if (WorldSkeletonDisabled()) return;
    CheckEventsAndDebug();
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    // Custom speeds need both a filled table and the world skeleton; timed events have been
    // checked by now and need neither here.
    if (customSpeed.empty() || !world) return;
    entry = CurrentEntry();
    if (entry) ApplyCustomSpeed(world);
}

// ---------------------------------------------------------------- bone attachment
void SkeletonAnimator::Slot_AttachObject(engine::Transform* target, const std::string& boneName) {
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    // A missing skeleton or target is passed over silently; only a failed attachment is logged.
    if (!world || !target) return;
    if (!actors::AttachToSeparatorSlot(world, transform(), target, boneName))
        Log::Error(gameObject()->name() + " Cant attach to bone " + boneName + ", cant find it");
}

}  // namespace KnightCombat
