/*
 * Links the local store to the player: the store calls openSheet with a product, the sheet shows
 * it, and the tapped button goes back through AnswerSheet. The link is a static callback holding
 * this sheet, so it lasts from Awake to OnDestroy. The scene component and the castle listener
 * handle the way into the shop and, for the scene, the way back.
 */
#include "services/shop/StoreSheet.h"

#include "core/flow/SceneLoader.h"
#include "engine/application.h"
#include "engine/kernel/registry.h"
#include "services/shop/LocalStore.h"
#include "services/shop/ShopHandler.h"

LF_REGISTER_COMPONENT(StoreSheet)
LF_REGISTER_METHOD(StoreSheet, Buy)
LF_REGISTER_METHOD(StoreSheet, Cancel)
LF_REGISTER_METHOD(StoreSheet, Decline)
LF_REGISTER_METHOD(StoreSheet, AskLater)
LF_REGISTER_COMPONENT(ShopScene)

void StoreSheet::Serialize(engine::Archive& ar) {
    ar("sheet", sheet);
    ar("productText", productText);
    ar("priceText", priceText);
    ar("devObjects", devObjects);
}

void StoreSheet::Awake() {
    if (engine::GameObject* s = sheet.get()) s->SetActive(false);
    store::LocalStore::openSheet = [this](const store::Product& p) { Open(p); };
}

void StoreSheet::OnDestroy() {
    // Cleared first: the callback holds this object, and the cancel below must not be able to
    // reopen a sheet that is being destroyed.
    store::LocalStore::openSheet = nullptr;
    // A sheet closed with the shop cancels the purchase it asked about.
    if (store::LocalStore* s = store::LocalStore::Active()) s->AnswerSheet(store::LocalStore::Answer::Cancel);
}

void StoreSheet::Open(const store::Product& product) {
    if (productText.get()) productText->SetText(product.definition.id);
    if (priceText.get()) priceText->SetText(product.metadata.localizedPriceString);
    // Read at each opening, so a change of the developer mode shows at the next purchase.
    for (auto& o : devObjects)
        if (engine::GameObject* g = o.get()) g->SetActive(engine::Application::DevMode());
    if (engine::GameObject* s = sheet.get()) s->SetActive(true);
}

void StoreSheet::Answer(int answer) {
    engine::GameObject* s = sheet.get();
    // A hidden sheet takes no taps: one answer per purchase.
    if (!s || !s->activeSelf()) return;
    // Hidden before the answer is passed on, so a second tap is refused and a sheet reopened
    // during the answer stays open.
    s->SetActive(false);
    if (store::LocalStore* local = store::LocalStore::Active())
        local->AnswerSheet(static_cast<store::LocalStore::Answer>(answer));
}

void StoreSheet::Buy() { Answer(static_cast<int>(store::LocalStore::Answer::Buy)); }
void StoreSheet::Cancel() { Answer(static_cast<int>(store::LocalStore::Answer::Cancel)); }
void StoreSheet::Decline() { Answer(static_cast<int>(store::LocalStore::Answer::Decline)); }
void StoreSheet::AskLater() { Answer(static_cast<int>(store::LocalStore::Answer::AskLater)); }

void ShopScene::Start() {
    ShopHandler::OpenShop();
    // Update acts only if a shop really existed after the call; otherwise its absence would be
    // taken for a closed shop.
    opened_ = ShopHandler::Shop() != nullptr;
}

void ShopScene::Update() {
    if (!opened_ || leaving_ || ShopHandler::Shop()) return;
    // Set before loading, so later frames do not request the scene again.
    leaving_ = true;
    SceneLoader* loader = CoreSingleton<SceneLoader>::Get();
    if (!loader) return;
    // Scene 0 counts as a previous scene; only a negative value leads to the castle.
    if (loader->prevScene >= 0) loader->LoadPreviousSceneForStore();
    else loader->LoadCastle(false);
}

LF_REGISTER_COMPONENT(CastleStoreListener)

void CastleStoreListener::OnEnable() { EventsController::GoToStore.Add(this, &CastleStoreListener::GoToStore); }
void CastleStoreListener::OnDisable() { EventsController::GoToStore.Remove(this, &CastleStoreListener::GoToStore); }
// The reason is ignored: each request opens the same panel.
void CastleStoreListener::GoToStore(EventsController::GoToStoreReason) { ShopHandler::OpenShop(); }
