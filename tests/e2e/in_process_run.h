#pragma once
// A scene run headless inside the test's own process, with a hook called before each of its frames
// (engine::Application::beforeFrame), on a data folder and a log file in `dir`.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/application.h"

namespace in_process {

// The run's exit code; the hook is cleared after it. Its data folder and log file are named by `tag`:
// DIR/data-TAG and DIR/TAG.log.
inline int Run(const std::string& scene, int frames, std::uint64_t seed, const std::string& dir, const std::string& tag,
               std::function<void()> beforeFrame) {
    engine::AppOptions options;
    options.headless = true;
    options.scene = scene;
    options.frames = frames;
    options.seed = seed;
    options.dataDir = dir + "/data" + (tag.empty() ? "" : "-" + tag);
    options.logFile = dir + "/" + (tag.empty() ? "run" : tag) + ".log";
    std::filesystem::create_directories(options.dataDir);
    engine::Application::beforeFrame = std::move(beforeFrame);
    const int rc = engine::Application::Run(options);
    engine::Application::beforeFrame = nullptr;
    return rc;
}

// Seed 1, on DIR/data with the log DIR/run.log.
inline int Run(const std::string& scene, int frames, const std::string& dir, std::function<void()> beforeFrame) {
    return Run(scene, frames, 1, dir, "", std::move(beforeFrame));
}

}  // namespace in_process
