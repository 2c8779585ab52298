// The advertisement policy: every interstitial request's action runs once, the gate, rewarded
// requests, the banner rule, the pack offers and the saved count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device/SettingsController.h"
#include "core/economy/OfflineTimeController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/platform/reachability.h"
#include "engine/prefs.h"
#include "flow_fixture.h"
#include "services/shop/PurchaseManager.h"
#include "services/ads/AdCompanions.h"
#include "services/ads/AdController.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/tutorials/LevelTutorials.h"

using neighbours::FakeAdAdapter;

namespace {

class AdPolicy : public flow::FlowTest {
public:
    neighbours::FakeRemoteConfig* remote = nullptr;
    FakeAdAdapter* ads = nullptr;

protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Starts UTC at a known moment, so the gaps that tests set in seconds do not depend on the
        // machine's clock.
        engine::Clock::SetUtcOverride(engine::DateTime::FromYMDHMS(2026, 12, 1, 12, 0, 0));
        // Both fakes go in before Start opens a level and boots the rig. Each SetUp installs new
        // ones, so these pointers change after Fresh.
        remote = neighbours::InstallRemoteConfig();
        ads = neighbours::InstallAdAdapter();
        // Everything is available by default; a test switches off just the one condition it is
        // about.
        ads->ready = true;
        ads->interstitialReady = true;
        ads->rewardedReady = true;
    }
    // The clock override, developer mode and the tutorial flag are process-wide. They are undone
    // here so that they reach neither the next test nor the next case started through Fresh.
    void TearDown() override {
        engine::Clock::ClearOverride();
        engine::Application::SetDevMode(false);
        UI_WinScreenTutor::isTutorLevel = false;
        FlowTest::TearDown();
    }
    // Boots the rig with the remote answer given and opens a level.
    AdController* Start(const std::map<std::string, std::string>& remoteValues = {}, const std::string& level = "Level_005") {
        Open(level);
        Step();
        remote->Answer(RemoteConfigOrigin::Remote, remoteValues);
        // A failed wait is recorded but does not stop the function, because it has to return a
        // pointer.
        EXPECT_TRUE(StepUntilInited());
        return CoreSingleton<AdController>::Get();
    }
    // A fresh rig for each case of a table after the first.
    void Fresh() {
        if (!first_) {
            TearDown();
            SetUp();
        }
        first_ = false;
    }
    static PurchaseManager* Purchases() { return CoreSingleton<PurchaseManager>::Get(); }

private:
    bool first_ = true;
};

