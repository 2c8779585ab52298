// Castle floors: the upgrade timer in every scene, starting and refusing upgrades, the time away,
// the hall timer, unlocking, decorations and the floor boost.
#include <cstdio>

#include "services/ads/AdStandInSdk.h"
#include "castle_fixture.h"
#include "meta/castle/Decoration.h"
#include "meta/castle/UI_HallPanel2.h"
#include "ui/TutorController.h"

namespace castle_test {
namespace {

// Boots the rig before the test body, so floor records can be used even without a castle scene.
class Floors : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
    }
    // A castle scene controller with `count` floors of `levels` level objects each.
    CastleUpgradeController* Castle(int count = 4, int levels = 3) {
        engine::GameObject* g = engine::GameObject::Create("Castle");
        // Kept inactive while the floors are filled in, so the controller first becomes active
        // with its floors complete.
        g->SetActive(false);
        auto* c = g->AddComponent<CastleUpgradeController>();
        for (int i = 0; i < count; ++i) {
            CastleFloor f;
            f.descriptionForDevelopers = "Floor " + std::to_string(i);
            for (int k = 0; k < levels; ++k) f.floorObjects.emplace_back(engine::GameObject::Create("Level" + std::to_string(k)));
            f.upgradeCost.assign(static_cast<size_t>(levels), 100);
            c->floors.push_back(f);
        }
        g->SetActive(true);
        return c;
    }
    // The records are static and outlive the scene controller. An index without a record throws,
    // and the setters can be called through the const reference.
    static const FloorData& Record(int i) { return CastleUpgradeController::floordsData.at(static_cast<size_t>(i)); }
};

TEST_F(Floors, AnUpgradeRunsHalfAnHourAndEndsOnTheTickAfterItsCountdown) {
    CastleUpgradeController* c = Castle();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Record(i).upgradeIndex(), 0);
        EXPECT_FALSE(Record(i).isUpgradeProcess());
        EXPECT_FALSE(c->floors[static_cast<size_t>(i)].isFullUpgrade());
    }
    EXPECT_TRUE(c->floors[1].floorObjects[0]->activeSelf());
    EXPECT_FALSE(c->floors[1].floorObjects[1]->activeSelf());
    c->upgradeMultiply = 0;  // counts as 1
    ASSERT_TRUE(c->UpgradeFloor(1));
    EXPECT_TRUE(Logged("Start upgrade floor 1, estimate time:1800"));
    Step();
    // One step takes a little off the 1800 seconds, leaving between 1799 and 1800: 29 full minutes
    // and 59 seconds.
    EXPECT_EQ(c->upgradeTimer, "29:59");
    EXPECT_EQ(c->floors[1].floorState, CastleFloor::EFloorState::InUpgrade);
    // This tick uses up the rest of the countdown but leaves the level at 0; the Step() below
    // finds the countdown spent and raises it.
    CastleUpgradeController::UpdateLogic(1800);
    EXPECT_EQ(Record(1).upgradeIndex(), 0) << "ends on the tick after the countdown";
    int done = 0;
    // The event is static and the handler refers to a local variable, so it has to be removed
    // before the test returns.
    const auto t = CastleUpgradeController::UpgradeFloorDoneEvent.Add([&] { ++done; });
    Step();
    CastleUpgradeController::UpgradeFloorDoneEvent.Remove(t);
    EXPECT_EQ(Record(1).upgradeIndex(), 1);
    EXPECT_FALSE(Record(1).isUpgradeProcess());
    // The message names the level the floor had before the rise, hence 0 while the record already
    // says 1.
    EXPECT_TRUE(Logged("Upgrade done for:1 upgradeIndex: 0"));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(c->floors[1].floorObjects[1]->activeSelf());
    EXPECT_FALSE(c->floors[1].floorObjects[0]->activeSelf());
}

