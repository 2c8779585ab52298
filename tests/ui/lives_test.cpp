// The lives counter and its recharge, the refill window and its offers, and the play button that
// refuses to start without lives.
#include <gtest/gtest.h>

#include <string>

#include "core/economy/LifeController.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/renderer.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "services/ads/AdController.h"
#include "ui/UIPlayButton.h"
#include "ui/controls/UI_Restart.h"
#include "ui/lives/LifeUpdater.h"
#include "ui/lives/UI_HealthUpPanelContainer.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

using engine::GameObject;

namespace {

// Fixture for lives. The count, its limit and the countdown are static in LifeController, so
// counters, refill windows and play buttons in a scene share them. Tests open a level, build the
// objects they need, set the shared values and then step frames or raise events.
class Lives : public ui_rig::UiRigTest {
protected:
    static engine::Text* NewText(const char* name) { return GameObject::Create(name)->AddComponent<engine::Text>(); }
    // A lives counter with its count text and countdown panel.
    LifeUpdater* Counter() {
        GameObject* g = GameObject::Create("Lives");
        // Kept inactive until its fields are assigned, so the component becomes active with its
        // texts and panel in place.
        g->SetActive(false);
        auto* c = g->AddComponent<LifeUpdater>();
        c->currentLifeCountText = NewText("Count");
        c->nextLifeTimerText = NewText("Timer");
        c->currentLifeCountPanel = GameObject::Create("CountdownPanel");
        g->SetActive(true);
        return c;
    }
    // A refill window: a closed panel under the container, and one coin offer.
    UI_HealthUpPanelContainer* Window(bool second = false) {
        GameObject* root = GameObject::Create(second ? "SecondRefill" : "Refill");
        // Inactive while it is wired, for the same reason as the counter. The inner panel stays
        // closed when the root is switched on, so an open panel later is the container's own
        // doing.
        root->SetActive(false);
        auto* w = root->AddComponent<UI_HealthUpPanelContainer>();
        GameObject* panel = GameObject::Create("HealthUpPanel", &root->transform());
        panel->SetActive(false);
        w->HealthUpPanel = panel;
        w->panel = panel->AddComponent<UI_Panel>();
        // Tells the level menu's window from the level's own one; the two react to different
        // requests.
        w->isSecondPanelInScene = second;
        GameObject* offer = GameObject::Create("CoinsOffer", &panel->transform());
        auto* b = offer->AddComponent<UI_HealthUpButton>();
        b->coinsText = NewText("Price");
        b->healthText = NewText("Quant");
        root->SetActive(true);
        return w;
    }
    // Looks at the inner panel, because the container's root stays active while the window is
    // closed.
    static bool Open(const UI_HealthUpPanelContainer* w) { return w->HealthUpPanel->activeSelf(); }
    static LifeController* LivesService() { return CoreSingleton<LifeController>::Get(); }
    // The countdown is in seconds in spite of the name of the field it sets. Call it after the
    // level and its objects exist, so that the values are not changed by their start.
    static void Limits(int count, int limit, float countdown) {
        LifeController::currentLifeCount = count;
        LifeController::recoverableLifeLimit = limit;
        LifeController::dynamicMinutesToRecoverLife = countdown;
    }
};

TEST_F(Lives, TimerTexts) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are rounded before they are split, so 59.6 becomes 60 and reads "01:00". Halves go
    // to the even number: 0.5 gives 0 and 1.5 gives 2. Minutes are not turned into hours, so 3600
    // reads "60:00".
    for (const Case& c : {Case{125, "02:05"}, Case{59.6f, "01:00"}, Case{3600, "60:00"}, Case{7, "00:07"}, Case{0.5f, "00:00"},
                          Case{1.5f, "00:02"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(LifeUpdater::TimerText(c.seconds), c.text);
    }
}

TEST_F(Lives, AFrameThatRunsOutTheCountdownAddsALifeAndReArms) {
    OpenLevel("Level_001");
    LifeUpdater* counter = Counter();
    Limits(2, 5, 0.5f);
    // One frame of 0.6 s passes the 0.5 s left. The count goes from 2 to 3, and the countdown
    // restarts at its full length: the 0.1 s left over is not carried into the next life.
    Step(0.6f);
    const float full = LifeController::minutesToRecoverLife * 60;
    EXPECT_EQ(LifeController::currentLifeCount, 3);
    EXPECT_FLOAT_EQ(LifeController::dynamicMinutesToRecoverLife, full);
    EXPECT_EQ(counter->currentLifeCountText->text, "3");

    // At the limit the countdown stands and its panel hides (but in god mode).
    Limits(5, 5, 30);
    EventsController::OnLifeAdd.Invoke();
    Step(1);
    EXPECT_FLOAT_EQ(LifeController::dynamicMinutesToRecoverLife, full);
    EXPECT_FALSE(counter->currentLifeCountPanel->activeSelf());
}

TEST_F(Lives, TwoCountersTickTheCountdownOncePerFrame) {
    OpenLevel("Level_001");
    Counter();
    Counter();
    Limits(1, 5, 100);
    // Ten frames of half a second take 5 s off, from 100 to 95. If each counter took its own share
    // of the common countdown, the result would be 90.
    Steps(10, 0.5f);
    EXPECT_NEAR(LifeController::dynamicMinutesToRecoverLife, 95.0f, 1e-3);
}

TEST_F(Lives, ACountBelowTheLimitWithoutCountdownOnlyLogs) {
    OpenLevel("Level_001");
    LifeUpdater* counter = Counter();
    // A count below the limit with a countdown of 0 is a state with nothing to run out.
    Limits(1, 5, 0);
    engine::Log::StartCapture();
    EventsController::OnLifeSpend.Invoke();
    EXPECT_TRUE(Logged("no argument"));
    // The zero must not be read as a countdown that has just ended, which would add a life on this
    // frame.
    Step(1);
    EXPECT_EQ(LifeController::currentLifeCount, 1);
    EXPECT_EQ(counter->currentLifeCountText->text, "1");
}

TEST_F(Lives, OffersChargeWhatTheyShow) {
    OpenLevel("Level_001");
    UI_HealthUpPanelContainer* w = Window();
    auto* offer = w->GetComponentInChildren<UI_HealthUpButton>(true);
    ASSERT_NE(offer, nullptr);
    w->HealthUpPanel->SetActive(true);  // the labels are written when the window first opens
    EXPECT_EQ(offer->coinsText->text, "1000");
    EXPECT_EQ(offer->healthText->text, "+3");
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    int stores = 0;
    // Adds one only when the reason is coins. The total runs across the cases below, so it stays
    // at 1 after the first.
    EventsController::GoToStore.Add([&](EventsController::GoToStoreReason r) { stores += r == EventsController::GoToStoreReason::COINS; });
    struct Case {
        int coins;
        int bound;  // the price bound on the button
        int livesAfter, coinsAfter, storesAfter;
        bool warned;
    };
    // With 199 coins the purchase is one short: no life is added and the store is opened. With 200
    // the lives go from 1 to 4 and nothing is left. In the last case 200 of the 250 are taken
    // although the button passes 100, so 50 remain and a warning is logged.
    const Case cases[] = {
        {199, 200, 1, 199, 1, false},
        {200, 200, 4, 0, 1, false},
        {250, 100, 4, 50, 1, true},  // the bound price differs: the shown one is charged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Lives and coins are set again for each case, since the purchase before it has changed
        // both.
        SetLives(1);
        wallet->coins.quantity = c.coins;
        engine::Log::StartCapture();
        offer->HealthUpForCoins(c.bound);
        EXPECT_EQ(LifeController::currentLifeCount, c.livesAfter);
        EXPECT_EQ(wallet->GetResource(ResourcesController::ResourceType::COIN), c.coinsAfter);
        EXPECT_EQ(stores, c.storesAfter);
        EXPECT_EQ(Logged("charges the price it shows"), c.warned);
    }
    // The advertisement offer grants only when the advertisement was watched.
    SetLives(0);
    ads->rewardedReady = true;
    // The advertisement is available but closed early, so the count has to stay at 0.
    ads->rewardedResult = neighbours::FakeAdAdapter::RewardedResult::Dismissed;
    offer->HealthUpForAdd();
    EXPECT_EQ(LifeController::currentLifeCount, 0);
}

TEST_F(Lives, OnALevelWithoutLivesTheWindowOpensAfterTheInterstitialAndStaysUntilALife) {
    OpenLevel("Level_001");
    // The lives are gone before the window is created, so it has to find this out by itself
    // without a spend event.
    SetLives(0);
    AdController* adc = CoreSingleton<AdController>::Get();
    // While an interstitial is on screen the window logs its wish to open but waits. It opens
    // within two frames once this flag is cleared.
    adc->isWatchingInterstitial = true;
    engine::Log::StartCapture();
    UI_HealthUpPanelContainer* w = Window();
    Steps(3);
    EXPECT_TRUE(Logged("<color=red>EShowHealthPanel </color>True"));
    EXPECT_FALSE(Open(w));
    adc->isWatchingInterstitial = false;
    Steps(2);
    EXPECT_TRUE(Logged("<color=red> ALL LIFE SPEND</color>"));
    EXPECT_TRUE(Open(w));
    // With no lives left, hiding does not last: the window is open again two frames later.
    w->Hide();
    Steps(2);
    EXPECT_TRUE(Open(w));
    LivesService()->AddLife(1);
    // A new life releases the window, which then closes without a further call. Forty frames leave
    // time for its closing animation.
    Steps(40);
    EXPECT_TRUE(w->canBeClosed);
    EXPECT_FALSE(Open(w));

    // The level menu's window opens on its own request only; a refused restart opens both.
    UI_HealthUpPanelContainer* second = Window(true);
    // Closed directly, so that the check below shows whether the settings request opened this
    // window too.
    w->HealthUpPanel->SetActive(false);
    SetLives(0);
    UIPlayButton::OnAllLifeSpendCallPanelFromSettings.Invoke();
    Steps(2);
    EXPECT_TRUE(Open(second));
    EXPECT_FALSE(Open(w));
    second->HealthUpPanel->SetActive(false);
    // A single life is not enough for a restart here. The restart is refused, both windows open
    // and the life is not spent.
    SetLives(1);
    auto* restart = GameObject::Create("Restart")->AddComponent<UI_Restart>();
    restart->Yes();
    Steps(2);
    EXPECT_TRUE(Open(w));
    EXPECT_TRUE(Open(second));
    EXPECT_EQ(LifeController::currentLifeCount, 1);
}

TEST_F(Lives, OnARatsLevelTheWindowNeitherForcesItselfNorOpensOnARefusedRestart) {
    OpenLevel("Level_Rats_01");
    SetLives(0);
    // On a rats level the window is not forced open at zero lives and may be closed, since such a
    // level is played without them.
    UI_HealthUpPanelContainer* w = Window();
    Steps(3);
    EXPECT_FALSE(Open(w));
    EXPECT_TRUE(w->canBeClosed);
    // The refusal is raised directly, so the test shows that the window ignores it and not that
    // the restart was allowed.
    UI_Restart::NotEnoughtHealthToRestart.Invoke();
    Steps(3);
    EXPECT_FALSE(Open(w));
}

TEST_F(Lives, PlayButtonWithoutLivesOpensTheWindowAndInGodModePlays) {
    OpenLevel("Level_001");
    UI_HealthUpPanelContainer* w = Window();
    SetLives(3);
    // The designed action opens a panel.
    GameObject* host = GameObject::Create("Play");
    // The button gets its action while the host is inactive, so the play component finds it there
    // when it becomes active.
    host->SetActive(false);
    auto* button = host->AddComponent<engine::Button>();
    int played = 0;
    auto* play = host->AddComponent<UIPlayButton>();
    auto* counter = GameObject::Create("PlayCounter")->AddComponent<UI_Panel>();
    counter->gameObject()->SetActive(false);
    // The panel opened by this action is the sign that a press got through; a refused press must
    // leave it closed and open the refill window instead.
    button->onClick.AddPersistent(counter, "ShowWithoutAnim");
    host->SetActive(true);

    struct Case {
        int lives;
        bool god;
        bool plays;
    };
    // Zero lives refuse the press, zero lives in god mode let it through, and two lives need no
    // god mode.
    for (const Case& c : {Case{0, false, false}, Case{0, true, true}, Case{2, false, true}}) {
        SCOPED_TRACE(c.lives);
        SetLives(c.lives);
        LivesService()->godModeData = LifeController::GodModeData{c.god, "", ""};
        // The button keeps the result of its last check, so it has to look again after the lives
        // and god mode were changed.
        play->Recheck();
        counter->gameObject()->SetActive(false);
        w->HealthUpPanel->SetActive(false);
        engine::Log::StartCapture();
        button->Press();
        Steps(2);
        played = counter->gameObject()->activeSelf();
        EXPECT_EQ(played, c.plays);
        EXPECT_EQ(Open(w), !c.plays);
        EXPECT_EQ(Logged("<color=red> ALL LIFE SPEND</color>"), !c.plays);
    }
    // A life that arrives after the check lets that very press play.
    LivesService()->godModeData.reset();
    SetLives(0);
    play->Recheck();
    counter->gameObject()->SetActive(false);
    // The stored check still says there are no lives. The press has to look at the current count
    // as well, or a life gained in between would be refused.
    SetLives(1);
    button->Press();
    EXPECT_TRUE(counter->gameObject()->activeSelf());
}

TEST_F(Lives, RatePanelIsDueOnceOnItsLevels) {
    struct Case {
        const char* scene;
        bool first, later;
    };
    // Levels 20 and 5 are due on the first check and not on the second, while level 19 is not due
    // at all.
    for (const Case& c : {Case{"Level_020", true, false}, Case{"Level_005", true, false}, Case{"Level_019", false, false}}) {
        SCOPED_TRACE(c.scene);
        OpenLevel(c.scene);
        GameObject* h = GameObject::Create("Play");
        h->AddComponent<engine::Button>();
        auto* play = h->AddComponent<UIPlayButton>();
        play->CheckRatePanel();
        EXPECT_EQ(play->showRatePanel, c.first);
        // The first check has marked the level in the preferences, so asking again must turn the
        // flag off.
        play->CheckRatePanel();
        EXPECT_EQ(play->showRatePanel, c.later);
    }
    // The mark has a key for each level, which is why showing the panel on level 20 did not keep
    // it from level 5.
    EXPECT_EQ(engine::Prefs::GetInt("RatePanel_20"), 1);
}

// The HUD's heart is a canvas skeleton: a slow beat, a hit when a life is spent (the count hidden
// meanwhile), then the slow beat again.
TEST_F(Lives, HudHeartBeatsSlowlyAndPlaysItsHit) {
    OpenLevel("Level_002");
    auto* counter = HudChild("Lives")->GetComponent<LifeUpdater>();
    ASSERT_NE(counter, nullptr);
    engine::CanvasSkeletonAnimation* heart = counter->skeletonGraphic.get();
    ASSERT_NE(heart, nullptr);
    ASSERT_TRUE(heart->IsValid());
    // An empty track gives an empty name, so a comparison fails plainly instead of dereferencing
    // null.
    auto playing = [heart] { return heart->state()->GetCurrent(0) ? heart->state()->GetCurrent(0)->AnimationName() : ""; };
    EXPECT_EQ(playing(), "idle_slow");
    bool drawn = false;
    // A valid skeleton could still draw nothing, so the last frame's draw commands are searched
    // for an image that belongs to the heart.
    for (const engine::DrawCommand& c : engine::Renderer::Get().LastFrame())
        drawn = drawn || (c.owner == "Heart/heart" && c.kind == engine::DrawKind::Image);
    EXPECT_TRUE(drawn);

    counter->SpendLifeAnimation();
    EXPECT_EQ(playing(), "hit");
    EXPECT_FALSE(counter->currentLifeCountText->gameObject()->activeSelf());
    // Long enough for the hit to finish; the slow beat and the count must then return without
    // another call.
    Run(0.6f);
    EXPECT_EQ(playing(), "idle_slow");
    EXPECT_TRUE(counter->currentLifeCountText->gameObject()->activeSelf());
}

}  // namespace
