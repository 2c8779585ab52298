// Teardown cost: N root objects destroyed in one frame, each hosting a running sequence, and the same
// without sequences; and N children of one parent destroyed one by one. The frame that frees them is
// what is timed; building them is not.
#include <benchmark/benchmark.h>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/kernel/world.h"

namespace {
class Host : public engine::Component {};

engine::Sequence Waiting() {
    for (;;) co_await engine::NextFrame();
}

void Teardown(benchmark::State& state, bool withSequences) {
    const int n = static_cast<int>(state.range(0));
    engine::World::Reset();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<engine::GameObject*> objects;
        objects.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto* g = engine::GameObject::Create("obj");
            auto* host = g->AddComponent<Host>();
            if (withSequences) host->StartCoroutine(Waiting());
            objects.push_back(g);
        }
        engine::World::Frame(1.0f / 60.0f);  // Start runs, the sequences settle into their wait
        for (auto* g : objects) engine::Object::Destroy(g);
        state.ResumeTiming();
        engine::World::Frame(1.0f / 60.0f);
    }
    state.counters["objects"] = n;
    engine::World::Reset();
}

// N children of one parent, each destroyed on its own; the parent stays. The freeing frame is timed.
void BM_TeardownChildren(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::World::Reset();
    auto* parent = engine::GameObject::Create("parent");
    // The harness's own list outlives the loop, so freeing it is not part of the timed frame.
    std::vector<engine::GameObject*> children;
    children.reserve(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        children.clear();
        for (int i = 0; i < n; ++i) {
            auto* g = engine::GameObject::Create("child", &parent->transform());
            g->AddComponent<Host>();
            children.push_back(g);
        }
        engine::World::Frame(1.0f / 60.0f);
        for (auto* g : children) engine::Object::Destroy(g);
        state.ResumeTiming();
        engine::World::Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(parent->transform().childCount());
    }
    state.counters["children"] = n;
    engine::World::Reset();
}

void BM_TeardownWithSequences(benchmark::State& state) { Teardown(state, true); }
void BM_TeardownWithoutSequences(benchmark::State& state) { Teardown(state, false); }
BENCHMARK(BM_TeardownWithSequences)->Arg(1000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeardownWithoutSequences)->Arg(1000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeardownChildren)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
}  // namespace
