// Screenshots of the castle hub into the build folder (screenshots/): the castle in both looks, a
// coin bubble offering the doubling with its side button, and hearts over a tapped princess.
#include <filesystem>

#include "core/device/SettingsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/render/renderer.h"
#include "hub_castle_fixture.h"
#include "meta/castle/UISentences.h"
#include "ui/panels/UI_Panel.h"

using namespace engine;

namespace {

class CastleScreens : public hub::CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Renderer::Get().Init(true, 540, 960);
        World::drawBegin = [] { Renderer::Get().BeginFrame(); };
        World::drawEnd = [] { Renderer::Get().EndFrame(); };
    }
    void TearDown() override {
        SettingsController::dungeonOn = false;
        World::drawBegin = nullptr;
        World::drawEnd = nullptr;
        Renderer::Get().Shutdown();
        CastleTest::TearDown();
    }
    static std::string Shot(const std::string& name) {
        std::filesystem::create_directories("screenshots");
        return (std::filesystem::current_path() / "screenshots" / name).string();
    }
};

TEST_F(CastleScreens, BothLooksABubbleWithItsSideButtonAndHearts) {
    GlobalConfigs::Get()->floorCapacityByUpgrade = {10};
    OpenCastle({{"Frog0", 1, 2, 3}, {"Princess1", 0, 0, 8}, {"Princess2", 2, 1}});
    Steps(40);
    ASSERT_TRUE(Renderer::Get().SavePng(Shot("castle_hub_castle_look.png")));

    // Olivia stands with more than half her hall's capacity: her bubble offers the doubling.
    Princess* olivia = Creature("Princess1[Olivia]");
    ASSERT_NE(olivia, nullptr);
    olivia->moveTime = 0;
    ASSERT_TRUE(StepUntil([&] { return olivia->princessState == Princess::EPrincessState::Idle; }, 2000));
    Steps(20);
    UISentences* bubble = olivia->uiSentencesHolder.get();
    EXPECT_TRUE(olivia->doubleReward);
    EXPECT_TRUE(bubble->adPanelShowed);
    ASSERT_TRUE(Renderer::Get().SavePng(Shot("castle_hub_bubble_side_button.png")));

    // Two taps: a random animation, then hearts at the tapped point.
    TapLogicPawn* pawn = olivia->GetComponent<TapLogicPawn>();
    pawn->Tap(Feet(olivia));
    Steps(5);
    const Vec2 at = Feet(olivia);
    pawn->Tap({at.x, at.y + 0.5f});
    pawn->tapCount = 2;
    pawn->Tap({at.x + 0.2f, at.y + 0.8f});
    Steps(8);
    EXPECT_GE(World::FindObjectsOfType<TapHeartLogic>().size(), 2u);
    ASSERT_TRUE(Renderer::Get().SavePng(Shot("castle_hub_hearts.png")));

    SettingsController::dungeonOn = true;
    SettingsController::DungeonOnEvent.Invoke();
    Steps(60);
    ASSERT_TRUE(Renderer::Get().SavePng(Shot("castle_hub_dungeon_look.png")));
}

}  // namespace
