// Purchases through IAPController and the local store: each answer of the store sheet, restores,
// offline refusals, a failed start and the store's own data.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/platform/reachability.h"
#include "purchase_fixture.h"
#include "services/shop/IAPController.h"
#include "services/shop/ShopRows.h"

namespace purchase {
namespace {
using engine::Prefs;
using Answer = store::LocalStore::Answer;

// A store button for one product, counting its success and failure reactions.
struct Button {
    IAPPurchaser* purchaser = nullptr;
    engine::Text* price = nullptr;
    int success = 0, failed = 0;
    Button(const std::string& id, bool restore = false) {
        engine::GameObject* g = engine::GameObject::Create("Buy " + id);
        // The object stays inactive while the component is filled in, so that when it is enabled
        // at the end the id, the restore flag and the price text are already set.
        g->SetActive(false);
        price = engine::GameObject::Create("Price")->AddComponent<engine::Text>();
        purchaser = g->AddComponent<IAPPurchaser>();
        purchaser->productId = id;
        purchaser->isRestoreButton = restore;
        purchaser->priceText = price;
        // The listeners hold this button's address, so it must not be copied or moved while the
        // store can still answer.
        purchaser->OnSuccess.AddListener([this] { ++success; });
        purchaser->OnFailed.AddListener([this] { ++failed; });
        g->SetActive(true);
    }
};

class PurchaseRequests : public PurchaseTest {
protected:
    // Presses the button with the next sheet answer and lets the store answer.
    void Buy(Button& b, Answer a) {
        // The answer has to be queued before the press, because the sheet takes it from this list.
        // An answer still in the list afterwards shows that no sheet was reached, which several
        // tests below rely on.
        Store()->scripted.push_back(a);
        b.purchaser->Purchase();
        Steps(3);
    }
};

TEST_F(PurchaseRequests, EachSheetAnswerReachesTheButtons) {
    Start();
    ASSERT_EQ(IAPController::Get()->GetState(), IAPController::State::INITIALIZED);
    Button coins(Id("500coins")), same(Id("500coins")), other(Id("1000coins"));
    // The price comes from the store's own product, not from the fixture's Product(), which would
    // give $1.99.
    EXPECT_EQ(coins.price->text, "$0.99");
    std::vector<std::string> reasons;
    IAPController::OnFaildedPurchase.Add(
        [&](const std::string&, store::PurchaseFailureReason r) { reasons.push_back(store::ReasonName(r)); });
    int newPurchases = 0;
    IAPController::OnNewPurchase.Add([&](const store::Product&) { ++newPurchases; });

    const int start = Coins();
    Buy(coins, Answer::Buy);
    EXPECT_EQ(Coins() - start, 500);
    EXPECT_EQ(coins.success, 1);
    EXPECT_EQ(same.success, 1);  // both buttons of the id react
    EXPECT_EQ(other.success, 0);
    EXPECT_EQ(newPurchases, 1);

    Buy(coins, Answer::Cancel);
    Buy(coins, Answer::Decline);
    EXPECT_EQ(Coins() - start, 500);
    EXPECT_EQ(coins.failed, 2);
    EXPECT_EQ(other.failed, 0);
    // Cancelling and declining both count as a failure on the button; the reason passed to the
    // event is what tells them apart, in the order they happened.
    EXPECT_EQ(reasons, (std::vector<std::string>{"UserCancelled", "PaymentDeclined"}));

    // A consumable bought twice adds twice.
    Buy(coins, Answer::Buy);
    EXPECT_EQ(Coins() - start, 1000);
    // No entry may be left open, whether it came from a sale or a refusal, since an unfinished one
    // could be delivered again at a later start.
    for (const auto& t : Store()->Ledger()) EXPECT_EQ(t.state, "finished");
}

TEST_F(PurchaseRequests, ADeliveryAfterAFailureInTheSameRunCountsAsNew) {
    Start();
    Button pack(Id("superpack"));
    int newPurchases = 0;
    IAPController::OnNewPurchase.Add([&](const store::Product&) { ++newPurchases; });
    Buy(pack, Answer::Cancel);
    // The press sets this mark and the cancelled sheet leaves it set. It waits for the next
    // delivery, and the restore in between brings none.
    EXPECT_TRUE(IAPController::Get()->isNewPurchase);
    IAPController::Get()->Restore();  // nothing owned: nothing delivered
    Steps(3);
    EXPECT_EQ(newPurchases, 0);
    Buy(pack, Answer::Buy);
    EXPECT_EQ(newPurchases, 1);
    // The delivery has used up the mark, so a later one without a press would not count as new.
    EXPECT_FALSE(IAPController::Get()->isNewPurchase);
}

TEST_F(PurchaseRequests, AskLaterIsGrantedAtTheNextStartAndNotAsNew) {
    const std::string dir = DataDir();
    // Preferences are kept on disk here, because the second start has to find the state the first
    // one left.
    ASSERT_TRUE(Prefs::Open(dir));
    Start();
    Button pack(Id("superpack"));
    Buy(pack, Answer::AskLater);
    // Neither reaction has come yet. The counters only go up, so a sum of 0 means that both are 0.
    EXPECT_EQ(pack.success + pack.failed, 0);
    EXPECT_EQ(Prefs::GetInt("DiamondArmorShop"), 0);
    Prefs::Save();

    engine::World::Reset();
    ASSERT_TRUE(Prefs::Open(dir));
    int super = 0;
    // Added before Start(), because the postponed pack is delivered during it and a later listener
    // would miss an event.
    PurchaseManager::OnSuperPackBought.Add([&] { ++super; });
    Start();
    EXPECT_EQ(Prefs::GetInt("DiamondArmorShop"), 1);
    // The pack is granted, but silently: the press belonged to the earlier run, so this delivery
    // does not count as started by the player.
    EXPECT_EQ(super, 0);
    EXPECT_FALSE(Logged("PLACEMENT OFFER"));
}

TEST_F(PurchaseRequests, OfflinePurchaseIsRefusedBeforeTheStore) {
    Start();
    Button coins(Id("500coins"));
    int offline = 0;
    IAPController::OnInternetFailedConnection.Add([&] { ++offline; });
    // The connection is cut after the start, so the store itself is ready and being offline is the
    // only reason for the refusal.
    engine::Reachability::Set(false);
    Store()->scripted.push_back(Answer::Buy);
    coins.purchaser->Purchase();
    Steps(3);
    EXPECT_EQ(offline, 1);
    EXPECT_FALSE(Store()->SheetOpen());
    EXPECT_EQ(Store()->scripted.size(), 1u);
    // The refusal comes before the mark is set; otherwise some later delivery would be taken for a
    // new purchase.
    EXPECT_FALSE(IAPController::Get()->isNewPurchase);
}

TEST_F(PurchaseRequests, AFailedStartLeavesNoPricesAndNoPurchases) {
    auto local = std::make_unique<store::LocalStore>();
    // Set before the store is handed over: std::move leaves `local` empty, and from then on the
    // store is reached through Store().
    local->failInitialize = true;
    store::StoreFacility::Install(std::move(local));
    Start();
    EXPECT_EQ(IAPController::Get()->GetState(), IAPController::State::NOT_INITIALIZED);
    Button coins(Id("500coins"));
    EXPECT_EQ(coins.price->text, "");
    Store()->scripted.push_back(Answer::Buy);
    coins.purchaser->Purchase();
    Steps(3);
    // The answer is still queued, so the press did not get as far as a sheet.
    EXPECT_EQ(Store()->scripted.size(), 1u);
    EXPECT_TRUE(IAPController::Get()->GetAllProducts().empty());
}

TEST_F(PurchaseRequests, RestoreButtonFillsItsPriceOnlyWhenTheStoreStarts) {
    // Being enabled before the start is what gives this button its price: it is there when the
    // store comes up, while `late` below misses that moment and keeps an empty text.
    Button early(Id("noadspack"), true);  // enabled before the store starts
    Start();
    Button late(Id("noadspack"), true);
    EXPECT_EQ(early.price->text, "$2.99");
    EXPECT_EQ(late.price->text, "");
    int results = 0;
    // One number carries both count and outcome: a success adds 1 and a failure 100, so exactly 1
    // means a single, successful result. Two successes would give 2.
    IAPController::RestorePurchase.Add([&](bool ok) { results += ok ? 1 : 100; });
    late.purchaser->Purchase();
    Steps(3);
    EXPECT_EQ(results, 1);
}

TEST_F(PurchaseRequests, AHeldPackIsNotSoldAgain) {
    // Two keys cover the three packs in the loop: "NO_ADS" holds back the starter and no-ads
    // packs, and "DiamondArmorShop" the super pack.
    Prefs::SetString("NO_ADS", "True");
    Prefs::SetInt("DiamondArmorShop", 1);
    Start();
    for (const char* suffix : {"starterpack", "noadspack", "superpack"}) {
        SCOPED_TRACE(suffix);
        Button b(Id(suffix));
        Store()->scripted.push_back(Answer::Buy);
        b.purchaser->Purchase();
        Steps(3);
        EXPECT_EQ(Store()->scripted.size(), 1u);
        EXPECT_TRUE(Logged(Id(suffix) + " is held already; not sold again"));
        // The unused answer is removed, so that each round again counts only its own and the sale
        // below does not find old ones waiting.
        Store()->scripted.clear();
    }
    Button deal(Id("bestdealpack"));  // "UNLOCKER" is not held: it is sold
    Buy(deal, Answer::Buy);
    EXPECT_EQ(deal.success, 1);
}

TEST_F(PurchaseRequests, StoreIdsFallBackToTheItemsOwnId) {
    store::CatalogItem item;
    item.id = Id("15tips");
    item.storeIDs = {{"GooglePlay", ""}, {"AppleAppStore", "apple.tips"}};
    EXPECT_EQ(IAPController::GetStoreSpecificId(item, "GooglePlay"), Id("15tips"));
    // The list has no entry for this store, so the item's own id is returned.
    EXPECT_EQ(IAPController::GetStoreSpecificId(item, "MacAppStore"), Id("15tips"));
    EXPECT_EQ(IAPController::GetStoreSpecificId(item, "AppleAppStore"), "apple.tips");
}

TEST_F(PurchaseRequests, BadCatalogueEntriesAreSkipped) {
    TempContent();
    WriteContent("resources/Services/ProductCatalog.json", R"({"products": [
        {"type": "Consumable"},
        {"id": "a.b", "type": "Gift"},
        {"id": "a.c", "type": "NonConsumable", "priceText": "$1", "price": 1}
    ]})");
    const store::ProductCatalog c = store::ProductCatalog::LoadDefaultCatalog();
    ASSERT_EQ(c.allProducts.size(), 1u);
    // Entries are judged one by one, so a bad one does not stop the rest. The log counts positions
    // in the file from 0, which is why the good entry is the third there but index 0 in the
    // result.
    EXPECT_EQ(c.allProducts[0].id, "a.c");
    EXPECT_TRUE(Logged("product 0 has no id; skipped"));
    EXPECT_TRUE(Logged("(a.b) has an unknown type \"Gift\"; skipped"));
}

TEST_F(PurchaseRequests, AnUnreadableLedgerIsMovedAsideAndAFreshOneStarted) {
    const std::string dir = DataDir();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string ledger = dir + "/" + store::LocalStore::kLedgerFile;
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before Start() lets the store read it.
    std::ofstream(ledger) << "{not json";
    Start();
    EXPECT_TRUE(Logged("does not read; moved aside"));
    EXPECT_TRUE(std::filesystem::exists(ledger + ".damaged"));
    Button coins(Id("500coins"));
    Buy(coins, Answer::Buy);
    EXPECT_EQ(coins.success, 1);
    // The single entry is the purchase just made; nothing was carried over from the damaged text.
    ASSERT_EQ(Store()->Ledger().size(), 1u);
    // The old file was moved away from this path, so its presence shows that the store has written
    // a new ledger there.
    EXPECT_TRUE(std::filesystem::exists(ledger));
}

}  // namespace
}  // namespace purchase
