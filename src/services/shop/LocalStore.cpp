/*
 * Sells the catalogue's products on this machine and keeps a ledger file of what was bought.
 * Requests never call the listener directly: each outcome is posted to a queue that Frame runs, so
 * the game gets its answers a frame later, as from a remote store. Initialize must come first,
 * because product lookups return null until its posted half has run. From then on a purchase goes
 * from InitiatePurchase through AnswerSheet to Deliver and Finish, with the ledger saved before
 * delivery and again after it.
 */
#include "services/shop/LocalStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"

namespace store {
namespace fs = std::filesystem;

namespace {
// The slot is built on first use, so code that runs during static initialisation, like the reset
// hook below, does not depend on the order in which files are initialised.
std::unique_ptr<StoreFacility>& Slot() {
    static std::unique_ptr<StoreFacility> s;
    return s;
}
// The sheet and crash hooks are static and would outlive the store object, so they are cleared
// along with it.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    Slot().reset();
    LocalStore::openSheet = nullptr;
    LocalStore::crashPoint = nullptr;
});

// The match is exact and case-sensitive; on false, out keeps its former value.
bool ParseType(const std::string& text, ProductType& out) {
    if (text == "Consumable") out = ProductType::Consumable;
    else if (text == "NonConsumable") out = ProductType::NonConsumable;
    else if (text == "Subscription") out = ProductType::Subscription;
    else return false;
    return true;
}
}  // namespace

// The switch has no default, so a compiler can warn when a new reason is left out. Unknown and
// values outside the enumeration both reach the last return.
const char* ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: break;
    }
    return "Unknown";
}

const char* ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: break;
    }
    return "AppNotKnown";
}

// An unusable file yields an empty catalogue, while a bad entry costs only itself.
ProductCatalog ProductCatalog::LoadDefaultCatalog() {
    ProductCatalog catalog;
    const nlohmann::json* data = engine::Resources::LoadData("Services/ProductCatalog");
    if (!data || !data->is_object() || !data->contains("products") || !(*data)["products"].is_array()) {
        engine::Log::Error("ProductCatalog: resources/Services/ProductCatalog.json has no product list");
        return catalog;
    }
    int index = 0;
    for (const auto& p : (*data)["products"]) {
        // The index also counts skipped entries, so the logged number is the zero-based position
        // in the JSON array: a third entry without an id is reported as product 2.
        const std::string where = "ProductCatalog: product " + std::to_string(index++);
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || p["id"].get<std::string>().empty()) {
            engine::Log::Error(where + " has no id; skipped");
            continue;
        }
        CatalogItem item;
        item.id = p["id"].get<std::string>();
        // A missing or non-text type becomes an empty string, which ParseType refuses, so the
        // entry is logged and skipped like one with a misspelt type.
        const std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
        if (!ParseType(type, item.type)) {
            engine::Log::Error(where + " (" + item.id + ") has an unknown type \"" + type + "\"; skipped");
            continue;
        }
        // The remaining fields are optional: a value of the wrong kind is passed over and the item
        // keeps its default.
        if (p.contains("storeIDs") && p["storeIDs"].is_object())
            for (auto it = p["storeIDs"].begin(); it != p["storeIDs"].end(); ++it)
                if (it.value().is_string()) item.storeIDs[it.key()] = it.value().get<std::string>();
        if (p.contains("priceText") && p["priceText"].is_string()) item.priceText = p["priceText"].get<std::string>();
        if (p.contains("price") && p["price"].is_number()) item.price = p["price"].get<double>();
        catalog.allProducts.push_back(std::move(item));
    }
    return catalog;
}

// Creates the local store only if nothing was installed before. The reference holds until the next
// Install or run reset, which destroys the facility behind it.
StoreFacility& StoreFacility::Current() {
    if (!Slot()) Slot() = std::make_unique<LocalStore>();
    return *Slot();
}

void StoreFacility::Install(std::unique_ptr<StoreFacility> facility) { Slot() = std::move(facility); }

// The world holds a plain pointer to this store and drives Frame through it, so the destructor
// must take it back.
LocalStore::LocalStore() { engine::World::AddSystem(this); }
LocalStore::~LocalStore() { engine::World::RemoveSystem(this); }

// Unlike Current, this never creates a store.
LocalStore* LocalStore::Active() { return Slot() ? dynamic_cast<LocalStore*>(Slot().get()) : nullptr; }

