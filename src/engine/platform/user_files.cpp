#include "engine/platform/user_files.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

bool UserFiles::IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    return name.find("..") == std::string::npos;
}

std::vector<std::string> UserFiles::ListByPrefix(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> out;
    if (!IsPlainName(prefix)) {
        Log::Error("User file name refused: \"" + prefix + "\"");
        return out;
    }
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return out;
    for (const auto& e : it) {
        std::error_code fec;
        if (!e.is_regular_file(fec)) continue;  // sub-folders and other entries are not read
        std::string n = e.path().filename().string();
        if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool UserFiles::ReadAll(const std::string& file, std::vector<std::uint8_t>& out) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

AudioClipRef UserFiles::DecodeWav(const std::vector<std::uint8_t>& data, const std::string& name) {
    if (data.empty()) {
        Log::Error("User sound " + name + " is empty");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        Log::Error("User sound " + name + " is not a readable WAV: " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) < 0) {
        Log::Error("User sound " + name + " has an unsupported format: " + SDL_GetError());
        SDL_FreeWAV(buf);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    SDL_memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("User sound " + name + " could not be converted: " + SDL_GetError());
        return nullptr;
    }
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
    size_t n = static_cast<size_t>(bytes) / sizeof(float);
    std::vector<float> samples(reinterpret_cast<const float*>(work.data()), reinterpret_cast<const float*>(work.data()) + n);
    return AudioClip::Create(name, std::move(samples), spec.freq);
}

}  // namespace engine
