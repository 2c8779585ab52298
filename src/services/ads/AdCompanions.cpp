/*
 * Scene components that react to missing store features, lost connections and opening panels.
 * BannerLogic turns its own enabling and disabling into static hide, block and show events.
 * NoInternetPanelContainer shows its panel when AdController raises OnInternetFailedConnection,
 * and NoInternetInformPanel keeps one close action from OpenPanel to ClosePanel. The two checkers
 * share one Awake and differ only in the store flag they read.
 */
#include "services/ads/AdCompanions.h"

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "services/ads/AdController.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(NoInternetInformPanel)
LF_REGISTER_METHOD(NoInternetInformPanel, ClosePanel)
LF_REGISTER_COMPONENT(NoInternetPanelContainer)
LF_REGISTER_COMPONENT(ADPlacementShown)
LF_REGISTER_COMPONENT(BannerLogic)
LF_REGISTER_COMPONENT(WithoutADsChecker)
LF_REGISTER_COMPONENT(WithoutIAPsChecker)

namespace {
// The banner events are static, so their listeners would otherwise stay connected into the next
// run.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    BannerLogic::ShowBanner.Clear();
    BannerLogic::HideBanner.Clear();
    BannerLogic::BlockBanner.Clear();
});
}  // namespace

// ------------------------------------------------------------------ NoInternetInformPanel

void NoInternetInformPanel::Serialize(engine::Archive& ar) { ar("panel", panel); }

UI_Panel* NoInternetInformPanel::Panel() {
    // The panel found is kept in the reference for later calls. It can still be null, in which
    // case opening and closing switch the object itself.
    if (!panel) panel = engine::Ref<UI_Panel>(gameObject()->GetComponent<UI_Panel>());
    return panel.get();
}

void NoInternetInformPanel::OpenPanel(std::function<void()> closeAction) {
    closeAction_ = std::move(closeAction);
    if (UI_Panel* p = Panel()) p->Show();
    else gameObject()->SetActive(true);
}

void NoInternetInformPanel::ClosePanel() {
    if (UI_Panel* p = Panel()) p->Hide();
    else gameObject()->SetActive(false);
    // Moved out before it runs, so an action that opens the notice again can store a new close
    // action without losing it.
    auto action = std::move(closeAction_);
    closeAction_ = nullptr;
    if (action) action();
}

bool NoInternetInformPanel::IsOpen() const {
    // Reads the reference without the lookup in Panel(), so before the first open or close of an
    // unset panel the object's own active state decides. A panel that is still hiding counts as
    // closed.
    const UI_Panel* p = panel.get();
    return p ? p->gameObject()->activeInHierarchy() && !p->IsHiding() : gameObject()->activeInHierarchy();
}

// ------------------------------------------------------------------ NoInternetPanelContainer

void NoInternetPanelContainer::Serialize(engine::Archive& ar) { ar("NoInternetPanel", NoInternetPanel); }

void NoInternetPanelContainer::OnEnable() {
    engine::Ref<NoInternetPanelContainer> self(this);
    adToken_ = AdController::OnInternetFailedConnection.Add([self] {
        if (NoInternetPanelContainer* c = self.get()) c->ShowNoInternet();
    });
}

void NoInternetPanelContainer::OnDisable() {
    AdController::OnInternetFailedConnection.Remove(adToken_);
    adToken_ = 0;
}

void NoInternetPanelContainer::ShowNoInternet() {
    if (UI_Panel* p = NoInternetPanel.get()) p->Show();
}

// ------------------------------------------------------------------ ADPlacementShown, BannerLogic

void ADPlacementShown::Serialize(engine::Archive& ar) {
    ar("placement", placement);
    ar("onEnable", onEnable);
}

void BannerLogic::Serialize(engine::Archive& ar) { ar("blocksUntilNextScene", blocksUntilNextScene); }

void BannerLogic::OnEnable() {
    HideBanner.Invoke();
    if (blocksUntilNextScene) BlockBanner.Invoke();
}

// Raised whether or not blocksUntilNextScene is set.
void BannerLogic::OnDisable() { ShowBanner.Invoke(); }

// ------------------------------------------------------------------ the checkers

void WithoutStoreFeatureChecker::Serialize(engine::Archive& ar) {
    ar("cG", cG);
    ar("fadeAlpha", fadeAlpha);
    ar("gameObjectsToDisable", gameObjectsToDisable);
    ar("gameObjectsToEnable", gameObjectsToEnable);
}

void WithoutStoreFeatureChecker::Awake() {
    // With the feature on, the objects stay as the scene set them. Missing configs count as the
    // feature being off, so the dimming applies then too.
    if (FeatureIsOn()) return;
    if (engine::CanvasGroup* group = cG.get()) {
        group->SetEnabled(true);
        group->alpha = fadeAlpha;
        group->blocksRaycasts = false;
    }
    for (auto& g : gameObjectsToDisable)
        if (engine::GameObject* o = g.get()) o->SetActive(false);
    for (auto& g : gameObjectsToEnable)
        if (engine::GameObject* o = g.get()) o->SetActive(true);
}

bool WithoutADsChecker::FeatureIsOn() const {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c && c->storeInfo.AdsIsOn();
}

bool WithoutIAPsChecker::FeatureIsOn() const {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c && c->storeInfo.IAPsIsOn();
}
