// A liquid level's load: four 240-particle bodies (water, lava, acid, oil) and 480 gas particles in
// one solver, in a walled level with ledges, plus 30 dynamic Box2D crates that are fluid colliders
// pushed by the particles, and a contact handler subscribed. Reports the mean time of one physics
// step of the whole world (Box2D and fluid, contacts delivered) as ms_per_step, and the contacts
// delivered per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"

using namespace engine;

namespace {

BoxCollider2D* Wall(Vec2 at, Vec2 size) {
    GameObject* g = GameObject::Create("Wall");
    g->SetLayer(8);
    g->transform().SetPosition({at.x, at.y, 0});
    auto* b = g->AddComponent<BoxCollider2D>();
    b->SetSize(size);
    b->fluidCollider = true;
    return b;
}

void Emitter(FluidSolver* s, int layer, const std::string& kind, int count, Vec2 at) {
    GameObject* g = GameObject::Create(kind, &s->transform());
    g->SetLayer(layer);
    g->transform().SetPosition({at.x, at.y, 0});
    auto* e = g->AddComponent<FluidEmitter>();
    e->blueprint.SetPath("Fluid Blueprints/" + kind + " " + std::to_string(count));
    e->material.SetPath("Fluid/Materials/" + kind);
}

void LiquidLevel(benchmark::State& state) {
    World::Reset();
    Time::fixedDeltaTime = 0.02f;
    GameObject* sg = GameObject::Create("FluidSolver");
    sg->transform().SetPosition({0, 0, 0.11f});
    FluidSolver* solver = sg->AddComponent<FluidSolver>();
    // Level box 10 x 12 with two ledges.
    Wall({0, -0.5f}, {11, 1});
    Wall({-5.25f, 5.5f}, {0.5f, 12});
    Wall({5.25f, 5.5f}, {0.5f, 12});
    Wall({-2.5f, 4.0f}, {4, 0.3f});
    Wall({2.5f, 6.0f}, {4, 0.3f});
    Emitter(solver, 10, "Water", 240, {-3.0f, 5.2f});
    Emitter(solver, 9, "Lava", 240, {3.0f, 7.2f});
    Emitter(solver, 13, "Acid", 240, {-3.0f, 1.0f});
    Emitter(solver, 14, "Oil", 240, {3.0f, 1.0f});
    Emitter(solver, 19, "Gas", 480, {0.0f, 9.0f});
    for (int i = 0; i < 30; ++i) {
        GameObject* g = GameObject::Create("Crate");
        g->transform().SetPosition({-4.0f + static_cast<float>(i % 10) * 0.85f, 2.0f + static_cast<float>(i / 10) * 2.5f, 0});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetMass(0.5f);
        auto* b = g->AddComponent<BoxCollider2D>();
        b->SetSize({0.4f, 0.4f});
        b->fluidCollider = true;
    }
    long long contacts = 0;
    solver->onCollision.Add([&](FluidSolver*, const std::vector<FluidContact>& list) {
        for (const FluidContact& c : list)
            if (c.distance < 0.01f) ++contacts;
    });
    for (int i = 0; i < 50; ++i) World::Frame(0.02f);  // settle the start
    contacts = 0;
    long long steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        World::Frame(0.02f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
    }
    state.counters["ms_per_step"] = seconds * 1000.0 / static_cast<double>(steps);
    state.counters["contacts_per_step"] = static_cast<double>(contacts) / static_cast<double>(steps);
    state.counters["particles"] = solver->core().ActiveCount();
    World::Reset();
}

}  // namespace

BENCHMARK(LiquidLevel)->Name("FluidLevel/1440particles_30bodies")->Iterations(500)->Unit(benchmark::kMillisecond);
