/*
 * Chooses prop sounds from body speed and collision callbacks. In both classes the callbacks set
 * hasCollision and LateUpdate clears it, so a contact has to be reported again to count in the
 * next frame. The ball's loop and wall volumes are pushed up by contact and pulled down each
 * Update, while the cargo's fall sound is a single shot that must be re-armed after a hit.
 */
#include "mechanics/PropSounds.h"

#include <cmath>

#include "core/audio/PlaySound.h"
#include "core/device/SettingsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(Deathball_Sounds)
LF_REGISTER_COMPONENT(CargoAudioManager)

namespace {
// Raises a source's volume by 0.1 up to `cap` and starts it when silent.
void Swell(engine::AudioSource* s, float cap) {
    if (!s) return;
    // Raised before playback starts, so a source that faded to 0 begins at 0.1.
    s->SetVolume(std::min(cap, s->volume + 0.1f));
    if (!s->isPlaying()) s->Play();
}
// A playing source fades by 2 per second; at 0 it stops.
void Fade(engine::AudioSource* s) {
    if (!s || !s->isPlaying()) return;
    const float v = s->volume - 2 * engine::Time::deltaTime;
    if (v <= 0) {
        s->SetVolume(0);
        s->Stop();
    } else {
        s->SetVolume(v);
    }
}
}  // namespace

void Deathball_Sounds::Serialize(engine::Archive& ar) {
    ar("rigidbody2D", rigidbody2D);
    ar("HitAS", HitAS);
    ar("WallAS", WallAS);
    ar("LoopAS", LoopAS);
    ar("minSpeed", minSpeed);
    ar("wallSoundNormalAngle", wallSoundNormalAngle);
}

void Deathball_Sounds::OnEnable() {
    // Both events call the same method, which reads the current setting itself.
    SettingsController::SoundsOnEvent.Add(this, &Deathball_Sounds::CheckSoundOn);
    SettingsController::SoundsOffEvent.Add(this, &Deathball_Sounds::CheckSoundOn);
}

void Deathball_Sounds::OnDisable() {
    SettingsController::SoundsOnEvent.Remove(this, &Deathball_Sounds::CheckSoundOn);
    SettingsController::SoundsOffEvent.Remove(this, &Deathball_Sounds::CheckSoundOn);
}

void Deathball_Sounds::CheckSoundOn() {
    const bool mute = !SettingsController::SoundsOn();
    // Muting leaves playback and volumes running, so the sounds return at their current level.
    for (engine::AudioSource* s : {HitAS.get(), WallAS.get(), LoopAS.get()})
        if (s) s->SetMute(mute);
}

void Deathball_Sounds::Update() {
    engine::Rigidbody2D* body = rigidbody2D.get();
    curSpeed = body ? body->speed() : 0;
    if (curSpeed >= minSpeed && hasCollision) {
        Swell(LoopAS.get(), maxLoopVol);
    } else if (curSpeed < minSpeed && prevSpeed >= minSpeed && hasCollision) {
        // Reached only in the frame where the speed drops below minSpeed during contact: with 0.1,
        // going from 0.15 to 0.05 plays the thud, and staying at 0.05 does not repeat it.
        if (engine::AudioSource* hit = HitAS.get()) {
            hit->SetVolume(maxHitVol);
            hit->Play();
        }
    }
    // The fade also runs while the ball rolls. At 60 frames per second it takes about 0.033
    // against the 0.1 gained, so the loop still rises and levels off near 0.467.
    Fade(LoopAS.get());
    Fade(WallAS.get());
    // Must come last, since the thud test needs the speed of the previous frame.
    prevSpeed = curSpeed;
}

void Deathball_Sounds::OnContact(const engine::Collision2D& c) {
    // Set before the early return, so slow contacts count as touching too; the thud depends on
    // that.
    hasCollision = true;
    if (c.contactCount() == 0 || curSpeed < minSpeed) return;
    const engine::Vec2 n = c.GetContact(0).normal;
    // The clamp keeps a rounding error such as 1.0000001 from making acos return NaN.
    const float angle = std::acos(std::clamp(n.x, -1.0f, 1.0f)) * engine::kRad2Deg;  // to the x axis, 0..180
    // With the default 100, angles up to 50 or from 130 count as walls. A wall's normal gives 0 or
    // 180, while a floor's gives 90 and stays silent.
    if (angle <= wallSoundNormalAngle / 2 || angle >= 180 - wallSoundNormalAngle / 2) Swell(WallAS.get(), maxWallVol);
}

void CargoAudioManager::Serialize(engine::Archive& ar) {
    ar("CargoFallSounds", CargoFallSounds);
    ar("CargoHitSounds", CargoHitSounds);
}

void CargoAudioManager::Start() {
    if (!rigidbody2) rigidbody2 = GetComponent<engine::Rigidbody2D>();
    StartCoroutine(AllowAfterASecond());
}

engine::Sequence CargoAudioManager::AllowAfterASecond() {
    // Contacts while the level settles in its first second make no hit sound.
    canPlay = false;
    co_await engine::WaitForSeconds(1);
    canPlay = true;
}

// A gap anywhere in the chain of references counts as not playing.
bool CargoAudioManager::FallSoundPlaying() const {
    const RandomPlaySound* fall = CargoFallSounds.get();
    const PlaySound* player = fall ? fall->playSound.get() : nullptr;
    const engine::AudioSource* source = player ? player->AS.get() : nullptr;
    return source && source->isPlaying();
}

void CargoAudioManager::FixedUpdate() {
    const engine::Rigidbody2D* body = rigidbody2.get();
    const float speed = body ? body->speed() : 0;
    if (!canReplayFall || !canPlay || hasCollision || speed <= 0.3f || FallSoundPlaying()) return;
    engine::Log::Info("FallSound");
    engine::Log::Info(std::string(canReplayFall ? "True" : "False") + (canPlay ? "True" : "False") +
                      (!hasCollision ? "True" : "False") + std::to_string(speed));
    // Allows one fall sound per drop; LateUpdate opens the gate again.
    canReplayFall = false;
    if (RandomPlaySound* fall = CargoFallSounds.get()) fall->RandomPlay();
}

void CargoAudioManager::OnCollisionEnter2D(const engine::Collision2D&) {
    hasCollision = true;
    if (canPlay)
        if (RandomPlaySound* hit = CargoHitSounds.get()) hit->RandomPlay();
    // The fall sound stops and re-arming starts even while canPlay is still false.
    if (RandomPlaySound* fall = CargoFallSounds.get()) fall->Stop();
    StartCoroutine(RearmFall());
}

engine::Sequence CargoAudioManager::RearmFall() {
    co_await engine::WaitForSeconds(0.5f);
    rearmWhenFree_ = true;
}

void CargoAudioManager::LateUpdate() {
    // Half a second after a hit is not enough: cargo still resting on something stays disarmed
    // until a frame passes without contact, so lying still cannot trigger the fall sound.
    if (rearmWhenFree_ && !hasCollision) {
        rearmWhenFree_ = false;
        canReplayFall = true;
    }
    hasCollision = false;
}
