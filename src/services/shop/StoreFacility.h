#pragma once
// The store's in-app purchasing facility, as the game sees it: a product configuration built from
// the product catalogue, initialisation with a listener, purchases by product id, a restore of
// earlier transactions, and the listener's four callbacks. Every callback arrives on the main
// thread in a later frame.
//
// No store is attached to this build: the local store (LocalStore.h) stands behind this interface.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace store {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

const char* ReasonName(PurchaseFailureReason reason);
const char* ReasonName(InitializationFailureReason reason);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};
struct ProductMetadata {
    std::string localizedPriceString;
    double localizedPrice = 0;
};
struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    // The store's id of the transaction that delivers this product; empty outside a delivery.
    std::string transactionID;
};

// One entry of the product catalogue: id, type, the ids under which each store knows it, and the
// price the store shows.
struct CatalogItem {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeIDs;
    std::string priceText;
    double price = 0;
};

// The default product catalogue: the resource "Services/ProductCatalog". Entries without an id or
// with an unknown type are logged and skipped.
struct ProductCatalog {
    std::vector<CatalogItem> allProducts;
    static ProductCatalog LoadDefaultCatalog();
};

// The products to register with the store.
struct ConfigurationBuilder {
    struct Entry {
        std::string id;
        ProductType type = ProductType::Consumable;
        std::map<std::string, std::string> storeIDs;
    };
    std::vector<Entry> products;
    void AddProduct(const std::string& id, ProductType type, std::map<std::string, std::string> ids) {
        products.push_back({id, type, std::move(ids)});
    }
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The product with that id, or null.
    virtual const Product* WithID(const std::string& id) const = 0;
    virtual std::vector<Product> All() const = 0;
    virtual void InitiatePurchase(const std::string& productId, const std::string& payload) = 0;
    // Finishes a delivery that processing left pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    // Re-delivers the owned non-consumables as processed purchases, then reports success.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
};

class StoreFacility {
public:
    virtual ~StoreFacility() = default;
    // Answers once, in a later frame: OnInitialized or OnInitializeFailed.
    virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) = 0;
    // Forgets the listener (its owner is going away); nothing more is delivered to it.
    virtual void Detach(IStoreListener* listener) = 0;

    static StoreFacility& Current();
    // Replaces the facility; null puts the local store back. Reset with the run state.
    static void Install(std::unique_ptr<StoreFacility> facility);
};

}  // namespace store
