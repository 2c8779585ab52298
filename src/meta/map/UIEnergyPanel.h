#pragma once
// The map's energy refill: energy to the limit for coins, or some energy for a rewarded
// advertisement.
#include <cstdint>

#include "engine/kernel/object.h"
#include "ui/panels/UI_Panel.h"

class UIEnergyPanel : public engine::Component {
public:
    static inline engine::Ref<UIEnergyPanel> Get;
    int32_t energyForAD = 15;
    engine::Ref<UI_Panel> uiPanel;
    int32_t coinPrice = 100;  // stored coins the buy button passes

    void BuyEnergy(int32_t cost);
    void BuyEnergyForCoins() { BuyEnergy(coinPrice); }
    void WatchAD();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};
