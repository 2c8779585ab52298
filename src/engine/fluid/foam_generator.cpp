/*
 * Turns fast liquid particles into short-lived foam specks and submits them as circles. Simulate
 * ages and moves the existing specks, drops expired ones, then spawns from the emitter's fast live
 * particles; Draw only reads that list. Awake registers with the fluid system and OnDestroy undoes
 * it.
 */
#include "engine/fluid/foam_generator.h"

#include <algorithm>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

namespace engine {

void FoamGenerator::Serialize(Archive& ar) {
    ar("minSpeed", minSpeed);
    ar("rate", rate);
    ar("maxFoam", maxFoam);
    ar("lifetime", lifetime);
    ar("size", size);
    ar("color", color);
    ar("seed", seed);
}

void FoamGenerator::Awake() {
    rng_.Seed(seed);
    FluidSystem::Get().AddFoam(this);
}

void FoamGenerator::OnDisable() {
    specks_.clear();
    carry_ = 0;
}

void FoamGenerator::OnDestroy() { FluidSystem::Get().RemoveFoam(this); }

FluidEmitter* FoamGenerator::Emitter() const { return GetComponentInParent<FluidEmitter>(); }

void FoamGenerator::Simulate(float dt) {
    if (dt <= 0) return;
    FluidEmitter* e = Emitter();
    FluidSolver* s = e ? e->boundSolver() : nullptr;
    if (!s) {
        specks_.clear();
        return;
    }
    const ParticleFluid& core = s->core();
    // Specks ride on their particle and go with it.
    for (Speck& k : specks_) {
        k.age += dt;
        // A speck whose particle is gone is aged to lifetime, so the erase below drops it in this
        // call.
        if (k.particle >= 0 && k.particle < core.Count() && core.IsActive(k.particle)) k.position = core.Position(k.particle);
        else k.age = lifetime;
    }
    std::erase_if(specks_, [this](const Speck& k) { return k.age >= lifetime; });

    fast_.clear();
    const float min2 = minSpeed * minSpeed;
    const std::vector<int>& slots = e->solverIndices();
    const int live = e->liveCount();
    for (int k = 0; k < live; ++k) {
        int i = slots[static_cast<size_t>(k)];
        if (core.Velocity(i).SqrLength() > min2) fast_.push_back(i);
    }
    if (fast_.empty()) {
        carry_ = 0;
        return;
    }
    // Fractions carry between frames: rate 40 at dt 0.02 adds 0.8, so the first frame spawns none,
    // the second reaches 1.6, spawns one and keeps 0.6.
    carry_ += rate * dt;
    while (carry_ >= 1.0f && static_cast<int>(specks_.size()) < maxFoam) {
        carry_ -= 1.0f;
        int i = fast_[static_cast<size_t>(rng_.Range(0, static_cast<int>(fast_.size()) - 1))];
        specks_.push_back({i, core.Position(i), 0});
    }
    // With maxFoam reached carry_ would keep growing; the cap limits the backlog to one speck,
    // avoiding a burst once room appears.
    carry_ = std::min(carry_, 1.0f);
}

void FoamGenerator::Draw(float z) {
    Renderer& r = Renderer::Get();
    for (const Speck& k : specks_) {
        float u = std::clamp(k.age / std::max(lifetime, 1e-3f), 0.0f, 1.0f);
        DrawCommand c;
        c.kind = DrawKind::Circle;
        c.center = k.position;
        // At half life u is 0.5: x shrinks to 0.75 of size, y stays, alpha halves.
        c.size = {size * (1.0f - 0.5f * u), size};
        c.color = {color.r, color.g, color.b, color.a * (1.0f - u)};
        c.z = z;
        c.owner = "FoamGenerator";
        r.Submit(std::move(c));
    }
}

LF_REGISTER_COMPONENT(FoamGenerator)

}  // namespace engine
