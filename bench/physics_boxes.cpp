// 1,000 dynamic boxes dropped in a pile onto ground, stepped until they settle, with contact
// delivery on (every box has a component that takes its enter, stay and exit callbacks).
// One iteration is one frame of exactly one physics step; the scene is rebuilt (untimed) every
// 300 steps, so the figure averages falling, piling up and resting.
#include <benchmark/benchmark.h>

#include "engine/kernel/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/kernel/world.h"

namespace {

using namespace engine;

struct ContactCounter : Component {
    static inline long long calls = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { calls += c.contactCount(); }
    void OnCollisionStay2D(const Collision2D& c) override { calls += c.contactCount(); }
    void OnCollisionExit2D(const Collision2D&) override { ++calls; }
};

void BuildScene(int boxes) {
    World::Reset();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({80, 1});
    const int perRow = 40;
    for (int i = 0; i < boxes; ++i) {
        GameObject* g = GameObject::Create("Box");
        const float x = -20.0f + (i % perRow) * 1.0f + ((i / perRow) % 2) * 0.25f;
        const float y = 1.0f + (i / perRow) * 1.05f;
        g->transform().SetPosition({x, y, 0});
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        g->AddComponent<ContactCounter>();
    }
}

void BM_PhysicsBoxes(benchmark::State& state) {
    Log::SetEcho(false);
    const int boxes = static_cast<int>(state.range(0));
    constexpr int kStepsPerScene = 300;
    BuildScene(boxes);
    int step = 0;
    ContactCounter::calls = 0;
    for (auto _ : state) {
        if (step == kStepsPerScene) {
            state.PauseTiming();
            BuildScene(boxes);
            step = 0;
            state.ResumeTiming();
        }
        World::Frame(0.02f);  // one physics step with contact delivery, then the frame's other passes
        ++step;
    }
    state.counters["contact_points_per_step"] =
        benchmark::Counter(static_cast<double>(ContactCounter::calls) / static_cast<double>(state.iterations()));
    World::Reset();
}
BENCHMARK(BM_PhysicsBoxes)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(900);

}  // namespace
