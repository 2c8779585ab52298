/*
 * Restores the shared sky values at each run reset and serialises lights.
 */
#include "engine/render/render_settings.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

namespace engine {

namespace {
const int kReset = RunState::OnReset([] { RenderSettings::Reset(); });
}

// Repeats the initial values in the header, so a new default has to be changed in both.
void RenderSettings::Reset() {
    skybox = "Default-Skybox";
    ambientSkyColor = Color{0.212f, 0.227f, 0.259f, 1};
}

void Light::Serialize(Archive& ar) {
    ar("type", type);
    ar("color", color);
    ar("intensity", intensity);
}

LF_REGISTER_COMPONENT(Light)

}  // namespace engine
