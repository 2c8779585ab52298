#pragma once
// Purchases on the core rig: turns the store's processed purchases into goods, remembers the owned
// non-consumables (the saved game's "pM"), keeps the purchase flags of the preferences store and
// runs the starter pack's sale window.
//
// Every delivery is granted once: the store's transaction id is kept in "IAPTransactions" (the
// latest 200) and a delivery whose id is there grants nothing. The goods and the id reach the
// preferences file in one save made at the end of the grant; only then is the delivery reported
// Complete to the store, so a crash before it leaves nothing granted and the store delivers again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "core/rig/PackedText.h"
#include "engine/clock.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/event.h"
#include "services/shop/IAPController.h"

class GlobalConfigs;

class PurchaseManager : public CoreSingleton<PurchaseManager>, public IPurchaseManager, public ICoreSingleton {
public:
    // One shop pack: the store product identifier and what the pack grants (coins stored amounts).
    struct ResourcesPack {
        enum class PackType { Undefined = 0, StarterPack = 1, BestDeal = 2, NoAds = 3, SuperPack = 4 };
        std::string purchaseKey;
        int hints = 0;
        int lifes = 0;
        int coins = 0;
        int skips = 0;
        const std::string& PurchaseKey() const { return purchaseKey; }
        int Hints() const { return hints; }
        int Lifes() const { return lifes; }
        int Coins() const { return coins; }
        int Skips() const { return skips; }
        void Serialize(engine::Archive& ar) {
            ar("purchaseKey", purchaseKey);
            ar("hints", hints);
            ar("lifes", lifes);
            ar("coins", coins);
            ar("skips", skips);
        }
    };

    // The saved part: the identifiers of the non-consumable purchases owned.
    struct PackingRecord {
        std::vector<std::string> nC;
        template <class V>
        void Fields(V& v) {
            v("nC", nC);
        }
        bool operator==(const PackingRecord&) const = default;
    };
    using PackingStruct = PackingRecord;

    static constexpr const char* kApp = "com.pellowen.lornfield";
    static constexpr const char* kTransactionsKey = "IAPTransactions";
    static constexpr size_t kTransactionsKept = 200;

    ~PurchaseManager() override;

    // IPurchaseManager
    void PurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) override {}
    store::PurchaseProcessingResult PurchaseComplete(const store::Product& product, bool isNewPurchase) override;

    // Registers the service, reads the flags and the sale window, starts the store and runs the
    // actions queued for after its loading.
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 0.5f; }

    void LoadData(const std::string& data);
    std::string SaveData() const { return packed_.Write(record_); }
    const std::vector<std::string>& NonConsumables() const { return record_.nC; }

    // Runs the action at once when the service has registered itself, else queues it for Init.
    static void AfterLoadAction(std::function<void()> action);

    // The no-ads entitlement alone.
    void NoADSPurchaseSuccess(bool isNewPurchase);
    void NoADSPurchaseError(const std::string& reason) {}
    void RestorePurchase() {}
    // The player declines the last-chance offer.
    void DisableStarterPack();
    // Starts the sale-offer clock (the starter offer was shown).
    void StartTimer();

    // The sale-offer clock.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(engine::Archive& ar) override;

    bool noADS = false;
    bool bestDealPack = false;
    bool starterPackTimerBegin = false;
    bool starterPackLastChanceFailed = false;
    float debugSecondsForStarterPackSale = 0;
    float debugMultiple = 0;
    std::unique_ptr<IAPController> controller;

    static inline bool startPackLastChance = false;
    static inline engine::DateTime lastUpdateTimeStartPack;
    static inline float secondsForStarterPackSale = 0;
    static inline int boughtCount = 0;

    static inline engine::Event<> OnNoAdsBought;
    static inline engine::Event<> OnSuperPackBought;
    static inline engine::Event<> OnUnlockerBought;
    static inline engine::Event<> OnDisableStarterPack;
    static inline engine::Event<> OnStarterPackLastChance;

    // A pack whose guard already holds would grant nothing: the shop does not sell it.
    static bool PackAlreadyHeld(const std::string& productId);
    // Called once the goods of a delivery are in memory and before they are saved (crash tests).
    static inline std::function<void()> beforeSave;

private:
    void LoadSaleWindow();
    void Grant(const std::string& id, bool isNewPurchase, const store::Product& product);
    void UsePack(const ResourcesPack& pack, const std::string& id);
    void KnightSkin(const std::string& skin);
    void OfferLog(const std::string& id, const store::Product& product);
    void LevelUnlockerPurchase();
    void RegisterShowListener();

    PackingRecord record_;
    PackedText<PackingRecord> packed_;
    bool showListener_ = false;
};
