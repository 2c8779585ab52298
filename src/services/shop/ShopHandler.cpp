/*
 * Opens and closes a single shop instance and runs its screen. The controller decides which packs
 * to show from the purchase service and the preferences, then follows purchase, hint and
 * advertisement events while it is enabled. When a rewarded advertisement is not loaded, it shows
 * a panel whose coroutine keeps checking for one through timed stages, and either retries the
 * advertisement or fades the panel out.
 */
#include "services/shop/ShopHandler.h"

#include "core/economy/HintController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "services/ads/AdController.h"
#include "services/shop/PurchaseManager.h"
#include "services/shop/ShopRows.h"
#include "ui/hud/UIAdNotReady.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UIShopContoller)
LF_REGISTER_METHOD(UIShopContoller, CloseShop)
LF_REGISTER_METHOD(UIShopContoller, StopLoadingRewAdPanel)

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

// A shop that still exists is kept, so repeated calls do not stack instances.
void ShopHandler::OpenShop() {
    if (shop.get()) return;
    shop = engine::Instantiate(engine::TemplateRef{kResource});
}

void ShopHandler::CloseShop() {
    engine::GameObject* s = shop.get();
    if (!s) return;
    engine::Object::Destroy(s);
    engine::Resources::UnloadUnusedAssets();
    // Dropping the reference lets the next OpenShop build a new shop.
    shop.reset();
}

void UIShopContoller::Serialize(engine::Archive& ar) {
    ar("hintCount", hintCount);
    ar("StarterPack_NoADS_Container", StarterPack_NoADS_Container);
    ar("StarterPack", StarterPack);
    ar("NoADS", NoADS);
    ar("UnlockLevelPack", UnlockLevelPack);
    ar("SuperPack", SuperPack);
    ar("tipsObjects", tipsObjects);
    ar("restorePurchase", restorePurchase);
    ar("restoreButton", restoreButton);
    ar("rewardAdNotReady", rewardAdNotReady);
}

void UIShopContoller::Awake() {
    CheckPackData();
    RefreshHints();
    SetActive(restoreButton, false);
}

// The starter pack and the no-advertisements pack exclude each other: once "StarterPackLastChance"
// is "true", the second takes the place of the first. For "GodMode_v2" the key's presence is
// enough, whatever its value, while "UNLOCKER" must hold some text.
void UIShopContoller::CheckPackData() {
    const PurchaseManager* p = CoreSingleton<PurchaseManager>::Get();
    if (p && p->noADS) HideOwnedPacks();
    if (engine::Prefs::HasKey("GodMode_v2")) HideSuperPack();
    if (!engine::Prefs::GetString("UNLOCKER").empty()) HideUnlocker();
    const bool declined = engine::Prefs::GetString("StarterPackLastChance") == "true";
    SetActive(StarterPack, !declined);
    SetActive(NoADS, declined);
}

void UIShopContoller::HideOwnedPacks() {
    SetActive(StarterPack_NoADS_Container, false);
    SetActive(UnlockLevelPack, false);
}
// Owning the unlocker removes the same offers as owning the no-advertisements pack.
void UIShopContoller::HideUnlocker() { HideOwnedPacks(); }
void UIShopContoller::HideSuperPack() { SetActive(SuperPack, false); }

void UIShopContoller::RefreshHints() {
    const HintController* h = CoreSingleton<HintController>::Get();
    if (hintCount.get()) hintCount->SetText(std::to_string(h ? h->HintsCount() : 0));
}

// Every subscription here needs its counterpart in OnDisable; the events are static and would
// otherwise go on calling a shop that has been closed.
void UIShopContoller::OnEnable() {
    HintController::HintsCountChange.Add(this, &UIShopContoller::RefreshHints);
    AdController::OnRewardNotLoad.Add(this, &UIShopContoller::ShowAdNotReadyPanel);
    UIAdNotReady::OnCloseUIAdPanelNotReady.Add(this, &UIShopContoller::StopLoadingRewAdPanel);
    PurchaseManager::OnNoAdsBought.Add(this, &UIShopContoller::HideOwnedPacks);
    PurchaseManager::OnUnlockerBought.Add(this, &UIShopContoller::HideUnlocker);
    PurchaseManager::OnSuperPackBought.Add(this, &UIShopContoller::HideSuperPack);
    IAPController::RestorePurchase.Add(this, &UIShopContoller::RestorePurchase);
    const GlobalConfigs* c = GlobalConfigs::Get();
    // Without a configuration the tips stay hidden.
    const bool hints = c && c->HintSettings().IsActive();
    for (auto& o : tipsObjects) SetActive(o, hints);
}

void UIShopContoller::OnDisable() {
    HintController::HintsCountChange.Remove(this, &UIShopContoller::RefreshHints);
    AdController::OnRewardNotLoad.Remove(this, &UIShopContoller::ShowAdNotReadyPanel);
    UIAdNotReady::OnCloseUIAdPanelNotReady.Remove(this, &UIShopContoller::StopLoadingRewAdPanel);
    PurchaseManager::OnNoAdsBought.Remove(this, &UIShopContoller::HideOwnedPacks);
    PurchaseManager::OnUnlockerBought.Remove(this, &UIShopContoller::HideUnlocker);
    PurchaseManager::OnSuperPackBought.Remove(this, &UIShopContoller::HideSuperPack);
    IAPController::RestorePurchase.Remove(this, &UIShopContoller::RestorePurchase);
}

