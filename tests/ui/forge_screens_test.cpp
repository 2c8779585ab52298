// Screenshots of the castle's crystal armour forge and strange chest into the build folder
// (screenshots/), each checked as the level screens are: the forge new, half-way and done (and in
// German), the chest's frame free and charging, and its panel counting the coins up.
#include <gtest/gtest.h>

#include <string>

#include "core/economy/ResourcesController.h"
#include "engine/kernel/world.h"
#include "engine/localization/localization_manager.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/UICastle.h"
#include "meta/castle/UI_CrystalArmorPanel.h"
#include "meta/castle/UI_StrangeChestPanel.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {

using ItemState = UI_CrystalArmorPanel::ItemState;

// Plays the castle's crystal armour forge and strange chest by tapping their HUD buttons, taking a
// picture and checking labels at each stage. OpenCastle has to run first in every test, since it
// fills the pointers that the other helpers and the tests use. Coins are read before and after a
// step, so the checks compare what was spent or won and not the balance itself.
class ForgeScreens : public ui_rig::UiRigTest {
protected:
    void OpenCastle() {
        // Set before the castle opens, so that a rewarded video is on offer when the chest is
        // tried.
        ads->rewardedReady = true;
        OpenLevel("Castle");
        Run(0.3f);
        castle = CastleController::Get();
        ASSERT_NE(castle, nullptr);
        forge = castle->crystalArmorPanel.get();
        ASSERT_NE(forge, nullptr);
        // The chest panel is closed at this point, so the search has to include inactive objects.
        chest = engine::World::FindObjectOfType<UI_StrangeChestPanel>(true);
        frame = engine::World::FindObjectOfType<UI_Frame_StrangeChest>(true);
        ASSERT_NE(chest, nullptr);
        ASSERT_NE(frame, nullptr);
    }
    // The forge panel's root, which opens and closes.
    engine::GameObject* ForgeRoot() const { return forge->uiPanel->gameObject(); }
    void OpenForge() {
        Tap(HudObject("ForgeButton"));
        Run(0.5f);
        ASSERT_TRUE(ForgeRoot()->activeSelf());
    }
    // A widget of the castle HUD.
    static engine::GameObject* HudObject(const std::string& name) {
        // Searching under the castle's own HUD keeps equal names elsewhere out. Without that HUD
        // the helper records a failure and returns null.
        UICastle* hud = engine::World::FindObjectOfType<UICastle>();
        if (!hud) {
            ADD_FAILURE() << "no castle HUD";
            return nullptr;
        }
        return Child(hud->gameObject(), name);
    }
    // Strokes are 0.1 s apart, with a last second for the bar and effects to settle; five strokes
    // take 1.5 s in all.
    void Strokes(int n) {
        engine::GameObject* hammer = Child(ForgeRoot(), "Hammer");
        for (int i = 0; i < n; ++i) {
            Tap(hammer);
            Run(0.1f);
        }
        Run(1.0f);
    }
    static int Coins() { return ResourcesController::Get()->GetResource(ResourcesController::ResourceType::COIN); }
    static void GiveCoins(int n) { ResourcesController::Get()->AddResource(ResourcesController::ResourceType::COIN, n, false, "Test", "Test"); }

    CastleController* castle = nullptr;
    UI_CrystalArmorPanel* forge = nullptr;
    UI_StrangeChestPanel* chest = nullptr;
    UI_Frame_StrangeChest* frame = nullptr;
};

