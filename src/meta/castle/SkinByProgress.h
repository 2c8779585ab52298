#pragma once
// One look theme of a building or creature that changes with progress: a sprite per step.
#include <string>
#include <vector>

#include "engine/kernel/archive.h"

struct SkinByProgress {
    std::vector<std::string> skinsByProgress;  // sprite paths under content/
    void Serialize(engine::Archive& ar) { ar("skinsByProgress", skinsByProgress); }
};
