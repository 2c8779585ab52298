#pragma once
// Shared fixture: a clean engine per test, with a hand-driven frame clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Log::SetEcho(false);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
        if (!tempDir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(tempDir_, ec);
            engine::Resources::SetContentRoot(LORNFIELD_CONTENT_DIR);
        }
    }
    // Runs one frame of `dt` seconds (unscaled and real time alike).
    void Step(float dt = 1.0f / 60.0f) { engine::World::Frame(dt, dt); }
    void Steps(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    // Steps until `pred` holds or `maxFrames` pass; returns whether it held.
    template <class P>
    bool StepUntil(P pred, int maxFrames = 10000, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step(dt);
        }
        return pred();
    }
    bool Logged(const std::string& fragment) const { return engine::Log::Contains(fragment); }

    // A private content folder for tests that write scenes, templates and assets.
    std::string TempContent();
    void WriteContent(const std::string& relPath, const std::string& text);

private:
    std::string tempDir_;
};

}  // namespace testing_support
