// The pack offers on the level HUD: the pack buttons and their countdown, the starter-pack panel,
// its last-chance form, the no-ads panel and the badges; screenshots of each, labels checked.
#include <gtest/gtest.h>

#include <string>

#include "core/device/SettingsController.h"
#include "engine/prefs.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/world.h"
#include "services/ads/AdController.h"
#include "services/shop/PurchaseManager.h"
#include "services/shop/ShopHandler.h"
#include "services/shop/StarterPackTimer.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

namespace {
using engine::Prefs;

// Follows the pack offers from the first showing of the starter pack, through its sale countdown,
// to the last chance and then the no-ads offer. Offers() opens a level and returns its offer
// widget, while the sale state sits in PurchaseManager and in Prefs, outside the widget. A second
// call to Offers() therefore gives a new widget that has to take up the state already there, which
// two of the tests rely on. The other tests move the clock by writing secondsForStarterPackSale
// directly.
class ShopOffers : public ui_rig::UiRigTest {
protected:
    StarterPackTimer* Offers() {
        OpenLevel("Level_001");
        Run(0.2f);
        // Null means that the HUD has no offers object or that it lacks the component; the tests
        // assert on the result before using it.
        engine::GameObject* g = HudChild("StarterPackOffers");
        return g ? g->GetComponent<StarterPackTimer>() : nullptr;
    }
    static PurchaseManager* PM() { return CoreSingleton<PurchaseManager>::Get(); }
};

TEST_F(ShopOffers, FirstShowingStartsTheSaleClockOnce) {
    StarterPackTimer* offers = Offers();
    ASSERT_NE(offers, nullptr);
    EXPECT_FALSE(offers->packsObject->activeSelf());  // never shown, not declined
    int shows = 0;
    StarterPackTimer::onStarterPackShow.Add([&] { ++shows; });
    AdController::ShowStarterPack.Invoke();  // the advertisement policy's offer reaches the widget
    Run(0.5f);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(PM()->starterPackTimerBegin);
    // The saved text is compared exactly, and its case matters: this key holds "True", while
    // StarterPackLastChance holds "true".
    EXPECT_EQ(Prefs::GetString("StarterPack_Begin"), "True");
    EXPECT_TRUE(PanelOpen(offers->starterpackPanel));
    // Opening the panel clears its badge for the rest of the run.
    EXPECT_FALSE(SettingsController::CanShow_StarterPackNotif());
    SaveShot("offer_starter_pack.png");
    ExpectLabelsReadable("starter pack with its countdown");

    Tap(Child(offers->starterpackPanel->gameObject(), "Close"));
    Run(0.5f);
    EXPECT_TRUE(offers->packsObject->activeSelf());
    // The second showing opens the panel again but must not raise onStarterPackShow, so shows
    // stays at 1.
    offers->ShowStarterPackPanel();
    Run(0.5f);
    EXPECT_EQ(shows, 1);
    offers->starterpackPanel->Hide();
    Run(0.5f);
    PurchaseManager::secondsForStarterPackSale = 3725;
    Run(0.1f);
    // 3725 s is 1 h, 2 min and 5 s. The seconds may have moved on during the run, so only the
    // first seven characters, hours and minutes, are compared.
    EXPECT_EQ(offers->saleTimerText->text.substr(0, 7), "01 : 02");
    SaveShot("offer_hud_countdown.png");
}

TEST_F(ShopOffers, TheWindowRunningOutTurnsTheStarterPanelIntoTheLastChance) {
    StarterPackTimer* offers = Offers();
    ASSERT_NE(offers, nullptr);
    offers->ShowStarterPackPanel();
    Run(0.5f);
    // With 0.05 s left, the run of 0.2 s carries the clock past its end while the starter panel is
    // still open. Closing that panel then opens the last chance in its place.
    PurchaseManager::secondsForStarterPackSale = 0.05f;
    Run(0.2f);
    EXPECT_TRUE(PurchaseManager::startPackLastChance);
    EXPECT_FALSE(offers->starterPackPanel->timerOn);
    Tap(Child(offers->starterpackPanel->gameObject(), "Close"));
    Run(0.5f);
    ASSERT_TRUE(PanelOpen(offers->lastChancePanel));
    SaveShot("offer_last_chance.png");
    ExpectLabelsReadable("last chance");

    // Declining: the starter offer is off, the no-ads offer takes its place.
    Tap(Child(offers->lastChancePanel->gameObject(), "NoThanks"));
    Run(0.5f);
    EXPECT_TRUE(PM()->starterPackLastChanceFailed);
    EXPECT_EQ(Prefs::GetString("StarterPackLastChance"), "true");
    EXPECT_TRUE(offers->animator->GetBool("StarterPack"));
    // After the refusal a request for the starter pack opens nothing, while the same kind of
    // request for the no-ads pack still works.
    offers->ShowStarterPack();
    Run(0.5f);
    EXPECT_FALSE(PanelOpen(offers->starterpackPanel));
    offers->ShowNoAdsPack();
    Run(0.5f);
    ASSERT_TRUE(PanelOpen(offers->noAdsPanel));
    SaveShot("offer_no_ads.png");
    ExpectLabelsReadable("no-ads panel");
}

TEST_F(ShopOffers, AWidgetMadeAfterTheWindowRanOutOffersTheLastChanceAtOnce) {
    ASSERT_NE(Offers(), nullptr);
    // The first opening brings the game up; the flag is set between the two, so the second widget
    // finds the sale already over when it is made.
    PurchaseManager::startPackLastChance = true;
    StarterPackTimer* offers = Offers();
    ASSERT_NE(offers, nullptr);
    EXPECT_FALSE(offers->starterPackPanel->timerOn);
    EXPECT_TRUE(offers->starterPackPanel->buttonAnimator->GetBool("ArrowOn"));
    offers->ShowStarterPackPanel();
    Run(0.5f);
    Tap(Child(offers->starterpackPanel->gameObject(), "Close"));
    Run(0.5f);
    EXPECT_TRUE(PanelOpen(offers->lastChancePanel));
}

TEST_F(ShopOffers, WithNoAdsHeldEveryOfferIsOff) {
    StarterPackTimer* offers = Offers();
    ASSERT_NE(offers, nullptr);
    PM()->NoADSPurchaseSuccess(true);
    Run(0.2f);
    EXPECT_FALSE(offers->starterPack->activeSelf());
    EXPECT_FALSE(offers->noAdsPack->activeSelf());
    EXPECT_TRUE(offers->animator->GetBool("EndLogic"));
    // Direct calls are tried as well, since hiding the buttons alone would not stop code from
    // opening the panels.
    offers->ShowStarterPack();
    offers->ShowNoAdsPack();
    Run(0.5f);
    EXPECT_FALSE(PanelOpen(offers->starterpackPanel));
    EXPECT_FALSE(PanelOpen(offers->noAdsPanel));

    // A widget made while no ads are held shows no countdown.
    StarterPackTimer* next = Offers();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->saleTimer);
}

TEST_F(ShopOffers, TheCastleCarriesTheOffersAndOpensTheShopForTheStore) {
    OpenLevel("Castle");
    Run(0.2f);
    // Both pack buttons are off in the castle, yet the widget has to be present and set to its
    // Castle logic.
    auto* offers = engine::World::FindObjectOfType<StarterPackTimer>();
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(offers->packLogic, StarterPackTimer::EPackLogic::Castle);
    EXPECT_FALSE(offers->starterPack->activeSelf());
    EXPECT_FALSE(offers->noAdsPack->activeSelf());
    EXPECT_EQ(ShopHandler::Shop(), nullptr);
    // No frame is stepped after the event, so the shop has to exist by the time Invoke returns.
    EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
    EXPECT_NE(ShopHandler::Shop(), nullptr);
}

}  // namespace
