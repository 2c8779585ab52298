#pragma once
// The local store: what answers purchases on this desktop build. It sells the products of the
// catalogue at its prices and keeps its own ledger of transactions ("store_ledger.json" in the data
// folder, apart from the preferences), so that clearing the game's preferences does not lose what
// was bought: a restore re-delivers the owned non-consumables.
//
// A purchase opens the store sheet (product, price, "Buy", "Cancel"; in the developer mode also
// "Decline" and "Ask later"), or takes the next scripted answer when one is queued. A bought
// product is written to the ledger as unfinished before it is delivered, and marked finished only
// when processing returns Complete; an unfinished or deferred ("Ask later") transaction is
// delivered again at the next start, after the store has reported itself initialised.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/world.h"
#include "services/shop/StoreFacility.h"

namespace store {

class LocalStore : public StoreFacility, public IStoreController, public IExtensionProvider, public engine::System {
public:
    enum class Answer { Buy, Cancel, Decline, AskLater };
    static constexpr const char* kLedgerFile = "store_ledger.json";

    LocalStore();
    ~LocalStore() override;

    // StoreFacility
    void Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) override;
    void Detach(IStoreListener* listener) override;
    // IStoreController
    const Product* WithID(const std::string& id) const override;
    std::vector<Product> All() const override;
    void InitiatePurchase(const std::string& productId, const std::string& payload) override;
    void ConfirmPendingPurchase(const Product& product) override;
    // IExtensionProvider
    void RestoreTransactions(std::function<void(bool)> done) override;
    // engine::System: delivers the queued callbacks.
    void Frame() override;

    // The answer to the purchase the sheet shows; ignored when none waits for one.
    void AnswerSheet(Answer answer);
    bool SheetOpen() const { return asking_; }
    const Product* SheetProduct() const { return asking_ ? WithID(askingId_) : nullptr; }

    // The local store in use, or null when another facility is installed.
    static LocalStore* Active();
    // Opens the drawn sheet for a purchase; set by the sheet's own code.
    static inline std::function<void(const Product&)> openSheet;

    // Scripted answers, taken in order before the sheet is asked; a failed start.
    std::deque<Answer> scripted;
    bool failInitialize = false;
    // Called at the points a crash test stops the process: "delivering" (the answer is in the
    // ledger, processing has not begun) and "processed" (processing returned, the ledger not yet
    // marked finished).
    static inline std::function<void(const char* stage)> crashPoint;

    struct Transaction {
        std::string id;
        std::string product;
        std::string state;  // "unfinished", "deferred" or "finished"
    };
    const std::vector<Transaction>& Ledger() const { return ledger_; }

private:
    void LoadLedger();
    bool SaveLedger();
    void Deliver(const std::string& transactionId);
    void Finish(const std::string& transactionId);
    Transaction* Find(const std::string& transactionId);
    void Post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }

    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    std::vector<Product> products_;
    std::vector<Transaction> ledger_;
    long long nextId_ = 1;
    std::string ledgerPath_;
    bool asking_ = false;
    std::string askingId_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace store
