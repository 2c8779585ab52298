/*
 * Provides an advertisement controller that answers its whole interface with constants: it counts
 * as initialised from the start, yet reports no advertisement as ready. The settings and component
 * references are plain data that no method here reads.
 */
#pragma once
// Adapter-like classes kept for the scenes and the rig that name them; none does anything of
// consequence. AdControllerNetworkAds stands for a second advertisement network that is not used.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "services/ads/AdControllerSpecific.h"

class AdControllerSuper : public engine::Component {};
class AdControllerVexil : public engine::Component {};

class NetworkAdsInterstitial : public engine::Component {};
class NetworkAdsRewarded : public engine::Component {};
class NetworkAdsBanner : public engine::Component {};

class AdControllerNetworkAds : public AdControllerSpecific {
public:
    struct AdSettings {
        std::string id;
        std::string placement_int;
        std::string placement_rew;
        std::string placement_ban;
    };
    static constexpr const char* networkAdsSD = "networkAdsSD";

    AdSettings androidSettings;
    AdSettings iosSettings;
    std::vector<std::string> devices;
    std::string version = "1.0";
    engine::Ref<NetworkAdsInterstitial> interstitial;
    engine::Ref<NetworkAdsRewarded> rewarded;
    engine::Ref<NetworkAdsBanner> banner;

    bool IsInited() override { return true; }
    void ShowAdDebug() override {}
    void Init() override {}
    void ShowInterstitial(const std::string&) override {}
    void ShowRewarded(const std::string&) override {}
    // ShowRewarded above returns without reporting an outcome, so a caller has to ask for
    // readiness first; the constant false keeps such a caller from waiting for a reward.
    bool RewardedIsReady() override { return false; }
    bool InterstitialIsReady() override { return false; }
    void ShowBanner() override {}
    void HideBanner() override {}
    bool BannerIsOpen() override { return false; }
    // Agrees with BannerIsOpen() being false: a layout that subtracts this height gives up no
    // space.
    float BannerHeight() override { return 0; }
    void SetATT() override {}
    bool IsTestDevice() const { return false; }
    bool IsDataCollected() const { return false; }
};
