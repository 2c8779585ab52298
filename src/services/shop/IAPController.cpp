/*
 * Connects the game to the store: it builds the product list, starts the store and passes purchase
 * results on to static events and to the purchase manager. Init must come first; the store then
 * answers through OnInitialized or OnInitializeFailed. Until OnInitialized supplies the controller
 * and extensions, purchases and restores do nothing and product queries return null or an empty
 * list.
 */
#include "services/shop/IAPController.h"

#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"
#include "engine/platform/reachability.h"

namespace {
// The events are static and outlive any one controller, so handlers from a finished run are
// cleared here.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    IAPController::instance = nullptr;
    IAPController::OnInternetFailedConnection.Clear();
    IAPController::OnInitEvent.Clear();
    IAPController::OnSuccessPurchase.Clear();
    IAPController::OnNewPurchase.Clear();
    IAPController::OnFaildedPurchase.Clear();
    IAPController::RestorePurchase.Clear();
});
}  // namespace

IAPController::~IAPController() {
    // A later Init on another controller may have taken over `instance`, which must then stay as
    // it is.
    if (instance == this) instance = nullptr;
    store::StoreFacility::Current().Detach(this);
}

void IAPController::Init(IPurchaseManager* receiver) {
    instance = this;
    state = State::INITIALIZATING;
    // Set before Initialize, so that a store answering from inside that call finds the receiver in
    // place.
    purchaseManager = receiver;
    store::ConfigurationBuilder builder;
    productCatalog = store::ProductCatalog::LoadDefaultCatalog();
    for (const auto& item : productCatalog.allProducts) {
        std::map<std::string, std::string> ids;
        for (const char* storeName : {"GooglePlay", "MacAppStore", "AppleAppStore"})
            ids[storeName] = GetStoreSpecificId(item, storeName);
        builder.AddProduct(item.id, item.type, std::move(ids));
    }
    store::StoreFacility::Current().Initialize(this, builder);
}

std::string IAPController::GetStoreSpecificId(const store::CatalogItem& item, const std::string& storeName) {
    auto it = item.storeIDs.find(storeName);
    // An empty store id counts as missing, and the catalog's own id is used for that store.
    return it == item.storeIDs.end() || it->second.empty() ? item.id : it->second;
}

bool IAPController::CheckInternet() {
    if (engine::Reachability::IsReachable()) return true;
    OnInternetFailedConnection.Invoke();
    return false;
}

void IAPController::Purchase(const std::string& productId) {
    if (!CheckInternet()) return;
    if (!controller) return;
    // Raised before the store call, so a ProcessPurchase that answers at once already sees the
    // purchase as new.
    isNewPurchase = true;
    controller->InitiatePurchase(productId, "developerPayload");
}

void IAPController::Restore() {
    if (!extensions) return;
    extensions->RestoreTransactions([](bool success) { RestorePurchase.Invoke(success); });
}

const store::Product* IAPController::GetProduct(const std::string& productId) const {
    return controller ? controller->WithID(productId) : nullptr;
}

std::vector<store::Product> IAPController::GetAllProducts() const {
    return controller ? controller->All() : std::vector<store::Product>{};
}

void IAPController::OnInitialized(store::IStoreController* c, store::IExtensionProvider* e) {
    controller = c;
    extensions = e;
    // This restore runs with an empty handler, so its outcome does not reach RestorePurchase,
    // unlike that of Restore().
    extensions->RestoreTransactions([](bool) {});
    state = State::INITIALIZED;
    OnInitEvent.Invoke();
}

void IAPController::OnInitializeFailed(store::InitializationFailureReason reason) {
    state = State::NOT_INITIALIZED;
    engine::Log::Warning(std::string("IAPController: the store did not start (") + store::ReasonName(reason) + ")");
}

store::PurchaseProcessingResult IAPController::ProcessPurchase(const store::Product& product) {
    if (isNewPurchase) OnNewPurchase.Invoke(product);
    OnSuccessPurchase.Invoke(product.definition.id);
    const store::PurchaseProcessingResult result =
        purchaseManager ? purchaseManager->PurchaseComplete(product, isNewPurchase)
                        : store::PurchaseProcessingResult::Pending;
    // Cleared last, because both OnNewPurchase and the purchase manager depend on the flag for
    // this purchase. Without a manager the result is Pending.
    isNewPurchase = false;
    return result;
}

void IAPController::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) {
    OnFaildedPurchase.Invoke(product.definition.id, reason);
}
