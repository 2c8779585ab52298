#include "services/shop/StarterPackTimer.h"

#include "services/ads/AdController.h"

#include "core/device/SettingsController.h"
#include "core/rig/Core.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/world.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"
#include "services/ads/AdController.h"
#include "services/shop/PurchaseManager.h"
#include "services/shop/ShopRows.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(StarterPackTimer)
LF_REGISTER_METHOD(StarterPackTimer, ShowStarterPack)
LF_REGISTER_METHOD(StarterPackTimer, ShowNoAdsPack)
LF_REGISTER_METHOD(StarterPackTimer, ShowStarterPackPanel)
LF_REGISTER_METHOD(StarterPackTimer, ShowNoAdsPanel)
LF_REGISTER_METHOD(StarterPackTimer, ShowStarterPackPanelBegin)
LF_REGISTER_METHOD(StarterPackTimer, OnHideStarterPackPanel)
LF_REGISTER_METHOD(StarterPackTimer, OnHideNoAdsPanel)
LF_REGISTER_COMPONENT(UIStarterPack)
LF_REGISTER_COMPONENT(UI_NoAdsPack)
LF_REGISTER_COMPONENT(UnlockAllLevelPanel)
LF_REGISTER_COMPONENT(StarterPackNotif)
LF_REGISTER_COMPONENT(NoAdsPackNotif)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { StarterPackTimer::onStarterPackShow.Clear(); });

PurchaseManager* Purchases() { return CoreSingleton<PurchaseManager>::Get(); }
bool HintsActive() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c && c->HintSettings().IsActive();
}
bool AdsShown() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return !c || c->storeInfo.AdsIsOn();
}
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void StarterPackTimer::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("starterPackPanel", starterPackPanel);
    ar("packsObject", packsObject);
    ar("starterPack", starterPack);
    ar("noAdsPack", noAdsPack);
    ar("saleTimerText", saleTimerText);
    ar("starterPackClsBtn", starterPackClsBtn);
    ar("starterPackBackBtn", starterPackBackBtn);
    ar("lastChancePanel", lastChancePanel);
    ar("noAdsPanel", noAdsPanel);
    ar("starterpackPanel", starterpackPanel);
    ar("packLogic", packLogic);
    ar("hintsObject", hintsObject);
}

void StarterPackTimer::Awake() {
    if (CoreSingleton<PurchaseManager>::AlreadyDestroyed()) return;
    if (packLogic == EPackLogic::Castle) {
        SetActive(starterPack, false);
        SetActive(noAdsPack, false);
        // The castle carries the level canvas too: its level offers give way to the castle's.
        for (StarterPackTimer* other : engine::World::FindObjectsOfType<StarterPackTimer>())
            if (other != this && other->packLogic == EPackLogic::Default) other->gameObject()->SetActive(false);
    }
    PurchaseManager* p = Purchases();
    if (p && p->noADS) {
        DisablePacks();
        saleTimer = false;
    } else {
        saleTimer = true;
        if (p && p->starterPackLastChanceFailed) {
            StarterPackOff();
            StartCoroutine(StarterPackOffLater());
        }
    }
    if (PurchaseManager::startPackLastChance && !(p && p->starterPackLastChanceFailed)) EnableLastChance();
}

void StarterPackTimer::StarterPackOff() {
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetBool("StarterPack", true);
    engine::Log::Info(std::string("Starter Pack off + ") + (a->GetBool("StarterPack") ? "True" : "False"));
}

engine::Sequence StarterPackTimer::StarterPackOffLater() {
    co_await engine::WaitForSeconds(0.5f);
    PurchaseManager* p = Purchases();
    if (p && p->starterPackLastChanceFailed) StarterPackOff();
}

