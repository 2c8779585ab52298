// Screenshots of the level screens into the build folder (screenshots/), each checked: every label
// at least 14 px, inside its own rectangle and inside the button or framed picture it sits on, and
// none overlapping another.
#include <gtest/gtest.h>

#include <string>

#include "core/flow/EventsController.h"
#include "engine/kernel/resources.h"
#include "engine/localization/localization_manager.h"
#include "meta/castle/RewardManager.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/NR_Panel.h"
#include "ui/result/RewardTaker.h"
#include "ui_rig.h"

namespace {

// Brings the game to a chosen moment, saves a picture of it and checks the labels on it. The
// pictures are not compared with stored ones; the tests fail on unreadable labels or on a few
// state checks. The Run lengths decide which phase of a screen is caught, so a change in a
// screen's timing can leave a test passing on the wrong picture.
class Screens : public ui_rig::UiRigTest {
protected:
    void WinLevel(int reward, int multiplier) {
        // The reward is written after the level opens and before the win is raised. Reward 10 at
        // multiplier 3 becomes 12, one coin for each step above 1.
        OpenLevel("Level_001");
        Rewards()->curRewardMultiply = multiplier;
        Rewards()->curLevelReward = reward + multiplier - 1;
        Run(4.5f);  // the start countdown is over
        Hud()->Dev_WinEvent();
    }
};

TEST_F(Screens, HudAtGameStartAndItsCountdown) {
    OpenLevel("Level_001");
    Run(0.4f);
    SaveShot("hud_game_start.png");
    ExpectLabelsReadable("hud at game start");
    // The escapes are the UTF-8 bytes of an em dash. The space after \x94 also ends the escape,
    // which would otherwise take in a following hex digit.
    EXPECT_EQ(Hud()->startLevelText->text, "\xE2\x80\x94 1 \xE2\x80\x94");
    Run(2.0f);
    SaveShot("hud_countdown.png");
    ExpectLabelsReadable("countdown");
    Run(1.0f);
    SaveShot("hud_countdown_go.png");
    ExpectLabelsReadable("countdown's last term");
}

TEST_F(Screens, ResultScreenCountingAndWithItsWaysOut) {
    WinLevel(10, 3);
    // Two seconds after the win is halfway through the count, which runs from 1.5 to 2.5 s; the
    // next shot, at 4.5 s, has the final (10 + 2) * 5 = 60.
    Run(2.0f);
    SaveShot("result_counting.png");
    ExpectLabelsReadable("result screen counting");
    Run(2.5f);
    EXPECT_EQ(RewardTaker::Get()->tRewardAmount->text, "60");
    SaveShot("result_leave_buttons.png");
    ExpectLabelsReadable("result screen with its leave buttons");
}

TEST_F(Screens, ResultScreenInRussianAndJapanese) {
    for (const char* language : {"ru", "ja"}) {
        SCOPED_TRACE(language);
        // The language is set before the level opens, so the HUD and the result screen are both
        // built under it.
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(language));
        WinLevel(12, 2);
        Run(4.5f);
        SaveShot(std::string("result_") + language + ".png");
        ExpectLabelsReadable(std::string("result screen in ") + language);
    }
}

TEST_F(Screens, LosePanelAndTheWinStreakOffer) {
    OpenLevel("Level_001");
    Run(4.5f);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    Run(0.5f);
    SaveShot("lose_panel.png");
    ExpectLabelsReadable("lose panel");

    OpenLevel("Level_002");
    // The win-streak offer needs a multiplier worth saving, so it is raised to its maximum before
    // the loss; the first half of the test leaves it untouched.
    Rewards()->curRewardMultiply = Rewards()->rewardMultiplyMax;
    Run(4.5f);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    Run(1.5f);
    ASSERT_TRUE(Hud()->saveWinStreakPanel->gameObject()->activeInHierarchy());
    SaveShot("win_streak_offer.png");
    ExpectLabelsReadable("win-streak offer");
}

TEST_F(Screens, AdvertisementNotReadyOverTheResultScreen) {
    WinLevel(10, 1);
    Run(2.2f);
    // No rewarded advertisement is ready, so the tap brings up the panel. The second shot, three
    // seconds on, catches its error text.
    Tap(Child(RewardTaker::Get()->gameObject(), "CollectX2"));
    Run(0.5f);
    SaveShot("ad_not_ready.png");
    ExpectLabelsReadable("advertisement not ready");
    Run(3.0f);
    SaveShot("ad_not_ready_error.png");
    ExpectLabelsReadable("advertisement not ready, its error");
}

TEST_F(Screens, NotificationWindow) {
    OpenLevel("Level_001");
    Run(4.5f);
    engine::GameObject* window = engine::Instantiate(engine::TemplateRef{"UI/NotificationWindow"});
    ASSERT_NE(window, nullptr);
    // Five items make a full row of three and a short one of two.
    window->GetComponent<NR_Panel>()->OpenRewardWindow({{"GOLD", "art/ui/coin.svg", 20},
                                                        {"LIFE", "art/ui/heart.svg", 2},
                                                        {"HINT", "art/ui/hint.svg", 3},
                                                        {"SKIP", "art/ui/icon_skip.svg", 1},
                                                        {"GOLD", "art/ui/coin.svg", 4}},
                                                       nullptr, nullptr);
    Run(0.5f);
    SaveShot("notification_window.png");
    ExpectLabelsReadable("notification window");
}

}  // namespace
