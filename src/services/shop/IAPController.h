#pragma once
// The wrapper between the game and the store's purchasing facility: it registers the catalogue's
// products, starts purchases and restores, and hands every processed purchase to the purchase
// service. Shop buttons listen to its static events.
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "services/shop/StoreFacility.h"

// What receives the processed purchases (the purchase service).
class IPurchaseManager {
public:
    virtual ~IPurchaseManager() = default;
    virtual void PurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) = 0;
    // Complete once the goods and the transaction are saved; Pending leaves the delivery to the
    // store, which delivers it again.
    virtual store::PurchaseProcessingResult PurchaseComplete(const store::Product& product, bool isNewPurchase) = 0;
};

class IAPController : public store::IStoreListener {
public:
    enum class State { INITIALIZATING = 0, INITIALIZED = 1, NOT_INITIALIZED = 2 };

    ~IAPController() override;

    static IAPController* Get() { return instance; }
    State GetState() const { return state; }

    void Init(IPurchaseManager* receiver);
    void Purchase(const std::string& productId);
    void Restore();
    // True with any network; otherwise raises OnInternetFailedConnection.
    bool CheckInternet();
    const store::Product* GetProduct(const std::string& productId) const;
    std::vector<store::Product> GetAllProducts() const;
    static std::string GetStoreSpecificId(const store::CatalogItem& item, const std::string& storeName);

    // store::IStoreListener
    void OnInitializeFailed(store::InitializationFailureReason reason) override;
    store::PurchaseProcessingResult ProcessPurchase(const store::Product& product) override;
    void OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) override;
    void OnInitialized(store::IStoreController* controller, store::IExtensionProvider* extensions) override;

    static inline IAPController* instance = nullptr;
    static inline engine::Event<> OnInternetFailedConnection;
    static inline engine::Event<> OnInitEvent;
    static inline engine::Event<const std::string&> OnSuccessPurchase;
    static inline engine::Event<const store::Product&> OnNewPurchase;
    static inline engine::Event<const std::string&, store::PurchaseFailureReason> OnFaildedPurchase;
    static inline engine::Event<bool> RestorePurchase;

    store::IStoreController* controller = nullptr;
    store::IExtensionProvider* extensions = nullptr;
    store::ProductCatalog productCatalog;
    State state = State::INITIALIZATING;
    IPurchaseManager* purchaseManager = nullptr;
    bool isNewPurchase = false;
};
