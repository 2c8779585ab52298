#pragma once
// Puts a liquid level's solvers and its background at the depths the liquids' drawing needs, once,
// when it is created: every solver at z 0.11, and the one sprite object named "Background" (the
// level's back wall) between 0.08 and 0.12 (else at 0.1). Without that wall, or with more than one,
// it says so; the liquids are drawn against it. On its first frame it bounds every solver to the
// level's camera rectangle and a margin, so that a particle that leaves the level ends.
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/object.h"

namespace engine {
class Camera;
class FluidParticleRenderer;
class FluidRenderer;
}  // namespace engine

class FluidSolverController : public Singleton<FluidSolverController> {
public:
    // --- fields, in declaration order ---
    std::vector<engine::Ref<engine::FluidParticleRenderer>> sceneParticles;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::FluidRenderer> fluidRenderer;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;

    // How far beyond the camera's rectangle a particle may go before it ends.
    static constexpr float kWorldMargin = 2.0f;
};
