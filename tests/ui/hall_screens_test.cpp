// Screenshots of the castle's hall panels into the build folder (screenshots/): the knight's hall
// with an item to buy, one whose requirement is missing and a hall level being built, the same
// hall in German, and the marriage panel opened for Sofia, which shows her alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/kernel/world.h"
#include "engine/localization/localization_manager.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/UI_HallPanel2.h"
#include "meta/castle/UI_HallPanelCell.h"
#include "meta/castle/UI_MarragePanel.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {

using State = UI_HallPanel2::ItemState;

class HallScreens : public ui_rig::UiRigTest {
protected:
    // The castle with the frog, Olivia and Sofia in their halls.
    CastleUpgradeController* OpenCastle() {
        PrincessesDataController::UnlockFrog();
        PrincessesDataController::UnlockPrincess(PrincessData::EPrincessSkin::Olivia);
        CastleUpgradeController::UnlockNextFloor();
        PrincessesDataController::UnlockSofia(PrincessData::EPrincessSkin::Sofia);
        CastleUpgradeController::UnlockNextFloor();
        OpenLevel("Castle");
        Run(0.5f);
        return CastleUpgradeController::Get();
    }
    // Opens a hall's panel on one of its levels and selects an item of it.
    void Select(UI_HallPanel2* panel, int level, int item) {
        if (!panel->gameObject()->activeSelf()) {
            panel->GetComponent<UI_Panel>()->Show();
            Run(0.4f);
        }
        panel->SelectLevel(level);
        Child(panel->gameObject(), "Levels")->GetComponent<UI_HallLevelPages>()->ShowPage(level);
        panel->ItemPressed(item);
        Run(0.2f);
    }
};

TEST_F(HallScreens, TheKnightsHallShowsWhatCanBeBoughtWhatIsMissingAndWhatIsBuilt) {
    CastleUpgradeController* castle = OpenCastle();
    ASSERT_NE(castle, nullptr);
    UI_HallPanel2* knight = castle->floors[0].hallPanel.get();
    ASSERT_NE(knight, nullptr);
    ASSERT_TRUE(castle->UpgradeFloor(0));  // the knight's second hall level is being built
    castle->RefreshCastle();

    Select(knight, 0, 2);
    EXPECT_EQ(knight->curActiveItem->itemID, "armchair");
    EXPECT_EQ(knight->curActiveItem->state, State::Available);
    EXPECT_TRUE(knight->buyButton->activeInHierarchy());
    SaveShot("castle_hall_knight_available.png");
    ExpectLabelsReadable("knight's hall, the armchair");

    Select(knight, 1, 2);
    EXPECT_EQ(knight->curActiveItem->itemID, "drink");
    EXPECT_EQ(knight->curActiveItem->state, State::Locked);
    EXPECT_TRUE(knight->RequiredDescriptionContainer->activeInHierarchy());
    EXPECT_FALSE(knight->ButtonsContainer->activeInHierarchy());
    SaveShot("castle_hall_knight_locked.png");
    ExpectLabelsReadable("knight's hall, the drink");

    Select(knight, 1, 0);
    EXPECT_EQ(knight->curActiveItem->itemType, UI_HallPanel2::ItemType::Floor);
    EXPECT_EQ(knight->curActiveItem->state, State::Upgrading);
    // Its cell was on a hidden page when the upgrade began: it shows the clock once its page shows.
    engine::GameObject* cell = Child(Child(knight->gameObject(), "Level2"), "Cell0");
    EXPECT_TRUE(Child(cell, "Clock")->activeInHierarchy());
    EXPECT_FALSE(Child(cell, "Lock")->activeInHierarchy());
    SaveShot("castle_hall_knight_upgrading.png");
    ExpectLabelsReadable("knight's hall, the level being built");
}

TEST_F(HallScreens, TheKnightsHallInGerman) {
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("de"));
    CastleUpgradeController* castle = OpenCastle();
    ASSERT_NE(castle, nullptr);
    UI_HallPanel2* knight = castle->floors[0].hallPanel.get();
    Select(knight, 0, 2);
    const auto texts = VisibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Saal des Ritters"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sessel"), texts.end());
    SaveShot("castle_hall_knight_de.png");
    ExpectLabelsReadable("knight's hall in German");
}

TEST_F(HallScreens, TheMarriagePanelForSofiaShowsHerAlone) {
    CastleUpgradeController* castle = OpenCastle();
    ASSERT_NE(castle, nullptr);
    UI_HallPanel2* sofia = castle->floors[2].hallPanel.get();
    Select(sofia, 4, 0);
    ASSERT_EQ(sofia->curActiveItem->itemID, "SAPPHIRE RING");
    UI_MarragePanel* marriage = castle->marragePanel.get();
    ASSERT_NE(marriage, nullptr);
    castle->BuyRing(sofia);
    Run(0.4f);
    for (const auto& p : marriage->princesses) EXPECT_EQ(p.skeletonObject->activeSelf(), p.name == "Princess2") << p.name;
    SaveShot("castle_hall_marriage_sofia.png");
    ExpectLabelsReadable("marriage panel for Sofia");
}

}  // namespace
