// The castle HUD's boost buttons, the skin panels and their wardrobe buttons, and screenshots of the
// skin panels and of the advertisement chest (the chest in the hall, its popup while it fills and its
// reward panel) into the build folder, each checked for readable labels.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/kernel/object.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/selectable.h"
#include "meta/castle/AdChest.h"
#include "meta/castle/BoostButtons.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/Decoration.h"
#include "meta/castle/SkinPanels.h"
#include "services/ads/AdController.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {

using engine::GameObject;

class CastleSkinScreens : public ui_rig::UiRigTest {
protected:
    void SetUp() override {
        UiRigTest::SetUp();
        OpenLevel("Castle");
        Run(1.0f);
    }
    // Searches closed panels too and returns the first with that name, or null when there is none,
    // so callers assert before using it.
    static UI_Panel* Panel(const char* name) {
        for (UI_Panel* p : engine::World::FindObjectsOfType<UI_Panel>(true))
            if (p->gameObject()->name() == name) return p;
        return nullptr;
    }
};

TEST_F(CastleSkinScreens, EachSkinPanelShowsItsSkinsLockedOwnedAndWorn) {
    // The castle is already open here, but the records are written before any skin panel is first
    // shown, which is when its parts wake. Gold is both owned and worn, while the princess's rose
    // is owned only, so the screenshots cover both cases.
    engine::Prefs::SetInt("Knight_gold_purchased", 1);
    engine::Prefs::SetString("Knight_0_currentSkin", "gold");
    engine::Prefs::SetInt("Princess_rose_purchased", 1);
    for (const char* name : {"KnightSkinsPanel", "PrincessSkinsPanel", "FrogSkinsPanel"}) {
        SCOPED_TRACE(name);
        UI_Panel* panel = Panel(name);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(PanelOpen(engine::Ref<UI_Panel>(panel))) << "closed until asked for";
        panel->Show();
        Run(0.6f);
        SaveShot(std::string("castle_skins_") + name + ".png");
        ExpectLabelsReadable(name);
        // Each panel gets time to close before the next one opens, so no screenshot or label check
        // sees two at once.
        panel->Hide();
        Run(0.6f);
    }
    // The loop above has already asserted that this panel exists. Cells are read by position: with
    // gold worn, cell 1 must be the chosen one, and cell 2 must still be locked.
    UIKnightUpgradePanel* knight = Panel("KnightSkinsPanel")->GetComponent<UIKnightUpgradePanel>();
    ASSERT_EQ(knight->skinUIDatas.size(), 5u);
    EXPECT_TRUE(knight->skinUIDatas[1].animator->GetBool("Choosed"));
    EXPECT_TRUE(knight->skinUIDatas[2].animator->GetBool("Locked"));
}

// Each creature's wardrobe button in its hall row opens that creature's skin panel, once.
TEST_F(CastleSkinScreens, EachHallsWardrobeButtonOpensItsCreaturesSkinPanel) {
    const std::pair<const char*, const char*> rows[] = {
        {"Hall0", "KnightSkinsPanel"}, {"Hall1", "PrincessSkinsPanel"}, {"Hall3", "FrogSkinsPanel"}};
    for (auto& [hall, name] : rows) {
        SCOPED_TRACE(name);
        GameObject* button = nullptr;
        // The wardrobe buttons share the name "Outfits", so the parent row's name tells them
        // apart. A button at the root has no parent, hence the null check before the name is read.
        for (engine::Button* b : engine::World::FindObjectsOfType<engine::Button>(true)) {
            engine::Transform* parent = b->transform().parent();
            if (b->gameObject()->name() == "Outfits" && parent && parent->gameObject()->name() == hall) button = b->gameObject();
        }
        ASSERT_NE(button, nullptr);
        // A hall row shows once its hall is open; the button is asked for as the player would see it.
        for (engine::Transform* up = &button->transform(); up; up = up->parent()) up->gameObject()->SetActive(true);
        Run(0.1f);
        UI_Panel* panel = Panel(name);
        ASSERT_NE(panel, nullptr);
        // Closed before the tap, so the open panel found afterwards can only be the tap's doing.
        ASSERT_FALSE(PanelOpen(engine::Ref<UI_Panel>(panel)));
        Tap(button);
        Run(0.6f);
        EXPECT_TRUE(PanelOpen(engine::Ref<UI_Panel>(panel)));
        if (std::string(hall) == "Hall0") SaveShot("castle_hall_wardrobe_knight.png");
        // Left open, this panel could cover the next row's button and take its tap.
        panel->Hide();
        Run(0.6f);
    }
}