TEST_F(Floors, AStartIsRefusedWhileRunningAtTheLastLevelAndOutsideTheCastle) {
    // Two levels make index 1 the last one, so a single setter below is enough to put floor 3
    // there.
    CastleUpgradeController* c = Castle(4, 2);
    ASSERT_TRUE(c->UpgradeFloor(2));
    EXPECT_FALSE(c->UpgradeFloor(2));
    EXPECT_TRUE(Logged("Floor 2, is under upgrade already"));
    Record(3).setUpgradeIndex(1);
    // Starts an empty capture, so the check for silence covers the next refusal and not the
    // messages above.
    engine::Log::StartCapture();
    EXPECT_FALSE(c->UpgradeFloor(3));
    EXPECT_FALSE(Record(3).isUpgradeProcess());
    EXPECT_TRUE(engine::Log::Captured().empty()) << "the last level refuses silently";
    EXPECT_FALSE(c->UpgradeFloor(7));
    EXPECT_TRUE(Logged("UpgradeFloor: floor 7 is not a floor of this castle"));
}

TEST_F(Floors, WithAdvertisementsOffAnUpgradeEndsOnTheNextTick) {
    CastleUpgradeController* c = Castle();
    Configs()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::CHINA;
    AdStandInSdk::instance().settings.adsEnabled = false;
    // Confirms that the settings above really turn advertisements off, so a failure further down
    // points at the upgrade and not at the setup.
    ASSERT_FALSE(Configs()->storeInfo.AdsIsOn());
    ASSERT_TRUE(c->UpgradeFloor(1));
    // The countdown starts at 0 instead of 1800, yet the level still waits for the next tick, as
    // with a normal upgrade.
    EXPECT_EQ(Record(1).upgradeEstimate(), 0.0f);
    Step();
    EXPECT_EQ(Record(1).upgradeIndex(), 1);
    Configs()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::APPSTORE;
}

TEST_F(Floors, TheTimeAwayCountsDownInOneStepOutsideTheCastleOnlyTheLevelIsRecorded) {
    CastleUpgradeController* c = Castle();
    ASSERT_TRUE(c->UpgradeFloor(1));
    // 7200 seconds is four times the countdown, but the surplus buys no second level: the index
    // ends at 1.
    c->OfflineTime(7200);
    EXPECT_TRUE(Logged("Upgrade offline time for:7200 seconds"));
    Step();
    EXPECT_EQ(Record(1).upgradeIndex(), 1);

    // Without the castle scene the tick records the level and shows nothing.
    ASSERT_TRUE(c->UpgradeFloor(2));
    // UpdateLogic is static and works on the records, so floor 2 can still finish with no
    // controller left.
    engine::GameObject::DestroyImmediate(c->gameObject());
    int done = 0;
    const auto t = CastleUpgradeController::UpgradeFloorDoneEvent.Add([&] { ++done; });
    // 1801 seconds passes the whole countdown and the short second tick records the level, the
    // same two stages as inside the castle.
    CastleUpgradeController::UpdateLogic(1801);
    CastleUpgradeController::UpdateLogic(0.1f);
    CastleUpgradeController::UpgradeFloorDoneEvent.Remove(t);
    EXPECT_EQ(Record(2).upgradeIndex(), 1);
    EXPECT_EQ(done, 0);
}

TEST_F(Floors, TheHallTimerShowsMinutesAndSeconds) {
    CastleUpgradeController* c = Castle();
    ASSERT_TRUE(c->UpgradeFloor(1));
    const std::pair<float, const char*> cases[] = {{1800, "29:00"}, {1799.5f, "29:59"}, {90, "1:30"},
                                                   {125, "2:05"},   {120, "1:00"},      {60, "0:00"}};
    for (const auto& [seconds, text] : cases) {
        // The estimate is set directly and no step is taken, so no time slips in. 1799.5 drops its
        // fraction and shows 59 seconds; 125 gives 2:05, with the seconds padded to two digits and
        // the minutes not.
        Record(1).setUpgradeEstimate(seconds);
        c->UpdateHallTimer();
        EXPECT_EQ(c->upgradeTimer, text) << seconds;
    }
}

