// The play frame: the next standard level out of the total, the dungeon look, the unlock effect
// after the unlocker purchase, and the press that starts the next level.
#include "core/device/SettingsController.h"
#include "core/flow/LevelsManager.h"
#include "engine/kernel/resources.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "flow_fixture.h"
#include "meta/map/UI_PlayFrame_PlayButton.h"
#include "services/shop/PurchaseManager.h"
#include "ui/panels/UI_Panel.h"

using namespace engine;

namespace {

class PlayFrameTest : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Open("Castle");
        Step();
        frame = Instantiate(TemplateRef{"UI/PlayFrame"});
        ASSERT_NE(frame, nullptr);
        button = frame->GetComponent<UI_PlayFrame_PlayButton>();
        ASSERT_NE(button, nullptr);
    }
    void TearDown() override {
        SettingsController::dungeonOn = false;
        FlowTest::TearDown();
    }
    std::string Label() const { return button->levelNum->text; }
    void Reenable() {
        frame->SetActive(false);
        frame->SetActive(true);
    }
    GameObject* frame = nullptr;
    UI_PlayFrame_PlayButton* button = nullptr;
};

TEST_F(PlayFrameTest, ShowsTheNextStandardLevelOutOfTheTotal) {
    const int total = LevelsManager::GetLevelsQuantity(LevelData::LevelType::STANDART);
    ASSERT_GT(total, 12);
    struct Row {
        int completed;
        std::string label;
    };
    const Row rows[] = {{0, "1 / " + std::to_string(total)},
                        {12, "13 / " + std::to_string(total)},
                        {total, std::to_string(total) + " / " + std::to_string(total)}};
    for (const Row& r : rows) {
        Standard()->levelsComplete = r.completed;
        Reenable();
        EXPECT_EQ(Label(), r.label) << r.completed;
    }
}

TEST_F(PlayFrameTest, DungeonLookFollowsTheSetting) {
    EXPECT_EQ(button->playButtonImage->sprite, button->greenPlayButton);
    EXPECT_FALSE(button->DungeonIcon1->activeSelf());
    SettingsController::dungeonOn = true;
    SettingsController::DungeonOnEvent.Invoke();
    EXPECT_EQ(button->playButtonImage->sprite, "art/map/play_button_dungeon.svg");
    EXPECT_EQ(button->blickImage->color, button->dungeonBlickColor);
    EXPECT_TRUE(button->DungeonIcon1->activeSelf());
    EXPECT_TRUE(button->DungeonIcon2->activeSelf());
    SettingsController::dungeonOn = false;
    SettingsController::DungeonOffEvent.Invoke();
    EXPECT_EQ(button->playButtonImage->sprite, button->greenPlayButton);
    EXPECT_FALSE(button->DungeonIcon1->activeSelf());
}

TEST_F(PlayFrameTest, UnlockEffectFollowsOnlyAnUpdateAfterEnabling) {
    GameObject* effect = button->UnlockEffect.get();
    ASSERT_NE(effect, nullptr);
    UI_Panel::Deactivate.Invoke("LevelUnlockerPanel");
    EXPECT_FALSE(effect->activeSelf()) << "enabling alone plays no effect";
    PurchaseManager::OnUnlockerBought.Invoke();
    UI_Panel::Deactivate.Invoke("SomeOtherPanel");
    EXPECT_FALSE(effect->activeSelf());
    UI_Panel::Deactivate.Invoke("LevelUnlockerPanel");
    EXPECT_TRUE(effect->activeSelf());

    // A disabled frame listens to nothing.
    effect->SetActive(false);
    frame->SetActive(false);
    PurchaseManager::OnUnlockerBought.Invoke();
    UI_Panel::Deactivate.Invoke("LevelUnlockerPanel");
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PlayFrameTest, PressStartsTheNextStandardLevel) {
    SetLives(5);
    Standard()->levelsComplete = 2;
    button->StartGame();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_003");
}

}  // namespace
