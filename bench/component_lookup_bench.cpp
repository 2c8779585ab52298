// Component look-up on an object with eight components of as many classes: the first of a type
// (a hit at the end, a base type, a miss), all of a type into a vector, and the visit without one.
#include <benchmark/benchmark.h>

#include "engine/kernel/object.h"
#include "engine/kernel/world.h"

namespace {
class Shape : public engine::Component {};
class Square : public Shape {};
template <int N>
class Filler : public engine::Component {};
class Absent : public engine::Component {};

engine::GameObject* Populated() {
    engine::World::Reset();
    auto* g = engine::GameObject::Create("obj");
    g->AddComponent<Filler<0>>();
    g->AddComponent<Filler<1>>();
    g->AddComponent<Filler<2>>();
    g->AddComponent<Square>();
    g->AddComponent<Filler<3>>();
    g->AddComponent<Filler<4>>();
    g->AddComponent<Filler<5>>();
    g->AddComponent<Square>();
    return g;
}

// The first of a type: Filler<5> is found last, Shape through a base, Absent is missing.
template <class T>
void BM_GetComponent(benchmark::State& state) {
    auto* g = Populated();
    for (auto _ : state) benchmark::DoNotOptimize(g->GetComponent<T>());
    engine::World::Reset();
}
void BM_GetComponents(benchmark::State& state) {
    auto* g = Populated();
    for (auto _ : state) benchmark::DoNotOptimize(g->GetComponents<Shape>());
    engine::World::Reset();
}
void BM_ForEachComponent(benchmark::State& state) {
    auto* g = Populated();
    for (auto _ : state) {
        int n = 0;
        g->ForEachComponent<Shape>([&](Shape*) { ++n; });
        benchmark::DoNotOptimize(n);
    }
    engine::World::Reset();
}
BENCHMARK_TEMPLATE(BM_GetComponent, Filler<5>);
BENCHMARK_TEMPLATE(BM_GetComponent, Shape);
BENCHMARK_TEMPLATE(BM_GetComponent, Absent);
BENCHMARK(BM_GetComponents);
BENCHMARK(BM_ForEachComponent);
}  // namespace
