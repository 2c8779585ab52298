/*
 * Lists files by name prefix in one folder, reads them whole and passes WAV bytes to the audio
 * decoder. Problems are reported by an empty list or false, not by exceptions from the folder
 * listing's opening.
 */
#include "engine/platform/user_files.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/kernel/log.h"

namespace engine {

namespace fs = std::filesystem;

bool UserFiles::IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    // Refuses two dots anywhere, so "a..b" fails too.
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
        // A name shorter than the prefix doesn't match: for "horn", "horn1.wav" is taken and "ho"
        // is not.
        if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

bool UserFiles::ReadAll(const std::string& file, std::vector<std::uint8_t>& out) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    // Replaces the old contents of out. An empty file gives true and no bytes.
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

AudioClipRef UserFiles::DecodeWav(const std::vector<std::uint8_t>& data, const std::string& name) {
    return AudioClip::FromWav(data, name);
}

}  // namespace engine
