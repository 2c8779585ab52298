// The level screen's rating prompt and data-deletion request as placed in the HUD template: each
// drawn with readable labels (screenshots into the build folder), and their buttons' effects.
#include <gtest/gtest.h>

#include <string>

#include "core/device/RateGameController.h"
#include "core/device/RequestClearUserData.h"
#include "engine/platform/address_opener.h"
#include "engine/prefs.h"
#include "ui/controls/UI_MenuPanel.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {

// Drives the rating prompt and the data-deletion request through taps on their buttons in opened
// levels. Each test switches the address opener to a recorder before the level opens, so what a
// button would launch lands in a list that the test reads at the end.
class DevicePanels : public ui_rig::UiRigTest {
protected:
    // Active in the hierarchy, so a panel under a hidden parent reads as closed, and so does a
    // name the HUD lacks.
    static bool Open(const char* name) {
        engine::GameObject* g = HudChild(name);
        return g && g->activeInHierarchy();
    }
};

TEST_F(DevicePanels, TheRatingPromptShowsAtItsLevelAndItsButtonsAnswer) {
    engine::RecordingAddressLauncher* recorder = engine::AddressOpener::Record();
    Boot();
    Standard()->levelsComplete = 4;  // level 5 is a prompt level
    OpenLevel("Level_005");
    Run(0.6f);
    ASSERT_TRUE(Open("RatePanel"));
    // Already 1 with no button tapped: showing the prompt is enough to record it.
    EXPECT_EQ(engine::Prefs::GetInt("RateGameShownOn5"), 1);
    SaveShot("rate_prompt.png");
    ExpectLabelsReadable("rating prompt");

    Tap(Child(HudChild("RatePanel"), "Rate"));
    Run(0.6f);
    EXPECT_FALSE(Open("RatePanel"));
    // The default of -1 keeps a missing key from passing for an answer.
    EXPECT_EQ(engine::Prefs::GetInt("RateGame", -1), 1);
    ASSERT_EQ(recorder->opened.size(), 1u);
    // Searching from position 0 with rfind makes this a starts-with test.
    EXPECT_EQ(recorder->opened[0].rfind(engine::AddressOpener::kStoreWebPrefix, 0), 0u);  // the store page
}

TEST_F(DevicePanels, TheDeletionRequestOfTheLevelMenuAsksThenOpensTheMail) {
    engine::RecordingAddressLauncher* recorder = engine::AddressOpener::Record();
    OpenLevel("Level_001");
    Run(4.5f);
    auto* menu = HudChild("MenuPanel")->GetComponent<UI_MenuPanel>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->clearUserPanel.get(), nullptr);
    // Called directly, so the menu panel need not be opened first.
    menu->DataDeletion();
    Run(0.6f);
    ASSERT_TRUE(Open("ClearUserPanel"));
    SaveShot("clear_user_request.png");
    ExpectLabelsReadable("data-deletion request");

    Tap(Child(HudChild("ClearUserPanel"), "Delete"));
    Run(1.0f);
    // Delete only moves the panel to its second step; Send finishes it, and both taps together
    // open one address.
    EXPECT_FALSE(Child(HudChild("ClearUserPanel"), "Delete")->activeInHierarchy());
    SaveShot("clear_user_confirm.png");
    ExpectLabelsReadable("data-deletion confirmation");
    Tap(Child(HudChild("ClearUserPanel"), "Send"));
    Run(0.6f);
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened[0].rfind("mailto:", 0), 0u);
    EXPECT_FALSE(Open("ClearUserPanel"));
}

}  // namespace
