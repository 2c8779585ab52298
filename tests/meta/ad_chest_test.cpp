// The advertisement chest: counted advertisements fill the popup and the castle's chest, the full
// chest's panel pays its contents once and empties the count; and the castle HUD's badges.
#include "castle_fixture.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/AdChest.h"
#include "meta/castle/Decoration.h"
#include "services/ads/AdController.h"
#include "ui/result/ResourceTile.h"
#include "ui/widgets/EffectWidgets.h"
#include "ui/widgets/WorldToCanvas.h"

namespace castle_test {
namespace {

using Type = ResourcesController::ResourceType;
using Pack = GlobalConfigs::AdChest::ResPack;

// Runs the advertisement chest without a loaded scene: Build makes the popup, the reward panel,
// the manager and the castle's chest by hand, and Watch shows one rewarded advertisement.
// AdController holds the running count; the popup, the chest and the panel are then checked
// against it, with five advertisements as the target. The hall's chest decoration must be bought
// before an advertisement counts, and that may happen before or after Build. Time passes only
// through stepped frames, so each check on the popup depends on how many steps ran before it.
class AdChest : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        Configs()->adChest.adsQuantToCollect = 5;
        Configs()->adChest.resources = {Pack{Type::COIN, 20}, Pack{Type::HINT, 2}, Pack{Type::LIFE, 1}, Pack{Type::SKIP, 3}};
        // OpenChest is static and outlives the fixture, so the token is kept to take this handler
        // off again in TearDown.
        opens = AdChestManager::OpenChest.Add([this] { ++openEvents; });
    }
    void TearDown() override {
        // The handler captures this fixture; left in place, a later OpenChest would write to an
        // object that is gone.
        AdChestManager::OpenChest.Remove(opens);
        CastleTest::TearDown();
    }
    void Build() {
        engine::GameObject* canvas = Root("Canvas");
        canvas->SetActive(true);
        auto* creator = canvas->AddComponent<WorldToCanvasCreator>();
        creator->parentTr = engine::Ref<engine::RectTransform>(canvas->GetComponent<engine::RectTransform>());
        creator->targetCanvas = creator->parentTr;

        engine::GameObject* p = Root("AdChestPopup");
        popup = p->AddComponent<PopUp_AdChest>();
        popup->popupPanel = engine::Ref<UI_Panel>(p->AddComponent<UI_Panel>());
        popup->counter = Widget<engine::Text>(p, "Counter");
        popup->filler = Widget<engine::Image>(p, "Filler");

        engine::GameObject* q = Root("AdChestPanel");
        panel = q->AddComponent<UI_Panel_AdChest>();
        panel->resourcesParent = engine::Ref<engine::RectTransform>(Child(q, "Resources")->GetComponent<engine::RectTransform>());
        panel->collectButton = Widget<engine::Button>(q, "Collect");
        // The example tile hangs beside Resources, not under it, so a scan of Resources finds only
        // the tiles the panel made for its entries.
        panel->tileExample = Widget<ResourceTile>(q, "Tile");
        panel->tileExample->quantity = Widget<engine::Text>(panel->tileExample->gameObject(), "Quantity");
        panel->tileExample->icon = Widget<engine::Image>(panel->tileExample->gameObject(), "Icon");
        panel->tileExample->gameObject()->SetActive(false);

        engine::GameObject* m = engine::GameObject::Create("AdChestManager");
        manager = m->AddComponent<AdChestManager>();
        manager->popupPanel = engine::Ref<PopUp_AdChest>(popup);
        manager->adChestPanel = engine::Ref<UI_Panel_AdChest>(panel);

        chest = engine::GameObject::Create("adChest")->AddComponent<AdTreasureChest>();
        chest->progressBarTemplate = engine::TemplateRef{"UI/AdChestProgressBar"};
        Step();
    }
    // One rewarded advertisement watched to its end, a little over a second after the last one.
    void Watch() {
        // The wait comes before the advertisement, so on return the popup is at the very start of
        // its fill. It also ages an earlier popup by 70 frames, about 1.17 s.
        for (int i = 0; i < 70; ++i) Step();
        // Both actions are static and may still hold another test's reward; empty ones leave the
        // count as the only effect.
        AdController::OnGiveReward = [] {};
        AdController::OnGiveRewardDismissed = [] {};
        AdController::Get()->ShowRewarded("Test", "Test", 1);
    }
    void Seconds(float s) {
        // Sixty steps make a second. The added half rounds to the nearest frame, so 0.25 s is 15
        // steps and 3.9 s is 234 even if the float product falls just short.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) Step();
    }
    static int Count() { return AdController::Get()->FullScreenAdsCount(); }
    float Fill() const { return popup->filler->fillAmount; }
    std::string Counter() const { return popup->counter->text; }
    bool PopupUp() const { return popup->gameObject()->activeSelf(); }

