#pragma once
// How one emitter's particles are drawn: in the particles' own colours or one colour of the
// renderer's, inside the smooth surface or as simple spheres, with a radius scale. It sits on the
// emitter's object or below it. The fluid renderer draws through the particle renderers it has been
// handed (FluidRenderer::SetParticleRenderers); a particle renderer that is switched off hides its
// emitter's particles.
#include "engine/kernel/object.h"
#include "engine/render/renderer.h"

namespace engine {

class FluidEmitter;

class FluidParticleRenderer : public Component {
public:
    Color color{1, 1, 1, 1};
    bool useColor = false;       // draw in `color` instead of the particles' own colours
    bool drawAsSpheres = false;  // one circle per particle instead of the smooth surface
    float radiusScale = 1.0f;    // spheres: radius / particle radius; surface: splat reach factor

    void Serialize(Archive& ar) override;
    void Awake() override;

    // Spheres in one colour; RestoreColor returns to the colour and mode the renderer was loaded with.
    void SetDrawAsSpheres(bool on, Color sphereColor);
    void RestoreColor();

    // The emitter whose particles this draws (on this object or above it); null when none.
    FluidEmitter* emitter() const;

private:
    Color loadedColor_{1, 1, 1, 1};
    bool loadedUseColor_ = false;
    bool loadedSpheres_ = false;
};

}  // namespace engine
