// A spend, a buy or a grant happens once per action: every spending or buying button of the level
// screens tapped twice through the pointer routing, 1, 5 and 10 frames apart, costs or gives what one
// tap does. The two causes of double spends: a life is spent only when its scene switch is accepted,
// and a panel that has started hiding takes no taps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/device/SettingsController.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/flow/SceneLoader.h"
#include "engine/input.h"
#include "engine/widgets/rect_transform.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/RewardTaker.h"
#include "ui_rig.h"

using engine::GameObject;

namespace {

struct Tally {
    int lives = 0, coins = 0, hints = 0, skips = 0;
    bool operator==(const Tally&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Tally& t) {
    return o << "{lives " << t.lives << ", coins " << t.coins << ", hints " << t.hints << ", skips " << t.skips << "}";
}

class Once : public ui_rig::UiRigTest {
protected:
    static ResourcesController* Wallet() { return CoreSingleton<ResourcesController>::Get(); }
    static Tally Now() {
        Tally t;
        t.lives = LifeController::currentLifeCount;
        t.coins = Wallet()->GetResoruceToShow(ResourcesController::ResourceType::COIN);
        t.hints = CoreSingleton<HintController>::Get()->HintsCount();
        t.skips = CoreSingleton<SkipController>::Get()->quantity;
        return t;
    }
    // Two taps on the same point, `gap` frames from the first release to the second press. The
    // second tap aims where the button was, whatever happened to it since.
    void DoubleTap(GameObject* widget, int gap) {
        ASSERT_NE(widget, nullptr);
        const engine::Vec2 at = widget->GetComponent<engine::RectTransform>()->screenRect().Center();
        TapAt(at);
        for (int i = 1; i < gap; ++i) {
            engine::Input::BeginFrame();
            Step();
        }
        TapAt(at);
    }
    static GameObject* In(const engine::Ref<UI_Panel>& panel, const char* name) { return Child(panel->gameObject(), name); }
    // An offer of the refill window, opened from the Lives button with 2 lives.
    GameObject* InRefillWindow(const char* name) {
        LifeController::currentLifeCount = 2;
        Tap(HudChild("Lives"));
        Run(0.5f);
        return HudChild(name);
    }
};

TEST_F(Once, EveryButtonThatSpendsOrBuysDoesSoOncePerAction) {
    struct Case {
        const char* name;
        // Opens the screen and returns the button.
        std::function<GameObject*()> open;
        Tally change;  // what one tap does
    };
    const Case cases[] = {
        {"the hint button",
         [] { return HudChild("HintButton"); },
         {0, 0, -1, 0}},
        {"the restart question's Yes",
         [this] {
             Hud()->ShowRestartPanel();
             Run(0.5f);
             return In(Hud()->restartLevelPanel, "Yes");
         },
         {-1, 0, 0, 0}},
        {"the menu's Castle",
         [this] {
             Hud()->menuPanel->Show();
             Run(0.5f);
             return In(Hud()->menuPanel, "ToCastle");
         },
         {-1, 0, 0, 0}},
        {"the refill window's +3 for coins",
         [this] { return InRefillWindow("ForCoins"); },
         {3, -200, 0, 0}},
        {"the refill window's +3 for coins, forced open at 0 lives",
         [this] {
             LifeController::currentLifeCount = 0;
             OpenLevel("Level_003");
             Run(0.5f);
             return HudChild("ForCoins");
         },
         {3, -200, 0, 0}},
        {"the refill window's +3 for a video",
         [this] { return InRefillWindow("ForVideo"); },
         {3, 0, 0, 0}},
        {"the skip button",
         [] { return HudChild("SkipButton"); },
         {0, 0, 0, -1}},
        {"the advertisement-not-ready notice's coin",
         [this] {
             ads->rewardedReady = false;
             AdController::OnRewardNotLoad.Invoke();
             Run(0.5f);
             return In(Hud()->rewardAdNotReady, "GetCoin");
         },
         {0, 1, 0, 0}},
        {"the result screen's Collect",
         [this] {
             Rewards()->curRewardMultiply = 1;
             Rewards()->curLevelReward = 10;
             Hud()->Dev_WinEvent();
             Run(3.0f);
             return Child(RewardTaker::Get()->gameObject(), "Collect");
         },
         {0, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int gap : {1, 5, 10}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(gap) + " frames apart");
            OpenLevel("Level_003");
            // A level opened again here does not pass the scene loader, which would forget the
            // hint paid on the level before.
            CoreSingleton<HintController>::Get()->ResetHints();
            CoreSingleton<HintController>::Get()->hintSpend = false;
            Run(4.5f);  // past the start countdown
            LifeController::currentLifeCount = 5;
            Wallet()->coins.quantity = 1000;
            CoreSingleton<HintController>::Get()->hintsCount = 3;
            CoreSingleton<SkipController>::Get()->quantity = 2;
            ads->rewardedReady = true;
            GameObject* button = c.open();
            const Tally before = Now();
            DoubleTap(button, gap);
            Run(0.5f);
            const Tally after = Now();
            EXPECT_EQ((Tally{after.lives - before.lives, after.coins - before.coins, after.hints - before.hints,
                             after.skips - before.skips}),
                      c.change);
            // Let a switch that was started end before the next case opens its level.
            Run(1.0f);
        }
    }
}

TEST_F(Once, AHidingPanelTakesNoTapsAndShowingItAgainDoes) {
    OpenLevel("Level_003");
    Run(4.5f);
    UI_Panel* menu = Hud()->menuPanel.get();
    GameObject* sound = Child(menu->gameObject(), "Sound");
    menu->Show();
    Run(0.5f);
    const bool on = SettingsController::soundsOn;
    Tap(sound);
    EXPECT_EQ(SettingsController::soundsOn, !on);
    menu->Hide();
    EXPECT_TRUE(menu->gameObject()->activeSelf());  // still open while its clip plays
    EXPECT_TRUE(menu->IsHiding());
    Tap(sound);
    EXPECT_EQ(SettingsController::soundsOn, !on) << "a tap on a hiding panel";
    menu->Show();
    EXPECT_FALSE(menu->IsHiding());
    Run(0.5f);
    Tap(sound);
    EXPECT_EQ(SettingsController::soundsOn, on);
}

TEST_F(Once, ALifeIsSpentOnlyForAnAcceptedSwitch) {
    OpenLevel("Level_003");
    SceneLoader* loader = CoreSingleton<SceneLoader>::Get();
    LifeController::currentLifeCount = 5;
    loader->ReloadSceneWithSpendLife();
    EXPECT_EQ(LifeController::currentLifeCount, 4);
    // While that switch runs, every further request is refused and costs nothing.
    loader->ReloadSceneWithSpendLife();
    loader->SetLocationCastle();
    loader->LeftFromLevelForLife();
    loader->SetLocationShop();
    loader->LeftFromLevelForLife();
    EXPECT_EQ(LifeController::currentLifeCount, 4);
    Run(1.5f);
    // Switched: the next request is accepted and paid again.
    loader->SetLocationCastle();
    loader->LeftFromLevelForLife();
    EXPECT_EQ(LifeController::currentLifeCount, 3);
}

}  // namespace