    PopUp_AdChest* popup = nullptr;
    UI_Panel_AdChest* panel = nullptr;
    AdChestManager* manager = nullptr;
    AdTreasureChest* chest = nullptr;
    int openEvents = 0;
    engine::Event<>::Token opens = 0;
};

TEST_F(AdChest, AdvertisementsCountOnlyOnceTheHallsChestIsOwned) {
    Build();
    Watch();
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(PopupUp());
    // Bought while the castle is already running: the next advertisement counts without building
    // anything again, and the earlier one is not added afterwards.
    Decoration::SetDecorationPurchased("AD CHEST");
    Watch();
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(PopupUp());
    ASSERT_NE(chest->progressBar.get(), nullptr);
    Seconds(3);
    // One of five advertisements is 1 / 5 = 0.2. The 3 s before this also outlast the popup's 0.5
    // s fill and 2 s stay.
    EXPECT_FLOAT_EQ(chest->progressBar->curVal, 0.2f);
    EXPECT_FALSE(PopupUp()) << "a filling chest's popup stays 2 s after its half-second fill";
}

TEST_F(AdChest, TheFifthFillsFromFourFifthsOpensTheChestAndStaysFourSecondsTheSixthStaysTwo) {
    Decoration::SetDecorationPurchased("AD CHEST");
    Build();
    for (int i = 0; i < 4; ++i) Watch();
    // Lets the fourth popup close, so the fifth is measured from a fresh opening.
    Seconds(3);
    ASSERT_EQ(Count(), 4);
    EXPECT_FALSE(chest->opened);
    chest->OnMouseUpAsButton();
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "a chest that is not full does not open its panel";

    Watch();
    // The popup opens on the count before this advertisement, 4 / 5 = 0.8, and moves to the new
    // one during the fill.
    EXPECT_EQ(Counter(), "4 / 5");
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
    // The chest opens with the advertisement itself and does not wait for the popup's bar to reach
    // the end.
    EXPECT_EQ(openEvents, 1);
    EXPECT_TRUE(chest->opened);
    EXPECT_EQ(chest->progressBar.get(), nullptr);
    Seconds(0.25f);
    // Half of the half-second fill covers half of the last fifth: 0.8 + 0.1 = 0.9. One frame moves
    // the bar by about 0.007, so the tolerance allows for a single frame either way.
    EXPECT_NEAR(Fill(), 0.9f, 0.01f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Counter(), "5 / 5");
    // The stay is timed from the full bar: still up at 3.9 s and gone by 4.1 s.
    Seconds(3.9f);
    EXPECT_TRUE(PopupUp());
    Seconds(0.2f);
    EXPECT_FALSE(PopupUp());

    // The sixth: full at once, no second opening, 2 s.
    Watch();
    // The count runs on past the target while the text and the bar stop at five.
    EXPECT_EQ(Count(), 6);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Counter(), "5 / 5");
    EXPECT_EQ(openEvents, 1);
    // There is no fill this time, so the 2 s run from the advertisement: up at 1.9 s, gone by 2.1
    // s.
    Seconds(1.9f);
    EXPECT_TRUE(PopupUp());
    Seconds(0.2f);
    EXPECT_FALSE(PopupUp());
}

