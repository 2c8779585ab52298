// The rating prompt: at which levels it is considered, once per level number, never after the
// player answered, only for the App Store and Google Play, and the store page for good ratings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/rig/GlobalConfigs.h"
#include "core/device/RateGameController.h"
#include "services/ads/AdController.h"
#include "engine/platform/address_opener.h"
#include "engine/prefs.h"
#include "flow_fixture.h"

using engine::Prefs;
using StoreType = GlobalConfigs::StoreInfo::StoreType;

namespace {

TEST(RatePromptRules, ConsideredAtFiveTwelveAndEveryTenthFromTwenty) {
    for (int n : {5, 12, 20, 30, 40, 100}) EXPECT_TRUE(RateGameController::IsPromptLevel(n)) << n;
    // 10 is a multiple of ten but lies below 20, and 15 and 25 show that the step is ten, not
    // five.
    for (int n : {0, 1, 4, 6, 10, 11, 13, 15, 21, 25, 31}) EXPECT_FALSE(RateGameController::IsPromptLevel(n)) << n;
}

TEST(RatePromptRules, OnlyTheAppStoreAndGooglePlayAsk) {
    EXPECT_TRUE(RateGameController::StoreAsksForRating(StoreType::APPSTORE));
    EXPECT_TRUE(RateGameController::StoreAsksForRating(StoreType::GOOGLE_PLAY));
    EXPECT_FALSE(RateGameController::StoreAsksForRating(StoreType::RU_STORE));
    EXPECT_FALSE(RateGameController::StoreAsksForRating(StoreType::CHINA));
}

// A build of five scenes and 31 standard levels; the level scenes carry the rating prompt.
class RatePrompt : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        neighbours::InstallAdAdapter()->ready = true;  // an interstitial request passes the policy's gate
        std::vector<std::pair<std::string, std::string>> scenes = {
            {"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"}};
        // The panel starts inactive and the controller reaches it through ref 2. Finding it active
        // later therefore means that the prompt was shown.
        const std::string level = R"([{"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "RatePanel", "id": 2, "active": false},
            {"name": "Rate", "components": [{"type": "RateGameController", "ratePanel": {"ref": 2}}]}])";
        for (int i = 1; i <= 31; ++i) {
            scenes.emplace_back("Level_" + std::to_string(i), level);
            WriteLevelData("Level_" + std::to_string(i), "");
        }
        WriteBuild(scenes);
        recorder = engine::AddressOpener::Record();
    }
    // Plays level n with n - 1 levels complete; true when the prompt was shown.
    bool PromptAt(int n) {
        // Boot() comes first because the level counter belongs to a service of the rig. The
        // counter holds finished levels, so playing level 12 means 11 complete, and it is set
        // before the scene opens.
        Boot();
        Standard()->levelsComplete = n - 1;
        Open("Level_" + std::to_string(n));
        Steps(3);
        engine::GameObject* panel = engine::GameObject::Find("RatePanel");
        return panel != nullptr;  // Find sees active objects only
    }
    engine::RecordingAddressLauncher* recorder = nullptr;
};

TEST_F(RatePrompt, ShownAtItsLevelsOnlyAndRecordedPerLevel) {
    for (int n : {5, 10, 12, 13, 20, 30}) {
        SCOPED_TRACE(n);
        const bool expected = n == 5 || n == 12 || n == 20 || n == 30;
        EXPECT_EQ(PromptAt(n), expected);
        // The key carries the level number and is written just when the prompt appears. The store
        // is not emptied between passes, so this also shows that the prompt at 5 does not block
        // the one at 12.
        EXPECT_EQ(Prefs::HasKey("RateGameShownOn" + std::to_string(n)), expected);
    }
}

TEST_F(RatePrompt, ALevelAlreadyPromptedDoesNotPromptAgain) {
    ASSERT_TRUE(PromptAt(12));
    EXPECT_EQ(Prefs::GetInt("RateGameShownOn12"), 1);
    EXPECT_FALSE(PromptAt(12)) << "the player never answered, the level was prompted already";
}

TEST_F(RatePrompt, NeverAfterThePlayerAnswered) {
    // 0 is what closing for good stores and 1 what a good rating stores. Both hold the prompt back
    // at 20, otherwise a prompt level, so it is the presence of the answer that counts, not its
    // value.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        Prefs::DeleteAll();
        Prefs::SetInt("RateGame", answer);
        EXPECT_FALSE(PromptAt(20));
    }
}

