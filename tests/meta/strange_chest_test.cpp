// The strange chest: its frame on the castle HUD and its panel, which opens the chest for an
// advertisement (or for free without advertisements), counts the coins up and starts the charge.
#include "services/ads/AdStandInSdk.h"
#include "castle_fixture.h"
#include "core/economy/ResourcesController.h"
#include "engine/anim/animator.h"
#include "engine/kernel/time.h"
#include "engine/localization/localize.h"
#include "engine/random.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/UI_StrangeChestPanel.h"
#include "services/ads/AdController.h"
#include "services/shop/ShopRows.h"

namespace castle_test {
namespace {

using ChestState = UI_StrangeChestPanel::State;
using Store = GlobalConfigs::StoreInfo::StoreType;

// The fixture wires the chest's HUD frame and its panel by hand, then drives them through
// AdsWatched and a fake ad adapter whose answer each test can choose. Build must run first,
// because it fills the two pointers the tests share; OpenPanel then activates the panel. Outcomes
// are read in three places that have to agree: the coin balance, the charge held by Rewards(), and
// the state of the widgets.
class StrangeChest : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        // Tests that count shown advertisements rely on this store; the test without
        // advertisements overrides it before it calls Build.
        Configs()->storeInfo.storeType = Store::GOOGLE_PLAY;
    }
    // The frame and its panel (closed, as the scene holds it until the frame's button opens it).
    void Build() {
        engine::GameObject* p = Root("StrangeChestPanel");
        panel = p->AddComponent<UI_StrangeChestPanel>();
        panel->coinsText = Widget<engine::Text>(p, "Coins");
        panel->watchButton = Widget<engine::Button>(p, "Watch");
        panel->T_button = Widget<engine::Localize>(p, "WatchLabel");
        // The label starts on the watch term, so the test without advertisements can prove that
        // opening the panel replaces it with "Store/open".
        panel->T_button->term = "Castle/watch";
        panel->collectGoldButtonAnimator = Widget<engine::Animator>(p, "Gold");
        engine::GameObject* f = Root("StrangeChestFrame");
        frame = f->AddComponent<UI_Frame_StrangeChest>();
        frame->button = Widget<engine::Button>(f, "Button");
        frame->free = Widget<engine::Text>(f, "Free");
        frame->timer = Widget<engine::Text>(f, "Timer");
        frame->uI_StrangeChestPanel = engine::Ref<UI_StrangeChestPanel>(panel);
        // Activation comes last, so whatever the frame does on waking finds its widgets and its
        // panel reference already set.
        f->SetActive(true);
        Step();
    }
    void OpenPanel() {
        panel->gameObject()->SetActive(true);
        Step();
    }
    static int Coins() { return ResourcesController::Get()->GetResource(ResourcesController::ResourceType::COIN); }

    // Both stay null until Build runs, and the scene objects hold the components.
    UI_StrangeChestPanel* panel = nullptr;
    UI_Frame_StrangeChest* frame = nullptr;
};

TEST_F(StrangeChest, TheAdvertisementOpensTheChestPaysOnceAndCountsUpInAboutAThirdOfASecondMore) {
    Build();
    EXPECT_TRUE(frame->button->interactable);
    EXPECT_TRUE(frame->free->gameObject()->activeSelf());
    EXPECT_FALSE(frame->timer->gameObject()->activeSelf());
    OpenPanel();
    EXPECT_EQ(panel->coinsText->text, "?");
    const int before = Coins();
    // No step runs between this call and the checks below, so the advertisement's answer, the
    // credit, the start of the charge and the frame's change of look must all happen inside the
    // call.
    panel->AdsWatched();
    EXPECT_EQ(ads->lastRewardedPlacement, "Strange_Chest");
    EXPECT_GE(panel->rewardCoins, 30);
    EXPECT_LE(panel->rewardCoins, 60);
    EXPECT_EQ(Coins(), before + panel->rewardCoins) << "credited in the opening's own step";
    EXPECT_TRUE(Rewards()->strangeChestIsCharging);
    EXPECT_FALSE(panel->watchButton->interactable);
    EXPECT_FALSE(frame->button->interactable);
    EXPECT_TRUE(frame->timer->gameObject()->activeSelf());

    // The count-up runs in real time: with the game's time stopped it still ends after ~1.33 s.
    const float scale = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    int frames = 0;
    // The cap of 200 frames, about 3.33 s, keeps a count that never ends from hanging the test;
    // the duration check below then fails.
    while (panel->countRoutine.IsRunning() && frames < 200) {
        engine::World::Frame(1.0f / 60.0f, 1.0f / 60.0f);
        ++frames;
    }
    // The time scale is global, so it is put back before the later steps, which need running time.
    engine::Time::timeScale = scale;
    // The tolerance accepts 77 to 82 frames, that is 1.28 s to 1.37 s.
    EXPECT_NEAR(frames / 60.0, 1.33, 0.05);
    // The label shows five times the coins credited: a reward of 42 reads "210" while the balance
    // grows by 42.
    EXPECT_EQ(panel->coinsText->text, std::to_string(panel->rewardCoins * 5));

    // Further collect presses and a second opening pay nothing.
    panel->CollectButtonPress();
    panel->UpdateChargeState();
    Steps(70);
    // The refusal has to come before an advertisement is requested, which is why the shown count
    // is checked to be still 1 as well as the balance.
    panel->AdsWatched();
    EXPECT_EQ(Coins(), before + panel->rewardCoins);
    EXPECT_EQ(ads->rewardedShown, 1);

    // Opened again after the collect: "?" and the closed chest until the next opening.
    panel->gameObject()->SetActive(false);
    OpenPanel();
    EXPECT_EQ(panel->coinsText->text, "?");
    EXPECT_EQ(panel->state, ChestState::Watch);
}