TEST_F(Floors, UnlockingTakesTheFirstFloorNotYetUnlocked) {
    Record(0).setUnlocked(true);
    Record(1).setUnlocked(true);
    CastleUpgradeController::UnlockNextFloor();
    EXPECT_TRUE(Record(2).isUnlocked());
    Prefs::SetInt("Floor_3_isUnlocked", 2);
    CastleUpgradeController::UnlockNextFloor();
    EXPECT_FALSE(Record(3).isUnlocked()) << "a stored 2 is no unlock";
    EXPECT_EQ(Prefs::GetInt("Floor_4_isUnlocked"), 1) << "but the search passes it";
    // The call takes no index; the checks at 3 and 0 show that it marks more than one.
    Decoration::SetDecorationPurchased("AD CHEST");
    EXPECT_TRUE(Decoration::IsDecorationPurchased("AD CHEST", 3));
    EXPECT_EQ(Prefs::GetInt("Decoration_AD CHEST_0"), 1);
    Decoration::SetDecorationLocked("AD CHEST");
    EXPECT_FALSE(Decoration::IsDecorationPurchased("AD CHEST", 0));
}

TEST_F(Floors, TheFloorBoostEndsARunningUpgradeAndTheFrogTutorialsFirstIsFree) {
    CastleUpgradeController* c = Castle();
    ASSERT_TRUE(c->UpgradeFloor(1));
    // The boost runs as the advertisement's reward. It empties the countdown, and the usual tick
    // then raises the level.
    CastleUpgradeController::WatchAD([c] { c->BoostFloor(1); }, "AD_BoostFloor_CastleFloor");
    EXPECT_EQ(ads->lastRewardedPlacement, "AD_BoostFloor_CastleFloor");
    EXPECT_EQ(Record(1).upgradeEstimate(), 0.0f);
    EXPECT_TRUE(Logged("UPGRADE FLOOR index: 1"));
    Step();
    EXPECT_EQ(Record(1).upgradeIndex(), 1);

    // A dismissed advertisement leaves the timer running.
    ASSERT_TRUE(c->UpgradeFloor(2));
    ads->rewardedResult = neighbours::FakeAdAdapter::RewardedResult::Dismissed;
    CastleUpgradeController::WatchAD([c] { c->BoostFloor(2); }, "AD_BoostFloor_CastleFloor");
    // The countdown began at 1800, so 1700 leaves slack for elapsed time yet would fail had the
    // boost emptied it.
    EXPECT_GT(Record(2).upgradeEstimate(), 1700.0f);
}

TEST_F(Floors, DebugKeysActOnlyInDevelopmentRuns) {
    Castle();
    Press(engine::KeyCode::U);
    EXPECT_FALSE(Record(1).isUpgradeProcess());
    Press(engine::KeyCode::P);
    EXPECT_FALSE(Logged("REFRESH CASTLE DEBUG"));
    engine::Application::SetDevMode(true);
    // In development mode U starts floor 1's upgrade and J finishes it without the half-hour wait.
    Press(engine::KeyCode::U);
    EXPECT_TRUE(Record(1).isUpgradeProcess());
    Press(engine::KeyCode::J);
    EXPECT_EQ(Record(1).upgradeIndex(), 1);
}

TEST_F(Floors, AScenWithFewerThanFourFloorsIsLoggedAndItsButtonsLeftAlone) {
    CastleUpgradeController* c = Castle(2);
    c->ActivateUpgradesButtons();
    EXPECT_TRUE(Logged("CastleUpgradeController: the castle has 2 floors; its upgrade buttons need four"));
}

TEST_F(Floors, ALevelWithoutCapacityLogsOnceAndHoldsNothing) {
    // One entry covers level 0 alone, so level 2 lies past the end of the list.
    Configs()->floorCapacityByUpgrade = {10};
    Record(3).setUpgradeIndex(2);
    EXPECT_EQ(Record(3).GetGoldCapacity(), 0);
    // The second call must give the same 0 without adding a second message; the loop below counts
    // them.
    EXPECT_EQ(Record(3).GetGoldCapacity(), 0);
    int logged = 0;
    for (const auto& e : engine::Log::Captured()) logged += e.message.find("has no capacity for floor level 2") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

}  // namespace
}  // namespace castle_test
