#pragma once
// Draws the particles of a solver through the renderer. The default is a smooth surface: particles
// are splatted into a low-resolution density grid (with a colour sum), and cells above a threshold
// are drawn as horizontal runs of one colour, so each kind shows as a filled body in its colour and
// bodies that meet blend at the seam. "Draw as simple spheres" draws one circle per particle
// instead, in the particles' colours or in one override colour.
//
// Drawn in world space at z 0.09 (`drawZ`): just in front of a backdrop at z 0.1 and behind the
// sprites at z 0.
//
// Handed a list of particle renderers (SetParticleRenderers), it draws each emitter's particles the
// way that emitter's renderer says: its colour or the particles', in the surface or as spheres, its
// radius scale, or not at all while it is switched off. Particles of emitters without one are drawn
// as above. The renderer's own `drawAsSpheres` still turns every particle into a sphere.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/render/renderer.h"

namespace engine {

class FluidSolver;
class FluidParticleRenderer;

class FluidRenderer : public Component {
public:
    Ref<FluidSolver> solver;         // empty: the solver on this object, else the first solver
    // Quality knobs (the graphics tuner sets them).
    int foam = 1;                    // 0: no lighter rim along the surface
    int thickness1 = 2;              // splat reach, in particle radii x 0.8
    int thickness2 = 2;              // rim width in cells
    float thicknessCutoff = 0.35f;   // density threshold of the surface
    float renderScale = 1.0f;        // grid resolution factor (1: half a particle radius per cell)
    float radiusScale = 1.0f;        // sphere radius / particle radius
    bool drawAsSpheres = false;
    Color sphereColor{1, 1, 1, 1};
    bool useSphereColor = false;     // spheres in sphereColor instead of the particles' colours
    int sortingLayer = 0;
    int sortingOrder = 0;
    float drawZ = 0.09f;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    // Spheres in one colour; RestoreColor returns to the colour the renderer was loaded with.
    void SetDrawAsSpheres(bool on, Color color);
    void RestoreColor();

    // The particle renderers to draw through (replaces the previous list).
    void SetParticleRenderers(const std::vector<FluidParticleRenderer*>& renderers);
    const std::vector<Ref<FluidParticleRenderer>>& particleRenderers() const { return particleRenderers_; }

    void Draw();
    int lastCommandCount() const;

private:
    FluidSolver* Target();
    // Which handed renderer draws each solver index (-1: none), for this frame.
    void MapParticleRenderers(FluidSolver& s);
    const FluidParticleRenderer* RendererOf(int solverIndex) const;
    void DrawSpheres(FluidSolver& s);
    void DrawSurface(FluidSolver& s);
    // Gives a command this renderer's ordering and owner, submits it and counts it.
    void Emit(Renderer& r, DrawCommand c);

    Color loadedSphereColor_{1, 1, 1, 1};
    bool loadedUseSphereColor_ = false;
    std::vector<Ref<FluidParticleRenderer>> particleRenderers_;
    std::vector<const FluidParticleRenderer*> live_;  // this frame's live entries of the list
    std::vector<std::int16_t> rendererOf_;            // by solver index: index into live_, or -1
    // The surface of the last frame: what it is made from is copied when drawing; the grid is
    // built only when the frame is read (see Renderer::SubmitDeferred).
    struct Surface;
    std::shared_ptr<Surface> surface_;     // this frame's, when it has one
    std::shared_ptr<Surface> buffers_[2];  // reused: the last frame may still hold one
    int lastCommands_ = 0;
};

}  // namespace engine