TEST_F(AdChest, TheFullChestsPanelPaysEveryShownEntryOnceAndEmptiesTheCountInTheSave) {
    Decoration::SetDecorationPurchased("AD CHEST");
    // Set before Build, so the chest meets a full count on its first frame rather than through an
    // advertisement.
    AdController::Get()->fullScreenAdsCount = 5;
    LifeController::currentLifeCount = 2;
    Build();
    EXPECT_TRUE(chest->opened) << "a full chest shows open on entering the castle";
    chest->OnMouseUpAsButton();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    std::vector<std::string> tiles;
    for (ResourceTile* t : panel->resourcesParent->gameObject()->GetComponentsInChildren<ResourceTile>()) tiles.push_back(t->quantity->text);
    // The factor of five is for display only; the wallet check below expects the plain 20.
    EXPECT_EQ(tiles, (std::vector<std::string>{"100", "2", "1", "3"})) << "20 coins are shown as 100";

    const int coins = ResourcesController::Get()->GetResource(Type::COIN);
    const int hints = HintController::Get()->HintsCount();
    const int skips = SkipController::Get()->GetQuantity();
    panel->Collect();
    // A second press in the same frame, while the panel is still up. Every sum below allows for
    // one payment only.
    panel->Collect();
    EXPECT_EQ(ResourcesController::Get()->GetResource(Type::COIN), coins + 20);
    EXPECT_EQ(HintController::Get()->HintsCount(), hints + 2);
    EXPECT_EQ(LifeController::currentLifeCount, 3);
    EXPECT_EQ(SkipController::Get()->GetQuantity(), skips + 3);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(panel->collectButton->interactable);
    EXPECT_FALSE(chest->opened);
    // The emptied chest closes and gets its progress bar back, standing at 0 of 5.
    ASSERT_NE(chest->progressBar.get(), nullptr);
    EXPECT_FLOAT_EQ(chest->progressBar->curVal, 0.0f);
    Seconds(2.1f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    // The saved game holds the empty count beside the grants: the next run pays nothing again.
    RelaunchCastle(60);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(ResourcesController::Get()->GetResource(Type::COIN), coins + 20);
    EXPECT_EQ(HintController::Get()->HintsCount(), hints + 2);
}

TEST_F(AdChest, ATargetBelowOneReadsAsOneWithOneError) {
    Configs()->adChest.adsQuantToCollect = 0;
    AdController::Get()->fullScreenAdsCount = 3;
    // No Build is needed here: the target, the readiness and the fill are static and read only the
    // configs and the count.
    EXPECT_EQ(AdChestManager::AdsQuantToCollect(), 1);
    EXPECT_TRUE(AdChestManager::IsReadyToGet());
    // The fill is not capped: 3 advertisements over a target of 1 give 3.0.
    EXPECT_FLOAT_EQ(AdChestManager::CurFillVal(), 3.0f);
    // The calls above meet the bad target again and again, yet the log holds one entry and is not
    // flooded.
    EXPECT_EQ(LogIndices("adsQuantToCollect is 0").size(), 1u);
}

TEST_F(AdChest, TheBadgesShowCoinsAboveNineAndAFullDailyChest) {
    PrincessesDataController::UnlockFrog();
    struct Case {
        int coins;
        float secondsToDaily;
        bool gold, chestBadge;
    };
    // The two sides of each limit: 9 coins with 10 s to go light nothing, while 10 coins and 0 s
    // light both badges.
    for (const Case c : {Case{9, 10, false, false}, Case{10, 0, true, true}}) {
        SCOPED_TRACE(c.coins);
        Records().at(0).coinsCount = c.coins;
        RewardManager::dynamicSecondsToDailyReward = c.secondsToDaily;
        engine::GameObject* hud = Root("HUD");
        auto* badges = hud->AddComponent<CastleNotificationsCantainer>();
        badges->GoldNotofocation = engine::Ref<engine::GameObject>(Child(hud, "Gold"));
        badges->ChestNotofocation = engine::Ref<engine::GameObject>(Child(hud, "Chest"));
        badges->UpgradeNotofocation = engine::Ref<engine::GameObject>(Child(hud, "Upgrade"));
        // Switched on only after the three references are set, so the badges' first frame finds
        // them.
        hud->SetActive(true);
        Step();
        EXPECT_EQ(badges->GoldNotofocation->activeSelf(), c.gold);
        EXPECT_EQ(badges->ChestNotofocation->activeSelf(), c.chestBadge);
        EXPECT_FALSE(badges->UpgradeNotofocation->activeSelf());
        // The events light the badges by themselves: in the first case the record still holds 9
        // coins, yet the gold badge comes on.
        RewardManager::OnPrincessRewardCharged.Invoke();
        RewardManager::OnDailyRewardCharged.Invoke();
        EXPECT_TRUE(badges->GoldNotofocation->activeSelf());
        EXPECT_TRUE(badges->ChestNotofocation->activeSelf());
        RewardManager::OnDailyRewardReset.Invoke();
        EXPECT_FALSE(badges->ChestNotofocation->activeSelf());
        // The old HUD goes before the next case builds its own, and the step gives the removal a
        // frame to take effect.
        engine::Object::Destroy(hud);
        Step();
    }
}

}  // namespace
}  // namespace castle_test
