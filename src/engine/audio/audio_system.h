#pragma once
// The audio mixer. Voices (a clip playing with a volume, pitch and loop) are mixed in software
// into mono float samples at 22050 Hz:
//  - with a device (Audio::Init(true) opened one through SDL2), SDL's audio thread pulls the mix
//    through the device callback;
//  - without one (headless runs, tests, or no device), nothing is opened and the system mixes one
//    frame's worth of samples at the end of each frame into the recording sink, so playback time,
//    ends of clips and silence behave the same.
// The recording sink always records what was heard: each voice that became audible (clip, source,
// volume, pitch), and the loudest mixed sample. A muted voice plays on (and reads as playing) but
// is never recorded and adds nothing to the mix.
// Audio runs on unscaled time: the game's time scale does not slow sounds.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math.h"
#include "engine/kernel/world.h"

namespace engine {

struct PlayedSound {
    std::string clip;
    std::string source;  // the object's name
    float volume = 1;    // effective: source volume x one-shot scale x master volume
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    int frame = 0;       // Time::frameCount when it became audible
    Vec3 position;
};

class RecordingSink {
public:
    const std::vector<PlayedSound>& played() const { return played_; }
    // Plays of a clip by name (all when empty).
    int Count(const std::string& clip = {}) const;
    const PlayedSound* Last(const std::string& clip = {}) const;
    float peak() const { return peak_; }        // loudest absolute mixed sample since the last Clear
    std::uint64_t samplesMixed() const { return mixed_; }
    void Clear();

private:
    friend class Audio;
    std::vector<PlayedSound> played_;
    float peak_ = 0;
    std::uint64_t mixed_ = 0;
};

struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool paused = false;
};

class Audio : public System {
public:
    static constexpr int kRate = 22050;
    static Audio& Get();

    // Opens an output device when `withDevice` (logged and silent when none can be opened);
    // otherwise mixes into the recording sink only. Returns whether a device is open.
    bool Init(bool withDevice);
    void Shutdown();
    bool HasDevice() const { return device_ != 0; }

    // Voices: started by audio sources. Ids are never reused; 0 means none.
    std::uint64_t Start(AudioClipRef clip, const VoiceParams& p, bool oneShot, std::uint64_t owner,
                        const std::string& ownerName, Vec3 position);
    void SetParams(std::uint64_t voice, const VoiceParams& p, const std::string& ownerName, Vec3 position);
    void Stop(std::uint64_t voice);
    void StopOwner(std::uint64_t owner);
    bool IsPlaying(std::uint64_t voice) const;
    float PlaybackTime(std::uint64_t voice) const;  // seconds into the clip
    int VoiceCount() const;

    // Master volume and pause (the listener's).
    float masterVolume = 1;
    bool paused = false;

    RecordingSink& recorder() { return recorder_; }
    // Mixes `frames` mono samples (the device callback, and the headless pump).
    void Mix(float* out, int frames);

    void EndFrame() override;
    void Reset() override;

private:
    struct Voice {
        std::uint64_t id = 0;
        std::uint64_t owner = 0;
        AudioClipRef clip;
        double pos = 0;
        VoiceParams p;
        bool oneShot = false;
        bool heard = false;  // recorded once audible
        bool done = false;
        std::string ownerName;
        Vec3 position;
    };
    Voice* Find(std::uint64_t id);
    const Voice* Find(std::uint64_t id) const;
    void NoteAudible(Voice& v);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::uint64_t nextId_ = 0;
    std::uint32_t device_ = 0;
    bool registered_ = false;
    double pumpCarry_ = 0;
    std::vector<float> scratch_;
    RecordingSink recorder_;
};

}  // namespace engine
