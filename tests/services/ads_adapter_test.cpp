// The partner adapter's state machine over the local SDK, and the SDK's placeholder around the
// policy: pause and resume, the stop token and the mute, completion order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device/SettingsController.h"
#include "core/economy/OfflineTimeController.h"
#include "engine/kernel/world.h"
#include "engine/platform/reachability.h"
#include "flow_fixture.h"
#include "engine/widgets/selectable.h"
#include "services/shop/PurchaseManager.h"
#include "services/ads/AdController.h"
#include "services/ads/AdControllerVELMORRa.h"
#include "services/ads/AdStandInSdk.h"
#include "services/ads/InertAdapters.h"

namespace {

using Outcome = AdStandInSdk::Outcome;

// The adapter alone, its callbacks written down in order.
class PartnerAdapter : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* host = engine::GameObject::Create("Ads");
        adapter = host->AddComponent<AdControllerVELMORRa>();
        // Builds callbacks that append a fixed text. The inner lambda keeps the bare pointer, so
        // pass only string literals or text that outlives the adapter.
        auto note = [this](const char* what) { return [this, what] { events.push_back(what); }; };
        adapter->interstitialOnStartShowing = note("inter start");
        adapter->interstitialOnClose = note("inter close");
        // The controller type goes into the recorded text, so a success reported with a type other
        // than MEDIATOR fails the comparison.
        adapter->interstitialOnSuccess = [this](AdControllerSpecific::AdControllerType t) {
            events.push_back(t == AdControllerSpecific::AdControllerType::MEDIATOR ? "inter success MEDIATOR" : "inter success");
        };
        adapter->rewardedOnStartShowing = note("rew start");
        adapter->rewardedOnClose = note("rew close");
        adapter->rewardedOnSuccess = note("rew success");
        adapter->rewardedNotLoaded = note("rew not loaded");
        adapter->initSuccess = note("init");
        adapter->initFailedWith = [this](const std::string& m) { events.push_back("init failed: " + m); };
    }
    // Takes the adapter through its initialisation and then drops the "init" entry, so a test
    // compares only the events it caused itself.
    void Init() {
        adapter->Init();
        // The SDK answers one frame after the request; without this step the adapter would still
        // count as not initialised.
        Step();
        events.clear();
    }
    // The SDK answers nothing by itself: the test brings pause and resume.
    void Manual(int requests) {
        // One script is queued for each request the test will make, interstitial or rewarded.
        for (int i = 0; i < requests; ++i) AdStandInSdk::instance().scripts.push_back({Outcome::NoFill});
    }
    AdControllerVELMORRa* adapter = nullptr;
    // Tests compare the whole list, so an extra, missing or reordered callback fails them.
    std::vector<std::string> events;
    using V = std::vector<std::string>;
};

TEST_F(PartnerAdapter, AnInterstitialIsWatchedWhenThePauseComesWithinHalfASecond) {
    Init();
    Manual(1);
    adapter->ShowInterstitial("Next_Level");
    Steps(18, 1.0f / 60);  // 0.3 s
    // The application pause stands for the advertisement covering the game. It is what raises
    // "inter start"; the request alone has recorded nothing yet.
    engine::World::SendApplicationPause(true);
    EXPECT_EQ(events, V{"inter start"});
    // Far longer than the half-second wait, so a wait still running during the pause would add an
    // early or second close.
    Steps(20, 1.0f);  // 20 s away
    engine::World::SendApplicationPause(false);
    // Success must come before the close. The extra parentheses keep the commas inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(events, (V{"inter start", "inter success MEDIATOR", "inter close"}));
}

TEST_F(PartnerAdapter, NoPauseClosesAfterTheWaitWithoutSuccess) {
    Init();
    // Two interstitial requests and one rewarded request follow.
    Manual(3);
    adapter->ShowInterstitial("Next_Level");
    Steps(15);  // 0.25 s: a second request restarts the wait
    adapter->ShowInterstitial("Next_Level");
    // By now 0.7 s have passed since the first request. Had its wait not been restarted, a close
    // would have appeared at 0.5 s.
    Steps(27);  // 0.45 s after the second
    EXPECT_TRUE(events.empty());
    Steps(4);
    // 31 frames after the second request is about 0.52 s, just past the wait. Two requests give a
    // single close.
    EXPECT_EQ(events, V{"inter close"});
    events.clear();
    adapter->ShowRewarded("Buy_Tips");
    // The rewarded wait is longer: nothing after 57 frames (0.95 s), closed by frame 61 (about
    // 1.02 s).
    Steps(57);
    EXPECT_TRUE(events.empty());
    Steps(4);
    EXPECT_EQ(events, V{"rew close"});
}

