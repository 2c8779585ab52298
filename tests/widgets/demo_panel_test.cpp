// The demo panel template: built from its data file, drawn headless and saved as a screenshot.
#include <filesystem>

#include "ui_fixture.h"
#include "engine/kernel/asset.h"
#include "engine/localization/localization_manager.h"
#include "engine/prefs.h"
#include "engine/kernel/resources.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

using namespace engine;

namespace {

// Builds one panel from its template with a headless 540 x 960 renderer and checks it through the
// draw commands of the last frame. Preferences are opened in memory and the language manager is
// reset before the panel is made, so that the expected texts start from a known state. A change of
// input or language becomes visible in the commands after the next Step.
class DemoPanelTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Prefs::OpenInMemory();
        LocalizationManager::Reset();
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(Renderer::Get().Init(true, 540, 960));
    }
    void TearDown() override {
        Renderer::Get().Shutdown();
        UiTest::TearDown();
    }
};

TEST_F(DemoPanelTest, TitleBarButtonAndRichTextAreDrawnAndSaved) {
    GameObject* panel = Instantiate(TemplateRef{"UI/DemoPanel"});
    ASSERT_NE(panel, nullptr);
    int clicks = 0;
    Button* play = panel->GetComponentInChildren<Button>();
    ASSERT_NE(play, nullptr);
    play->onClick.AddListener([&] { ++clicks; });
    Step();

    bool title = false, bar = false, button = false, richColour = false;
    // The flags record that a matching command was seen, since the EXPECTs inside the loop would
    // pass silently if nothing matched.
    for (const DrawCommand& c : Renderer::Get().LastFrame()) {
        if (c.owner == "Title" && c.text == "Lornfield") title = true;
        if (c.owner == "BarFill") {
            bar = true;
            EXPECT_EQ(c.kind, DrawKind::Rect);
            // An inner width of 748 units filled to 0.65 gives 486.2 units, or 243.1 pixels at
            // canvas scale 0.5.
            EXPECT_NEAR(c.size.x, (760 - 12) * 0.65f * 0.5f, 0.01f);
        }
        if (c.owner == "Label" && c.text == "PLAY") button = true;
        if (c.owner == "Rich" && c.text.find("coins") != std::string::npos) {
            richColour = true;
            EXPECT_NEAR(c.color.r, 1, 1e-6f);
            EXPECT_NEAR(c.color.g, 0xD5 / 255.0f, 1e-6f);
        }
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(bar);
    EXPECT_TRUE(button);
    EXPECT_TRUE(richColour);

    // The button is where it is drawn.
    Vec2 at = play->transform().position().xy() + Vec2{0, 40};
    Click(at);
    EXPECT_EQ(clicks, 1);

    const std::string out = (std::filesystem::current_path() / "ui_demo_panel.png").string();
    ASSERT_TRUE(Renderer::Get().SavePng(out));
    EXPECT_TRUE(std::filesystem::exists(out));
    // Another language re-localises every text of the panel.
    LocalizationManager::SetCurrentLanguageCode("de");
    // The last frame holds the texts as they were drawn, so a new one is needed to see the German
    // label.
    Step();
    bool german = false;
    for (const DrawCommand& c : Renderer::Get().LastFrame())
        if (c.owner == "Label" && c.text == "SPIELEN") german = true;
    EXPECT_TRUE(german);
    Renderer::Get().SavePng((std::filesystem::current_path() / "ui_demo_panel_de.png").string());
}

}  // namespace
