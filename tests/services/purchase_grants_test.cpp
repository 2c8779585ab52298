// Grants of processed purchases, the owned list, the purchase flags and the sale-offer clock.
#include <string>
#include <vector>

#include "actors/EquipementController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "purchase_fixture.h"
#include "services/shop/PurchasePack.h"
#include "services/shop/ShopRows.h"

namespace purchase {
namespace {
using engine::Prefs;
using Result = store::PurchaseProcessingResult;

class PurchaseGrants : public PurchaseTest {};

// Each row is measured as a difference from the balances just before it, so all rows can share one
// running game.
TEST_F(PurchaseGrants, EachProductGrantsWhatTheTableSays) {
    Start();
    struct Case {
        const char* suffix;
        int coins, hints, skips;
    };
    // Read from the controller, so the "skiplevel" row follows the configured amount instead of a
    // literal.
    const int skipQuant = CoreSingleton<SkipController>::Get()->addQuantityByPurchase;
    const Case cases[] = {
        {"15tips", 0, 15, 0},      {"30tips", 0, 30, 0},     {"90tips", 0, 90, 0},
        {"500coins", 500, 0, 0},   {"1000coins", 1000, 0, 0}, {"3000coins", 3000, 0, 0},
        {"skiplevel", 0, 0, skipQuant}, {"nothing", 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const int coins = Coins(), hints = Hints(), skips = Skips();
        // Each delivery gets an id of its own, T0 to T7 here and T99 below. A repeated id counts
        // as already granted, and the later rows would then show no change at all.
        EXPECT_EQ(PM()->PurchaseComplete(Product(c.suffix, "T" + std::to_string(n++)), true), Result::Complete);
        EXPECT_EQ(Coins() - coins, c.coins);
        EXPECT_EQ(Hints() - hints, c.hints);
        EXPECT_EQ(Skips() - skips, c.skips);
    }
    // An unknown non-consumable grants nothing but is owned.
    PM()->PurchaseComplete(Pack("mystery", "T99"), true);
    EXPECT_EQ(PM()->NonConsumables(), std::vector<std::string>{Id("mystery")});
}

// The order of the deliveries matters: each pack meets the flags the earlier ones left behind. The
// life limit is compared with its value before the first pack, and the event counters run through
// the whole test.
TEST_F(PurchaseGrants, PacksFollowTheirGuardsAndExtras) {
    Start();
    int noAds = 0, unlocker = 0, super = 0;
    PurchaseManager::OnNoAdsBought.Add([&] { ++noAds; });
    PurchaseManager::OnUnlockerBought.Add([&] { ++unlocker; });
    PurchaseManager::OnSuperPackBought.Add([&] { ++super; });
    const int limit = CoreSingleton<LifeController>::Get()->LifeLimit();

    PM()->PurchaseComplete(Pack("noadspack", "A"), true);
    EXPECT_EQ(Prefs::GetString("NO_ADS"), "True");
    EXPECT_TRUE(PM()->noADS);
    EXPECT_EQ(noAds, 1);
    EXPECT_TRUE(EquipementController::Skin_IsUnlocked("Knight", "2"));
    EXPECT_EQ(CoreSingleton<LifeController>::Get()->LifeLimit(), limit + 1);

    // The starter pack after the no-ads pack meets the "NO_ADS" guard: nothing at all.
    const int coins = Coins(), hints = Hints();
    // The id "B" is new, so the refusal comes from the guard and not from a repeated transaction.
    PM()->PurchaseComplete(Pack("starterpack", "B"), true);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Hints(), hints);
    EXPECT_EQ(noAds, 1);
    EXPECT_EQ(CoreSingleton<LifeController>::Get()->LifeLimit(), limit + 1);

    // The super pack after it grants in full.
    PM()->PurchaseComplete(Pack("superpack", "C"), true);
    EXPECT_EQ(Coins() - coins, 5000);
    EXPECT_EQ(Prefs::GetInt("DiamondArmorShop"), 1);
    EXPECT_TRUE(EquipementController::Skin_IsUnlocked("Knight", "3"));
    EXPECT_TRUE(Prefs::HasKey("GodMode_v2"));
    // Counted from the start of the test: one from the no-ads pack, none from the refused starter
    // pack and two from the super pack.
    EXPECT_EQ(CoreSingleton<LifeController>::Get()->LifeLimit(), limit + 3);
    EXPECT_EQ(super, 1);
    EXPECT_TRUE(Logged("<color=blue> PLACEMENT OFFER = " + Id("superpack") + " --- notInited --- 1.99</color>"));

    // The best deal while "UNLOCKER" is absent grants in full and sets both flags.
    Prefs::DeleteKey("NO_ADS");
    PM()->PurchaseComplete(Pack("bestdealpack", "D"), false);
    EXPECT_TRUE(Logged("BUY NO ADS AND UNLOCKER"));
    // The key was deleted just before this delivery, so finding it again proves that the best deal
    // writes it; otherwise the value left by the no-ads pack would satisfy the check.
    EXPECT_EQ(Prefs::GetString("NO_ADS"), "True");
    EXPECT_EQ(Prefs::GetString("BEST_DEAL"), "True");
    EXPECT_TRUE(PM()->bestDealPack);
    // This event is raised although the delivery was passed as not started by the player.
    // OnSuperPackBought behaves differently: it stays silent for such a delivery.
    EXPECT_EQ(unlocker, 1);
    // Not started by the player: no offer line.
    EXPECT_FALSE(Logged("PLACEMENT OFFER = " + Id("bestdealpack")));
}

// The best deal has a guard of its own, "UNLOCKER". While that holds, the whole grant drops out:
// the coins, the "BEST_DEAL" flag and the log line.
TEST_F(PurchaseGrants, BestDealIsSkippedWhileUnlockerHolds) {
    Prefs::SetString("UNLOCKER", "True");
    Start();
    const int coins = Coins();
    PM()->PurchaseComplete(Pack("bestdealpack", "A"), true);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Prefs::HasKey("BEST_DEAL"));
    EXPECT_FALSE(Logged("BUY NO ADS AND UNLOCKER"));
}

TEST_F(PurchaseGrants, SuperPackDeliveredAgainMeetsItsGuardOrGrantsSilentlyOnAFreshDevice) {
    Start();
    int super = 0;
    PurchaseManager::OnSuperPackBought.Add([&] { ++super; });
    // Only the key is set here, with no earlier purchase in this run, so the first delivery is
    // stopped by the key and not by a known transaction.
    Prefs::SetInt("DiamondArmorShop", 1);
    const int coins = Coins();
    PM()->PurchaseComplete(Pack("superpack", "A"), false);
    EXPECT_EQ(Coins(), coins);

    Prefs::DeleteKey("DiamondArmorShop");
    // Removing the key alone would not stand for a fresh device, because an id on the owned list
    // is refused even without it. The list is therefore loaded again as well.
    PM()->LoadData("");
    // A new transaction id is needed, since "A" has already been delivered in this run.
    PM()->PurchaseComplete(Pack("superpack", "B"), false);
    EXPECT_EQ(Coins() - coins, 5000);
    // The coins arrive but the event does not, because the second argument says that the player
    // did not start this purchase.
    EXPECT_EQ(super, 0);
}

TEST_F(PurchaseGrants, OwnedListFirstPurchaseMarkAndTransactionsAreKeptOnce) {
    Start();
    // An empty list is saved as an empty array, and the next lines check that this same text loads
    // back as an empty list.
    EXPECT_EQ(PM()->SaveData(), "{\"nC\":[]}");
    PM()->LoadData("{\"nC\":[]}");
    EXPECT_TRUE(PM()->NonConsumables().empty());

    PM()->PurchaseComplete(Product("500coins", "T1"), true);
    EXPECT_EQ(Prefs::GetInt("IAPCount"), 1);
    // 7 is a value the code would not write by itself: setting the mark again would give 1 and
    // counting up would give 8, so either change would show.
    Prefs::SetInt("IAPCount", 7);  // a second purchase leaves the mark alone
    PM()->PurchaseComplete(Product("500coins", "T2"), true);
    EXPECT_EQ(Prefs::GetInt("IAPCount"), 7);

    // The same transaction again grants nothing; an owned non-consumable grants nothing.
    const int coins = Coins();
    // A known transaction is answered with Complete, not Pending, so the store can close it
    // instead of delivering it again.
    EXPECT_EQ(PM()->PurchaseComplete(Product("500coins", "T2"), true), Result::Complete);
    EXPECT_EQ(Coins(), coins);
    PM()->PurchaseComplete(Pack("superpack", "S1"), true);
    EXPECT_EQ(PM()->SaveData(), "{\"nC\":[\"" + Id("superpack") + "\"]}");
    // With the guard key gone and a new transaction id below, the owned list is the one thing left
    // that can refuse the pack.
    Prefs::DeleteKey("DiamondArmorShop");
    const int after = Coins();
    PM()->PurchaseComplete(Pack("superpack", "S2"), true);
    EXPECT_EQ(Coins(), after);

    // Only the latest 200 transactions are kept.
    for (int i = 0; i < 205; ++i) PM()->PurchaseComplete(Product("none", "X" + std::to_string(i)), true);
    const std::string kept = Prefs::GetString(PurchaseManager::kTransactionsKey);
    // The loop adds 205 ids, so X0 to X4 drop out and X5 to X204 remain, which is exactly 200. The
    // quotes belong to the search text: a bare X4 would also match X40.
    EXPECT_EQ(kept.find("\"X4\""), std::string::npos);
    EXPECT_NE(kept.find("\"X5\""), std::string::npos);
    EXPECT_NE(kept.find("\"X204\""), std::string::npos);
}

TEST_F(PurchaseGrants, HintPackTableMissingASizeGrantsNothing) {
    PurchasePack table;
    table.packs = {{PurchasePack::Size::SMALL, 15}};
    EXPECT_EQ(table.GetQuantiy(PurchasePack::Size::SMALL), 15);
    // -1 marks a size the table lacks. A caller has to test for it before adding, or the player
    // would lose a hint.
    EXPECT_EQ(table.GetQuantiy(PurchasePack::Size::LARGE), -1);

    Start();
    // Replaced after the boot, so the purchase below works with this table, which holds the small
    // pack alone.
    GlobalConfigs::Get()->hintSettings.pack = table;
    const int hints = Hints();
    PM()->PurchaseComplete(Product("90tips", "T1"), true);
    // Equality shows that the -1 was not added: the count would otherwise have dropped by one.
    EXPECT_EQ(Hints(), hints);
    EXPECT_TRUE(Logged("the hint pack table has no pack for " + Id("90tips")));
}

TEST_F(PurchaseGrants, LoadingTheSettingsReportsAHintTableMissingASize) {
    GlobalConfigs configs;
    configs.hintSettings.pack.packs = {{PurchasePack::Size::MEDIUM, 30}};
    // Called by hand on a local object, so the check runs without booting the game. Each missing
    // size is reported on a line of its own.
    configs.OnLoaded();
    EXPECT_TRUE(Logged("the hint pack table has no SMALL pack"));
    EXPECT_TRUE(Logged("the hint pack table has no LARGE pack"));
    EXPECT_FALSE(Logged("has no MEDIUM pack"));
}

TEST_F(PurchaseGrants, TheNoAdsHookGrantsTheEntitlementAlone) {
    Start();
    const int coins = Coins();
    // The hook is called without a product or a transaction, so it can set the no-ads state but
    // has nothing to grant coins for.
    engine::GameObject::Create("Hook")->AddComponent<UIPurchaseNoAds>()->SuccessBought();
    EXPECT_TRUE(Logged("<color=purple> NO ADS BOUGHT !!!!!!!! </color>"));
    EXPECT_TRUE(PM()->noADS);
    EXPECT_EQ(Prefs::GetString("NO_ADS"), "True");
    EXPECT_EQ(Coins(), coins);
}

// Letter case does not matter, so "TRUE" and "true" both count as set, while "yes" does not. The
// texts are written before Start() because the members take their values from them at the boot.
TEST_F(PurchaseGrants, FlagsReadAnyTrueText) {
    Prefs::SetString("NO_ADS", "TRUE");
    Prefs::SetString("BEST_DEAL", "yes");
    Prefs::SetString("StarterPack_Begin", "true");
    Start();
    EXPECT_TRUE(PM()->noADS);
    EXPECT_FALSE(PM()->bestDealPack);
    EXPECT_TRUE(PM()->starterPackTimerBegin);
}

class SaleClock : public PurchaseTest {};

TEST_F(SaleClock, FirstStartStoresTheWindowAndALaterStartRecountsIt) {
    Start();
    // The setting is in hours and the clock in seconds, so a setting of 2 would give a window of
    // 7200.
    const float window = GlobalConfigs::Get()->hoursToSaleStarterpack * 3600.0f;
    ASSERT_GT(window, 0);
    EXPECT_EQ(Prefs::GetString("StarterPack"), StartTime().ToBinaryString());
    EXPECT_FLOAT_EQ(PurchaseManager::secondsForStarterPackSale, window);
    // Not begun: the clock does not tick in this run.
    Steps(60, 1.0f);
    EXPECT_FLOAT_EQ(PurchaseManager::secondsForStarterPackSale, window);

    // The date is taken out before the reset and written back after it, so the next start counts
    // from the first start and not from its own time.
    const std::string stored = Prefs::GetString("StarterPack");
    engine::World::Reset();
    Prefs::SetString("StarterPack", stored);
    engine::Clock::SetUtcOverride(StartTime().AddSeconds(3600));
    Start();
    // The clock was moved on by one hour, so 3600 seconds are gone from the window.
    EXPECT_FLOAT_EQ(PurchaseManager::secondsForStarterPackSale, window - 3600);
    EXPECT_FALSE(PurchaseManager::startPackLastChance);

    engine::World::Reset();
    Prefs::SetString("StarterPack", stored);
    engine::Clock::SetUtcOverride(StartTime().AddSeconds(window + 1));
    Start();
    EXPECT_TRUE(PurchaseManager::startPackLastChance);
    // One second past the end would leave -1, but a start reports 0. A window that runs out while
    // the game is ticking does go below zero, as the next test shows.
    EXPECT_FLOAT_EQ(PurchaseManager::secondsForStarterPackSale, 0);
}

TEST_F(SaleClock, LastChanceIsRaisedOnceAndDebugMultipleSpeedsItUp) {
    Prefs::SetString("StarterPack_Begin", "True");
    Start();
    int raised = 0;
    PurchaseManager::OnStarterPackLastChance.Add([&] { ++raised; });
    // Less than one step of 0.5 is left, so the single step below carries the clock past zero.
    PurchaseManager::secondsForStarterPackSale = 0.3f;
    Step(0.5f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(PurchaseManager::startPackLastChance);
    EXPECT_LT(PurchaseManager::secondsForStarterPackSale, 0);
    Steps(5, 0.5f);
    // Five more steps below zero raise nothing further: the event belongs to the crossing, not to
    // the state of being expired.
    EXPECT_EQ(raised, 1);

    PurchaseManager::secondsForStarterPackSale = 1000;
    PM()->debugMultiple = 60;
    Step(1.0f);
    // One second times a multiple of 60 takes 60 off: 1000 - 60 = 940.
    EXPECT_NEAR(PurchaseManager::secondsForStarterPackSale, 940, 0.01);
    // The no-ads entitlement stops the clock.
    PM()->noADS = true;
    Step(1.0f);
    // With the clock still running, this second step would have brought it down to 880.
    EXPECT_NEAR(PurchaseManager::secondsForStarterPackSale, 940, 0.01);
}

TEST_F(SaleClock, AStoredWindowThatIsNotANumberStartsAgain) {
    Prefs::SetString("StarterPack", "soon");
    Start();
    EXPECT_TRUE(Logged("\"StarterPack\" holds \"soon\", not a date"));
    // The unreadable text is replaced by the current time. The frozen clock makes that time equal
    // to StartTime() exactly.
    EXPECT_EQ(Prefs::GetString("StarterPack"), StartTime().ToBinaryString());
}

TEST_F(SaleClock, StartTimerAndDeclineWriteTheirKeys) {
    Start();
    int declined = 0;
    PurchaseManager::OnDisableStarterPack.Add([&] { ++declined; });
    PM()->StartTimer();
    EXPECT_TRUE(PM()->starterPackTimerBegin);
    // The member serves the current run; the key is what lets a later start find the timer already
    // begun.
    EXPECT_EQ(Prefs::GetString("StarterPack_Begin"), "True");
    PM()->DisableStarterPack();
    EXPECT_EQ(declined, 1);
    // The text is compared exactly, and this key holds a lowercase "true", unlike
    // "StarterPack_Begin" above.
    EXPECT_EQ(Prefs::GetString("StarterPackLastChance"), "true");
}

TEST_F(SaleClock, ActionsAskedForBeforeTheStartRunAtIt) {
    int ran = 0;
    PurchaseManager::AfterLoadAction([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    Start();
    EXPECT_EQ(ran, 1);
    PurchaseManager::AfterLoadAction([&] { ++ran; });
    // 2 without a step in between: once started, an action runs inside the call itself, and the
    // earlier one is not run a second time.
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace purchase
