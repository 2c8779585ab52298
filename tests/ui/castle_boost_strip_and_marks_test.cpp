// The castle HUD's double-boost strip (state, uses spent and time left, kept in step by the boost
// button), the boost tutorials in the castle, the knight's skin cells wearing owned armour through
// their own skin button, and the shop's strange chest mark, with screenshots into the build folder.
#include <gtest/gtest.h>

#include <string>

#include "actors/EquipementController.h"
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/world.h"
#include "engine/localization/localization_manager.h"
#include "engine/prefs.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/BoostButtons.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/SkinPanels.h"
#include "services/shop/ShopHandler.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {

using engine::GameObject;

class CastleBoostStrip : public ui_rig::UiRigTest {
protected:
    void SetUp() override {
        UiRigTest::SetUp();
        OpenLevel("Castle");
        Run(0.5f);
        button = engine::World::FindObjectOfType<DoubleRewardButton>(true);
        ASSERT_NE(button, nullptr);
        // The button shows once the castle's levels allow it; here it is asked for as a player sees it.
        for (engine::Transform* up = &button->transform(); up; up = up->parent()) up->gameObject()->SetActive(true);
        Run(0.1f);
        strip = button->rewardPanel.get();
        ASSERT_NE(strip, nullptr);
    }
    DoubleRewardButton* button = nullptr;
    DoubleRewardPanel* strip = nullptr;
};

TEST_F(CastleBoostStrip, FollowsTheDoubleBoostsUsesStateAndTimeLeft) {
    ASSERT_TRUE(strip->gameObject()->activeInHierarchy()) << "the strip shows with its button";
    // The fill spans its bar when every use of the day is spent.
    const float full = strip->greenMask->transform().parent()->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.x;
    ASSERT_GT(full, 0);
    struct Case {
        const char* shot;
        float spent;
        bool on;
        float seconds;
        DoubleRewardPanel::State state;
        const char* timerPrefix;
    };
    const Case cases[] = {
        {"castle_double_strip_off.png", 0, false, 0, DoubleRewardPanel::State::NotActivate, "00 : 00 : 00"},
        {"castle_double_strip_active.png", 2, true, 3725, DoubleRewardPanel::State::Activate, "01 : 02 : 0"},
        {"castle_double_strip_charged.png", 5, true, 600, DoubleRewardPanel::State::Charged, "00 : 09 : 5"},
    };
    RewardManager* r = Rewards();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        r->princessLevelCompliteX2State = c.spent;
        r->princessLevelCompliteX2Timer = c.seconds;
        r->set_princessDoubleBoost(c.on);
        Run(0.5f);
        EXPECT_EQ(strip->GetState(), c.state);
        EXPECT_EQ(strip->animator->GetBool("Activated"), c.state != DoubleRewardPanel::State::NotActivate);
        EXPECT_EQ(strip->animator->GetBool("Charged"), c.state == DoubleRewardPanel::State::Charged);
        EXPECT_NEAR(strip->greenMask->sizeDelta.x, full * c.spent / r->maxBoostCount, 0.01f);
        EXPECT_EQ(strip->timer->text.rfind(c.timerPrefix, 0), 0u) << strip->timer->text;
        SaveShot(c.shot);
        ExpectLabelsReadable(c.shot);
    }
    // A boost that runs out turns the strip back off by itself, its uses kept.
    r->princessLevelCompliteX2State = 1;
    r->princessLevelCompliteX2Timer = 0.2f;
    r->set_princessDoubleBoost(true);
    Run(0.1f);
    EXPECT_EQ(strip->GetState(), DoubleRewardPanel::State::Activate);
    Run(0.5f);
    EXPECT_EQ(strip->GetState(), DoubleRewardPanel::State::NotActivate);
    EXPECT_EQ(strip->timer->text, "00 : 00 : 00");
    EXPECT_NEAR(strip->greenMask->sizeDelta.x, full / r->maxBoostCount, 0.01f);
}

// Each boost tutorial, once due: the knight's words, then after "OK" a ring on the boost's button
// that goes when the button opens the boost's panel. A second visit shows none of them.
class CastleBoostTutorials : public ui_rig::UiRigTest {
protected:
    static UI_Panel* Panel(const std::string& name) {
        for (UI_Panel* p : engine::World::FindObjectsOfType<UI_Panel>(true))
            if (p->gameObject()->name() == name) return p;
        ADD_FAILURE() << "no panel " << name;
        return nullptr;
    }
    static bool Open(const std::string& name) {
        UI_Panel* p = Panel(name);
        return p && PanelOpen(engine::Ref<UI_Panel>(p));
    }
};

