/*
 * Keeps one list, emitters, that pairs a liquid emitter with the AudioSource created for it on
 * this object. Start fills the list from the hub and then subscribes to static events; from there
 * on, events change the list, the volumes and the mute state, while Update handles what must fall
 * with time. Vapour and rock bumps only push a level up, and Update brings it down again and
 * decides when a clip starts or stops. OnDestroy undoes the subscriptions made by Start.
 */
#include "liquids/LiquidAudioManager.h"

#include <algorithm>

#include "core/audio/RandomPlaySound.h"
#include "core/device/SettingsController.h"
#include "engine/audio/audio_source.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/random.h"
#include "liquids/FluidInteraction.h"
#include "liquids/PollRockOrVapor.h"

LF_REGISTER_COMPONENT(LiquidAudioManager)

using engine::AudioClipRef;
using engine::AudioSource;

namespace {
// Works in both directions: the current clips are turned into paths, the archive writes or
// replaces those paths, and only a reading archive goes on to rebuild the list. Empty paths and
// clips that fail to load are dropped, so three paths with an empty middle one give a list of two
// and later clips move down an index.
void ReadClips(engine::Archive& ar, const char* key, std::vector<AudioClipRef>& clips) {
    std::vector<std::string> paths;
    for (const AudioClipRef& c : clips) paths.push_back(c ? c->path : std::string());
    ar(key, paths);
    if (!ar.reading()) return;
    clips.clear();
    for (const std::string& p : paths)
        if (AudioClipRef c = p.empty() ? nullptr : engine::AudioClip::Load(p)) clips.push_back(c);
}
void ReadClip(engine::Archive& ar, const char* key, AudioClipRef& clip) {
    std::string path = clip ? clip->path : std::string();
    ar(key, path);
    if (ar.reading()) clip = path.empty() ? nullptr : engine::AudioClip::Load(path);
}
bool SoundsOff() { return !SettingsController::SoundsOn(); }
}  // namespace

void LiquidAudioManager::Serialize(engine::Archive& ar) {
    ReadClips(ar, "lavaAudioClips", lavaAudioClips);
    ReadClips(ar, "waterAudioClips", waterAudioClips);
    ReadClips(ar, "acidAudioClips", acidAudioClips);
    ReadClips(ar, "oilAudioClips", oilAudioClips);
    ReadClips(ar, "gasAudioClips", gasAudioClips);
    ReadClip(ar, "RockLoop", RockLoop);
    ReadClip(ar, "RockEnding", RockEnding);
    ar("RockAS", RockAS);
    ar("oilFireRandomPlay", oilFireRandomPlay);
    ar("VaporAS", VaporAS);
    ar("startVolume", startVolume);
    ar("mute", mute);
}

void LiquidAudioManager::Start() {
    // Leaving here also keeps subscribed_ false, so OnDestroy has nothing to undo for a muted
    // manager.
    if (mute) return;
    // Emitters the hub already holds are picked up by hand, since the events below report only
    // what happens after subscribing. The 0 passed as count is ignored by the add methods.
    if (FluidInteraction* hub = engine::World::FindObjectOfType<FluidInteraction>()) {
        for (const auto& e : hub->Lava) addLavaEmitter(e.get(), 0);
        for (const auto& e : hub->Acid) addAcidEmitter(e.get(), 0);
        for (const auto& e : hub->Oil) addOilEmitter(e.get(), 0);
        for (const auto& e : hub->Water) addWaterEmitter(e.get(), 0);
    }
    FluidInteraction::addAcidEmitter.Add(this, &LiquidAudioManager::addAcidEmitter);
    FluidInteraction::addGasEmitter.Add(this, &LiquidAudioManager::addGasEmitter);
    FluidInteraction::addLavaEmitter.Add(this, &LiquidAudioManager::addLavaEmitter);
    FluidInteraction::addOilEmitter.Add(this, &LiquidAudioManager::addOilEmitter);
    FluidInteraction::addWaterEmitter.Add(this, &LiquidAudioManager::addWaterEmitter);
    FluidInteraction::changeEmitterCount.Add(this, &LiquidAudioManager::changeEmitterCount);
    FluidInteraction::oilFire.Add(this, &LiquidAudioManager::oilFire);
    SettingsController::SoundsOnEvent.Add(this, &LiquidAudioManager::CheckSoundOn);
    SettingsController::SoundsOffEvent.Add(this, &LiquidAudioManager::CheckSoundOn);
    Vapor::VaporPlayEvent.Add(this, &LiquidAudioManager::VaporPlayEvent);
    Rock::RockBumpEvent.Add(this, &LiquidAudioManager::RockBumpEvent);
    subscribed_ = true;
    CheckSoundOn();
}

void LiquidAudioManager::OnDestroy() {
    // Keep this list matched line for line with the one in Start.
    if (!subscribed_) return;
    subscribed_ = false;
    FluidInteraction::addAcidEmitter.Remove(this, &LiquidAudioManager::addAcidEmitter);
    FluidInteraction::addGasEmitter.Remove(this, &LiquidAudioManager::addGasEmitter);
    FluidInteraction::addLavaEmitter.Remove(this, &LiquidAudioManager::addLavaEmitter);
    FluidInteraction::addOilEmitter.Remove(this, &LiquidAudioManager::addOilEmitter);
    FluidInteraction::addWaterEmitter.Remove(this, &LiquidAudioManager::addWaterEmitter);
    FluidInteraction::changeEmitterCount.Remove(this, &LiquidAudioManager::changeEmitterCount);
    FluidInteraction::oilFire.Remove(this, &LiquidAudioManager::oilFire);
    SettingsController::SoundsOnEvent.Remove(this, &LiquidAudioManager::CheckSoundOn);
    SettingsController::SoundsOffEvent.Remove(this, &LiquidAudioManager::CheckSoundOn);
    Vapor::VaporPlayEvent.Remove(this, &LiquidAudioManager::VaporPlayEvent);
    Rock::RockBumpEvent.Remove(this, &LiquidAudioManager::RockBumpEvent);
}

