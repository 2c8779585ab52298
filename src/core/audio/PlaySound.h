#pragma once
// A list of sounds on the object that makes them, played by index. Sounds without a source of their
// own share `AS` and cut each other off; a sound with its own source (`SelfAS`) can overlap the
// rest. A sound started on a source that is still playing fades in over five frames (unless
// `StartFade` is off); a sound marked `Fade` starts at full volume and fades out at once. Every
// source is muted while SettingsController::SoundsOn is false.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class PlaySound : public engine::Component {
public:
    struct Sound {
        engine::AudioClipRef AC;
        bool Loop = false;
        bool Fade = false;
        float FadeSpeed = 1;  // volume units per second of the fade-out
        float Volume = 1;
        float Pich = 1;
        engine::Ref<engine::AudioSource> SelfAS;
        engine::SequenceHandle RoutineFade;
        void Serialize(engine::Archive& ar);
    };

    // --- fields, in declaration order ---
    engine::Ref<engine::AudioSource> AS;
    float MultiplyVolume = 1;
    // Null entries are empty slots (a null in the data file).
    std::vector<std::unique_ptr<Sound>> Sounds;
    bool StartFade = true;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDestroy() override;

    void PlaySoundNimber(int i);
    void StopSound(int i);
    void CheckSoundOn();
    // The fade-in onto a playing source, and the fade-out.
    engine::Sequence ASFrameVolume(engine::Ref<engine::AudioSource> source, float volume, engine::AudioClipRef clip);
    engine::Sequence Fade(float speed, engine::Ref<engine::AudioSource> source);

    // A player-supplied clip from "<data folder>/UserSounds/": the first file whose name begins with
    // `AudioClipName` (that folder only). None when nothing matches or the name would leave it.
    static engine::AudioClipRef GetAudioClip(const std::string& AudioClipName);

    // Adds a sound slot (code-built sound lists, tests).
    Sound& AddSound();

private:
    bool subscribed_ = false;
};