void UIShopContoller::CloseShop() { ShopHandler::CloseShop(); }

void UIShopContoller::RestorePurchase(bool success) {
    if (UIRestorePurchase* r = restorePurchase.get()) r->Show(success);
}

void UIShopContoller::StopLoadingRewAdPanel() {
    if (loading_.IsRunning()) StopCoroutine(loading_);
}

// Does nothing if the panel is already open or an advertisement has become ready in the meantime.
// The two components are looked up once and kept for later calls.
void UIShopContoller::ShowAdNotReadyPanel() {
    UI_Panel* panel = rewardAdNotReady.get();
    if (!panel) return;
    if (!fade_.get()) fade_ = panel->GetComponent<engine::CanvasGroup>();
    if (!adNotReady_.get()) adNotReady_ = panel->GetComponentInChildren<UIAdNotReady>(true);
    if (panel->gameObject()->activeSelf() || AdController::RewardedIsReady()) return;
    if (UIAdNotReady* a = adNotReady_.get()) a->RefreshPanel();
    // The previous run may have faded the group down to 0, which would leave the reopened panel
    // invisible.
    if (engine::CanvasGroup* f = fade_.get()) f->alpha = 1;
    panel->Show();
    // Stops an earlier run first, because two coroutines would count down the same member timers.
    StopLoadingRewAdPanel();
    loading_ = StartCoroutine(IELoadingRewAdPanel());
}

// True tells the coroutine to end: the retry has been passed on and the panel hidden.
bool UIShopContoller::RetryIfReady() {
    if (!AdController::RewardedIsReady()) return false;
    if (AdController* ads = CoreSingleton<AdController>::Get()) ads->RetryShowRewarded();
    if (UI_Panel* panel = rewardAdNotReady.get()) panel->Hide();
    return true;
}

// Goes through five stages: waiting for the load, fading the status text out, fading it back in
// after the failure, holding it, and fading the whole panel. The first four check for a ready
// advertisement at each step.
engine::Sequence UIShopContoller::IELoadingRewAdPanel() {
    UI_Panel* panel = rewardAdNotReady.get();
    UIAdNotReady* content = adNotReady_.get();
    if (!panel || !content) co_return;
    // True when the panel is gone or inactive. It costs a step one extra frame but does not pause
    // the countdown.
    auto inactiveWait = [this] { return !(rewardAdNotReady.get() && rewardAdNotReady->gameObject()->activeSelf()); };
    engine::Text* status = content->adStatusText.get();
    loadingTime = content->panelLoadingTime;
    errorTime = content->panelErrorTime;
    // A ready advertisement is asked for once and ends the sequence; it would otherwise be asked
    // for again at every later step.
    while (loadingTime > 0) {
        if (inactiveWait()) co_await engine::NextFrame();
        loadingTime -= engine::Time::deltaTime;
        if (RetryIfReady()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    // Without a status text a white colour with alpha 1 stands in, so the stages last as long as
    // usual.
    uiAdNotReadyTextAlphaColor = status ? status->color : engine::Color{1, 1, 1, 1};
    while (uiAdNotReadyTextAlphaColor.a > 0) {
        if (inactiveWait()) co_await engine::NextFrame();
        // At 1.5 per second, a fade from 1 to 0 takes about 0.67 seconds.
        uiAdNotReadyTextAlphaColor.a -= 1.5f * engine::Time::deltaTime;
        if (status) status->color = uiAdNotReadyTextAlphaColor;
        if (RetryIfReady()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    // Called while the status text is fully transparent, so a change to its wording shows only as
    // it fades back in.
    content->FailedLoadAD();
    while (uiAdNotReadyTextAlphaColor.a < 1) {
        if (inactiveWait()) co_await engine::NextFrame();
        uiAdNotReadyTextAlphaColor.a += 1.5f * engine::Time::deltaTime;
        if (status) status->color = uiAdNotReadyTextAlphaColor;
        if (RetryIfReady()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    while (errorTime > 0) {
        if (inactiveWait()) co_await engine::NextFrame();
        // Runs at double speed: an errorTime of 3 lasts about 1.5 seconds.
        errorTime -= 2 * engine::Time::deltaTime;
        if (RetryIfReady()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    // Without a canvas group the timer starts at 0, so the loop is skipped and the panel hides at
    // once. From here on readiness is no longer checked.
    disappearTimer = fade_.get() ? fade_->alpha : 0;
    while (disappearTimer > 0) {
        if (inactiveWait()) co_await engine::NextFrame();
        engine::Log::Info("PANEL HIDING CORO " + std::to_string(disappearTimer));
        disappearTimer -= engine::Time::deltaTime;
        if (engine::CanvasGroup* f = fade_.get()) f->alpha = disappearTimer;
        co_await engine::WaitForEndOfFrame();
    }
    panel->Hide();
    co_await engine::NextFrame();
}