void LocalStore::Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) {
    listener_ = listener;
    if (failInitialize) {
        // The listener is tested when the callback runs, not when it is posted, because Detach may
        // come in between.
        Post([this] {
            if (listener_) listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        });
        return;
    }
    // The prices are the store's own: the catalogue's, for the products the game registered.
    const ProductCatalog catalog = ProductCatalog::LoadDefaultCatalog();
    // A registered product that the catalogue lacks is still sold, with default metadata. If the
    // catalogue repeats an id, the last entry's price wins.
    products_.clear();
    for (const auto& entry : configuration.products) {
        Product p;
        p.definition = {entry.id, entry.type};
        for (const auto& item : catalog.allProducts)
            if (item.id == entry.id) p.metadata = {item.priceText, item.price};
        products_.push_back(std::move(p));
    }
    LoadLedger();
    Post([this] {
        if (!listener_) return;
        // Set before OnInitialized, so that the listener can already look up products from inside
        // that call.
        initialized_ = true;
        // Deferred answers are settled now; they and the unfinished ones are delivered again.
        for (auto& t : ledger_)
            if (t.state == "deferred") t.state = "unfinished";
        SaveLedger();
        listener_->OnInitialized(this, this);
        for (const auto& t : ledger_)
            if (t.state == "unfinished") {
                // The id is copied because the ledger may change before the delivery runs. As this
                // code itself runs inside Frame, the deliveries come a frame after OnInitialized.
                const std::string id = t.id;
                Post([this, id] { Deliver(id); });
            }
    });
}

// Only the current listener can detach itself; a late call from a replaced one leaves its
// successor connected.
void LocalStore::Detach(IStoreListener* listener) {
    if (listener_ == listener) listener_ = nullptr;
}