TEST_F(PartnerAdapter, InitialisationAnswersInTheNextFrameAndAFailureIsFinal) {
    AdStandInSdk::instance().settings.initFails = true;
    adapter->Init();
    // Nothing is reported from inside Init, even when it is going to fail.
    EXPECT_TRUE(events.empty());
    Step();
    EXPECT_EQ(events, V{"init failed: advertisements are not available"});
    EXPECT_FALSE(adapter->IsInited());
    events.clear();
    // After a failed start both requests are answered inside the call, with no frame in between.
    // The interstitial reports a close, so whoever waits for it can go on; the rewarded one
    // reports that nothing is loaded.
    adapter->ShowInterstitial("Next_Level");
    adapter->ShowRewarded("Buy_Tips");
    EXPECT_EQ(events, (V{"inter close", "rew not loaded"}));
}

TEST_F(PartnerAdapter, FixedAnswersOfThePartnerAndTheInertNetwork) {
    Init();
    EXPECT_FLOAT_EQ(adapter->BannerHeight(), 153.59999f);
    EXPECT_TRUE(adapter->RewardedIsReady());
    // The debug call grants the reward directly; the request count below shows that the SDK was
    // not asked.
    adapter->ShowAdDebug();
    EXPECT_EQ(events, V{"rew success"});
    EXPECT_EQ(AdStandInSdk::instance().rewardedRequests, 0);
    AdStandInSdk::instance().settings.bannerFill = true;
    adapter->ShowBanner();
    EXPECT_TRUE(AdStandInSdk::instance().BannerShown());
    adapter->HideBanner();
    EXPECT_FALSE(adapter->BannerIsOpen());
    EXPECT_FALSE(AdStandInSdk::instance().BannerShown()) << "hiding takes the SDK's banner away too";

    // This adapter reports itself initialised but has nothing to show, so a caller has to check
    // readiness as well.
    AdControllerNetworkAds network;
    EXPECT_TRUE(network.IsInited());
    EXPECT_FALSE(network.RewardedIsReady() || network.InterstitialIsReady() || network.BannerIsOpen());
    EXPECT_EQ(network.BannerHeight(), 0.0f);
}

// The whole road through the policy, the partner adapter and the placeholder.
class Placeholder : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Reachability::Set(true);
        // Short cards keep the frame limits below sufficient: at 60 frames a second, 200 frames
        // are about 3.3 s and 260 about 4.3 s.
        AdStandInSdk::instance().settings.interstitialSeconds = 2;
        AdStandInSdk::instance().settings.rewardedSeconds = 3;
        Open("Level_005");
        ASSERT_TRUE(StepUntilInited());
        ads = CoreSingleton<AdController>::Get();
        ASSERT_TRUE(ads->IsInitialized());
    }
    // Whether the policy holds the game (token and mute) right now.
    static bool Held() { return OfflineTimeController::IsGameStopped() && !SettingsController::AdsSoundOn(); }
    static bool Released() { return !OfflineTimeController::IsGameStopped() && SettingsController::AdsSoundOn(); }
    AdController* ads = nullptr;
};