TEST_F(CastleBoostTutorials, EachPointsAtItsBoostButtonUntilTheBoostsPanelOpens) {
    struct Case {
        const char* button;
        const char* words;
        const char* ring;
        const char* boostPanel;
        void (*due)();
    };
    const Case cases[] = {
        {"DoubleRewardButton", "DoubleRewardPanel_1", "DoubleRewardIconFocusPanel", "DoubleBoostPanel",
         [] { CoreSingleton<TutorController>::Get()->SetSTATE(TutorController::TYPE::DoubleReward, TutorController::STATE::NeedShow); }},
        {"FasterRewardButton", "FasterRewardPanel_1", "FasterRewardIconFocusPanel", "TimeBoostPanel",
         [] { engine::Prefs::SetInt("AccelerationRewardTutorState", 1); }},
        {"WarpButton", "WarpPanel_1", "WarpIconFocusPanel", "WarpPanel", [] { engine::Prefs::SetInt("WarpTutorState", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.due();
        OpenLevel("Castle");
        Run(0.6f);
        ASSERT_TRUE(Open(c.words));
        EXPECT_FALSE(Open(c.ring));
        SaveShot(std::string("castle_tutor_") + c.words + ".png");
        ExpectLabelsReadable(c.words);
        Tap(Child(Panel(c.words)->gameObject(), "Ok"));
        Run(0.6f);
        EXPECT_FALSE(Open(c.words));
        ASSERT_TRUE(Open(c.ring));
        GameObject* button = Child(GameObject::Find("CastleCanvas"), c.button);
        ASSERT_NE(button, nullptr);
        // The button shows once the castle's levels allow it; here it is asked for as a player sees it.
        for (engine::Transform* up = &button->transform(); up; up = up->parent()) up->gameObject()->SetActive(true);
        Run(0.1f);
        SaveShot(std::string("castle_tutor_") + c.ring + ".png");
        Tap(button);
        Run(0.6f);
        EXPECT_TRUE(Open(c.boostPanel));
        EXPECT_FALSE(Open(c.ring)) << "the boost's panel took the ring away";

        OpenLevel("Castle");
        Run(0.6f);
        EXPECT_FALSE(Open(c.words)) << "shown once";
    }
}

// The knight's words stay readable in the languages whose sentences run longest.
TEST_F(CastleBoostTutorials, TheKnightsWordsFitInOtherLanguages) {
    OpenLevel("Castle");
    Run(0.3f);
    for (const char* code : {"de", "fr", "ja"}) {
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(code));
        for (const char* name : {"DoubleRewardPanel_1", "FasterRewardPanel_1", "WarpPanel_1"}) {
            SCOPED_TRACE(std::string(code) + " " + name);
            Panel(name)->Show();
            Run(0.6f);
            ExpectLabelsReadable(std::string(name) + " in " + code);
            Panel(name)->Hide();
            Run(0.6f);
        }
    }
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("en"));
}

// The knight's skin panel: a cell wears its armour only when it is owned, and the panel's marks
// follow what the knight wears.
class KnightSkinCells : public ui_rig::UiRigTest {};

TEST_F(KnightSkinCells, AnOwnedArmoursCellDressesTheKnightAndMarksItAnUnownedOneChangesNothing) {
    engine::Prefs::SetInt("Knight_gold_purchased", 1);
    OpenLevel("Castle");
    Run(0.5f);
    UIKnightUpgradePanel* knightPanel = engine::World::FindObjectOfType<UIKnightUpgradePanel>(true);
    ASSERT_NE(knightPanel, nullptr);
    knightPanel->GetComponent<UI_Panel>()->Show();
    Run(0.6f);
    EquipementController* knight = EquipementController::GetByCreatureName("Knight");
    ASSERT_NE(knight, nullptr);
    ASSERT_EQ(knight->GetSkinName(), "default");
    auto chosen = [&](const std::string& skin) {
        for (const SkinUIData& cell : knightPanel->skinUIDatas)
            if (cell.skinName == skin) return cell.animator->GetBool("Choosed");
        ADD_FAILURE() << "no cell " << skin;
        return false;
    };
    GameObject* panelRoot = knightPanel->gameObject();
    // A double tap wears it once and leaves it worn.
    for (int tap = 0; tap < 2; ++tap) Tap(Child(panelRoot, "Skin_gold"));
    Run(0.2f);
    EXPECT_EQ(engine::Prefs::GetString("Knight_0_currentSkin"), "gold");
    EXPECT_EQ(knight->GetSkinName(), "gold");
    EXPECT_TRUE(chosen("gold"));
    EXPECT_FALSE(chosen("default"));
    SaveShot("castle_knight_skin_worn_from_cell.png");

    Tap(Child(panelRoot, "Skin_dark"));
    Run(0.2f);
    EXPECT_EQ(engine::Prefs::GetString("Knight_0_currentSkin"), "gold");
    EXPECT_EQ(knight->GetSkinName(), "gold");
    EXPECT_TRUE(chosen("gold"));
    EXPECT_FALSE(chosen("dark"));
}

// The shop's strange chest mark: shown while the castle's chest can be opened, gone while it charges.
class ShopChestMark : public ui_rig::UiRigTest {};

TEST_F(ShopChestMark, ShowsExactlyWhileTheStrangeChestCanBeOpened) {
    for (bool chargingAtOpen : {false, true}) {
        SCOPED_TRACE(chargingAtOpen ? "charging when the shop opens" : "ready when the shop opens");
        Rewards()->strangeChestIsCharging = chargingAtOpen;
        OpenLevel("Shop");
        Run(0.5f);
        GameObject* shop = ShopHandler::Shop();
        ASSERT_NE(shop, nullptr);
        GameObject* mark = Child(shop, "StrangeChestMark");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->activeSelf(), !chargingAtOpen);
        if (!chargingAtOpen) {
            SaveShot("shop_strange_chest_mark.png");
            ExpectLabelsReadable("shop with the strange chest mark");
            Rewards()->StartChargeStrangeChest();
            Run(0.1f);
            EXPECT_FALSE(mark->activeSelf()) << "a charge that starts while the shop is open takes the mark away";
        }
    }
}

}  // namespace
