#pragma once
// Files the player puts into the application's data folder (player-supplied sounds).
// Only a named folder directly under the data folder is read, never a sub-folder of it, and the
// names asked for may not leave it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class UserFiles {
public:
    // A name that stays inside one folder: not empty, no '/', '\\', NUL and no "..".
    static bool IsPlainName(const std::string& name);
    // The regular files directly in `folder` whose names begin with `prefix`, sorted by name.
    // Empty (logged) when the prefix is not a plain name or the folder cannot be read.
    static std::vector<std::string> ListByPrefix(const std::string& folder, const std::string& prefix);
    // Reads a whole file; false when it cannot be read.
    static bool ReadAll(const std::string& file, std::vector<std::uint8_t>& out);
    // Decodes WAV data into a clip (mono float), or null (logged) when it is not a readable WAV.
    static AudioClipRef DecodeWav(const std::vector<std::uint8_t>& data, const std::string& name);
};

}  // namespace engine
