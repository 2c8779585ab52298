// Screenshots of the shop into the build folder (screenshots/), each checked as the level screens
// are: every label at least 14 px and inside its row, button or panel, none overlapping.
#include <gtest/gtest.h>

#include <string>

#include "engine/application.h"
#include "engine/kernel/scene.h"
#include "engine/prefs.h"
#include "engine/widgets/scroll_rect.h"
#include "core/economy/SkipController.h"
#include "services/ads/AdController.h"
#include "services/shop/LocalStore.h"
#include "services/shop/ShopHandler.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {

// Tests that need a flag, such as NO_ADS or the developer mode, set it before OpenShop, so it
// holds from the scene's first frame. OpenShop then runs half a second before widgets are looked
// up or measured.
class ShopScreens : public ui_rig::UiRigTest {
protected:
    engine::GameObject* OpenShop() {
        OpenLevel("Shop");
        Run(0.5f);
        engine::GameObject* shop = ShopHandler::Shop();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. Callers repeat the check with ASSERT_NE to stop before
        // they use a null shop.
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    void ScrollToEnd(engine::GameObject* shop) {
        auto* scroll = Child(shop, "Scroll")->GetComponent<engine::ScrollRect>();
        // A vertical position of 0 is the end of the list, 1 its top.
        scroll->SetNormalizedPosition({0, 0});
        Run(0.2f);
    }
};

TEST_F(ShopScreens, TheShopAtItsTopAndItsEnd) {
    engine::GameObject* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    SaveShot("shop_top.png");
    ExpectLabelsReadable("shop at its top");
    ScrollToEnd(shop);
    SaveShot("shop_end.png");
    ExpectLabelsReadable("shop at its end");
}

TEST_F(ShopScreens, WithNoAdsHeldThePacksRowsAreGone) {
    engine::Prefs::SetString("NO_ADS", "True");
    engine::GameObject* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // activeSelf reads the row's own flag, so a hidden parent cannot make these checks pass.
    EXPECT_FALSE(Child(shop, "StarterPack_NoADS_Container")->activeSelf());
    EXPECT_FALSE(Child(shop, "BestDeal")->activeSelf());
    EXPECT_TRUE(Child(shop, "SuperPack")->activeSelf());
    SaveShot("shop_no_ads.png");
    ExpectLabelsReadable("shop with no ads held");
}

TEST_F(ShopScreens, TheStoreSheetRestoreResultAndNotReadyPanel) {
    engine::GameObject* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // Searched in two steps: StarterPack, SuperPack and Sheet each hold a Buy, and a search from
    // the shop itself would return whichever comes first.
    Tap(Child(Child(shop, "StarterPack"), "Buy"));
    Run(0.3f);
    ASSERT_TRUE(Child(shop, "Sheet")->activeInHierarchy());
    SaveShot("shop_store_sheet.png");
    ExpectLabelsReadable("store sheet");
    // A hidden sheet takes no taps: a second Buy does not buy again.
    engine::GameObject* buy = Child(Child(shop, "Sheet"), "Buy");
    Tap(buy);
    Tap(buy);
    Run(0.5f);
    // Each Tap runs three frames, so the sheet can close between the two. One ledger entry then
    // means the second tap bought nothing.
    EXPECT_EQ(store::LocalStore::Active()->Ledger().size(), 1u);
    EXPECT_EQ(engine::Prefs::GetString("NO_ADS"), "True");

    shop->GetComponent<UIShopContoller>()->RestorePurchase(true);
    Run(0.5f);
    SaveShot("shop_restore_result.png");
    ExpectLabelsReadable("restore result");
    // Closed through its own Ok before the next panel comes up, so the two are not measured
    // together.
    Tap(Child(Child(shop, "RestoreResult"), "Ok"));
    Run(0.5f);

    // Raised by hand, since the rig's advertisement adapter is set to ready.
    AdController::OnRewardNotLoad.Invoke();
    Run(0.5f);
    EXPECT_TRUE(shop->GetComponent<UIShopContoller>()->LoadingRuns());
    SaveShot("shop_ad_not_ready.png");
    ExpectLabelsReadable("advertisement not ready");
}

TEST_F(ShopScreens, TheDeveloperSheetAlsoDeclinesAndDefers) {
    engine::Application::SetDevMode(true);
    engine::GameObject* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Tap(Child(Child(shop, "SuperPack"), "Buy"));
    Run(0.3f);
    engine::GameObject* sheet = Child(shop, "Sheet");
    ASSERT_TRUE(sheet->activeInHierarchy());
    EXPECT_TRUE(Child(sheet, "Decline")->activeInHierarchy());
    EXPECT_TRUE(Child(sheet, "AskLater")->activeInHierarchy());
    SaveShot("shop_store_sheet_dev.png");
    ExpectLabelsReadable("developer store sheet");
    Tap(Child(sheet, "Decline"));
    Run(0.3f);
    EXPECT_EQ(engine::Prefs::GetInt("DiamondArmorShop"), 0);
    // TearDown clears the mode as well, which covers the early return of an ASSERT above.
    engine::Application::SetDevMode(false);
}

TEST_F(ShopScreens, ClosingTheShopSceneGoesBackToTheCastle) {
    engine::GameObject* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Tap(Child(shop, "Close"));
    Run(2.0f);
    EXPECT_EQ(ShopHandler::Shop(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Castle");
}

TEST_F(ShopScreens, TheHudSkipPanelSellsSkipsOnceFromTheGrant) {
    OpenLevel("Level_001");
    Run(0.5f);
    engine::GameObject* row = HudChild("SkipShopRow");
    ASSERT_NE(row, nullptr);
    UI_Panel* panel = Hud()->skipShopPanel.get();
    ASSERT_NE(panel, nullptr);
    panel->Show();
    Run(0.5f);
    SaveShot("hud_skip_shop.png");
    ExpectLabelsReadable("skip shop on the HUD");
    auto* skips = CoreSingleton<SkipController>::Get();
    const int before = skips->GetQuantity();
    // Queued before the tap, so the answer is waiting when Buy asks the store.
    store::LocalStore::Active()->scripted.push_back(store::LocalStore::Answer::Buy);
    Tap(Child(row, "Buy"));
    Run(0.3f);
    // Compared with the count before the tap: a grant given twice would show as before plus two
    // times the quantity.
    EXPECT_EQ(skips->GetQuantity(), before + skips->addQuantityByPurchase);
}

}  // namespace
