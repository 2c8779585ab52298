/*
 * Offers more energy for coins or for a rewarded ad. Both ways end in EnergyController::AddEnergy
 * and then hide the panel, but the purchase does so at once and the ad only in its reward
 * callback. The controllers are looked up on each call, and without the one it needs a method does
 * nothing.
 */
#include "meta/map/UIEnergyPanel.h"

#include "core/economy/EnergyController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "meta/map/UI_MapCanvas.h"
#include "services/AdController.h"

LF_REGISTER_COMPONENT(UIEnergyPanel)
LF_REGISTER_METHOD(UIEnergyPanel, BuyEnergyForCoins)
LF_REGISTER_METHOD(UIEnergyPanel, WatchAD)

void UIEnergyPanel::Serialize(engine::Archive& ar) {
    ar("energyForAD", energyForAD);
    ar("uiPanel", uiPanel);
    ar("coinPrice", coinPrice);
}

void UIEnergyPanel::Awake() {
    Get = this;
    if (!uiPanel) uiPanel = engine::Ref<UI_Panel>(GetComponent<UI_Panel>());
    // Fills the map screen's slot only when it is empty, so a panel assigned there earlier is
    // kept.
    if (UI_MapCanvas* c = UI_MapCanvas::Get(); c && !c->byEnergyPanel) c->byEnergyPanel = uiPanel;
    gameObject()->SetActive(false);
}

void UIEnergyPanel::BuyEnergy(int32_t cost) {
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    if (!wallet) return;
    const int32_t limit = EnergyController::recoverableEnergyLimit();
    if (EnergyController::currentEnergyCount() >= limit) {
        // A full bar has nothing to fill: no coins are taken.
        engine::Log::Info("Energy is full; nothing bought");
        if (UI_Panel* p = uiPanel.get()) p->Hide();
        return;
    }
    // Too few coins leads to the store, but only where in-app purchases are on. The panel stays
    // open either way.
    if (wallet->GetResource(ResourcesController::ResourceType::COIN) < cost) {
        GlobalConfigs* configs = GlobalConfigs::Get();
        if (configs && configs->CurStoreInfo().IAPsIsOn()) EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
        return;
    }
    wallet->AddResource(ResourcesController::ResourceType::COIN, -cost, true, "Buy_Energy", "Energy");
    // The amount passed is the whole limit, not the gap: at 30 of 100 it is still 100.
    EnergyController::AddEnergy(limit, true);
    if (UI_Panel* p = uiPanel.get()) p->Hide();
}

void UIEnergyPanel::WatchAD() {
    AdController* ads = CoreSingleton<AdController>::Get();
    if (!ads) return;
    engine::Ref<UIEnergyPanel> self(this);
    const int32_t amount = energyForAD;
    // Set before the ad is shown so that the reward finds it. The amount is copied and the panel
    // held by reference, so energy is granted even if the panel is gone by then.
    AdController::OnGiveReward = [self, amount] {
        EnergyController::AddEnergy(amount, true);
        if (UIEnergyPanel* p = self.get())
            if (UI_Panel* panel = p->uiPanel.get()) panel->Hide();
    };
    // The dismissal slot is single too: left set by another feature, its stale action would run.
    AdController::OnGiveRewardDismissed = [] {};
    ads->ShowRewarded("Buy_Energy", "Strange_Chest", energyForAD);
}