TEST_F(ForgeScreens, TheForgeNewHalfWayAndDone) {
    OpenCastle();
    // Enough for the whole forge: ten strokes at the 600 coins checked below come to 6000.
    GiveCoins(6000);
    OpenForge();
    ASSERT_EQ(castle->diamondArmor.size(), 5u);
    EXPECT_EQ(castle->diamondArmor[0].state, ItemState::Available);
    EXPECT_EQ(Child(ForgeRoot(), "Amount")->GetComponent<engine::Text>()->text, "3000");
    EXPECT_FALSE(Child(ForgeRoot(), "Percent")->activeSelf()) << "no percent on an empty bar";
    SaveShot("castle_forge_new.png");
    ExpectLabelsReadable("forge, new");

    Strokes(5);
    // Five strokes fill half the bar, so five more finish it.
    EXPECT_EQ(Child(ForgeRoot(), "Percent")->GetComponent<engine::Text>()->text, "50%");
    EXPECT_TRUE(Child(ForgeRoot(), "MagicRing")->activeSelf());
    SaveShot("castle_forge_half.png");
    ExpectLabelsReadable("forge, half-way");

    // Read between the halves, so the difference covers the second five strokes alone: 5 * 600 =
    // 3000 coins.
    const int before = Coins();
    Strokes(5);
    EXPECT_EQ(before - Coins(), 5 * 600);
    EXPECT_TRUE(CastleController::diamondArmorBought());
    for (const auto& part : castle->diamondArmor) EXPECT_EQ(part.state, ItemState::Unlocked) << part.armorName;
    EXPECT_EQ(Child(ForgeRoot(), "Percent")->GetComponent<engine::Text>()->text, "100%");
    SaveShot("castle_forge_done.png");
    ExpectLabelsReadable("forge, done");
    // The panel was still open for the picture a second after the last stroke; it closes within
    // this further wait.
    Run(1.5f);
    EXPECT_FALSE(ForgeRoot()->activeSelf()) << "the finished forge closes itself";
}

TEST_F(ForgeScreens, TheForgeInGerman) {
    // Chosen before the castle opens, so the panels come up in German from the start.
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("de"));
    OpenCastle();
    OpenForge();
    SaveShot("castle_forge_de.png");
    ExpectLabelsReadable("forge in German");
    // The language is shared state, so it is put back for whatever runs next in the same process.
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("en"));
}

// The frame's plate is narrow: its word for "free" stays readable in the languages with the longest.
TEST_F(ForgeScreens, TheChestFrameReadsFreeInEveryLanguage) {
    OpenCastle();
    EXPECT_TRUE(frame->free->gameObject()->activeInHierarchy());
    for (const char* code : {"ru", "tr", "fr", "pt"}) {
        SCOPED_TRACE(code);
        // Switched with the castle already open: the frame has to redraw its label in place, and
        // the short run gives it time to.
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(code));
        Run(0.1f);
        ExpectLabelsReadable(std::string("chest frame in ") + code);
        SaveShot(std::string("castle_chest_frame_free_") + code + ".png");
    }
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("en"));
}

TEST_F(ForgeScreens, TheChestFrameFreeAndChargingAndThePanelCounting) {
    OpenCastle();
    EXPECT_TRUE(frame->free->gameObject()->activeInHierarchy());
    SaveShot("castle_chest_frame_free.png");
    ExpectLabelsReadable("chest frame, free");

    Tap(HudObject("StrangeChestFrame"));
    Run(0.5f);
    ASSERT_TRUE(chest->gameObject()->activeSelf());
    // The prize stays hidden until the video has been watched.
    EXPECT_EQ(chest->coinsText->text, "?");
    SaveShot("castle_chest_panel.png");
    ExpectLabelsReadable("chest panel, closed");

    const int before = Coins();
    Tap(Child(chest->gameObject(), "Watch"));
    Run(0.6f);
    // The wallet is credited while the number on the panel is still running up; the text is
    // compared a second later.
    EXPECT_EQ(Coins() - before, chest->rewardCoins);
    // Watching the video starts the charge, before the panel is closed.
    EXPECT_TRUE(Rewards()->strangeChestIsCharging);
    SaveShot("castle_chest_counting.png");
    ExpectLabelsReadable("chest panel, counting");
    Run(1.0f);
    EXPECT_EQ(chest->coinsText->text, std::to_string(chest->rewardCoins * 5));

    Tap(Child(chest->gameObject(), "Close"));
    Run(0.6f);
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    // While charging, the timer takes the place of the free label and the button is off, so the
    // chest cannot be opened again from here.
    EXPECT_TRUE(frame->timer->gameObject()->activeInHierarchy());
    EXPECT_FALSE(frame->button->interactable);
    SaveShot("castle_chest_frame_charging.png");
    ExpectLabelsReadable("chest frame, charging");
}

}  // namespace
