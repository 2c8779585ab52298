// Scene switches over the shipped build list: one guarded switch at a time, its transition, the
// events and their listeners' work, the real-time hold, every routing rule of the public operations,
// and switches that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "core/economy/LifeController.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "flow_fixture.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "ui/UIPlayButton.h"

namespace {
using LevelType = LevelData::LevelType;

// Both scene events write into one list, each entry joined with the scene active at that moment. A
// finished switch from Castle therefore reads "start Castle", then "switched Level_003", and a
// single comparison checks the order, the number of events and when the active scene changed.
class Switching : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        SceneLoader::SceneStartSwitch.Add([this] {
            events.push_back("start " + ActiveName());
            // The old scene's objects are still there.
            startSawObjects.push_back(engine::World::FindObjectsOfType<engine::Component>().size());
        });
        SceneLoader::SceneSwitched.Add([this] { events.push_back("switched " + ActiveName()); });
    }
    // Counts root objects with this exact name. One already marked for destruction but not yet
    // removed counts as gone, so a test needs no extra frame before it expects zero.
    static size_t Transitions(const std::string& name) {
        size_t n = 0;
        for (engine::GameObject* root : engine::World::Roots())
            if (root->name() == name && !root->IsDestroyPending()) ++n;
        return n;
    }
    std::vector<std::string> events;
    std::vector<size_t> startSawObjects;
};

TEST_F(Switching, ASwitchHoldsActivationForTwoThirdsOfASecondOfRealTimeEvenAtTimeScaleZero) {
    Open("Castle");
    // Game time stands still from here on, so a hold counted in scaled time would never end. That
    // the switch still finishes shows the hold runs on real time.
    engine::Time::timeScale = 0;
    Loader()->LoadLevel(IndexOf("Level_003"));
    // The guard is taken, the transition created and the start event raised inside the call
    // itself, before a single step runs and while Castle is still active.
    EXPECT_TRUE(Loader()->alreadySwitched);
    EXPECT_EQ(Transitions("ShadowNext"), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"start Castle"}));
    EXPECT_GT(startSawObjects[0], 0u);
    // 39 steps of 1/60 s fall just short of the 0.667 s hold, which ends around step 40. An
    // activation even one step too early would fail the next check.
    Steps(39);  // 0.65 s
    EXPECT_EQ(ActiveName(), "Castle");
    ASSERT_TRUE(FinishSwitch(10));
    EXPECT_EQ(ActiveName(), "Level_003");
    EXPECT_EQ(events, (std::vector<std::string>{"start Castle", "switched Level_003"}));
    EXPECT_EQ(SceneLoader::prevScene, IndexOf("Castle"));
    EXPECT_EQ(Transitions("ShadowNext"), 0u);  // it went with the old scene
    engine::Time::timeScale = 1;
}

TEST_F(Switching, ASecondSwitchDuringASwitchIsDroppedWithNoSecondTransition) {
    Open("Castle");
    Loader()->LoadStartLevel();
    Loader()->LoadStartLevel();  // the second tap on the play button
    // This request names another scene than the first two. Arriving in Level_001 shows that a
    // dropped request neither replaces the running one nor waits in a queue behind it.
    Loader()->LoadLevelFromMap(IndexOf("Level_005"));
    EXPECT_EQ(Transitions("ShadowNext"), 1u);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_001");
    // Dropped requests raise no start event either, so listeners do their work once for one
    // switch.
    EXPECT_EQ(std::count(events.begin(), events.end(), "start Castle"), 1);
}

TEST_F(Switching, TheSwitchedListenersCountTheAttemptAndComputeTheReward) {
    Open("Castle");
    // The count is read before the switch and compared as a difference, so the test does not
    // depend on how many attempts the fixture starts with.
    const int attempts = Standard()->attemptsQuant;
    Loader()->LoadLevelFromMap(IndexOf("Level_002"));
    EXPECT_TRUE(Logged("----LoadLevel " + std::to_string(IndexOf("Level_002")) + " from map location"));
    EXPECT_TRUE(SceneLoader::isLoadScenesFromMap);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(Standard()->attemptsQuant, attempts + 1);
    const float reward = GameplayController::Get()->CoinsReward();
    EXPECT_GE(reward, 10);
    EXPECT_LE(reward, 20);
    // The reward is a float between 10 and 20, while the manager keeps a whole number. The cast
    // drops the fraction, so a reward of 14.7 has to match a stored 14.
    EXPECT_EQ(CoreSingleton<RewardManager>::Get()->curLevelReward, static_cast<int>(reward));
    // A restart counts one more attempt.
    Loader()->ReloadScene();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(Standard()->attemptsQuant, attempts + 2);
}

