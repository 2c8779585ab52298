// Screenshots of the developer console and the message panel into the build folder (screenshots/),
// each checked: every label at least 14 px, inside its own rectangle and the panel it sits on, none
// overlapping another. The screen under the console is shown in the picture and left out of the check.
#include <gtest/gtest.h>

#include <string>

#include "engine/application.h"
#include "engine/kernel/world.h"
#include "engine/widgets/canvas.h"
#include "tools/debug/DebugPanel.h"
#include "tools/debug/DebugTests.h"
#include "tools/debug/DebugToolsOpener.h"
#include "ui_rig.h"

namespace {

class DebugScreens : public ui_rig::UiRigTest {
protected:
    void SetUp() override {
        UiRigTest::SetUp();
        engine::Application::SetDevMode(true);
    }
    // Hides every screen canvas but the ones of these objects, for the label check.
    static void OnlyCanvasesOf(std::initializer_list<const engine::GameObject*> keep) {
        for (engine::Canvas* c : engine::World::FindObjectsOfType<engine::Canvas>()) {
            if (!c->isRootCanvas()) continue;
            bool kept = false;
            for (const engine::GameObject* k : keep) kept = kept || c->gameObject() == k;
            if (!kept) c->gameObject()->SetActive(false);
        }
    }
    DebugTests* Console(const std::string& scene) {
        OpenLevel(scene);
        DebugToolsOpener* opener = DebugToolsOpener::Get();
        EXPECT_NE(opener, nullptr);
        if (!opener) return nullptr;
        opener->Open();
        Run(1.0f);
        return DebugTests::Get();
    }
};

TEST_F(DebugScreens, ConsoleInALevelAndInTheCastle) {
    for (const char* scene : {"Level_001", "Castle"}) {
        SCOPED_TRACE(scene);
        DebugTests* console = Console(scene);
        ASSERT_NE(console, nullptr);
        console->WriteLine("Quality:1 -- Medium");
        console->WriteLine("Unknown command: wi");
        Run(0.2f);
        SaveShot(std::string("debug_console_") + scene + ".png");
        OnlyCanvasesOf({console->gameObject()});
        ExpectLabelsReadable(std::string("console in ") + scene);
        TearDown();
        SetUp();
    }
}

TEST_F(DebugScreens, MessagePanelWithWrappedLines) {
    OpenLevel("Level_001");
    DebugPanel* panel = DebugPanel::Get();
    ASSERT_NE(panel, nullptr);
    panel->SendMessage("Level_001 started: knight at the door, three enemies, one gold pile");
    panel->SendMessage(std::string(100, 'x'));
    panel->SendMessage("done");
    Run(0.2f);
    SaveShot("debug_panel_wrapped.png");
    OnlyCanvasesOf({panel->gameObject()});
    ExpectLabelsReadable("message panel");
}

}  // namespace
