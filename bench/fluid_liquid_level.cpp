// The shipped liquid level with the most particles (picked from the build list: scenes with the
// liquid rig, by their placeholders' capacities), loaded and played headless by its winning script
// at 60 frames a second (seed 1, as the level table runs it) until the level is decided. Reports the mean and the worst time of a frame that holds a physics step
// (the whole world: Box2D, the fluid, its contacts, the liquid hub and everything else of the frame)
// as mean_ms_per_step and worst_ms_per_step (with the frame it came in, and the worst after the
// first ten frames, which hold the level's set-up), the particles and the contacts per step.
// Target: a mean under 1 ms and no step over 3 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/flow/GameplayController.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "engine/render/renderer.h"
#include "liquids/FluidInteraction.h"

using namespace engine;

namespace {

// Particles a level's placeholders make (a capacity c holds 60 + 20 c particles); 0 without liquids.
int LevelParticles(const std::string& path) {
    std::ifstream in(Resources::ContentRoot() + "/" + path);
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (!scene.is_object() || !scene.contains("objects")) return 0;
    const std::string text = scene.dump();
    if (text.find("Templates/Liquid Rig") == std::string::npos) return 0;
    int total = 0;
    for (const auto& o : scene["objects"]) {
        const std::string templ = o.value("template", "");
        if (templ.rfind("Templates/Placeholder ", 0) != 0) continue;
        int capacity = 3;
        for (const auto& f : o.value("fields", nlohmann::json::array()))
            if (f.contains("capacity") && f["capacity"].is_number_integer()) capacity = f["capacity"].get<int>();
        total += 60 + 20 * capacity;
    }
    return total;
}

void LiquidLevel(benchmark::State& state) {
    World::Reset();
    Prefs::OpenInMemory();
    Renderer::Get().Init(true);
    // Each frame starts on an empty draw queue, as in the game; nothing is drawn, so the figures stay
    // the world's own. Without it the queue keeps every frame's commands and grows without end.
    World::drawBegin = [] { Renderer::Get().BeginFrame(); };
    SceneManager::LoadBuildList();
    int best = -1, most = 0;
    // Only a level with a winning script can be played through.
    auto playable = [](int i) {
        return std::ifstream(Resources::ContentRoot() + "/../tests/e2e/levels/" + SceneManager::GetSceneByBuildIndex(i).name +
                             "_win.txt")
            .good();
    };
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
        if (int n = LevelParticles(SceneManager::GetScenePathByBuildIndex(i)); n > most && playable(i)) most = n, best = i;
    if (best < 0) {
        state.SkipWithError("no liquid level in the build list");
        return;
    }
    const std::string name = SceneManager::GetSceneByBuildIndex(best).name;
    for (auto _ : state) {
        World::Reset();
        Input::Reset();
        Input::LoadScript(Resources::ContentRoot() + "/../tests/e2e/levels/" + name + "_win.txt");
        Random::InitState(1);
        SceneManager::LoadSceneImmediate(best);
        long long contacts = 0;
        int steps = 0, particles = 0;
        double total = 0, worst = 0, worstLater = 0;
        int worstFrame = -1;
        std::uint64_t token = 0;
        FluidSolver* joined = nullptr;
        for (int frame = 0; frame < 1800; ++frame) {
            // Until the level is decided: the result screens after it are no liquid work.
            if (GameplayController* gc = GameplayController::Get();
                gc && gc->gameplayState == GameplayController::EGameplayState::GameOver)
                break;
            FluidSolver* solver = FluidInteraction::instance.get();
            if (solver && solver != joined) {
                joined = solver;
                token = solver->onCollision.Add(
                    [&contacts](FluidSolver*, const std::vector<FluidContact>& list) { contacts += static_cast<long long>(list.size()); });
            }
            const int before = solver ? solver->stepCount() : 0;
            Input::BeginFrame();
            Input::ApplyScript(Time::frameCount + 1);
            const auto t0 = std::chrono::steady_clock::now();
            World::Frame(1.0f / 60.0f, 1.0f / 60.0f);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if ((solver = FluidInteraction::instance.get()) && solver->stepCount() > before) {
                ++steps;
                total += ms;
                if (ms > worst) worst = ms, worstFrame = frame;
                if (frame >= 10) worstLater = std::max(worstLater, ms);
                particles = std::max(particles, solver->core().ActiveCount());
            }
        }
        if (FluidSolver* s = FluidInteraction::instance.get(); s && s == joined) s->onCollision.Remove(token);
        state.counters["mean_ms_per_step"] = steps ? total / steps : 0;
        state.counters["worst_ms_per_step"] = worst;
        state.counters["worst_step_frame"] = worstFrame;
        // The first frames hold the level's set-up (pools, the knight, the backdrop capture).
        state.counters["worst_ms_after_10_frames"] = worstLater;
        state.counters["particles"] = particles;
        state.counters["contacts_per_step"] = steps ? static_cast<double>(contacts) / steps : 0;
    }
    state.SetLabel(name);
    World::Reset();
    World::drawBegin = nullptr;
    Input::Reset();
    Renderer::Get().Shutdown();
}

}  // namespace

BENCHMARK(LiquidLevel)->Name("FluidLiquidLevel/winning_script")->Iterations(1)->Unit(benchmark::kMillisecond);