TEST_F(Switching, LogoTapLoadsTheNextLevelBelowTheCastleOffsetAndTheCastleFromIt) {
    // The counts 14 and 15 below sit on either side of this offset. If the configured value
    // changes, the test stops here instead of failing later with a misleading scene name.
    ASSERT_EQ(GlobalConfigs::Get()->castleAppearOffset, 15);
    Open("Logo");
    // With 14 levels complete the next one is number 15, and 14 is still below the offset, so the
    // tap goes straight to Level_015. One more completed level reaches the offset and leads to the
    // castle.
    Standard()->levelsComplete = 14;
    Loader()->LogoTap();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_015");

    Open("Logo");
    Standard()->levelsComplete = 15;
    Loader()->LogoTap();
    EXPECT_TRUE(Logged("Load castle, isLoadFromMap?:False"));
    Steps(11);  // 0.18 s: the castle waits 0.2 s of real time
    EXPECT_FALSE(Loader()->alreadySwitched);
    // 13 steps make about 0.217 s, which is past the 0.2 s wait. The guard is taken only when the
    // wait ends, so until then the loader does not count as switching.
    Steps(2);
    EXPECT_TRUE(Loader()->alreadySwitched);
    EXPECT_EQ(Transitions("ShadowCastle"), 1u);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Castle");
}

TEST_F(Switching, LoadStartLevelWithEveryLevelCompleteEndsTheGameFromALevelAndReplaysFromTheCastle) {
    Open("Level_023");
    Standard()->levelsComplete = 23;
    // The current level counts from zero, so Level_023 is 22, while levelsComplete counts finished
    // levels and is 23 here.
    ASSERT_EQ(LevelsManager::GetCurLevel(), 22);
    Loader()->LoadStartLevel();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Thank you");
    EXPECT_TRUE(Logged("<color=blue> ИГРОК ПРОШЕЛ ИГРУ </color>"));

    Open("Castle");
    // The 23 completed levels set above still stand. From a level that count ends the game, but
    // from the castle the same call replays the last level, so the scene it is called from decides
    // the outcome.
    Loader()->LoadStartLevel();
    EXPECT_TRUE(Logged("- next level is 23"));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_023");
}

TEST_F(Switching, TheNextGameplaySceneIsTheNextLevelOfTheCurrentType) {
    struct Case {
        const char* from;
        int completed;
        int lives;
        const char* expected;  // null: no switch
    };
    // With n levels complete the next scene is level n + 1: 3 done leads to Level_004 and 20 done
    // to Level_021. At 23 there is no level 24, so the number stays at 23. The last two rows
    // change only the lives or the starting scene of the first row, which shows that either one
    // alone stops the switch.
    const Case cases[] = {
        {"Level_003", 3, 5, "Level_004"},
        {"Level_011", 11, 5, "Level_012"},
        {"Level_020", 20, 5, "Level_021"},
        {"Level_021", 21, 5, "Level_022"},
        {"Level_023", 23, 5, "Level_023"},  // every level done: the last is replayed
        {"Level_003", 3, 0, nullptr},       // no life to play with
        {"Castle", 3, 5, nullptr},          // not in a level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ", " + std::to_string(c.completed) + " done");
        Open(c.from);
        Standard()->levelsComplete = c.completed;
        SetLives(c.lives);
        Loader()->LoadNextGameplayScene();
        // There is no switch to finish in these rows, so the row ends once the guard is seen to be
        // free.
        if (!c.expected) {
            EXPECT_FALSE(Loader()->alreadySwitched);
            continue;
        }
        ASSERT_TRUE(FinishSwitch());
        EXPECT_EQ(ActiveName(), c.expected);
    }
}