void StarterPackTimer::OnEnable() {
    PurchaseManager::OnNoAdsBought.Add(this, &StarterPackTimer::DisablePacks);
    PurchaseManager::OnStarterPackLastChance.Add(this, &StarterPackTimer::EnableLastChance);
    PurchaseManager::OnDisableStarterPack.Add(this, &StarterPackTimer::DisableStarterPack);
    AdController::ShowNoAdsPack.Add(this, &StarterPackTimer::ShowNoAdsPack);
    AdController::ShowStarterPack.Add(this, &StarterPackTimer::ShowStarterPack);
    SetActive(hintsObject, HintsActive());
}

void StarterPackTimer::OnDisable() {
    PurchaseManager::OnNoAdsBought.Remove(this, &StarterPackTimer::DisablePacks);
    PurchaseManager::OnStarterPackLastChance.Remove(this, &StarterPackTimer::EnableLastChance);
    PurchaseManager::OnDisableStarterPack.Remove(this, &StarterPackTimer::DisableStarterPack);
    AdController::ShowNoAdsPack.Remove(this, &StarterPackTimer::ShowNoAdsPack);
    AdController::ShowStarterPack.Remove(this, &StarterPackTimer::ShowStarterPack);
}

void StarterPackTimer::Start() {
    ShowPackObject();
    PurchaseManager* p = Purchases();
    if (p && p->starterPackLastChanceFailed) StarterPackOff();
    engine::GameObject* packs = packsObject.get();
    if (packs && packs->activeSelf() && animator.get()) {
        animator->SetTrigger("Set");
        isSet = true;
    }
}

void StarterPackTimer::ShowPackObject() {
    PurchaseManager* p = Purchases();
    engine::GameObject* packs = packsObject.get();
    if (!packs) return;
    const bool declined = p && p->starterPackLastChanceFailed;
    const bool begun = p && p->starterPackTimerBegin;
    if (!declined && !begun) {
        packs->SetActive(false);
        return;
    }
    packs->SetActive(true);
    if (!isSet && animator.get()) {
        animator->SetTrigger("Set");
        isSet = true;
    }
}

void StarterPackTimer::Update() {
    if (!saleTimer) return;
    const std::string left = UI_SkipShop::UpdateTimer(PurchaseManager::secondsForStarterPackSale);
    if (saleTimerText.get()) saleTimerText->SetText(left);
    if (UIStarterPack* panel = starterPackPanel.get())
        if (panel->timerText.get()) panel->timerText->SetText(left);
}

void StarterPackTimer::ShowStarterPack() {
    PurchaseManager* p = Purchases();
    if (p && (p->noADS || p->starterPackLastChanceFailed)) return;
    ShowStarterPackPanel();
}

void StarterPackTimer::ShowStarterPackPanel() {
    if (UI_Panel* panel = starterpackPanel.get()) panel->Show();
    ShowStarterPackPanelBegin();
}

void StarterPackTimer::ShowStarterPackPanelBegin() {
    if (!engine::Prefs::HasKey("StarterPack_Begin")) onStarterPackShow.Invoke();
}

void StarterPackTimer::ShowNoAdsPack() {
    PurchaseManager* p = Purchases();
    if (!p || p->noADS || !p->starterPackLastChanceFailed) return;
    ShowNoAdsPanel();
}

void StarterPackTimer::ShowNoAdsPanel() {
    if (UI_Panel* panel = noAdsPanel.get()) panel->Show();
}

void StarterPackTimer::OnHideStarterPackPanel() { ShowPackObject(); }

void StarterPackTimer::DisablePacks() {
    SetActive(starterPack, false);
    SetActive(noAdsPack, false);
    if (animator.get()) animator->SetBool("EndLogic", true);
}

void StarterPackTimer::DisableStarterPack() {
    if (animator.get()) animator->SetBool("StarterPack", true);
    if (PurchaseManager* p = Purchases()) p->starterPackLastChanceFailed = true;
}

void StarterPackTimer::RewireToLastChance(engine::Button* button, engine::Event<>::Token& token) {
    if (!button) return;
    // The listeners added at run time give way to the last chance; those of the template stay.
    button->onClick.RemoveAllListeners();
    token = button->onClick.AddListener([this] {
        if (UI_Panel* panel = lastChancePanel.get()) panel->Show();
    });
}