// The pointer leads into products_ and is valid only until the next Initialize rebuilds that list,
// so callers that post work copy the product first.
const Product* LocalStore::WithID(const std::string& id) const {
    if (!initialized_) return nullptr;
    for (const auto& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

std::vector<Product> LocalStore::All() const { return initialized_ ? products_ : std::vector<Product>{}; }

// Ends in exactly one of three ways: a posted refusal for an unknown product, a posted refusal
// while another purchase is being asked about, or a question whose answer arrives in AnswerSheet.
void LocalStore::InitiatePurchase(const std::string& productId, const std::string& payload) {
    const Product* product = WithID(productId);
    if (!product) {
        Product unknown;
        unknown.definition.id = productId;
        Post([this, unknown] {
            if (listener_) listener_->OnPurchaseFailed(unknown, PurchaseFailureReason::ProductUnavailable);
        });
        return;
    }
    if (asking_) {
        Product busy = *product;
        Post([this, busy] {
            if (listener_) listener_->OnPurchaseFailed(busy, PurchaseFailureReason::ExistingPurchasePending);
        });
        return;
    }
    // Set before the sheet opens, since a sheet that answers at once from within openSheet would
    // otherwise be ignored by AnswerSheet.
    asking_ = true;
    askingId_ = productId;
    if (!scripted.empty()) {
        const Answer a = scripted.front();
        scripted.pop_front();
        Post([this, a] { AnswerSheet(a); });
    } else if (openSheet) {
        openSheet(*product);
    } else {
        // Without a sheet nobody could answer, and asking_ would stay set and refuse every later
        // purchase; the posted cancel releases it.
        engine::Log::Error("LocalStore: no store sheet to ask for " + productId);
        Post([this] { AnswerSheet(Answer::Cancel); });
    }
}

void LocalStore::AnswerSheet(Answer answer) {
    if (!asking_) return;
    // Cleared first, so a second press on the sheet finds nothing waiting and cannot record the
    // purchase twice.
    asking_ = false;
    const Product* product = WithID(askingId_);
    if (!product) return;
    Product p = *product;
    if (answer == Answer::Cancel || answer == Answer::Decline) {
        const auto reason =
            answer == Answer::Cancel ? PurchaseFailureReason::UserCancelled : PurchaseFailureReason::PaymentDeclined;
        Post([this, p, reason] {
            if (listener_) listener_->OnPurchaseFailed(p, reason);
        });
        return;
    }
    // With nextId_ at 7 the transaction becomes LF-7 and the counter saved with it is 8.
    Transaction t{"LF-" + std::to_string(nextId_++), p.definition.id,
                  answer == Answer::AskLater ? "deferred" : "unfinished"};
    ledger_.push_back(t);
    // Nothing is delivered that the ledger could not record: the entry is taken back and the
    // purchase fails. The counter is not turned back, so after a failed LF-7 the next one is LF-8.
    if (!SaveLedger()) {
        ledger_.pop_back();
        Post([this, p] {
            if (listener_) listener_->OnPurchaseFailed(p, PurchaseFailureReason::Unknown);
        });
        return;
    }
    // The listener hears nothing for now; a later Initialize turns the entry into an unfinished
    // one and delivers it.
    if (answer == Answer::AskLater) {
        engine::Log::Info("LocalStore: " + p.definition.id + " waits for approval (" + t.id + ")");
        return;
    }
    const std::string id = t.id;
    Post([this, id] { Deliver(id); });
}

// Looks the transaction up afresh and does not check its state, since a restore sends finished
// ones through here too. Without a listener the entry stays as it is, and an unfinished one waits
// for a later start.
void LocalStore::Deliver(const std::string& transactionId) {
    Transaction* t = Find(transactionId);
    if (!t || !listener_) return;
    const Product* product = WithID(t->product);
    // A product that is no longer registered is still delivered, carrying just its id and the
    // transaction.
    Product p;
    if (product) p = *product;
    else p.definition.id = t->product;
    p.transactionID = t->id;
    if (crashPoint) crashPoint("delivering");
    // The listener may start work that changes the ledger and invalidates t, so Finish gets the id
    // instead. If the process stops before Finish, the next start delivers the same transactionID
    // again.
    const PurchaseProcessingResult result = listener_->ProcessPurchase(p);
    if (crashPoint) crashPoint("processed");
    if (result == PurchaseProcessingResult::Complete) Finish(transactionId);
}

void LocalStore::ConfirmPendingPurchase(const Product& product) { Finish(product.transactionID); }

// Repeated calls are harmless: a restored transaction is already finished and causes no further
// write.
void LocalStore::Finish(const std::string& transactionId) {
    Transaction* t = Find(transactionId);
    if (!t || t->state == "finished") return;
    t->state = "finished";
    SaveLedger();
}

// With LF-1 a finished consumable, LF-2 a finished non-consumable and LF-3 unfinished, only LF-2
// is delivered. The done callback is queued last, so it runs after the deliveries, and it reports
// true even when there was nothing to restore.
void LocalStore::RestoreTransactions(std::function<void(bool)> done) {
    if (!initialized_) {
        Post([done] {
            if (done) done(false);
        });
        return;
    }
    for (const auto& t : ledger_) {
        if (t.state != "finished") continue;
        const Product* product = WithID(t.product);
        if (!product || product->definition.type == ProductType::Consumable) continue;
        const std::string id = t.id;
        Post([this, id] { Deliver(id); });
    }
    Post([done] {
        if (done) done(true);
    });
}

void LocalStore::Frame() {
    // Callbacks posted while these run wait for the next frame.
    auto now = std::move(queue_);
    // A moved-from vector has an unspecified content; clearing makes sure no callback runs twice.
    queue_.clear();
    for (auto& fn : now) fn();
}

// The pointer is lost as soon as the ledger grows, shrinks or is reloaded, so keep the id rather
// than the pointer across calls.
LocalStore::Transaction* LocalStore::Find(const std::string& transactionId) {
    for (auto& t : ledger_)
        if (t.id == transactionId) return &t;
    return nullptr;
}

// Starts from an empty ledger and takes the file whole or not at all: one malformed entry rejects
// everything.
void LocalStore::LoadLedger() {
    ledger_.clear();
    nextId_ = 1;
    const std::string dir = engine::Prefs::DataDir();
    // Without a data folder the path stays empty and the ledger lives in memory only.
    ledgerPath_ = dir.empty() ? "" : (fs::path(dir) / kLedgerFile).string();
    if (ledgerPath_.empty() || !fs::exists(ledgerPath_)) return;
    std::ifstream in(ledgerPath_);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken text gives a discarded value that is not an object, so it
    // fails the same test as a wrong layout.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    bool ok = j.is_object() && j.contains("next") && j["next"].is_number_integer() && j.contains("transactions") &&
              j["transactions"].is_array();
    std::vector<Transaction> read;
    if (ok) {
        for (const auto& e : j["transactions"]) {
            if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("product") ||
                !e["product"].is_string() || !e.contains("state") || !e["state"].is_string()) {
                ok = false;
                break;
            }
            Transaction t{e["id"].get<std::string>(), e["product"].get<std::string>(), e["state"].get<std::string>()};
            if (t.state != "unfinished" && t.state != "deferred" && t.state != "finished") {
                ok = false;
                break;
            }
            read.push_back(std::move(t));
        }
    }
    if (!ok) {
        // Renamed rather than left in place, because the next SaveLedger would overwrite its
        // content.
        const std::string aside = ledgerPath_ + ".damaged";
        std::error_code ec;
        fs::rename(ledgerPath_, aside, ec);
        engine::Log::Error("LocalStore: the ledger " + ledgerPath_ + " does not read; moved aside to " + aside +
                           ", a fresh ledger is started");
        return;
    }
    ledger_ = std::move(read);
    nextId_ = j["next"].get<long long>();
}

// Writes a temporary file and renames it over the ledger, so a stop halfway leaves the previous
// ledger whole. With no path there is nothing to write, which counts as success.
bool LocalStore::SaveLedger() {
    if (ledgerPath_.empty()) return true;
    nlohmann::json j;
    j["next"] = nextId_;
    j["transactions"] = nlohmann::json::array();
    for (const auto& t : ledger_) j["transactions"].push_back({{"id", t.id}, {"product", t.product}, {"state", t.state}});
    const std::string tmp = ledgerPath_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump() << "\n";
        // Flushing brings buffered write errors out before the stream is tested; the enclosing
        // block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            engine::Log::Error("LocalStore: cannot write the ledger " + tmp);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, ledgerPath_, ec);
    if (ec) {
        engine::Log::Error("LocalStore: cannot replace the ledger " + ledgerPath_ + " (" + ec.message() + ")");
        return false;
    }
    return true;
}

}  // namespace store
