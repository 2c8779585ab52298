// The core rig's start-up, headless, from the first service request to the end of the staged
// start-up, and one save of the "saveGame" record into a store file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/world.h"

namespace {

// Frames of 1/60 s until start-up has finished; with the local services that is a few frames, so
// this is the work of building the rig, reading the record and the stages, not their time-outs.
void BM_BootToEndOfStartUp(benchmark::State& state) {
    engine::Log::SetEcho(false);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Reset();
        engine::Prefs::OpenInMemory();
        state.ResumeTiming();
        CoreSingleton<LevelsManager>::Get();
        frames = 0;
        while (!Core::Get()->IsInited() && frames < 1000) {
            engine::World::Frame(1.0f / 60.0f);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    engine::World::Reset();
}
BENCHMARK(BM_BootToEndOfStartUp)->Unit(benchmark::kMillisecond);

void BM_SaveLoadSave(benchmark::State& state) {
    engine::Log::SetEcho(false);
    char tmpl[] = "/tmp/lornfield-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp/lornfield-bench";
    engine::World::Reset();
    engine::Prefs::Open(dir);
    CoreSingleton<LevelsManager>::Get();
    SaveLoad* save = SaveLoad::instance();
    for (auto _ : state) {
        save->AddBugs(1);  // a save point: the record is rebuilt, written and flushed
    }
    engine::World::Reset();
    engine::Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLoadSave)->Unit(benchmark::kMicrosecond);

}  // namespace
