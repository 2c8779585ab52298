#pragma once
// Template look-ups that effects and rope layouts need: every particle-effect template under a
// resource folder, and the combined bounds of a template's renderers.
#include <string>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/math.h"

namespace engine {

struct EffectTemplate {
    TemplateRef tmpl;
    std::string name;  // the template's root object name
};

// The templates under `folder` (sorted by path) whose root object carries a ParticleSystem.
std::vector<EffectTemplate> LoadAllParticleEffects(const std::string& folder);

// The bounds of every sprite renderer of the template as placed at the origin, unrotated and
// unscaled, combined. Zero size when the template is missing or draws nothing.
Bounds TemplateRendererBounds(const TemplateRef& tmpl);

}  // namespace engine
