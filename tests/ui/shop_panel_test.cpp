// The shop panel: one instance, which rows it shows, the rows bought for coins, the skip row's
// countdown and the advertisement-not-ready sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy/HintController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "engine/prefs.h"
#include "services/ads/AdController.h"
#include "services/shop/PurchaseManager.h"
#include "services/shop/ShopHandler.h"
#include "services/shop/ShopRows.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {
using engine::Prefs;

// Opens the shop over the castle and checks its single instance, its visible rows, its purchases
// for coins and its wait for an advertisement. Open() loads the castle, opens the shop and steps
// one frame before handing back the shop object, which may be null. Rows depend on saved keys and
// on PurchaseManager, so those are set before the shop is opened. Purchases are judged by the coin
// and hint counts before and after, and SetCoins puts the balance at the exact edge of a price.
class ShopPanel : public ui_rig::UiRigTest {
protected:
    engine::GameObject* Open() {
        OpenLevel("Castle");
        ShopHandler::OpenShop();
        Step();
        return ShopHandler::Shop();
    }
    static int Coins() { return CoreSingleton<ResourcesController>::Get()->GetResource(ResourcesController::ResourceType::COIN); }
    static void SetCoins(int n) {
        // There is no direct setter in use here, so the difference is added; it is negative when
        // the balance has to fall, for example -401 to go from 500 to 99.
        CoreSingleton<ResourcesController>::Get()->AddResource(ResourcesController::ResourceType::COIN, n - Coins());
    }
    static int Hints() { return CoreSingleton<HintController>::Get()->HintsCount(); }
};

TEST_F(ShopPanel, OpensOnceAndAgainAfterClosing) {
    engine::GameObject* first = Open();
    ASSERT_NE(first, nullptr);
    ShopHandler::OpenShop();
    // A second OpenShop keeps the shop that is already open instead of making another.
    EXPECT_EQ(ShopHandler::Shop(), first);
    first->GetComponent<UIShopContoller>()->CloseShop();
    Step();
    EXPECT_EQ(ShopHandler::Shop(), nullptr);
    ShopHandler::OpenShop();
    EXPECT_NE(ShopHandler::Shop(), nullptr);
    EXPECT_NE(ShopHandler::Shop(), first);
}

TEST_F(ShopPanel, RowsFollowWhatIsHeld) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> keys;
        bool container, starter, noAds, bestDeal, super;
    };
    const Case cases[] = {
        {"nothing held", {}, true, true, false, true, true},
        {"starter declined", {{"StarterPackLastChance", "true"}}, true, false, true, true, true},
        {"no ads held", {}, false, true, false, false, true},
        {"unlocker held", {{"UNLOCKER", "x"}}, false, true, false, false, true},
        {"god mode granted", {{"GodMode_v2", "{}"}}, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& [k, v] : c.keys) Prefs::SetString(k, v);
        OpenLevel("Castle");
        // noADS is set from the case's label, so renaming "no ads held" in the table would
        // silently drop that state. The assignment also resets the flag to false for the other
        // cases.
        CoreSingleton<PurchaseManager>::Get()->noADS = std::string(c.what) == "no ads held";
        engine::GameObject* shop = Open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(Child(shop, "StarterPack_NoADS_Container")->activeSelf(), c.container);
        EXPECT_EQ(Child(shop, "StarterPack")->activeSelf(), c.starter);
        EXPECT_EQ(Child(shop, "NoADS")->activeSelf(), c.noAds);
        EXPECT_EQ(Child(shop, "BestDeal")->activeSelf(), c.bestDeal);
        EXPECT_EQ(Child(shop, "SuperPack")->activeSelf(), c.super);
        ShopHandler::CloseShop();
        Step();
        // The keys are removed so that one case does not carry over into the next.
        for (auto& [k, v] : c.keys) Prefs::DeleteKey(k);
    }
}

