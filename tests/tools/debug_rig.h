#pragma once
// Fixture for the developer tools: the core rig booted headless over the shipped build list in a
// developer run, the renderer drawing offscreen, and the console opened as BackQuote opens it.
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "flow_fixture.h"
#include "tools/debug/DebugTests.h"
#include "tools/debug/DebugToolsOpener.h"

namespace debug_rig {

class DebugRigTest : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Input::Reset();
        engine::Application::SetDevMode(true);
        ASSERT_TRUE(engine::Renderer::Get().Init(true, 540, 960));
        engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
        engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
    }
    void TearDown() override {
        engine::World::drawBegin = nullptr;
        engine::World::drawEnd = nullptr;
        engine::Application::SetDevMode(false);
        engine::Input::Reset();
        FlowTest::TearDown();
        engine::Renderer::Get().Shutdown();
    }

    // Opens a build scene and the console in it, then runs one frame.
    DebugTests* OpenConsole(const std::string& scene = "Level_001") {
        Open(scene);
        Step();
        DebugToolsOpener* opener = DebugToolsOpener::Get();
        EXPECT_NE(opener, nullptr) << "no opener in a developer run";
        if (!opener) return nullptr;
        opener->Open();
        Step();
        return DebugTests::Get();
    }
    // The console's button with this label (the copies are named after their labels).
    static engine::Button* ButtonOf(const std::string& label) {
        DebugTests* console = DebugTests::Get();
        if (!console) return nullptr;
        for (engine::Button* b : console->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == label && b->gameObject()->activeSelf()) return b;
        return nullptr;
    }
    // The texts of the console's lines, oldest first.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        if (DebugTests* console = DebugTests::Get())
            for (const auto& line : console->text_instances)
                if (engine::GameObject* g = line.get())
                    if (auto* t = g->GetComponent<engine::Text>()) out.push_back(t->text);
        return out;
    }
    static bool HasLine(const std::string& text) {
        for (const std::string& l : Lines())
            if (l == text) return true;
        return false;
    }
};

}  // namespace debug_rig