void LiquidAudioManager::AddEmitter(engine::FluidEmitter* e, const std::vector<AudioClipRef>& clips) {
    // The empty check also keeps the upper bound of the random index below from becoming -1.
    if (!e || clips.empty()) return;
    engine::Random& rng = engine::Random::Global();
    AudioSource* source = gameObject()->AddComponent<AudioSource>();
    source->SetClip(clips[static_cast<size_t>(rng.Range(0, static_cast<int>(clips.size()) - 1))]);
    source->SetLoop(true);
    // The small pitch spread makes emitters that drew the same clip sound different.
    source->SetPitch(rng.Range(0.9f, 1.1f));
    source->SetVolume(startVolume);
    // CheckSoundOn runs only at Start and on a settings event, so a source made in between has to
    // take the current switch state itself.
    source->SetMute(SoundsOff());
    source->Play();
    emitters.push_back({e, source});
}

void LiquidAudioManager::changeEmitterCount(engine::FluidEmitter* e, int count) {
    // Scales the volume by how full the emitter is: with startVolume 0.2 and 50 of 100 slots in
    // use the source plays at 0.1. An emitter that has no record changes nothing.
    for (Emitter& rec : emitters) {
        if (rec.emitter.get() != e) continue;
        const int capacity = e ? e->slotCount() : 0;
        // No particles to follow: silent (never a division by zero).
        const float volume = capacity > 0 ? startVolume * static_cast<float>(count) / static_cast<float>(capacity) : 0.0f;
        if (AudioSource* s = rec.source.get()) s->SetVolume(volume);
        return;
    }
}

void LiquidAudioManager::CheckSoundOn() {
    if (mute) return;
    // Serves both the on and the off event, so it asks the settings for the state instead of
    // relying on which event fired.
    const bool off = SoundsOff();
    for (Emitter& rec : emitters)
        if (AudioSource* s = rec.source.get()) s->SetMute(off);
    if (AudioSource* s = VaporAS.get()) s->SetMute(off);
    if (AudioSource* s = RockAS.get()) s->SetMute(off);
}

void LiquidAudioManager::oilFire() {
    // Dropping the pending wait first means two calls within 1.1 s give one sound, timed from the
    // later call.
    oilFire_.Stop();
    oilFire_ = StartCoroutine(OilFireSound());
}

engine::Sequence LiquidAudioManager::OilFireSound() {
    co_await engine::WaitForSeconds(1.1f);
    if (RandomPlaySound* r = oilFireRandomPlay.get()) r->RandomPlay();
}

void LiquidAudioManager::VaporPlayEvent() {
    AudioSource* s = VaporAS.get();
    if (!s) return;
    if (!s->isPlaying()) s->Play();
    // Each puff adds 0.01 up to 0.5. Update takes away 0.2 per second, so about 20 puffs a second
    // hold the level, and a full hiss dies out in 2.5 s.
    s->SetVolume(std::min(0.5f, s->volume + 0.01f));
}

// A bump of speed 6 adds 0.6, enough alone to pass minRockAcum. The cap of 1 limits how long the
// rumble can outlast the last bump: at 2 per second it is back at 0.5 after 0.25 s.
void LiquidAudioManager::RockBumpEvent(float speed) { rockAcum = std::min(rockAcum + 0.1f * speed, maxRockAcum); }

void LiquidAudioManager::Update() {
    const float dt = engine::Time::deltaTime;
    if (AudioSource* v = VaporAS.get(); v && v->isPlaying()) {
        const float volume = v->volume - 0.2f * dt;
        if (volume <= 0) {
            v->SetVolume(0);
            // Stopping at zero lets the isPlaying test in VaporPlayEvent start the clip again on
            // the next puff.
            v->Stop();
        } else {
            v->SetVolume(volume);
        }
    }
    if (rockAcum > 0) rockAcum -= 2.0f * dt;
    if (AudioSource* r = RockAS.get()) {
        // The last decay step can leave the accumulator slightly below zero, hence the lower
        // clamp. From 0.25 upwards the volume stays at its cap, so the ending clip starts at full
        // rumble volume and then fades with the accumulator.
        r->SetVolume(std::clamp(rockAcum, 0.0f, maxRockVol));
        if (rockAcum >= minRockAcum && !r->isPlaying()) {
            r->SetLoop(true);
            r->SetClip(RockLoop);
            // Comparing with the previous frame's value makes the ending start once, on the frame
            // that crosses 0.5 downwards, for example from 0.52 to 0.48.
            r->Play();
        } else if (rockAcum < minRockAcum && prevRockAcum >= minRockAcum) {
            r->SetLoop(false);
            r->SetClip(RockEnding);
            r->Play();
        }
    }
    // Must stay after the comparison above; stored earlier, both values would be equal and the
    // ending would never play.
    prevRockAcum = rockAcum;
}
