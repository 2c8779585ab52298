#pragma once
// A scene run headless inside the test's own process, with a hook called before each of its frames
// (engine::Application::beforeFrame), on a data folder and a log file in `dir`.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/application.h"

namespace in_process {

// The run's exit code; the hook is cleared after it.
inline int Run(const std::string& scene, int frames, const std::string& dir, std::function<void()> beforeFrame) {
    engine::AppOptions options;
    options.headless = true;
    options.scene = scene;
    options.frames = frames;
    options.seed = 1;
    options.dataDir = dir + "/data";
    options.logFile = dir + "/run.log";
    std::filesystem::create_directories(options.dataDir);
    engine::Application::beforeFrame = std::move(beforeFrame);
    const int rc = engine::Application::Run(options);
    engine::Application::beforeFrame = nullptr;
    return rc;
}

}  // namespace in_process
