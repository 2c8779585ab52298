#pragma once
// The liquids' sounds in a level: one looping sound per liquid emitter whose loudness follows the
// emitter's remaining particles, the rock rumble (looping while rock impacts keep its accumulator at
// 0.5 or more, one ending clip when it falls below), the vapour hiss (louder with each puff, fading
// at 0.2 per second) and the oil-fire sound 1.1 s after the oil catches fire. Settings' sound switch
// mutes and unmutes them all. A manager set `mute` stays silent and listens to nothing.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class AudioSource;
class FluidEmitter;
}  // namespace engine
class RandomPlaySound;

class LiquidAudioManager : public engine::Component {
public:
    struct Emitter {
        engine::Ref<engine::FluidEmitter> emitter;
        engine::Ref<engine::AudioSource> source;
    };
    static constexpr float maxRockAcum = 1.0f;
    static constexpr float minRockAcum = 0.5f;
    static constexpr float maxRockVol = 0.25f;

    // --- fields, in declaration order ---
    std::vector<engine::AudioClipRef> lavaAudioClips, waterAudioClips, acidAudioClips, oilAudioClips, gasAudioClips;
    engine::AudioClipRef RockLoop, RockEnding;
    engine::Ref<engine::AudioSource> RockAS;
    engine::Ref<RandomPlaySound> oilFireRandomPlay;
    engine::Ref<engine::AudioSource> VaporAS;
    float startVolume = 0.2f;
    bool mute = false;
    std::vector<Emitter> emitters;
    float rockAcum = 0;
    float prevRockAcum = 0;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void addLavaEmitter(engine::FluidEmitter* e, int count) { AddEmitter(e, lavaAudioClips); }
    void addWaterEmitter(engine::FluidEmitter* e, int count) { AddEmitter(e, waterAudioClips); }
    void addAcidEmitter(engine::FluidEmitter* e, int count) { AddEmitter(e, acidAudioClips); }
    void addOilEmitter(engine::FluidEmitter* e, int count) { AddEmitter(e, oilAudioClips); }
    void addGasEmitter(engine::FluidEmitter* e, int count) { AddEmitter(e, gasAudioClips); }
    void AddEmitter(engine::FluidEmitter* e, const std::vector<engine::AudioClipRef>& clips);
    // Loudness startVolume x count / capacity; an emitter without particles stays silent.
    void changeEmitterCount(engine::FluidEmitter* e, int count);
    void oilFire();
    void CheckSoundOn();
    void VaporPlayEvent();
    void RockBumpEvent(float speed);

private:
    engine::Sequence OilFireSound();
    bool subscribed_ = false;
    engine::SequenceHandle oilFire_;
};
