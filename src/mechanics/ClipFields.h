#pragma once
// Audio clips as data fields: each is stored by its path and loaded when read.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/kernel/archive.h"

namespace clip_fields {

inline void Field(engine::Archive& ar, const char* key, engine::AudioClipRef& clip) {
    std::string path = clip ? clip->path : std::string();
    ar(key, path);
    if (ar.reading()) clip = path.empty() ? nullptr : engine::AudioClip::Load(path);
}

inline void Field(engine::Archive& ar, const char* key, std::vector<engine::AudioClipRef>& clips) {
    std::vector<std::string> paths;
    for (const engine::AudioClipRef& c : clips) paths.push_back(c ? c->path : std::string());
    ar(key, paths);
    if (!ar.reading()) return;
    clips.clear();
    for (const std::string& p : paths)
        if (engine::AudioClipRef c = p.empty() ? nullptr : engine::AudioClip::Load(p)) clips.push_back(std::move(c));
}

}  // namespace clip_fields
