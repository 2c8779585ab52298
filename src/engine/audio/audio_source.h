#pragma once
// An audio source: plays its clip (one voice: Play, Stop, Pause, UnPause) and any number of
// one-shots on top, with volume, pitch, loop and mute. Changes of volume, pitch, loop and mute
// apply to playing sounds at the end of the frame (and at once through the setters below).
// A disabled source (or one on an inactive object) cannot play, and disabling it stops it.
// Serialised fields: "clip" (a WAV path under content/, e.g. "audio/coin"), "volume", "pitch",
// "loop", "mute", "playOnAwake".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/kernel/object.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void Stop();     // the clip and the one-shots
    void Pause();
    void UnPause();
    bool isPlaying() const;  // the clip or a one-shot is sounding (muted counts: it plays silently)
    float time() const;      // seconds into the clip

    void SetVolume(float v) { volume = v; Sync(); }
    void SetMute(bool m) { mute = m; Sync(); }
    void SetPitch(float p) { pitch = p; Sync(); }
    void SetLoop(bool l) { loop = l; Sync(); }
    void SetClip(AudioClipRef c) { clip = std::move(c); }

    // Plays a clip at a world position on a temporary object ("One shot audio") that is destroyed
    // when the clip ends. Returns the source made, or null when there is no clip.
    static AudioSource* PlayClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume = 1);

    // Pushes the current settings to the playing voices (the audio system calls it every frame).
    void Sync();

private:
    bool CanPlay();
    std::uint64_t voice_ = 0;
    std::vector<std::pair<std::uint64_t, float>> oneShots_;  // voice, volume scale
    bool paused_ = false;
};

// The music source: one looping source on an object that survives scene loads, made on first use.
class MusicSource {
public:
    static AudioSource* Get();
};

}  // namespace engine