// The castle HUD's boost buttons glow behind their icons while their boost runs.
TEST_F(CastleSkinScreens, TheDoubleBoostButtonGlowsWhileItsBoostRuns) {
    DoubleRewardButton* button = engine::World::FindObjectOfType<DoubleRewardButton>(true);
    ASSERT_NE(button, nullptr);
    // The other two boost buttons are only checked for being present; the glow itself is followed
    // on the double boost alone.
    ASSERT_NE(engine::World::FindObjectOfType<FasterRewardButton>(true), nullptr);
    ASSERT_NE(engine::World::FindObjectOfType<WarpButton>(true), nullptr);
    ASSERT_NE(button->SparksParticleSystem.get(), nullptr);
    // Off before the boost starts, so the check after it proves a change and not a glow that was
    // there from the beginning.
    EXPECT_FALSE(button->SparksParticleSystem->activeSelf());
    Rewards()->set_princessDoubleBoost(true);
    Run(0.2f);
    EXPECT_TRUE(button->SparksParticleSystem->activeSelf());
}

// A store without advertisements or purchases: what they pay for is dimmed and takes no taps.
class CastleWithoutStoreFeatures : public ui_rig::UiRigTest {};

// Uses a fixture of its own because CastleSkinScreens opens the castle in SetUp, which would be
// too early for this test.
TEST_F(CastleWithoutStoreFeatures, AdvertisedBoostsAndPaidOffersAreDimmedAndTakeNoTaps) {
    // Must come before OpenLevel, so that the castle's buttons wake in a store that already has no
    // advertisements.
    AdsOff();  // a store without advertisements also has no purchases
    OpenLevel("Castle");
    Run(0.5f);
    // The two buttons are different types, and a braced list needs one, so both are cast to their
    // common base. A button that was not found stays null through the cast and is caught by the
    // assert.
    for (auto* boost : {static_cast<engine::Component*>(engine::World::FindObjectOfType<DoubleRewardButton>(true)),
                        static_cast<engine::Component*>(engine::World::FindObjectOfType<FasterRewardButton>(true))}) {
        ASSERT_NE(boost, nullptr);
        auto* group = boost->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        // Both halves matter: alpha 0.2 only dims the button, while blocksRaycasts set to false is
        // what keeps taps from landing on it.
        EXPECT_FLOAT_EQ(group->alpha, 0.2f) << boost->gameObject()->name();
        EXPECT_FALSE(group->blocksRaycasts) << boost->gameObject()->name();
    }
    UIKnightUpgradePanel* knight = engine::World::FindObjectOfType<UIKnightUpgradePanel>(true);
    ASSERT_NE(knight, nullptr);
    knight->GetComponent<UI_Panel>()->Show();  // the panel's parts wake when it first opens
    Run(0.6f);
    auto* offers = knight->buyButton.get()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(offers, nullptr);
    EXPECT_FLOAT_EQ(offers->alpha, 0.2f);
    EXPECT_FALSE(offers->blocksRaycasts);
}

// The counterpart of the dimmed case: the same group must read alpha 1 and take taps, so a button
// that is dimmed in every store would fail here.
TEST_F(CastleSkinScreens, AdvertisedBoostsStayBrightInAStoreWithAdvertisements) {
    auto* group = engine::World::FindObjectOfType<DoubleRewardButton>(true)->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(CastleSkinScreens, TheAdChestFillsInItsPopupOpensInTheHallAndPaysOnItsPanel) {
    // The purchase is recorded before the chest is switched on, so the chest starts as one the
    // player already owns.
    Decoration::SetDecorationPurchased("AD CHEST");
    AdController* ads = AdController::Get();
    ads->fullScreenAdsCount = 3;
    AdTreasureChest* treasure = engine::World::FindObjectOfType<AdTreasureChest>(true);
    ASSERT_NE(treasure, nullptr);
    GameObject* chest = treasure->gameObject();
    chest->SetActive(true);
    Run(0.5f);
    SaveShot("castle_ad_chest_filling.png");

    // No advertisement is played: the test sets the count and raises the viewed event itself. The
    // count goes first, so that whatever answers the event already reads 4.
    ads->fullScreenAdsCount = 4;
    AdController::FullScreenAdViewed.Invoke();
    Run(0.3f);
    SaveShot("castle_ad_chest_popup.png");
    ExpectLabelsReadable("advertisement chest popup");
    // Lets the first popup run on before the next view is reported.
    Run(2.5f);
    // The count has gone from 3 through 4 to 5, and this last view is the one that must fill the
    // chest.
    ads->fullScreenAdsCount = 5;
    AdController::FullScreenAdViewed.Invoke();
    Run(1.0f);
    EXPECT_EQ(VisibleTexts().empty(), false);
    SaveShot("castle_ad_chest_full.png");
    // Nothing is tapped during these four seconds, so the chest has to reach its opened state by
    // itself.
    Run(4.0f);
    EXPECT_TRUE(chest->GetComponent<AdTreasureChest>()->opened);

    // The press goes straight to the chest's handler and not through Tap, which the tests above
    // use for buttons on the canvas. It comes after the opened check because the reward panel is
    // expected from an open chest.
    chest->GetComponent<AdTreasureChest>()->OnMouseUpAsButton();
    Run(0.6f);
    UI_Panel* panel = Panel("AdChestPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(PanelOpen(engine::Ref<UI_Panel>(panel)));
    SaveShot("castle_ad_chest_panel.png");
    ExpectLabelsReadable("advertisement chest panel");
}

}  // namespace
