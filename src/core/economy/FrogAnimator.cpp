/*
 * Runs an idle cycle for an animated figure and ties sounds to moments in animations. In
 * FrogAnimator, MainAnim starts the looping idle and a WaitingSequence; that sequence plays a
 * variation whose completion calls MainAnim again, and Salto and Jump come back the same way
 * through PlayOnceThenIdle. SkeletonAudio registers timed handlers on the animator it refers to,
 * and these lead to its own playSound.
 */
#include "core/economy/FrogAnimator.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(FrogAnimator)
LF_REGISTER_METHOD(FrogAnimator, Salto)
LF_REGISTER_METHOD(FrogAnimator, Jump)
LF_REGISTER_COMPONENT(SkeletonAudio)

void FrogAnimator::Serialize(engine::Archive& ar) {
    SkeletonAnimator::Serialize(ar);
    ar("mainIdle", mainIdle);
    ar("salto", salto);
    ar("jump", jump);
    ar("idleAnims", idleAnims);
    ar("minTime", minTime);
    ar("maxTime", maxTime);
    ar("sound", sound);
}

void FrogAnimator::OnEnable() {
    // Later enablings must not pass here, or each one would add another set of sound events to the
    // same animations.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    MainAnim();
    for (auto& idle : idleAnims)
        if (engine::AnimationReference* r = idle.get())
            CreateAnimationEventAtTime(0.2f, r, [self = engine::Ref<FrogAnimator>(this)] {
                if (FrogAnimator* f = self.get()) f->playSound();
            });
}

void FrogAnimator::MainAnim() {
    if (engine::AnimationReference* r = mainIdle.get()) PlayAnimation(r, true, false, 0.0f);
    // Stopping the pending wait keeps a single sequence alive, since MainAnim is also reached
    // after Salto or Jump while a wait may still be running.
    waitingSequence.Stop();
    waitingSequence = StartCoroutine(WaitingSequence());
}

engine::Sequence FrogAnimator::WaitingSequence() {
    // Without variations the idle keeps looping and the wait ends at once.
    if (idleAnims.empty()) co_return;
    co_await engine::WaitForSeconds(engine::Random::Global().Range(minTime, maxTime));
    int pick = engine::Random::Global().Range(0, static_cast<int>(idleAnims.size()) - 1);
    if (engine::AnimationReference* r = idleAnims[static_cast<size_t>(pick)].get()) PlayAnimation(r);
    // The handler holds a Ref and tests it, because the component may be gone by the time the
    // animation completes.
    AddOnAnimationCompleteEvent([self = engine::Ref<FrogAnimator>(this)](engine::TrackEntry*) {
        if (FrogAnimator* f = self.get()) f->MainAnim();
    });
}

void FrogAnimator::PlayOnceThenIdle(engine::AnimationReference* r) {
    if (!r) return;
    PlayAnimation(r);
    AddOnAnimationCompleteEvent([self = engine::Ref<FrogAnimator>(this)](engine::TrackEntry*) {
        if (FrogAnimator* f = self.get()) f->MainAnim();
    });
}

void FrogAnimator::Salto() { PlayOnceThenIdle(salto.get()); }
void FrogAnimator::Jump() { PlayOnceThenIdle(jump.get()); }

void FrogAnimator::playSound() {
    if (RandomPlaySound* s = sound.get()) s->RandomPlay();
}

// ---------------------------------------------------------------- SkeletonAudio
void SkeletonAudio::AnimSound::Serialize(engine::Archive& ar) {
    ar("animation", animation);
    ar("sound", sound);
    ar("delay", delay);
}

void SkeletonAudio::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("anims", anims);
}

void SkeletonAudio::OnEnable() {
    if (registered_) return;
    registered_ = true;
    SkeletonAnimator* a = animator.get();
    if (!a) return;
    for (const AnimSound& entry : anims) {
        engine::AnimationReference* r = entry.animation.get();
        if (!r) continue;
        // The handler carries its own copy of the sound reference, so it does not depend on the
        // entry staying in anims.
        a->CreateAnimationEventAtTime(entry.delay, r, [self = engine::Ref<SkeletonAudio>(this), r, s = entry.sound] {
            if (SkeletonAudio* me = self.get()) me->playSound(r, s.get(), "SkeletonAudio");
        });
    }
}

void SkeletonAudio::playSound(engine::AnimationReference*, RandomPlaySound* randomPlaySound, const std::string& log) {
    std::string owner = animator ? animator->gameObject()->name() : std::string("null");
    engine::Log::Info("Play sound " + log + " on " + owner);
    if (!randomPlaySound) return;
    PlaySound* ps = randomPlaySound->playSound.get();
    engine::AudioSource* as = ps ? ps->AS.get() : nullptr;
    // A sound still playing is left to finish, so events close together do not restart it. Without
    // a source to ask, the sound is played.
    if (as && as->isPlaying()) return;
    randomPlaySound->RandomPlay();
}
