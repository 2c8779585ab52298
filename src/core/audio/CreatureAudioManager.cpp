/*
 * Start hangs a timed callback on the animator for each pair of entry and animation, and those
 * callbacks lead to PlayEntry, which decides whether the sound is heard. The skip event works the
 * other way: while the component is enabled, OnAnimationSkip stops the entries tied to the
 * animation that was cut off. Both kinds of callback reach the manager through a Ref and do
 * nothing once it gives null.
 */
#include "core/audio/CreatureAudioManager.h"

#include "engine/kernel/archive.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(CreatureAudioManager)

void CreatureAudioManager::Sound::Serialize(engine::Archive& ar) {
    ar("name", name);
    ar("animationReferenceAssets", animationReferenceAssets);
    ar("stopWhenPlayIt", stopWhenPlayIt);
    ar("randomPlaySound", randomPlaySound);
    ar("delay", delay);
    ar("whenIsPlaying", whenIsPlaying);
    ar("probabilityOfSkipping", probabilityOfSkipping);
}

void CreatureAudioManager::Serialize(engine::Archive& ar) {
    ar("skeletonAnimator", skeletonAnimator);
    ar("mute", mute);
    ar("sounds", sounds);
}

void CreatureAudioManager::Start() {
    SkeletonAnimator* animator = skeletonAnimator.get();
    if (!animator) return;
    // Later edits to `sounds` do not reach these registrations, while OnAnimationSkip reads the
    // live list and PlayEntry the live `mute`.
    for (const Sound& s : sounds) {
        for (const auto& ref : s.animationReferenceAssets) {
            engine::AnimationReference* r = ref.get();
            if (!r) continue;
            // Each registration keeps its own copy of the entry as it is now.
            animator->CreateAnimationEventAtTime(s.delay, r, [self = engine::Ref<CreatureAudioManager>(this), copy = s] {
                if (CreatureAudioManager* m = self.get()) m->PlayEntry(copy);
            });
        }
    }
}

void CreatureAudioManager::OnEnable() {
    if (SkeletonAnimator* a = skeletonAnimator.get()) {
        skipToken_ = a->onAnimationSkip.Add([self = engine::Ref<CreatureAudioManager>(this)](engine::Animation* anim) {
            if (CreatureAudioManager* m = self.get()) m->OnAnimationSkip(anim);
        });
        subscribedTo_ = skeletonAnimator;
    }
}

void CreatureAudioManager::OnDisable() {
    // Removal goes through the animator that was subscribed to, since skeletonAnimator may point
    // elsewhere by now.
    if (SkeletonAnimator* a = subscribedTo_.get()) a->onAnimationSkip.Remove(skipToken_);
    skipToken_ = 0;
    subscribedTo_ = {};
}

void CreatureAudioManager::OnAnimationSkip(engine::Animation* animation) {
    for (const Sound& s : sounds) {
        for (const auto& ref : s.animationReferenceAssets) {
            engine::AnimationReference* r = ref.get();
            if (r && r->GetAnimation() == animation) {
                if (RandomPlaySound* rps = s.randomPlaySound.get()) rps->Stop();
                break;
            }
        }
    }
}

void CreatureAudioManager::PlayEntry(const Sound& s) {
    if (mute) return;
    RandomPlaySound* rps = s.randomPlaySound.get();
    PlaySound* ps = rps ? rps->playSound.get() : nullptr;
    engine::AudioSource* shared = ps ? ps->AS.get() : nullptr;
    // This return comes before the stops below, so an entry that gives way silences nothing. A
    // sound on its own SelfAS does not count as playing here.
    if (shared && shared->isPlaying() && !s.whenIsPlaying) return;
    for (const auto& other : s.stopWhenPlayIt)
        if (RandomPlaySound* o = other.get()) o->Stop();
    const float r = engine::Random::Global().Value();
    // With a probability of 0.3, a roll of 0.2 skips the sound and 0.5 plays it; 0 or less never
    // skips.
    if ((s.probabilityOfSkipping <= 0 || s.probabilityOfSkipping < r) && rps) rps->RandomPlay();
}
