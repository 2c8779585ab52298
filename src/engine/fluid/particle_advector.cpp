/*
 * Blends the velocity of nearby liquid into effect particles. OnEnable picks the solver that
 * Advect reads each LateUpdate; Advect chooses the set of liquid particles, may move its own
 * object to their centre, then pulls each effect particle towards the local mean. Every effect
 * particle scans the whole set, so cost is the product of both counts.
 */
#include "engine/fluid/particle_advector.h"

#include <algorithm>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

namespace engine {

void ParticleAdvector::Serialize(Archive& ar) {
    ar("solver", solver);
    ar("radius", radius);
    ar("strength", strength);
    ar("followLiquid", followLiquid);
}

void ParticleAdvector::OnEnable() {
    FluidSolver* s = solver.get();
    if (!s) s = GetComponentInParent<FluidSolver>();
    if (!s) s = FluidSystem::Get().DefaultSolver();
    bound_ = s;
}

void ParticleAdvector::OnDisable() { bound_.reset(); }

void ParticleAdvector::LateUpdate() { Advect(Time::deltaTime); }

void ParticleAdvector::Advect(float dt) {
    FluidSolver* s = bound_.get();
    ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!s || dt <= 0) return;
    const ParticleFluid& core = s->core();
    // The liquid: this emitter's live particles, or every live particle of the solver.
    FluidEmitter* e = GetComponentInParent<FluidEmitter>();
    // Slot indices only fit the solver the emitter is bound to; with a different one, all of this
    // solver's particles are scanned instead.
    const bool ownLiquid = e && e->boundSolver() == s;
    const int count = ownLiquid ? e->liveCount() : core.Count();
    const std::vector<int>* slots = ownLiquid ? &e->solverIndices() : nullptr;
    if (ownLiquid && followLiquid && count > 0) {
        Vec2 sum;
        for (int k = 0; k < count; ++k) sum += core.Position((*slots)[static_cast<size_t>(k)]);
        Vec2 mid = sum / static_cast<float>(count);
        transform().SetPosition({mid.x, mid.y, transform().position().z});
    }
    // Checked after the move above, so the object follows the liquid even before any effect
    // particle exists.
    if (!ps || ps->particleCount() == 0) return;
    const float r2 = radius * radius;
    // Strength 8 at dt 0.02 takes 0.16 of the velocity difference; from dt 0.125 the clamp gives
    // 1, which lands on the mean instead of overshooting.
    const float take = std::clamp(strength * dt, 0.0f, 1.0f);
    for (Particle& p : ps->mutableParticles()) {
        Vec2 sum;
        int n = 0;
        for (int k = 0; k < count; ++k) {
            int i = slots ? (*slots)[static_cast<size_t>(k)] : k;
            // The whole-solver scan also visits inactive indices, which must not enter the mean.
            if (!core.IsActive(i)) continue;
            if ((core.Position(i) - p.position).SqrLength() > r2) continue;
            sum += core.Velocity(i);
            ++n;
        }
        if (n == 0) continue;
        Vec2 liquid = sum / static_cast<float>(n);
        p.velocity += (liquid - p.velocity) * take;
    }
}

LF_REGISTER_COMPONENT(ParticleAdvector)

}  // namespace engine
