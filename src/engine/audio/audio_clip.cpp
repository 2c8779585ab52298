/*
 * Turns WAV data, from a content file or from memory, into clips of mono float samples. Load vets
 * the path, looks in a cache keyed by the full file name and decodes on a miss; FromWav uses the
 * same decoder but leaves the cache alone. Failures are logged and returned as null.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <filesystem>
#include <map>

#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::map<std::string, AudioClipRef>& Cache() {
    static std::map<std::string, AudioClipRef> c;
    return c;
}

// A relative path inside the content folder, or "" when it would leave it.
std::string SafeRelative(const std::string& path) {
    fs::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return {};
    for (const auto& part : p)
        if (part == "..") return {};
    if (p.extension().empty()) p += ".wav";
    return p.generic_string();
}

// Reads a WAV stream (and closes it) into mono float samples at its own rate.
bool DecodeWav(SDL_RWops* rw, const std::string& what, std::vector<float>& samples, int& frequency) {
    if (!rw) {
        Log::Error("Audio clip " + what + " could not be read: " + SDL_GetError());
        return false;
    }
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close the stream on success and on failure alike, so nothing below closes
    // it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        Log::Error("Audio clip " + what + " is not a readable WAV: " + SDL_GetError());
        return false;
    }
    SDL_AudioCVT cvt;
    // Source and target rate are the same, so only sample format and channel count change; the
    // mixer allows for the clip's rate when it steps through the samples.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) < 0) {
        Log::Error("Audio clip " + what + " has an unsupported format: " + SDL_GetError());
        SDL_FreeWAV(buf);
        return false;
    }
    // SDL converts in place, so the buffer must hold the grown data: 1000 bytes of 8-bit mono
    // become 4000 bytes of float.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    SDL_memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio clip " + what + " could not be converted: " + SDL_GetError());
        return false;
    }
    // len_cvt is the size after conversion; data that was already mono float keeps its length. 400
    // bytes give 100 samples.
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
    size_t n = static_cast<size_t>(bytes) / sizeof(float);
    samples.assign(reinterpret_cast<const float*>(work.data()), reinterpret_cast<const float*>(work.data()) + n);
    frequency = spec.freq;
    return true;
}

bool Decode(const std::string& file, AudioClip& clip) {
    return DecodeWav(SDL_RWFromFile(file.c_str(), "rb"), file, clip.samples, clip.frequency);
}
}  // namespace

AudioClipRef AudioClip::Load(const std::string& path) {
    std::string rel = SafeRelative(path);
    if (rel.empty()) {
        Log::Error("Audio clip path refused: " + path);
        return nullptr;
    }
    std::string file = Resources::ContentRoot() + "/" + rel;
    auto& cache = Cache();
    // "audio/coin" and "audio/coin.wav" resolve to one entry, and the shared clip keeps the path
    // spelling of the first load.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->name = fs::path(rel).stem().string();
    // A failed decode is not cached, so the next Load tries the file again.
    if (!Decode(file, *clip)) return nullptr;
    cache[file] = clip;
    return clip;
}

AudioClipRef AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples = std::move(samples);
    c->frequency = frequency;
    return c;
}

// Drops only the cache's references: clips held by sources or voices live on, and a later Load
// makes a separate object.
void AudioClip::ClearCache() { Cache().clear(); }

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<std::uint8_t>& data, const std::string& what) {
    if (data.empty()) {
        Log::Error("Audio clip " + what + " is empty");
        return nullptr;
    }
    std::vector<float> samples;
    int frequency = 0;
    // The stream reads data in place, which is enough because decoding ends before this returns.
    if (!DecodeWav(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), what, samples, frequency))
        return nullptr;
    return Create(what, std::move(samples), frequency);
}
}  // namespace engine
