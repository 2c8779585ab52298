/*
 * Puts the six component classes of the header into the engine's component registry; no logic
 * lives here.
 */
#include "services/ads/InertAdapters.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(AdControllerSuper)
LF_REGISTER_COMPONENT(AdControllerVexil)
LF_REGISTER_COMPONENT(AdControllerNetworkAds)
LF_REGISTER_COMPONENT(NetworkAdsInterstitial)
LF_REGISTER_COMPONENT(NetworkAdsRewarded)
LF_REGISTER_COMPONENT(NetworkAdsBanner)