TEST_F(Placeholder, AnInterstitialHoldsTheGameExactlyWhileItsCardShows) {
    std::vector<std::string> log;
    int runs = 0;
    ads->ShowInterstitial("Next_Level", false, [&] { ++runs; });
    EXPECT_FALSE(AdStandInSdk::instance().Showing()) << "the card comes in the next frame";
    Step();
    ASSERT_TRUE(AdStandInSdk::instance().Showing());
    EXPECT_NE(engine::GameObject::Find("AdPlaceholder"), nullptr);
    EXPECT_TRUE(Held());
    EXPECT_TRUE(ads->IsWatchingInterstitial());
    // The card must close by itself within 200 frames; nothing here presses a button.
    EXPECT_TRUE(StepUntil([] { return !AdStandInSdk::instance().Showing(); }, 200));
    // The action has already run by the frame in which the card is found gone.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Released());
    // Extra frames would expose a second run of the action, and they give the card's object time
    // to be destroyed.
    Steps(5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(engine::GameObject::Find("AdPlaceholder"), nullptr);
}

TEST_F(Placeholder, RewardedCardsEndEachWayWithTheRightOutcome) {
    struct Case {
        const char* what;
        AdStandInSdk::Script script;
        int rewards;
        // Whether the token and the mute are still in place at the moment the reward is granted.
        bool grantedWhileHeld;
    };
    const std::vector<Case> cases = {
        {"watched to its end: the reward after the resume", {Outcome::Watch}, 1, false},
        {"completed while still paused: granted at once, released at the resume", {Outcome::CompleteWhilePaused}, 1, true},
        {"closed early: no reward", {Outcome::CloseEarly, -1, 1.0f}, 0, false},
        {"no fill: closed after the wait, no reward", {Outcome::NoFill}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves the previous rewarded time far back, so the short refusal period after a close
        // cannot affect this case.
        ads->lastRewardedShowTime = -1000;
        AdStandInSdk::instance().scripts.push_back(c.script);
        int rewards = 0, dismissals = 0;
        bool heldAtGrant = false;
        // The handlers capture this pass's locals by reference, so every pass must assign new ones
        // before its request.
        AdController::OnGiveReward = [&] {
            ++rewards;
            heldAtGrant = Held();
        };
        AdController::OnGiveRewardDismissed = [&] { ++dismissals; };
        ads->ShowRewarded("Collect x2", "Extra_Gold_X2", 20);
        EXPECT_TRUE(ads->RewardIsPreparing());
        // The card appears in the frame after the request, so two frames are enough to see it.
        Steps(2);
        // Without a fill there is no card, so the checks on the card and the hold are left out.
        if (c.script.outcome != Outcome::NoFill) {
            EXPECT_TRUE(AdStandInSdk::instance().Showing());
            EXPECT_TRUE(Held());
        }
        Steps(260);
        EXPECT_EQ(rewards, c.rewards);
        // Even an early close or a missing fill raises no dismissal here; the request just ends
        // without a reward.
        EXPECT_EQ(dismissals, 0);
        // Stays false when no reward is granted, which is why those cases expect false.
        EXPECT_EQ(heldAtGrant, c.grantedWhileHeld);
        EXPECT_TRUE(Released());
        EXPECT_FALSE(ads->RewardIsPreparing());
    }
}

TEST_F(Placeholder, TheRewardedCardsCloseButtonEndsItEarly) {
    int rewards = 0;
    AdController::OnGiveReward = [&] { ++rewards; };
    ads->ShowRewarded("Buy_Tips", "Buy_Tips", 1);
    Steps(2);
    engine::GameObject* close = engine::GameObject::Find("CloseButton");
    ASSERT_NE(close, nullptr);
    // Pressed well before the card's 3 seconds are over, so the end comes from the button and not
    // from the timer.
    close->GetComponent<engine::Button>()->Press();
    Steps(2);
    EXPECT_FALSE(AdStandInSdk::instance().Showing());
    Steps(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Released());
}

TEST_F(Placeholder, ANoAdsPurchaseTakesTheStripOutOfTheFrameAtOnce) {
    AdStandInSdk::instance().settings.bannerFill = true;
    // The banner is decided when a level loads, so a switch is needed before there is a strip to
    // remove.
    Loader()->LoadLevel("Level_006");
    ASSERT_TRUE(FinishSwitch());
    ASSERT_TRUE(AdController::BannerState());
    ASSERT_NE(engine::GameObject::Find("AdBanner"), nullptr);
    // Raising the event is enough: the SDK's banner state drops inside the call, while the object
    // itself lasts until the end of the frame.
    PurchaseManager::OnNoAdsBought.Invoke();
    EXPECT_FALSE(AdStandInSdk::instance().BannerShown());
    Step();  // destruction happens at the end of the frame
    EXPECT_EQ(engine::GameObject::Find("AdBanner"), nullptr);
}

}  // namespace
