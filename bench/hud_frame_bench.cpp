// The widget system's share of a level frame: the level HUD (UI/GameCanvas) routed, laid out and
// submitted for drawing, with no pointer event (the common frame) and with the pointer held down
// and moving (ray casts every frame). The renderer records the frame; nothing reads it.
#include <benchmark/benchmark.h>

#include "engine/input.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"
#include "engine/widgets/ui_system.h"

namespace {

void HudFrames(benchmark::State& state, bool pointerHeld) {
    engine::Log::SetEcho(false);
    engine::World::Reset();
    engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
    engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
    engine::Instantiate(engine::TemplateRef{"UI/GameCanvas"});
    engine::World::Frame(1.0f / 60);  // the first frame runs Start and fills the caches
    engine::World::Frame(1.0f / 60);
    auto& ui = engine::UISystem::Get();
    auto& renderer = engine::Renderer::Get();
    float x = 100;
    if (pointerHeld) engine::Input::InjectPointerDown({x, 480});
    for (auto _ : state) {
        engine::Input::BeginFrame();
        if (pointerHeld) {
            x = x > 400 ? 100 : x + 3;
            engine::Input::InjectPointerMove({x, 480});
        }
        renderer.BeginFrame();
        ui.Frame();
        ui.Render();
        renderer.EndFrame();
    }
    state.counters["commands"] = static_cast<double>(renderer.LastFrame().size());
    engine::Input::Reset();
    engine::World::Reset();
    engine::World::drawBegin = nullptr;
    engine::World::drawEnd = nullptr;
}

void BM_HudUiFrame(benchmark::State& state) { HudFrames(state, false); }
void BM_HudUiFramePointerHeld(benchmark::State& state) { HudFrames(state, true); }

}  // namespace

BENCHMARK(BM_HudUiFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudUiFramePointerHeld)->Unit(benchmark::kMicrosecond);