TEST_F(StrangeChest, TheRewardIsAlwaysThirtyToSixtyCoins) {
    Build();
    OpenPanel();
    // Fixed seeds make the forty sampled rewards repeatable, so a failing range can be reproduced.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Global().Seed(seed);
        // Each opening starts a charge that would block the next one, so the flag is cleared by
        // hand and the panel gets some steps before it is opened again.
        Rewards()->strangeChestIsCharging = false;
        Steps(70);
        const int before = Coins();
        panel->AdsWatched();
        // Had a later opening been refused, the balance would not move while rewardCoins kept its
        // old value; the assertion stops there instead of checking a stale reward again.
        ASSERT_EQ(Coins() - before, panel->rewardCoins);
        // The bounds are those of the displayed number: 30 * 5 = 150 and 60 * 5 = 300.
        EXPECT_GE(panel->rewardCoins * 5, 150);
        EXPECT_LE(panel->rewardCoins * 5, 300);
    }
}

TEST_F(StrangeChest, WithoutAdvertisementsTheButtonOpensTheChestAtOnce) {
    Configs()->storeInfo.storeType = Store::CHINA;
    AdStandInSdk::instance().settings.adsEnabled = false;
    // Asserted before anything is built, since the rest proves nothing if advertisements are still
    // on.
    ASSERT_FALSE(Configs()->storeInfo.AdsIsOn());
    Build();
    OpenPanel();
    EXPECT_EQ(panel->T_button->Term(), "Store/open");
    const int before = Coins();
    panel->AdsWatched();
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_EQ(Coins(), before + panel->rewardCoins);
}

TEST_F(StrangeChest, ADismissedAdvertisementGrantsNothingAndStartsNoCharge) {
    Build();
    OpenPanel();
    // The answer is chosen before AdsWatched, because the fake gives it during that call.
    ads->rewardedResult = neighbours::FakeAdAdapter::RewardedResult::Dismissed;
    const int before = Coins();
    panel->AdsWatched();
    // The count of 1 shows that the advertisement did run, so the missing reward comes from the
    // dismissal and not from a request that was never made.
    EXPECT_EQ(ads->rewardedShown, 1);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(Rewards()->strangeChestIsCharging);
    EXPECT_EQ(panel->state, ChestState::Watch);
    EXPECT_TRUE(panel->watchButton->interactable);
    EXPECT_TRUE(frame->button->interactable);
}

TEST_F(StrangeChest, TheFrameCountsTheChargeDownAndTurnsFreeWhenItEnds) {
    Build();
    Rewards()->StartChargeStrangeChest();
    frame->SetState(false);
    // The remaining time is written after the start so that the start cannot overwrite it. 3661.5
    // s is 3600 + 60 + 1 and a half second, which the label drops.
    Rewards()->strangeChestTimer = 3661.5f;
    // A step of zero length refreshes the label without taking time off the charge.
    Step(0);
    EXPECT_EQ(frame->timer->text, "01 : 01 : 01");
    // Half a second already reads as zero although the charge is still running, so the label alone
    // does not tell that the chest is ready.
    Rewards()->strangeChestTimer = 0.5f;
    Step(0);
    EXPECT_EQ(frame->timer->text, "00 : 00 : 00");
    Steps(60);
    EXPECT_FALSE(Rewards()->strangeChestIsCharging);
    EXPECT_TRUE(frame->button->interactable) << "the charged event restores the free look";
    EXPECT_TRUE(frame->free->gameObject()->activeSelf());
    EXPECT_FALSE(frame->timer->gameObject()->activeSelf());
}

// The shop's chest mark follows the charge: shown at its first frame only when the chest is ready,
// hidden when a charge starts and shown again when it ends, and deaf while it is disabled.
TEST_F(StrangeChest, TheShopMarkShowsOnlyWhileTheChestCanBeOpened) {
    for (const bool charging : {false, true}) {
        SCOPED_TRACE(charging ? "charging at the start" : "ready at the start");
        Rewards()->strangeChestIsCharging = charging;
        engine::GameObject* shop = Root("Shop");
        engine::GameObject* mark = Root("ChestMark");
        // The mark starts in the opposite of the expected state, so the first frame has to change
        // it; a container that did nothing would fail in both rounds.
        mark->SetActive(charging);
        auto* marks = shop->AddComponent<ShopNotificationsCantainer>();
        marks->ChestNotofocation = engine::Ref<engine::GameObject>(mark);
        shop->SetActive(true);
        Step();
        EXPECT_EQ(mark->activeSelf(), !charging);

        if (!charging) {
            Rewards()->StartChargeStrangeChest();
            EXPECT_FALSE(mark->activeSelf());
            Rewards()->strangeChestTimer = 0.5f;
            Steps(60);
            ASSERT_FALSE(Rewards()->strangeChestIsCharging);
            EXPECT_TRUE(mark->activeSelf()) << "the charged event shows it again";
            shop->SetActive(false);
            // A listening container would hide the mark on this start, so a mark that stays
            // visible proves that the disabled one ignored the event.
            Rewards()->StartChargeStrangeChest();
            EXPECT_TRUE(mark->activeSelf()) << "a disabled container does not listen";
        }
        engine::GameObject::Destroy(shop);
        engine::GameObject::Destroy(mark);
        // The step lets the destruction finish before the next round creates objects with the same
        // names.
        Step();
    }
}

}  // namespace
}  // namespace castle_test
