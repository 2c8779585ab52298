#pragma once
// The graphics quality tuner of liquid levels. The liquid hub makes sure one exists (on an object
// "Optimiazor" kept across scene loads) and starts it at every liquid level's set-up. For now it
// only exists: the presets, the frame-rate watch and what they change come with the tuner itself.
#include "engine/kernel/object.h"

namespace Optimzation {

class Optimaizor : public engine::Component {
public:
    // Starts the tuner for the level just set up.
    void IniOptimizer() {}
};

}  // namespace Optimzation
