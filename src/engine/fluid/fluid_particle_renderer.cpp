/*
 * Keeps one emitter's drawing settings and a copy of them taken at Awake, so a temporary switch to
 * single-colour spheres can be undone without reloading.
 */
#include "engine/fluid/fluid_particle_renderer.h"

#include "engine/fluid/fluid_emitter.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

namespace engine {

void FluidParticleRenderer::Serialize(Archive& ar) {
    ar("color", color);
    ar("useColor", useColor);
    ar("drawAsSpheres", drawAsSpheres);
    ar("radiusScale", radiusScale);
}

void FluidParticleRenderer::Awake() {
    loadedColor_ = color;
    loadedUseColor_ = useColor;
    loadedSpheres_ = drawAsSpheres;
}

void FluidParticleRenderer::SetDrawAsSpheres(bool on, Color sphereColor) {
    drawAsSpheres = on;
    color = sphereColor;
    useColor = true;
}

// Brings back the mode as well as the colour, so spheres end here unless they were loaded on.
void FluidParticleRenderer::RestoreColor() {
    color = loadedColor_;
    useColor = loadedUseColor_;
    drawAsSpheres = loadedSpheres_;
}

FluidEmitter* FluidParticleRenderer::emitter() const { return GetComponentInParent<FluidEmitter>(); }

LF_REGISTER_COMPONENT(FluidParticleRenderer)

}  // namespace engine
