#pragma once
// A decoded sound: mono float samples at the clip's own rate. Clips are WAV files under content/
// ("audio/coin" or "audio/coin.wav"), decoded once and shared. Decoding needs no audio device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;     // the file name without folder and extension
    std::string path;     // as asked for
    int frequency = 22050;
    std::vector<float> samples;  // mono, -1..1

    float length() const { return frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency) : 0.0f; }
    int sampleCount() const { return static_cast<int>(samples.size()); }

    // Loads (once) a WAV under the content folder. Null (logged) when missing, unreadable, or when
    // the path leaves the content folder.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int frequency = 22050);
    // Decodes WAV data held in memory into a mono float clip named `what`; null (logged) when the data
    // is not a readable WAV.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<std::uint8_t>& data, const std::string& what);
    static void ClearCache();
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
