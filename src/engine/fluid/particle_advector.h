#pragma once
// Carries the particles of a visual effect (the ParticleSystem on the same object) along with a
// liquid: each frame every effect particle takes on, at `strength` per second, the mean velocity of
// the liquid particles within `radius` of it. Under an emitter the liquid is that emitter's
// particles, and with `followLiquid` the effect's own object goes to their middle, so that it emits
// from inside the body wherever the body has flowed; elsewhere the liquid is every particle of the
// solver.
//
// The advector binds to its solver when it is switched on (the `solver` field, else the solver
// above it, else the first solver) and lets go when switched off, so pointing it at another solver
// takes effect by switching it off and on again.
#include "engine/kernel/object.h"

namespace engine {

class FluidSolver;
class ParticleSystem;

class ParticleAdvector : public Component {
public:
    Ref<FluidSolver> solver;
    float radius = 0.2f;     // reach of the liquid around an effect particle
    float strength = 8.0f;   // per second: how fast an effect particle takes on the liquid's velocity
    bool followLiquid = true;

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The solver bound at the last switch-on; null while switched off.
    FluidSolver* boundSolver() const { return bound_.get(); }
    // Applies one frame of carrying (LateUpdate calls it with the frame step).
    void Advect(float dt);

private:
    Ref<FluidSolver> bound_;
};

}  // namespace engine
