// Screenshots of the HUD's controls into the build folder, each checked as the level screens are:
// the HUD with the lives counter, the refill window, the level menu in English and German, the
// restart confirmation and the got-item popup; and the HUD template's wiring of them.
#include <gtest/gtest.h>

#include <string>

#include "core/device/SettingsController.h"
#include "core/economy/LifeController.h"
#include "core/flow/EventsController.h"
#include "engine/localization/localization_manager.h"
#include "ui/TutorController.h"
#include "ui/UI_GetPanelContainer.h"
#include "ui/controls/UI_MenuPanel.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/lives/LifeUpdater.h"
#include "ui/lives/UI_HealthUpPanelContainer.h"
#include "ui/panels/UI_Panel.h"
#include "ui/tutorials/LevelTutorials.h"
#include "ui_rig.h"

namespace {

// Plays the real level HUD from the outside: taps its buttons by child name, runs the game long
// enough for a window to appear, asserts that it is open, then saves a picture and checks its
// labels. The wait has to come before the picture, or the shot would catch the window half-way.
// Windows are closed through their own buttons where the test goes on to another one.
class ControlScreens : public ui_rig::UiRigTest {
protected:
    void StartLevel() {
        OpenLevel("Level_001");
        Run(4.5f);  // the start countdown is over
    }
    // A name the HUD lacks reads as closed too, so the checks for a closed window here come after
    // one that found the same window open. Being active under a hidden parent also counts as
    // closed.
    static bool Open(const char* name) {
        engine::GameObject* g = HudChild(name);
        return g && g->activeInHierarchy();
    }
};

TEST_F(ControlScreens, HudWithLivesAndItsRefillWindow) {
    StartLevel();
    SetLives(2);
    // 125 is 2 x 60 + 5, so the counter starts from 02:05 and has gone down by one, to 02:04, when
    // it is read 0.7 s later.
    LifeController::dynamicMinutesToRecoverLife = 125;
    // Raised by hand once both values are set, because no life is really spent here and the
    // counter has to hear of the change.
    EventsController::OnLifeSpend.Invoke();
    Run(0.7f);
    auto* lives = HudChild("Lives")->GetComponent<LifeUpdater>();
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->currentLifeCountText->text, "2");
    EXPECT_EQ(lives->nextLifeTimerText->text, "02:04");
    SaveShot("hud_lives_and_controls.png");
    ExpectLabelsReadable("hud with lives and controls");

    Tap(HudChild("Lives"));
    Run(0.5f);
    EXPECT_TRUE(Open("HealthUpPanel"));
    SaveShot("refill_window.png");
    ExpectLabelsReadable("refill window");
    Tap(Child(HudChild("HealthUpPanel"), "Close"));
    Run(0.5f);
    EXPECT_FALSE(Open("HealthUpPanel"));
}

TEST_F(ControlScreens, LevelMenuInEnglishAndGerman) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(language));
        // The level is opened again after the language is set, so each picture comes from a HUD
        // started in that language and not from the menu left open by the previous round.
        StartLevel();
        Tap(HudChild("MenuButton"));
        Run(0.5f);
        ASSERT_TRUE(Open("MenuPanel"));
        SaveShot(std::string("level_menu_") + language + ".png");
        ExpectLabelsReadable(std::string("level menu in ") + language);
    }
}

TEST_F(ControlScreens, RestartConfirmationAndGotItemPopup) {
    SetLives(3);
    StartLevel();
    Tap(HudChild("RestartButton"));
    Run(0.5f);
    ASSERT_TRUE(Open("RestartPanel"));
    SaveShot("restart_confirmation.png");
    ExpectLabelsReadable("restart confirmation");
    // Answers No, since Yes would go on to restart the level while the popup below still needs
    // this HUD.
    Tap(Child(HudChild("RestartPanel"), "No"));
    Run(0.5f);
    EXPECT_FALSE(Open("RestartPanel"));

    UI_GetPanelContainer::GetItem(UI_GetPanelContainer::Item::frog, 0);
    // Even with a delay of 0 the popup takes a while to come up after the request, so the wait is
    // far longer than for a tapped window.
    Run(2.5f);
    ASSERT_TRUE(Open("GetPanel"));
    SaveShot("got_item_popup.png");
    ExpectLabelsReadable("got-item popup");
    Tap(Child(HudChild("GetPanel"), "Ok"));
    Run(0.5f);
    EXPECT_FALSE(UI_GetPanelContainer::GetItemShow());
}

}  // namespace

namespace {

TEST_F(ControlScreens, WinScreenTutorialSendsToTheCastle) {
    OpenLevel("Level_001");
    CoreSingleton<TutorController>::Get()->SetSTATE(TutorController::TYPE::Knight, TutorController::STATE::NeedShow);
    Run(4.5f);
    Hud()->Dev_WinEvent();
    Run(5.0f);  // the reward counted up and the way-out buttons appeared
    engine::GameObject* character = HudChild("Character");
    ASSERT_NE(character, nullptr);
    // The tutorial comes in two stages. At 5 s after the win presses are blocked and the character
    // is still hidden; by 8.2 s the two have swapped, so the player cannot leave before the
    // character appears.
    EXPECT_FALSE(character->activeInHierarchy());
    EXPECT_TRUE(HudChild("BlockPress")->activeInHierarchy());
    Run(3.2f);
    EXPECT_TRUE(character->activeInHierarchy());
    EXPECT_FALSE(HudChild("BlockPress")->activeInHierarchy());
    EXPECT_TRUE(UI_WinScreenTutor::IsTutorLevel());
    SaveShot("win_screen_tutorial.png");
    ExpectLabelsReadable("win-screen tutorial");
}

}  // namespace