void StarterPackTimer::EnableLastChance() {
    UIStarterPack* panel = starterPackPanel.get();
    if (!panel) return;
    panel->timerOn = false;
    if (panel->timerAnimator.get()) panel->timerAnimator->SetBool("TimerOn", false);
    if (panel->buttonAnimator.get()) panel->buttonAnimator->SetBool("ArrowOn", true);
    RewireToLastChance(starterPackClsBtn.get(), clsToken_);
    RewireToLastChance(starterPackBackBtn.get(), backToken_);
}

// ---------------------------------------------------------------- offer panels
void OfferPanel::Awake() {
    if (!AdsShown())
        for (auto& o : adObjects) SetActive(o, false);
}

engine::Sequence OfferPanel::Rebuild() {
    co_await engine::WaitForEndOfFrame();
    if (toRebuildCoins.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(toRebuildCoins.get());
}

void UIStarterPack::Serialize(engine::Archive& ar) {
    ar("timerAnimator", timerAnimator);
    ar("buttonAnimator", buttonAnimator);
    ar("hintsObject", hintsObject);
    ar("goldQuant", goldQuant);
    ar("hintsQuant", hintsQuant);
    ar("hintsAsParams", hintsAsParams);
    ar("adObjects", adObjects);
    ar("toRebuildCoins", toRebuildCoins);
    ar("timerText", timerText);
}

void UIStarterPack::OnEnable() {
    SettingsController::SetCanShow_StarterPackNotif(false);
    const bool over = PurchaseManager::startPackLastChance;
    if (timerAnimator.get()) timerAnimator->SetBool("TimerOn", over ? false : timerOn);
    if (buttonAnimator.get()) buttonAnimator->SetBool("ArrowOn", over ? true : !timerOn);
}

void UIStarterPack::Start() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    if (!c) return;
    const auto& pack = c->iAPSettings().StarterPack();
    if (hintsObject.get()) {
        SetActive(hintsObject, HintsActive());
        if (hintsQuant.get()) hintsQuant->SetText(std::to_string(pack.hints));
        if (hintsAsParams.get()) hintsAsParams->SetParameterValue("quant", std::to_string(pack.hints), false);
    }
    if (goldQuant.get()) goldQuant->SetText(std::to_string(ResourcesController::Shown(pack.coins)));
    StartCoroutine(Rebuild());
}

void UI_NoAdsPack::Serialize(engine::Archive& ar) {
    ar("gold", gold);
    ar("adObjects", adObjects);
    ar("toRebuildCoins", toRebuildCoins);
}

void UI_NoAdsPack::OnEnable() { SettingsController::SetCanShow_NoAdsPackNotif(false); }

void UI_NoAdsPack::Start() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    if (c && gold.get()) gold->SetText(std::to_string(ResourcesController::Shown(c->iAPSettings().NoAds().coins)));
    StartCoroutine(Rebuild());
}


void UnlockAllLevelPanel::Serialize(engine::Archive& ar) { ar("buttonAnimator", buttonAnimator); }

void UnlockAllLevelPanel::OnEnable() {
    if (buttonAnimator.get()) buttonAnimator->SetBool("ArrowOn", true);
}

// ---------------------------------------------------------------- badges
void OfferBadge::OnEnable() {
    FlagChanged().Add(this, &OfferBadge::Refresh);
    Refresh();
}
void OfferBadge::OnDisable() { FlagChanged().Remove(this, &OfferBadge::Refresh); }
void OfferBadge::Refresh() {
    if (!Flag()) gameObject()->SetActive(false);
}

engine::Event<>& StarterPackNotif::FlagChanged() const { return SettingsController::canShow_StarterPackNotif_event; }
bool StarterPackNotif::Flag() const { return SettingsController::CanShow_StarterPackNotif(); }
engine::Event<>& NoAdsPackNotif::FlagChanged() const { return SettingsController::canShow_NoAdsPackNotif_event; }
bool NoAdsPackNotif::Flag() const { return SettingsController::CanShow_NoAdsPackNotif(); }
