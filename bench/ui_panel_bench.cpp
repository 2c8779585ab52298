// Cost of one frame of the demo panel: layout, pointer routing and draw submission, with and
// without rasterising (headless renderer). Text layouts and glyph textures are cached, so after
// the first frame a frame should cost little.
#include <benchmark/benchmark.h>

#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/render/renderer.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"

namespace {

void Frames(benchmark::State& state, bool raster) {
    engine::Log::SetEcho(false);
    engine::World::Reset();
    if (raster) engine::Renderer::Get().Init(true, 540, 960);
    engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
    engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
    engine::Instantiate(engine::TemplateRef{"UI/DemoPanel"});
    engine::World::Frame(1.0f / 60);  // the first frame fills the caches
    for (auto _ : state) engine::World::Frame(1.0f / 60);
    engine::World::Reset();
    if (raster) engine::Renderer::Get().Shutdown();
    engine::World::drawBegin = nullptr;
    engine::World::drawEnd = nullptr;
}

void BM_DemoPanelFrameSubmit(benchmark::State& state) { Frames(state, false); }
void BM_DemoPanelFrameRaster(benchmark::State& state) { Frames(state, true); }

}  // namespace

BENCHMARK(BM_DemoPanelFrameSubmit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoPanelFrameRaster)->Unit(benchmark::kMicrosecond);