// No prompt right after an interstitial: one requested at this or the previous standard level
// holds it back; two levels on, the prompt is back.
TEST_F(RatePrompt, NotAfterAnInterstitialOfThisOrThePreviousLevel) {
    struct Case {
        int interstitialAt;
        bool shownAt12;
    };
    // With the interstitial at 11, the loop below runs once and level 12 directly follows it, so
    // the prompt is held back. With it at 10, the loop passes 11 and then 12, two levels on, and
    // the prompt appears.
    for (const Case c : {Case{11, false}, Case{10, true}}) {
        SCOPED_TRACE(c.interstitialAt);
        Prefs::DeleteAll();
        Boot();
        Standard()->levelsComplete = c.interstitialAt - 1;
        Open("Level_" + std::to_string(c.interstitialAt));
        AdController* ads = CoreSingleton<AdController>::Get();
        ASSERT_NE(ads, nullptr);
        ads->ShowInterstitial("Next_Level", false, [] {});
        // Moves on through the loader instead of PromptAt(), which would boot again. `ads` is read
        // after the loop, so the controller that took the request has to live through these
        // switches.
        for (int n = c.interstitialAt + 1; n <= 12; ++n) {
            Standard()->levelsComplete = n - 1;
            Loader()->LoadLevel("Level_" + std::to_string(n));
            ASSERT_TRUE(FinishSwitch());
        }
        Steps(3);
        EXPECT_EQ(engine::GameObject::Find("RatePanel") != nullptr, c.shownAt12);
        // InterWasShown() is not a lasting flag: at level 12 it is true for a request made at 11
        // and false again for one made at 10.
        EXPECT_EQ(ads->InterWasShown(), !c.shownAt12);
    }
}

TEST_F(RatePrompt, OtherStoresNeverAsk) {
    Boot();
    // Set after Boot() and still in force when PromptAt() boots once more. Levels 5 and 12 both
    // qualify for a prompt, so the store type is what stops it.
    GlobalConfigs::Get()->storeInfo.storeType = StoreType::RU_STORE;
    EXPECT_FALSE(PromptAt(5));
    GlobalConfigs::Get()->storeInfo.storeType = StoreType::CHINA;
    EXPECT_FALSE(PromptAt(12));
    GlobalConfigs::Get()->storeInfo.storeType = StoreType::APPSTORE;
}

TEST_F(RatePrompt, GoodRatingsOpenTheStorePageAndEndThePrompt) {
    ASSERT_TRUE(PromptAt(5));
    auto* rate = RateGameController::Get();
    ASSERT_NE(rate, nullptr);
    // Ratings up to three open no page, store no answer and leave the panel on screen, so the
    // player can still choose another rating.
    for (int stars : {1, 2, 3}) rate->AndroidSetRate(stars);
    EXPECT_TRUE(recorder->opened.empty());
    EXPECT_FALSE(Prefs::HasKey("RateGame"));
    EXPECT_NE(engine::GameObject::Find("RatePanel"), nullptr);

    // Four is the lowest rating that opens the page. The same call stores the answer 1 and hides
    // the panel.
    rate->AndroidSetRate(4);
    EXPECT_EQ(recorder->opened,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.pellowen.lornfield"});
    EXPECT_EQ(Prefs::GetInt("RateGame", -1), 1);
    EXPECT_EQ(engine::GameObject::Find("RatePanel"), nullptr) << "hidden";
    EXPECT_TRUE(Logged("RatePanel - Hide"));

    // The stored answer blocks later prompts but not this method: a further rating opens the page
    // a second time although the panel is already hidden.
    rate->AndroidSetRate(5);
    EXPECT_EQ(recorder->opened.size(), 2u);
}

TEST_F(RatePrompt, ClosingWithoutAskingAgainRecordsTheAnswer) {
    ASSERT_TRUE(PromptAt(5));
    auto* rate = RateGameController::Get();
    // True means that the player may be asked again, so no answer is stored. Level 5 itself stays
    // marked as prompted by its own key.
    rate->PlayerCloseRatePanel(true);
    EXPECT_FALSE(Prefs::HasKey("RateGame"));
    rate->PlayerCloseRatePanel(false);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(Prefs::GetInt("RateGame", -1), 0);
}

}  // namespace
