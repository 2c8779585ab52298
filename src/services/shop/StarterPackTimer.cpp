/*
 * Registers the component and gives its two show methods bodies that write one log line and change
 * no state.
 */
#include "services/shop/StarterPackTimer.h"

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(StarterPackTimer)

void StarterPackTimer::ShowStarterPackPanel() { engine::Log::Info("StarterPackTimer.ShowStarterPackPanel: the offers are not built yet"); }
void StarterPackTimer::ShowNoAdsPanel() { engine::Log::Info("StarterPackTimer.ShowNoAdsPanel: the offers are not built yet"); }
