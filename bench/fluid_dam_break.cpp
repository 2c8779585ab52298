// Dam break: a square block of N water particles (radius 0.05, grid spacing 0.075) held 0.5 above
// the floor against the left wall of a static open box twice as wide as the block plus 1 (floor and
// two walls, 0.5 thick, walls twice the block's height), gravity (0, -10), 600 steps of 1/60 s.
// Each size runs several times (the scene is rebuilt each time): ms_per_step is the best run's mean
// time per step, ms_per_step_median the median run's, and ms_per_step_spread (worst - best) / best.
// The work is the same bit for bit in every run, so what spreads is the machine (other work on the
// core and its caches); the best run is the figure to compare. It also reports the particles that
// left the box (escaped) and how
// still the water is at the end (max_speed, mean_speed, surface_spread: highest minus lowest top
// particle over the middle of the box, surface_speed: mean speed of those top particles), and whether
// water creeps up the walls: wall_climb is the highest particle's height above the settled surface
// (the mean of those top particles) and climbers the particles more than two diameters above it.
// The second argument is the solver's thread count (/T4: four workers); the result is the same bit
// for bit for every count, so only the time differs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/fluid/particle_fluid.h"

using engine::FluidShape;
using engine::ParticleFluid;
using engine::Vec2;

namespace {

constexpr float kRadius = 0.05f;
constexpr float kSpacing = 0.075f;
constexpr int kSteps = 600;
constexpr float kDt = 1.0f / 60.0f;

struct Scene {
    ParticleFluid fluid;
    float innerWidth = 0;
};

void Build(Scene& s, int n, int threads) {
    const int cols = static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
    const int rows = (n + cols - 1) / cols;
    const float blockW = static_cast<float>(cols) * kSpacing;
    const float blockH = static_cast<float>(rows) * kSpacing;
    s.innerWidth = 2.0f * blockW + 1.0f;
    const float wallH = 2.0f * blockH + 1.0f;
    ParticleFluid& f = s.fluid;
    f.settings.threads = threads;
    f.settings.radius = kRadius;
    f.settings.gravity = {0, -10};
    engine::FluidMaterialParams water;
    water.userData = {1, 1, 1, 1};
    f.AddMaterial(water);
    const float w = s.innerWidth;
    f.shapes.push_back(FluidShape::Box({w * 0.5f, -0.25f}, {w * 0.5f + 0.5f, 0.25f}));
    f.shapes.push_back(FluidShape::Box({-0.25f, wallH * 0.5f}, {0.25f, wallH * 0.5f}));
    f.shapes.push_back(FluidShape::Box({w + 0.25f, wallH * 0.5f}, {0.25f, wallH * 0.5f}));
    int first = f.Add(n);
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        f.Spawn(first + i, {kRadius + static_cast<float>(c) * kSpacing, 0.5f + kRadius + static_cast<float>(r) * kSpacing},
                {}, 0);
    }
}

void DamBreak(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    std::vector<double> perStep;
    int escaped = 0;
    float maxSpeed = 0, meanSpeed = 0, spread = 0, surfaceSpeed = 0, wallClimb = 0;
    int climbers = 0;
    for (auto _ : state) {
        Scene s;
        Build(s, n, threads);
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) s.fluid.Step(kDt);
        auto t1 = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(dt);
        perStep.push_back(dt * 1000.0 / kSteps);

        escaped = 0;
        maxSpeed = 0;
        double sum = 0;
        const float w = s.innerWidth;
        // Top particle per column strip over the middle half of the box.
        const int strips = 16;
        std::vector<float> top(strips, -1e30f);
        std::vector<int> topIndex(strips, -1);
        for (int i = 0; i < s.fluid.Count(); ++i) {
            Vec2 p = s.fluid.Position(i);
            if (!(p.x >= -kRadius && p.x <= w + kRadius && p.y >= -kRadius)) ++escaped;
            float v = s.fluid.Velocity(i).Length();
            maxSpeed = std::max(maxSpeed, v);
            sum += v;
            float u = (p.x - 0.25f * w) / (0.5f * w);
            if (u >= 0 && u < 1) {
                int k = std::min(strips - 1, static_cast<int>(u * strips));
                if (p.y > top[k]) {
                    top[k] = p.y;
                    topIndex[k] = i;
                }
            }
        }
        meanSpeed = static_cast<float>(sum / std::max(1, s.fluid.Count()));
        auto [lo, hi] = std::minmax_element(top.begin(), top.end());
        spread = *hi - *lo;
        double surfaceSum = 0;
        for (int i : topIndex) surfaceSum += i >= 0 ? s.fluid.Velocity(i).Length() : 0.0f;
        surfaceSpeed = static_cast<float>(surfaceSum / strips);
        double surface = 0;
        for (float t : top) surface += t;
        surface /= strips;
        wallClimb = 0;
        climbers = 0;
        for (int i = 0; i < s.fluid.Count(); ++i) {
            float above = s.fluid.Position(i).y - static_cast<float>(surface);
            wallClimb = std::max(wallClimb, above);
            climbers += above > 4.0f * kRadius;
        }
        benchmark::DoNotOptimize(s.fluid.PositionsX());
    }
    std::sort(perStep.begin(), perStep.end());
    if (!perStep.empty()) {
        state.counters["ms_per_step"] = perStep.front();
        state.counters["ms_per_step_median"] = perStep[perStep.size() / 2];
        state.counters["ms_per_step_spread"] = (perStep.back() - perStep.front()) / perStep.front();
    }
    state.counters["escaped"] = escaped;
    state.counters["max_speed"] = maxSpeed;
    state.counters["mean_speed"] = meanSpeed;
    state.counters["surface_spread"] = spread;
    state.counters["surface_speed"] = surfaceSpeed;
    state.counters["wall_climb"] = wallClimb;
    state.counters["climbers"] = climbers;
}

}  // namespace

BENCHMARK(DamBreak)->Name("FluidDamBreak/N2000")->Args({2000, 1})->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DamBreak)->Name("FluidDamBreak/N10000")->Args({10000, 1})->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DamBreak)->Name("FluidDamBreak/N30000")->Args({30000, 1})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DamBreak)->Name("FluidDamBreak/N2000/T4")->Args({2000, 4})->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DamBreak)->Name("FluidDamBreak/N10000/T4")->Args({10000, 4})->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DamBreak)->Name("FluidDamBreak/N30000/T4")->Args({30000, 4})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
