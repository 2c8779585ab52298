// The frame loop's own cost: 10,000 components with frame hooks and 1,000 running sequences.
#include <benchmark/benchmark.h>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/kernel/world.h"

namespace {
class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
// Hosts a sequence without adding an Update of its own to the measured frame.
class Idle : public engine::Component {};

// Loops without end, so it is still running in every timed frame; n is kept across each suspension
// and must outlive the sequence.
engine::Sequence Ticker(int* n) {
    for (;;) {
        ++*n;
        co_await engine::NextFrame();
    }
}

void BM_FrameLoop(benchmark::State& state) {
    engine::World::Reset();
    int ticks = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* g = engine::GameObject::Create("obj");
        // Nine Spinners and one Idle per object: 1,000 x 10 = 10,000 components, 9,000 of them
        // overriding Update.
        for (int k = 0; k < 9; ++k) g->AddComponent<Spinner>();
        auto* host = g->AddComponent<Idle>();
        host->StartCoroutine(Ticker(&ticks));
    }
    engine::World::Frame(1.0f / 60.0f);  // first frame runs every Start
    for (auto _ : state) engine::World::Frame(1.0f / 60.0f);
    state.counters["components"] = 10000;
    state.counters["sequences"] = 1000;
    engine::World::Reset();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
}  // namespace
