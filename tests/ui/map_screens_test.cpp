// Screenshots of the world map, its panels, the level grid, the play frame and the village into the
// build folder (screenshots/), each checked: every label at least 14 px, inside its own rectangle
// and the button or framed picture it sits on, and none overlapping another.
#include <gtest/gtest.h>

#include <string>

#include "core/device/SettingsController.h"
#include "engine/kernel/object.h"
#include "engine/kernel/world.h"
#include "meta/map/MapWalkController.h"
#include "meta/map/MinimapPoint.h"
#include "meta/map/UI_MapButtonsManager.h"
#include "meta/map/UI_MapCanvas.h"
#include "meta/map/UI_PlayFrame_PlayButton.h"
#include "meta/village/VillageBuilding.h"
#include "meta/village/VillageController.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {

using engine::GameObject;

// Drives the map and village scenes and checks both the pictures and the state behind them. Each
// test opens its scene first, because the lookups by name search live objects. It then opens a
// panel or changes the walk state, runs time forward, saves a shot and checks the labels. Points
// and buildings get their pointer handlers called directly, so the routing of taps to widgets
// plays no part here.
class MapScreens : public ui_rig::UiRigTest {
protected:
    void OpenMap() {
        OpenLevel("Map");
        Run(1.0f);
    }
    // Searches the registry of points, skipping null entries, and returns the first match or null.
    // Callers that dereference the result have to check it, as Click does.
    static MinimapPoint* PointNamed(const std::string& name) {
        for (auto& p : MinimapPoint::all())
            if (p && p->gameObject()->name() == name) return p.get();
        return nullptr;
    }
    // Nothing is checked on the way, so the map must be open and the canvas must have a child of
    // this name.
    static UI_Panel* PanelNamed(const std::string& name) {
        return Child(engine::World::FindObjectOfType<UI_MapCanvas>()->gameObject(), name)->GetComponent<UI_Panel>();
    }
    void Click(const std::string& point) {
        engine::PointerEventData click;
        MinimapPoint* p = PointNamed(point);
        // A fatal assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(p, nullptr) << point;
        p->OnPointerClick(click);
        Run(0.2f);
    }
};

TEST_F(MapScreens, MapAtStartAndTheCastlePanelWithItsPreview) {
    OpenMap();
    SaveShot("map_start.png");
    ExpectLabelsReadable("map at start");
    EXPECT_EQ(MapWalkController::Get()->GetCurrentReachedPoint(), PointNamed("Home"));
    Click("Castle_1");
    EXPECT_TRUE(PanelOpen(engine::Ref<UI_Panel>(PanelNamed("CastlePanel"))));
    EXPECT_GT(MapWalkController::Get()->resultData->pathKnots.size(), 5u);
    SaveShot("map_castle_panel.png");
    ExpectLabelsReadable("castle panel");
    // The click on the castle has only selected it and laid the path; the walk starts here. The
    // timer label must still be active after the 3 seconds below, so the path has to take longer
    // than that.
    MapWalkController::Get()->WalkToCurSelectedPoint();
    Run(3.0f);
    SaveShot("map_walk.png");
    ExpectLabelsReadable("walk with its label");
    EXPECT_TRUE(MapWalkController::Get()->headsUpMoveTimer->gameObject()->activeSelf());
}

TEST_F(MapScreens, EnergyItemAndMainCastlePanels) {
    OpenMap();
    engine::World::FindObjectOfType<UI_MapCanvas>()->OpenEnergyPanel();
    Run(0.3f);
    SaveShot("map_energy_panel.png");
    ExpectLabelsReadable("energy panel");
    PanelNamed("EnergyPanel")->Hide();
    Click("Stone");
    EXPECT_TRUE(PanelNamed("ItemPanel")->gameObject()->activeSelf());
    EXPECT_EQ(Child(PanelNamed("ItemPanel")->gameObject(), "Art")->GetComponent<engine::Image>()->sprite, "art/map/res_stone.svg");
    SaveShot("map_item_panel.png");
    ExpectLabelsReadable("item panel");
    PanelNamed("ItemPanel")->Hide();
    // Away from the main castle, its panel opens.
    MapWalkController::Get()->transform().SetPosition({-2.5f, 0, -5});
    // Position and reached point are separate state, so both are set by hand; no walk takes place.
    MapWalkController::Get()->currentReachedPoint = PointNamed("Castle_1");
    Click("Home");
    EXPECT_TRUE(PanelNamed("MainCastlePanel")->gameObject()->activeSelf());
    SaveShot("map_main_castle_panel.png");
    ExpectLabelsReadable("main castle panel");
}

TEST_F(MapScreens, LevelGridAndPlayFrameInBothLooks) {
    // Set before the map opens. With 6 levels complete, index 5 (the sixth level) is unlocked,
    // index 6 (the seventh) is selected, and the play frame reads "7 / " and the total.
    Standard()->levelsComplete = 6;
    OpenMap();
    engine::World::FindObjectOfType<UI_MapCanvas>()->OpenLevels();
    Run(0.3f);
    auto* grid = engine::World::FindObjectOfType<UI_MapButtonsManager>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Buttons.size(), static_cast<size_t>(LevelsManager::GetLevelsQuantity(LevelData::LevelType::STANDART)));
    EXPECT_EQ(grid->Buttons[5].button->state, UI_MapButton::State::unlocked);
    EXPECT_EQ(grid->Buttons[6].button->state, UI_MapButton::State::selected);
    SaveShot("map_level_grid.png");
    ExpectLabelsReadable("level grid");
    PanelNamed("LevelsPanel")->Hide();
    Run(0.2f);
    SaveShot("map_play_frame_green.png");
    auto* frame = engine::World::FindObjectOfType<UI_PlayFrame_PlayButton>();
    EXPECT_EQ(frame->levelNum->text, "7 / " + std::to_string(LevelsManager::GetLevelsQuantity(LevelData::LevelType::STANDART)));
    SettingsController::dungeonOn = true;
    // The flag alone is a plain value; the event is raised after it is set, so that listeners
    // reading it find the new look.
    SettingsController::DungeonOnEvent.Invoke();
    Run(0.2f);
    SaveShot("map_play_frame_dungeon.png");
    ExpectLabelsReadable("play frame, dungeon look");
    // The flag is static and not part of the scene, so it is put back by hand.
    SettingsController::dungeonOn = false;
}

TEST_F(MapScreens, VillageAndABuildingPanel) {
    OpenLevel("Village");
    Run(0.5f);
    SaveShot("village.png");
    ExpectLabelsReadable("village");
    EXPECT_EQ(VillageController::citizensCount(), 17);
    VillageBuilding* mill = nullptr;
    for (auto& b : VillageBuilding::all())
        if (b && b->gameObject()->name() == "Mill") mill = b.get();
    // Stops the test before the null pointer would be dereferenced, should the scene have no such
    // building.
    ASSERT_NE(mill, nullptr);
    engine::PointerEventData click;
    mill->OnPointerClick(click);
    Run(0.3f);
    SaveShot("village_building_panel.png");
    ExpectLabelsReadable("building panel");
}

}  // namespace