TEST_F(AdPolicy, EveryInterstitialRequestRunsItsActionExactlyOnce) {
    struct Case {
        const char* path;
        // Runs after Start, so every case boots the same rig and then changes a single condition.
        std::function<void(AdPolicy&, AdController*)> arrange;
        int shown;  // interstitials the adapter was asked for
    };
    const std::vector<Case> cases = {
        {"advertisements off for the store",
         [](AdPolicy&, AdController*) {
             GlobalConfigs::Get()->storeInfo.storeType = static_cast<GlobalConfigs::StoreInfo::StoreType>(7);
         },
         0},
        {"within 1 s of the last close", [](AdPolicy&, AdController* c) { c->lastInterShowTime = static_cast<float>(engine::Time::unscaledTime) - 0.5f; }, 0},
        {"a tutorial result", [](AdPolicy&, AdController*) { UI_WinScreenTutor::isTutorLevel = true; }, 0},
        {"the adapter not initialised", [](AdPolicy& t, AdController*) { t.ads->ready = false; }, 0},
        {"the gate says no (no-ads bought)", [](AdPolicy&, AdController*) { Purchases()->noADS = true; }, 0},
        {"none ready while online", [](AdPolicy& t, AdController*) { t.ads->interstitialReady = false; }, 0},
        {"shown and closed", [](AdPolicy&, AdController*) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Fresh();
        AdController* ads_ = Start();
        // Read before arrange can change it and put back at the end of the pass, so the first
        // case's store type does not reach the later ones.
        const auto store = GlobalConfigs::Get()->storeInfo.storeType;
        c.arrange(*this, ads_);
        int runs = 0;
        ads_->ShowInterstitial("Next_Level", false, [&runs] { ++runs; });
        // The extra frames would expose an action that runs a second time.
        Steps(3);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(ads->interstitialsShown, c.shown);
        // Whether or not an advertisement was shown, no stop token or mute may be left behind.
        EXPECT_FALSE(OfflineTimeController::IsGameStopped());
        EXPECT_TRUE(SettingsController::AdsSoundOn());
        GlobalConfigs::Get()->storeInfo.storeType = store;
    }
}

TEST_F(AdPolicy, OfflineWithNothingReadyTheLevelNoticeClosesTheRequestOnce) {
    AdController* c = Start();
    ads->interstitialReady = false;
    engine::Reachability::Set(false);
    // Uses the HUD the level brought, if there is one, and otherwise makes a bare one, since the
    // policy needs a place to find the notice panel.
    UI_GameCanvas* hud = engine::World::FindObjectOfType<UI_GameCanvas>();
    if (!hud) hud = engine::GameObject::Create("HUD")->AddComponent<UI_GameCanvas>();
    engine::GameObject* notice = engine::GameObject::Create("NoInternetInform");
    hud->noInternetInformPanel = notice->AddComponent<NoInternetInformPanel>();
    // The notice starts hidden, so finding it active later proves that the request opened it.
    notice->SetActive(false);
    // Kept to show that the gap restarts although no advertisement was watched.
    const engine::DateTime before = c->lastAdWatched;

    int runs = 0;
    c->ShowInterstitial("Next_Level", false, [&runs] { ++runs; });
    EXPECT_EQ(runs, 0) << "the action waits for the notice";
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_GT(c->lastAdWatched.Ticks(), before.Ticks()) << "the gap restarts";
    EXPECT_TRUE(c->InterWasShown());
    auto* panel = notice->GetComponent<NoInternetInformPanel>();
    // Closing the panel is what runs the waiting action. The second close must find nothing left
    // to run.
    panel->ClosePanel();
    panel->ClosePanel();  // a second tap on the closing notice
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(AdPolicy, TheGateCountsWholeSecondsLevelsAndTheNoAdsPurchase) {
    struct Case {
        const char* what;
        const char* level;
        double secondsSinceLast;
        bool noAds;
        // A debug request passes the gate even after the no-ads purchase, as the last two cases
        // show.
        bool debug;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"29.9 s after the last is 29 whole seconds", "Level_010", 29.9, false, false, false},
        {"30.0 s after the last", "Level_010", 30.0, false, false, true},
        {"level index 3 is below adInterStart 5 minus 1", "Level_004", 600, false, false, false},
        {"level index 4", "Level_005", 600, false, false, true},
        {"no-ads bought", "Level_010", 600, true, false, false},
        {"no-ads bought, debug request", "Level_010", 600, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Sets a gap of 30 seconds and a first level of 5. Level_004 has index 3, which is less
        // than 5 - 1 = 4, so it is refused; Level_005 has index 4 and passes.
        AdController* p = Start({{"interDelay", "30"}, {"adInterStart", "5"}}, c.level);
        // Counted back from the policy's own clock. The gap is cut to whole seconds before the
        // comparison: 29.9 becomes 29 and is refused, 30.0 stays 30 and passes.
        p->lastAdWatched = OfflineTimeController::UtcNow().AddSeconds(-c.secondsSinceLast);
        Purchases()->noADS = c.noAds;
        int runs = 0;
        p->ShowInterstitial("Next_Level", c.debug, [&runs] { ++runs; });
        EXPECT_EQ(ads->interstitialsShown, c.shown ? 1 : 0);
        // A refusal still runs the action, so the game's flow goes on either way.
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(AdPolicy, AfterAProcessStartTheGapHasPassed) {
    // The gap is 600 s, or 10 minutes. A new controller puts its last advertisement 20 minutes
    // back, so the first request passes.
    AdController* p = Start({{"interDelay", "600"}});
    const double since = (OfflineTimeController::UtcNow() - p->lastAdWatched).TotalMinutes();
    EXPECT_NEAR(since, 20.0, 0.01);
    p->ShowInterstitial("Next_Level", false, [] {});
    EXPECT_EQ(ads->interstitialsShown, 1);
    // A second request right after the close shows nothing and still runs its action.
    int runs = 0;
    // The debug flag takes the gate out of the question, so what refuses this request is the
    // one-second rule after a close. That rule binds debug requests too.
    p->ShowInterstitial("Next_Level", true, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ads->interstitialsShown, 1);
}

TEST_F(AdPolicy, ARewardedRequestOfflineRaisesTheNoticeThenTheDismissal) {
    AdController* p = Start();
    engine::Reachability::Set(false);
    std::vector<std::string> order;
    // This event holds several listeners, so the handler is removed by its token at the end,
    // before the captured list goes away. The two reward callbacks below are single slots that are
    // simply assigned.
    auto token = AdController::OnInternetFailedConnection.Add([&order] { order.push_back("no internet"); });
    AdController::OnGiveReward = [&order] { order.push_back("reward"); };
    AdController::OnGiveRewardDismissed = [&order] { order.push_back("dismissed"); };
    p->ShowRewarded("Buy_Tips", "Buy_Tips", 1);
    // No frame has been stepped: both callbacks come inside the request, the notice first.
    EXPECT_EQ(order, (std::vector<std::string>{"no internet", "dismissed"}));
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_FALSE(p->RewardIsPreparing());
    AdController::OnInternetFailedConnection.Remove(token);
}

TEST_F(AdPolicy, ARewardedRequestEndsWithOneOutcomeAndClearsThePreparingFlag) {
    struct Case {
        FakeAdAdapter::RewardedResult result;
        // When false, the fake has nothing to show and the result above is not reached: the third
        // case is set to Watched and still gets no reward.
        bool loaded;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {FakeAdAdapter::RewardedResult::Watched, true, {"reward"}},
        {FakeAdAdapter::RewardedResult::Dismissed, true, {"dismissed"}},
        {FakeAdAdapter::RewardedResult::Watched, false, {"dismissed", "not loaded"}},
    };
    for (const Case& c : cases) {
        Fresh();
        AdController* p = Start();
        ads->rewardedResult = c.result;
        ads->rewardedReady = c.loaded;
        std::vector<std::string> order;
        auto token = AdController::OnRewardNotLoad.Add([&order] { order.push_back("not loaded"); });
        AdController::OnGiveReward = [&order] { order.push_back("reward"); };
        AdController::OnGiveRewardDismissed = [&order] { order.push_back("dismissed"); };
        p->ShowRewarded("Collect x2", "Extra_Gold_X2", 40);
        // With nothing loaded the dismissal comes before the "not loaded" event; listeners may
        // rely on that order.
        EXPECT_EQ(order, c.expected);
        EXPECT_FALSE(p->RewardIsPreparing());
        EXPECT_EQ(p->rewPlacement, "Collect x2");
        // Within 1 s of the close the next request is dismissed at once.
        order.clear();
        // The repeat is tried after the watched case alone. There the fake would grant again, so a
        // dismissal can only come from the one-second rule.
        if (c.result == FakeAdAdapter::RewardedResult::Watched && c.loaded) {
            p->ShowRewarded("Collect x2", "Extra_Gold_X2", 40);
            EXPECT_EQ(order, (std::vector<std::string>{"dismissed"}));
        }
        AdController::OnRewardNotLoad.Remove(token);
    }
}

TEST_F(AdPolicy, TheBannerFollowsTheCompletedLevelsAndGoesAtOnceWithTheNoAdsPurchase) {
    // With adBannerStart at 3 the banner needs 3 - 1 = 2 completed levels, so 1 is just below the
    // limit and 2 just reaches it.
    for (int completed : {1, 2}) {
        SCOPED_TRACE(completed);
        Fresh();
        Start({{"adBannerStart", "3"}});
        // Must be set before the load below, because the switch to the new level is when the
        // policy decides about the banner.
        Standard()->levelsComplete = completed;
        Loader()->LoadLevel("Level_006");
        ASSERT_TRUE(FinishSwitch());
        EXPECT_EQ(AdController::BannerState(), completed >= 2);
        EXPECT_EQ(AdController::bannerCanBeOpen, completed >= 2);
        if (completed >= 2) {
            int notices = 0;
            auto token = AdController::NewBannerState.Add([&notices] { ++notices; });
            // The event alone takes the banner down, inside the call and with exactly one notice
            // to listeners.
            PurchaseManager::OnNoAdsBought.Invoke();
            EXPECT_FALSE(AdController::BannerState());
            EXPECT_EQ(notices, 1);
            // The event was raised by hand, so the purchase flag is set by hand too. The next
            // level load reads it and keeps the banner away, though enough levels are complete.
            Purchases()->noADS = true;
            Loader()->LoadLevel("Level_007");
            ASSERT_TRUE(FinishSwitch());
            EXPECT_FALSE(AdController::BannerState()) << "it never returns";
            AdController::NewBannerState.Remove(token);
        }
    }
}

TEST_F(AdPolicy, PackOffersFollowTheCountedInterstitials) {
    struct Case {
        bool saleFailed;
        std::vector<int> offersAfter;  // counted interstitials at which an offer is raised
    };
    // Without a failed sale the offers start at the first counted interstitial and return every 3
    // (1, 4, 7, 10). After a failed sale they start at the second and return every 4 (2, 6, 10).
    for (const Case& c : {Case{false, {1, 4, 7, 10}}, Case{true, {2, 6, 10}}}) {
        SCOPED_TRACE(c.saleFailed);
        Fresh();
        // The offer counters are kept in the preferences, so the first pass's counts must be wiped
        // before the controller starts.
        engine::Prefs::DeleteAll();
        AdController* p = Start({}, "Level_012");
        Purchases()->starterPackLastChanceFailed = c.saleFailed;
        int starter = 0, noAds = 0;
        auto a = AdController::ShowStarterPack.Add([&starter] { ++starter; });
        auto b = AdController::ShowNoAdsPack.Add([&noAds] { ++noAds; });
        std::vector<int> offers;
        for (int counted = 1; counted <= 10; ++counted) {
            // Without this, each request after the first would fall within a second of the last
            // close and be refused.
            p->lastInterShowTime = -1000;
            p->ShowInterstitial("Next_Level", false, [] {});
            // Taken after the interstitial and before StartLevel, so only an offer raised by the
            // level start is noted. Adding both counters catches either kind of pack.
            const int before = starter + noAds;
            p->StartLevel();
            if (starter + noAds > before) offers.push_back(counted);
        }
        EXPECT_EQ(offers, c.offersAfter);
        // The kind of pack that does not belong to the case must not be offered even once: the
        // starter pack after a failed sale, the no-ads pack otherwise.
        EXPECT_EQ(c.saleFailed ? starter : noAds, 0);
        // Each of the two paths keeps its count under its own key.
        EXPECT_TRUE(engine::Prefs::HasKey(c.saleFailed ? "FirstTimeCounter" : "FirstTimeCounterStarter"));
        AdController::ShowStarterPack.Remove(a);
        AdController::ShowNoAdsPack.Remove(b);
    }
}

TEST_F(AdPolicy, FullScreenAdvertisementsCountOnlyWithTheAdChestAndTravelAsFSAC) {
    AdController* p = Start();
    int viewed = 0;
    auto token = AdController::FullScreenAdViewed.Add([&viewed] { ++viewed; });
    // This one is shown but not counted, because the chest's preference is not set yet.
    p->ShowInterstitial("Next_Level", true, [] {});
    EXPECT_EQ(p->FullScreenAdsCount(), 0);
    // The count depends on this preference. It is read when an advertisement is viewed, so setting
    // it now affects the next ones without a restart.
    engine::Prefs::SetInt("Decoration_AD CHEST_0", 1);
    p->lastInterShowTime = -1000;
    p->ShowInterstitial("Next_Level", true, [] {});
    // Rewarded advertisements count as well: one interstitial and one rewarded make 2.
    p->ShowRewarded("Strange_Chest", "Strange_Chest", 1);
    EXPECT_EQ(p->FullScreenAdsCount(), 2);
    // The event is raised for counted views alone; the first interstitial added nothing here
    // either.
    EXPECT_EQ(viewed, 2);
    // Set directly, so the saved text can be compared exactly.
    p->fullScreenAdsCount = 3;
    EXPECT_EQ(p->SaveData(), R"({"fSAC":3})");
    p->LoadData("");
    EXPECT_EQ(p->FullScreenAdsCount(), 0);
    p->LoadData(R"({"fSAC":3})");
    EXPECT_EQ(p->FullScreenAdsCount(), 3);
    p->ResetFullScreenAdsConuter();
    EXPECT_EQ(p->FullScreenAdsCount(), 0);
    AdController::FullScreenAdViewed.Remove(token);
}

TEST_F(AdPolicy, DebugOperationsActOnlyInADeveloperRun) {
    AdController* p = Start();
    int rewards = 0;
    AdController::OnGiveReward = [&rewards] { ++rewards; };
    // The order matters: rewards adds up over both passes, 0 after the first and 1 after the
    // second, while the interstitials are compared with a count taken in each pass.
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        engine::Application::SetDevMode(dev);
        const int shownBefore = ads->interstitialsShown;
        // Clears the one-second rule, so in the first pass only developer mode can be the reason
        // that nothing is shown.
        p->lastInterShowTime = -1000;
        p->ShowAdDebuger();
        p->ToggleBannerState();
        p->DebugShowInterstitial();
        EXPECT_EQ(rewards, dev ? 1 : 0);
        // The banner starts off, so one accepted toggle turns it on and an ignored one leaves it
        // off.
        EXPECT_EQ(AdController::BannerState(), dev);
        EXPECT_EQ(ads->interstitialsShown - shownBefore, dev ? 1 : 0);
    }
    // Written in the first pass: an ignored operation leaves a log line with its name.
    EXPECT_TRUE(Logged("ShowAdDebuger is a developer operation (--dev); ignored"));
    // The debug interstitial's close puts the gap 20 minutes back.
    EXPECT_NEAR((OfflineTimeController::UtcNow() - p->lastAdWatched).TotalMinutes(), 20.0, 0.01);
}

}  // namespace
