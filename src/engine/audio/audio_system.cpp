/*
 * Mixes the playing voices into one mono float stream and records what was heard. Start, SetParams
 * and Stop edit the voice list from the game's side, while Mix reads it and moves each voice
 * along. With a device open, SDL calls Mix from its audio thread; without one, EndFrame calls it
 * for the time that passed. The mutex guards the voice list between the two sides.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/kernel/log.h"
#include "engine/kernel/time.h"

namespace engine {

// ---------------------------------------------------------------- RecordingSink
int RecordingSink::Count(const std::string& clip) const {
    // An empty name matches every recorded sound.
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const PlayedSound& p) { return clip.empty() || p.clip == clip; }));
}
// Searches from the newest entry back. The pointer refers into the record, so it must not be used
// after Clear.
const PlayedSound* RecordingSink::Last(const std::string& clip) const {
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (clip.empty() || it->clip == clip) return &*it;
    return nullptr;
}
void RecordingSink::Clear() {
    played_.clear();
    peak_ = 0;
    mixed_ = 0;
}

// ---------------------------------------------------------------- Audio
Audio& Audio::Get() {
    static Audio a;
    if (!a.registered_) {
        a.registered_ = true;
        World::AddSystem(&a);
    }
    return a;
}

namespace {
void Callback(void* user, Uint8* stream, int len) {
    auto* a = static_cast<Audio*>(user);
    // SDL counts bytes, Mix counts frames; in mono a frame is one float, so 2048 bytes are 512
    // frames.
    a->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}
}  // namespace

// Closes an earlier device first, so it can be called again. False means no device is open,
// whether unwanted or failed; voices then advance through EndFrame.
bool Audio::Init(bool withDevice) {
    Shutdown();
    if (!withDevice) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Callback;
    want.userdata = this;
    // The last 0 allows no format changes, so SDL converts for the hardware and Mix can count on
    // mono float at kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError());
        // Shutdown quits the subsystem only when a device is open, so this failure has to undo the
        // init itself.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Closing waits for a running callback, and the callback takes mutex_, so calling this with the
// mutex held could deadlock.
void Audio::Shutdown() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The caller must hold mutex_, and the pointer is good only until the voice list changes.
Audio::Voice* Audio::Find(std::uint64_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Audio::Voice* Audio::Find(std::uint64_t id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

// Records a voice once, at the first moment it can be heard. One started muted is noted when
// SetParams unmutes it, with the frame and volume of that moment: volume 0.5 under master 0.8 is
// noted as 0.4. The caller holds mutex_.
void Audio::NoteAudible(Voice& v) {
    if (v.heard || v.done || v.p.mute || v.p.paused || paused) return;
    float vol = v.p.volume * masterVolume;
    if (vol <= 0) return;
    v.heard = true;
    recorder_.played_.push_back(PlayedSound{v.clip ? v.clip->name : std::string(), v.ownerName, vol, v.p.pitch,
                                            v.p.loop, v.oneShot, Time::frameCount, v.position});
}

std::uint64_t Audio::Start(AudioClipRef clip, const VoiceParams& p, bool oneShot, std::uint64_t owner,
                           const std::string& ownerName, Vec3 position) {
    // 0 stands for no voice; sources test their stored id against it.
    if (!clip) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice v;
    v.id = ++nextId_;
    v.owner = owner;
    v.clip = std::move(clip);
    v.p = p;
    v.oneShot = oneShot;
    v.ownerName = ownerName;
    v.position = position;
    voices_.push_back(std::move(v));
    NoteAudible(voices_.back());
    return voices_.back().id;
}

void Audio::SetParams(std::uint64_t voice, const VoiceParams& p, const std::string& ownerName, Vec3 position) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An id whose voice is gone is ignored, so a source may keep pushing settings after its voice
    // was removed.
    if (Voice* v = Find(voice)) {
        v->p = p;
        v->ownerName = ownerName;
        v->position = position;
        NoteAudible(*v);  // an unmuted or raised voice is heard from now on
    }
}

void Audio::Stop(std::uint64_t voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Audio::StopOwner(std::uint64_t owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

bool Audio::IsPlaying(std::uint64_t voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(voice);
    return v && !v->done && !v->p.paused;
}

float Audio::PlaybackTime(std::uint64_t voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(voice);
    if (!v || !v->clip || v->clip->frequency <= 0) return 0;
    // pos counts the clip's own samples, so pitch does not enter: position 11025 at 22050 Hz is
    // 0.5 s, at whatever speed it was reached.
    return static_cast<float>(v->pos / v->clip->frequency);
}

int Audio::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Audio::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!paused) {
        for (Voice& v : voices_) {
            if (v.done || v.p.paused || !v.clip || v.clip->samples.empty()) continue;
            const auto& s = v.clip->samples;
            const double n = static_cast<double>(s.size());
            // Clip samples to advance per output frame. A clip recorded at half of kRate moves 0.5
            // at pitch 1, so each sample is used twice; pitch 2 makes it 1.
            const double step = std::max(0.0f, v.p.pitch) * v.clip->frequency / static_cast<double>(kRate);
            // A muted voice is mixed at zero volume instead of skipped, so it still advances and
            // ends on time.
            const float vol = v.p.mute ? 0.0f : v.p.volume * masterVolume;
            for (int i = 0; i < frames; ++i) {
                if (v.pos >= n) {
                    if (!v.p.loop || step <= 0) {
                        v.done = true;
                        break;
                    }
                    // Keeping the remainder avoids a timing slip at each loop: with 1000 samples,
                    // position 1000.5 wraps to 0.5.
                    v.pos = std::fmod(v.pos, n);
                }
                out[i] += s[static_cast<size_t>(v.pos)] * vol;
                v.pos += step;
            }
        }
    }
    // Clamping follows the sum of all voices, so two at 0.7 give 1.0, not 1.4, and the recorded
    // peak never passes 1. Silent frames count towards mixed_ too.
    for (int i = 0; i < frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        recorder_.peak_ = std::max(recorder_.peak_, std::fabs(out[i]));
    }
    recorder_.mixed_ += static_cast<std::uint64_t>(frames);
}

void Audio::EndFrame() {
    if (device_ == 0) {
        // No device: mix this frame's share so clips advance, end and are measured as they would.
        pumpCarry_ += static_cast<double>(Time::unscaledDeltaTime) * kRate;
        // Only whole frames can be mixed; the fraction is carried over. A share of 735.5 mixes 735
        // now and adds 0.5 to the next frame's.
        int frames = static_cast<int>(pumpCarry_);
        pumpCarry_ -= frames;
        if (frames > 0) {
            scratch_.resize(static_cast<size_t>(frames));
            Mix(scratch_.data(), frames);
        }
    }
    // Locked only after the pump, because Mix takes the same non-recursive mutex. Finished
    // one-shots go; a finished clip voice stays so its playback time can still be read.
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.done && v.oneShot; });
}

// Sources are not told that their voices are gone. nextId_ runs on, so an id they still hold
// cannot match a newer voice. The device stays open.
void Audio::Reset() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        voices_.clear();
        pumpCarry_ = 0;
        masterVolume = 1;
        paused = false;
    }
    recorder_.Clear();
}

}  // namespace engine