TEST_F(Switching, AnIndexBeyondTheBuildLoadsTheBootScene) {
    Open("Castle");
    // An index past the end of the list is logged and falls back to build index 0. A negative
    // index is treated differently: it is refused and no switch starts, as the next test shows.
    Loader()->LoadLevel(99);
    EXPECT_TRUE(Logged("Не удалось найти сцену с индексом 99"));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveIndex(), 0);
}

// A refused request must log its error, raise no event and leave alreadySwitched false. If the
// guard stayed taken, every later request would be dropped as a second switch and the player could
// not leave the scene.
TEST_F(Switching, RefusedSwitchesLeaveTheGuardFree) {
    Open("Castle");
    struct Case {
        const char* name;
        std::function<void()> request;
        const char* error;
    };
    // The cases run in a row without reopening Castle. The one for the boot scene makes build
    // index 0 active, so the previous index becomes 0 - 1 = -1, and the cases after it start from
    // that scene.
    const Case cases[] = {
        {"-1 from the catalogue", [] { Loader()->LoadLevel(LevelType::RATS, 5); }, "SceneLoader.LoadLevel: wrong scene"},
        {"-1 as a build index", [] { Loader()->LoadLevel(-1); }, "SceneLoader.LoadLevel: wrong scene"},
        {"negative index", [] { Loader()->PrepareLevel(-3, Loader()->shadowObject); }, "build index -3 is no scene"},
        {"previous of the boot scene", [] {
             engine::SceneManager::LoadSceneImmediate(0);
             Loader()->LoadPrevScene();
         },
         "build index -1 is no scene"},
        {"name not in the build", [] { EXPECT_FALSE(Loader()->LoadSceneByName("Level_999")); }, "no scene named \"Level_999\""},
        {"every name not in the build", [] { Loader()->LoadLevel(std::string("Nowhere")); }, "no scene named \"Nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases expect the same text, so capture is started again for each case and
        // a message must come from its own request.
        engine::Log::StartCapture();
        events.clear();
        c.request();
        EXPECT_TRUE(Logged(c.error));
        EXPECT_FALSE(Loader()->alreadySwitched);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(Transitions("Shadow"), 0u);
    }
    // The next switch still works.
    ASSERT_TRUE(Loader()->LoadSceneByName("Shop"));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Shop");
}

TEST_F(Switching, AReloadDuringASwitchStillRaisesTheRestartAndRecordsTheIndex) {
    Open("Level_004");
    int restarts = 0;
    EventsController::OnLevelRestart.Add([&] { ++restarts; });
    // The castle switch holds the guard when the reload comes. The reload still raises its event
    // and records the scene index, because both happen whether or not the guard lets it through;
    // only the transition and the change of scene are dropped.
    Loader()->LoadCastleWithoutDelay();
    Loader()->ReloadScene();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(SceneLoader::LastRestartedSceneIndex(), IndexOf("Level_004"));
    EXPECT_EQ(Transitions("ShadowReload"), 0u);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Castle");
}

TEST_F(Switching, RestartsThatCostALife) {
    Open("Level_004");
    SetLives(2);
    Loader()->ReloadSceneWithSpendLife();
    EXPECT_EQ(LifeController::LifeCount(), 1);
    ASSERT_TRUE(FinishSwitch());
    SetLives(0);
    // With no life left nothing is spent and no switch starts, so the guard stays free.
    Loader()->ReloadSceneWithSpendLife();
    EXPECT_FALSE(Loader()->alreadySwitched);
    EXPECT_EQ(SceneLoader::LastRestartedSceneIndex(), IndexOf("Level_004"));
}

// Three calls cover the three outcomes: without a destination no life is taken, with one the count
// falls from 3 to 2 and the switch starts, and with no lives the offer is raised instead.
TEST_F(Switching, LeavingALevelForALifeSpendsOnlyWithADestination) {
    Open("Level_004");
    SetLives(3);
    int offers = 0;
    UIPlayButton::OnAllLifeSpendCallPanelFromSettings.Add([&] { ++offers; });
    Loader()->LeftFromLevelForLife();  // no destination chosen
    EXPECT_EQ(LifeController::LifeCount(), 3);
    EXPECT_FALSE(Loader()->alreadySwitched);

    Loader()->SetLocationShop();
    Loader()->LeftFromLevelForLife();
    EXPECT_EQ(LifeController::LifeCount(), 2);
    // The destination is used up by the call, so leaving again needs a new choice first.
    EXPECT_EQ(Loader()->leaveDir, SceneLoader::ELeaveDir::NONE);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Shop");

    SetLives(0);
    // The destination is already back at NONE here, so the empty life count is enough to raise the
    // offer. The counter covers all three calls, hence exactly one.
    Loader()->LeftFromLevelForLife();
    EXPECT_EQ(offers, 1);
}

TEST_F(Switching, TheShopRoundTripRestoresTheLevel) {
    Open("Level_007");
    ASSERT_EQ(LevelsManager::GetCurLevel(), 6);
    Loader()->LoadShop();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Shop");
    // Outside a level the current level is -1. The way back therefore relies on prevScene, which
    // the switch to the shop recorded.
    EXPECT_EQ(LevelsManager::GetCurLevel(), -1);
    EXPECT_EQ(SceneLoader::prevScene, IndexOf("Level_007"));
    Loader()->LoadPreviousSceneForStore();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_007");
    EXPECT_EQ(LevelsManager::GetCurLevel(), 6);
    ASSERT_NE(LevelsManager::curLevelInfo(), nullptr);
    // Checking the number alone would not be enough: the level info must also point at the
    // reloaded scene's build index again.
    EXPECT_EQ(LevelsManager::curLevelInfo()->curScene, IndexOf("Level_007"));
}

TEST_F(Switching, BackFromTheShopBeforeAnySwitchDoesNothing) {
    Open("Shop");
    Loader()->LoadPreviousSceneForStore();
    EXPECT_FALSE(Loader()->alreadySwitched);
}

TEST_F(Switching, ARatsRestartAsksForTheRewardedAdvertisement) {
    Open("Level_Rats_01");
    Loader()->ReloadSceneWithAD();
    // The placement is recorded when the advertisement is asked for, even though none can be
    // shown.
    EXPECT_EQ(CoreSingleton<AdController>::Get()->lastRewardedPlacement, "Rat_Reload_Level");
    EXPECT_FALSE(Loader()->alreadySwitched);  // none could be shown: dismissed
    AdController::OnGiveReward();            // a watched one reloads the level
    EXPECT_TRUE(Loader()->alreadySwitched);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_Rats_01");
}

TEST_F(Switching, TheMapLevelGoesToTheMapWhileTheSettingsSaySo) {
    Open("Castle");
    ASSERT_TRUE(GlobalConfigs::Get()->loadMapInsteadLevels);
    Loader()->LoadMapLevel();
    EXPECT_TRUE(Logged("<color=yellow>[LOAD] Load map level, [GlobalConfigs.loadMapInsteadLevels:true]</color>"));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveIndex(), 4);
    EXPECT_EQ(ActiveName(), "Map");
}

// Builds on FlowTest directly, since its test writes its own build list and counts the switched
// event itself.
class FailingSwitch : public flow::FlowTest {};

TEST_F(FailingSwitch, ALoadThatFailsReleasesTheGuardAndRemovesTheTransition) {
    WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"}});
    // Written after the build list, so this text, which does not parse as JSON, is what the shop
    // loads in place of its empty object list.
    WriteContent("scenes/Shop.json", "{ broken");
    Open("Castle");
    int switched = 0;
    SceneLoader::SceneSwitched.Add([&] { ++switched; });
    Loader()->LoadShop();
    // True here means that the switch has ended, not that it arrived: Castle is still active and
    // the switched event was not raised.
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Castle");
    EXPECT_EQ(switched, 0);
    EXPECT_TRUE(Logged("could not be activated"));
    // One frame lets the pending destruction happen. The loop below looks at every root without
    // skipping those marked for destruction, so the transition must really be gone.
    Step();
    for (engine::GameObject* root : engine::World::Roots()) EXPECT_NE(root->name(), "ShadowShop");
    // A second switch that goes through proves the guard was released. The counter then stands at
    // 1, for this switch alone.
    Loader()->LoadMap();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Map");
    EXPECT_EQ(switched, 1);
}

}  // namespace