TEST_F(ShopPanel, ItemsForCoinsCostTheirPriceExactly) {
    engine::GameObject* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto* tips = Child(shop, "TipsForCoins")->GetComponent<StoreRewardTaker>();
    int asked = 0;
    // Counts only requests made for lack of coins; the comparison adds 1 or 0.
    EventsController::GoToStore.Add([&](EventsController::GoToStoreReason r) {
        asked += r == EventsController::GoToStoreReason::COINS;
    });
    const int price = tips->buyableItem.price, hints = Hints();
    // One coin short: nothing is taken or given, and the player is sent to the store instead. The
    // exact price then succeeds and leaves 0.
    SetCoins(price - 1);
    tips->BuyItem();
    EXPECT_EQ(Coins(), price - 1);
    EXPECT_EQ(Hints(), hints);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Logged("Not enough coins"));
    SetCoins(price);
    tips->BuyItem();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Hints(), hints + tips->buyableItem.itemsCount);

    // A row that sells coins cannot be paid for in coins, so the balance and the hints both stay
    // as they were.
    tips->buyableItem.storeItemType = StoreRewardTaker::StoreItemType::Coins;
    SetCoins(price);
    tips->BuyItem();
    EXPECT_EQ(Coins(), price);
    EXPECT_EQ(Hints(), hints + tips->buyableItem.itemsCount);
}

TEST_F(ShopPanel, ARowWithANegativePriceIsDisabled) {
    engine::GameObject* g = engine::GameObject::Create("Broken row");
    // The object is inactive while its fields are filled, so the price is checked on activation
    // with -5 already in place.
    g->SetActive(false);
    auto* button = engine::GameObject::Create("Buy")->AddComponent<engine::Button>();
    auto* row = g->AddComponent<StoreRewardTaker>();
    row->buyableItem = {StoreRewardTaker::StoreItemType::Tips, -5, 3};
    row->buyButton = button;
    g->SetActive(true);
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(Logged("has the price -5; the row is disabled"));
    const int hints = Hints();
    // Calling BuyItem directly goes round the disabled button and must still grant nothing.
    row->BuyItem();
    EXPECT_EQ(Hints(), hints);
}

TEST_F(ShopPanel, SkipCountdownText) {
    // A negative time gives the short form with two fields. 59.9 is cut to 59 and not rounded up,
    // and 90000 s gives 25 hours, so hours do not wrap at 24.
    const std::pair<float, const char*> cases[] = {
        {-1, "00 : 00"}, {59.9f, "00 : 00 : 59"}, {3725, "01 : 02 : 05"}, {90000, "25 : 00 : 00"}};
    for (auto& [seconds, text] : cases) EXPECT_EQ(UI_SkipShop::UpdateTimer(seconds), text) << seconds;
}

TEST_F(ShopPanel, NotReadyPanelRetriesAReadyAdvertisementOnceAndEnds) {
    engine::GameObject* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto* controller = shop->GetComponent<UIShopContoller>();
    // A ready advertisement: the panel does not open.
    ads->rewardedReady = true;
    AdController::OnRewardNotLoad.Invoke();
    EXPECT_FALSE(controller->LoadingRuns());

    ads->rewardedReady = false;
    // With nothing ready, this request starts the loading sequence and opens the panel.
    CoreSingleton<AdController>::Get()->ShowRewarded("Buy_Tips", "Tips", 1);
    Step();
    ASSERT_TRUE(controller->LoadingRuns());
    EXPECT_TRUE(PanelOpen(controller->rewardAdNotReady));
    // Taken before the advertisement becomes ready, so the check after the run shows that the
    // sequence retried exactly once and then ended.
    const int shown = ads->rewardedShown;
    ads->rewardedReady = true;
    Run(3.0f);
    EXPECT_EQ(ads->rewardedShown, shown + 1);
    EXPECT_FALSE(controller->LoadingRuns());
}

}  // namespace
