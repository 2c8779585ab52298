// The castle yard drawn headless: floor 1's upgrade pressed (cover closed, hall timer counting),
// the boost panels free, running and charged, and the full daily chest with its panel, each as a
// screenshot in the build folder (screenshots/).
#include <filesystem>

#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/localization/localization_manager.h"
#include "engine/prefs.h"
#include "engine/render/renderer.h"
#include "flow_fixture.h"
#include "meta/castle/BoostRewardPanel.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/DailyTreasureChest.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/RoomUnderConstruction.h"
#include "meta/castle/UI_CastleUpgradeButton.h"
#include "meta/castle/UI_HallPanel2.h"
#include "meta/castle/UI_Panel_DailyReward.h"
#include "engine/widgets/selectable.h"

namespace {

namespace fs = std::filesystem;

class CastleYard : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Clock::SetUtcOverride(engine::DateTime::FromYMDHMS(2026, 3, 10, 12, 0, 0, engine::DateTime::Kind::Utc));
        engine::Input::Reset();
        remote = neighbours::InstallRemoteConfig();
        remote->answerAtOnce = true;
        ads = neighbours::InstallAdAdapter();
        ads->ready = true;
        ads->rewardedReady = true;
        engine::LocalizationManager::Reset();
        ASSERT_TRUE(engine::Renderer::Get().Init(true, 540, 960));
        engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
        engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
    }
    void TearDown() override {
        engine::World::drawBegin = nullptr;
        engine::World::drawEnd = nullptr;
        engine::Input::Reset();
        engine::Clock::ClearOverride();
        FlowTest::TearDown();
        engine::Renderer::Get().Shutdown();
        engine::LocalizationManager::Reset();
    }
    void Tap(engine::Vec2 at) {
        engine::Input::BeginFrame();
        engine::Input::InjectPointerDown(at);
        Step();
        engine::Input::BeginFrame();
        engine::Input::InjectPointerUp(at);
        Step();
    }
    static void Shot(const std::string& name) {
        fs::create_directories("screenshots");
        EXPECT_TRUE(engine::Renderer::Get().SavePng((fs::current_path() / "screenshots" / name).string()));
    }
    template <class T>
    static T* Find(const std::string& objectName) {
        for (T* c : engine::World::FindObjectsOfType<T>())
            if (c->gameObject()->name() == objectName) return c;
        ADD_FAILURE() << "no " << objectName;
        return nullptr;
    }
    static int Errors() {
        int n = 0;
        for (const auto& e : engine::Log::Captured()) n += e.type == engine::LogType::Error;
        return n;
    }
    neighbours::FakeRemoteConfig* remote = nullptr;
    neighbours::FakeAdAdapter* ads = nullptr;
};

TEST_F(CastleYard, FloorOneUpgradesAndThePanelsAndTheChestAreDrawn) {
    engine::Prefs::SetInt("PrincessTutorState", 1);  // the daily chest is in play
    Open("CastleYard");
    Steps(30);
    EXPECT_EQ(Errors(), 0);
    CastleUpgradeController* castle = CastleUpgradeController::Get();
    ASSERT_NE(castle, nullptr);
    ASSERT_EQ(castle->floors.size(), 4u);
    Shot("castle_yard_boosts_free.png");

    // Floor 1's upgrade button.
    Tap({105, 365});
    const FloorData& floor1 = CastleUpgradeController::floordsData[1];
    EXPECT_TRUE(floor1.isUpgradeProcess());
    RoomUnderConstruction* cover = castle->floors[1].UnderConstructionObject();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->gameObject()->activeSelf());
    Steps(60);
    EXPECT_EQ(castle->upgradeTimer, "29:58");
    Shot("castle_yard_upgrading.png");

    // The boosts: the free first uses, then every paid use of the cycle.
    BoostRewardPanel* dbl = Find<BoostRewardPanel>("DoubleBoost");
    BoostRewardPanel* time = Find<BoostRewardPanel>("TimeBoost");
    ASSERT_TRUE(dbl && time);
    dbl->ActivatePanel();
    time->ActivatePanel();
    Steps(40);
    EXPECT_TRUE(CoreSingleton<RewardManager>::Get()->princessDoubleBoost());
    Shot("castle_yard_boosts_running.png");
    // Rewarded advertisements are at least a second apart.
    for (int i = 0; i < 4; ++i) {
        dbl->AddTime();
        Steps(70);
        time->AddTime();
        Steps(70);
    }
    Steps(40);
    EXPECT_EQ(dbl->CurStatr(), BoostRewardPanel::State::Charged);
    Shot("castle_yard_boosts_charged.png");

    // The chest appears full the first time; a tap on it opens its panel.
    DailyTreasureChest* chest = Find<DailyTreasureChest>("DailyChest");
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->gameObject()->activeSelf());
    EXPECT_TRUE(CoreSingleton<RewardManager>::Get()->dailyCastleChestData.GetFlag(RewardManager::DailyCastleChestData::Flag::IsCharged));
    Shot("castle_yard_daily_chest_full.png");
    chest->ChestClickLogic();
    Steps(30);
    UI_Panel_DailyReward* panel = Find<UI_Panel_DailyReward>("DailyRewardPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    Shot("castle_yard_daily_panel.png");
    EXPECT_EQ(Errors(), 0);
}

// The castle hub: hiding the creatures' reward interface (a boost or the daily panel opening) takes
// the unlocked hall's upgrade and boost buttons and the daily chest's bubble away and gives them
// back; a locked hall keeps what it shows.
TEST_F(CastleYard, TheHubsRewardInterfaceStepsBackAndReturnsForUnlockedHallsOnly) {
    engine::Prefs::SetInt("PrincessTutorState", 1);  // the daily chest is in play
    engine::Prefs::SetInt("Floor_0_isUnlocked", 1);
    Open("Castle");
    Steps(30);
    EXPECT_EQ(Errors(), 0);
    CastleController* castle = CastleController::Get();
    CastleUpgradeController* floors = CastleUpgradeController::Get();
    ASSERT_NE(castle, nullptr);
    ASSERT_NE(floors, nullptr);
    ASSERT_EQ(floors->floors.size(), 4u);
    DailyTreasureChest* chest = castle->dailyTreasure.get();
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(chest->bubbleObject.get(), nullptr);
    auto shown = [&](size_t floor) {
        UI_HallPanel2* panel = floors->floors[floor].hallPanel.get();
        return std::pair{panel->upgradeButton[1]->gameObject()->activeSelf(), panel->boostButtons[1]->gameObject()->activeSelf()};
    };
    const auto unlocked = shown(0), locked = shown(1);
    const bool bubble = chest->bubbleObject->activeSelf();
    const bool arrow = chest->arrow && chest->arrow->activeSelf();
    EXPECT_EQ(unlocked, std::pair(true, true));

    castle->DisablePrincessRewardPanel(true);
    EXPECT_EQ(shown(0), std::pair(false, false));
    EXPECT_EQ(shown(1), locked);
    EXPECT_FALSE(chest->bubbleObject->activeSelf());
    EXPECT_FALSE(castle->dailyChestButtonInteractable);

    castle->DisablePrincessRewardPanel(false);
    EXPECT_EQ(shown(0), unlocked);
    EXPECT_EQ(shown(1), locked);
    EXPECT_EQ(chest->bubbleObject->activeSelf(), bubble);
    EXPECT_EQ(chest->arrow && chest->arrow->activeSelf(), arrow);
    EXPECT_TRUE(castle->dailyChestButtonInteractable);
}

}  // namespace
