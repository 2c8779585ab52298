/*
 * Switches the panel between its loading and error looks and passes the player's choice on.
 * UI_GameCanvas calls RefreshPanel before it shows the panel and FailedLoadAD once the loading
 * time has run out. ClosePanel raises the event on which UI_GameCanvas stops that timing.
 */
#include "ui/hud/UIAdNotReady.h"

#include "core/economy/ResourcesController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UIAdNotReady)
LF_REGISTER_METHOD(UIAdNotReady, ClosePanel)
LF_REGISTER_METHOD(UIAdNotReady, GetCoin)

namespace {
// The event is static and outlives the canvases that listen to it, so a new run starts with an
// empty list.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { UIAdNotReady::OnCloseUIAdPanelNotReady.Clear(); });
}  // namespace

void UIAdNotReady::Serialize(engine::Archive& ar) {
    ar("getCoinBtn", getCoinBtn);
    ar("uiPanel", uiPanel);
    ar("adStatusText", adStatusText);
    ar("adStatusLocalize", adStatusLocalize);
    ar("circlesAnimationObject", circlesAnimationObject);
    ar("errorAnimationObject", errorAnimationObject);
    ar("panelLoadingTime", panelLoadingTime);
    ar("panelErrorTime", panelErrorTime);
}

void UIAdNotReady::OnEnable() {
    if (!uiPanel) uiPanel = GetComponent<UI_Panel>();
}

void UIAdNotReady::RefreshPanel() {
    // Restores full opacity as well as the colour, because the fade run by UI_GameCanvas may have
    // been stopped halfway during the last showing.
    if (engine::Text* t = adStatusText.get()) t->color = engine::Color{1, 1, 1, 1};
    if (engine::Localize* l = adStatusLocalize.get()) l->SetTerm("loadingAd");
    if (engine::GameObject* o = circlesAnimationObject.get()) o->SetActive(true);
    if (engine::GameObject* o = errorAnimationObject.get()) o->SetActive(false);
}

void UIAdNotReady::FailedLoadAD() {
    if (engine::Localize* l = adStatusLocalize.get()) l->SetTerm("loadingAdError");
    if (engine::GameObject* o = circlesAnimationObject.get()) o->SetActive(false);
    if (engine::GameObject* o = errorAnimationObject.get()) o->SetActive(true);
}

void UIAdNotReady::ClosePanel() {
    if (UI_Panel* p = uiPanel.get()) p->Hide();
    OnCloseUIAdPanelNotReady.Invoke();
}

void UIAdNotReady::GetCoin() {
    if (ResourcesController* wallet = CoreSingleton<ResourcesController>::Get())
        wallet->AddResource(ResourcesController::ResourceType::COIN, 1, true, "", "");
    // One coin for one press: nothing in this class makes the button usable again.
    if (engine::Button* b = getCoinBtn.get()) b->interactable = false;
}
