#pragma once
// Purchases on the core rig: its start in Core's creation step, the owned non-consumables that
// travel in the saved game ("pM"), and the pack record of the shop.
//
// This is the start-up contract and the saved part only; the store controller, the shop packs'
// grants and the sale-offer clock come with the full service later.
#include <functional>
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "core/rig/PackedText.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/event.h"

class PurchaseManager : public CoreSingleton<PurchaseManager>, public ICoreSingleton {
public:
    // One shop pack: the store product identifier and what the pack grants.
    struct ResourcesPack {
        std::string purchaseKey;
        int hints = 0;
        int lifes = 0;
        int coins = 0;
        int skips = 0;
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

    // Makes itself the service instance, runs the actions queued for after its loading and marks
    // itself initialised.
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 0.5f; }

    void LoadData(const std::string& data);
    std::string SaveData() const { return packed_.Write(record_); }
    const std::vector<std::string>& NonConsumables() const { return record_.nC; }

    // Runs the action once the service has loaded (at once when it has).
    void RunAfterLoading(std::function<void()> action);

    bool bestDealPack = false;
    // The no-advertisements pack is owned; the starter pack's last-chance offer has passed.
    bool noADS = false;
    bool starterPackLastChanceFailed = false;
    static inline engine::Event<> OnNoAdsBought;
    static inline engine::Event<> StarterPackDisabled;
    // Raised when the level unlocker purchase is granted (the play frame refreshes on it).
    static inline engine::Event<> OnUnlockerBought;

    // Raises StarterPackDisabled and stores "StarterPackLastChance" = "true".
    void DisableStarterPack();

private:
    PackingRecord record_;
    PackedText<PackingRecord> packed_;
    std::vector<std::function<void()>> afterLoading_;
};
