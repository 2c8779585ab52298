#pragma once
// The adapter in service: it drives the partner's advertisement SDK (here the local stand-in). The
// SDK says nothing about an interstitial and little about a rewarded video, so the adapter reads the
// showing of an advertisement from the application being paused shortly after the request, and its
// end from the application being resumed.
#include "engine/kernel/sequence.h"
#include "services/ads/AdControllerSpecific.h"

class AdStandInSdk;

class AdControllerVELMORRa : public AdControllerSpecific {
public:
    static constexpr float baseScreenHeight = 1920;

    bool isInit = false;
    bool bannerIsOpened = false;
    bool interstitialIsWaiting = false;
    bool interstitialInProgress = false;
    engine::SequenceHandle interstitialWait;
    bool rewardedIsWaiting = false;
    bool rewardedInProgress = false;
    engine::SequenceHandle rewardedWait;
    std::string user;  // the SDK's user record

    bool IsInited() override { return isInit; }
    void ShowAdDebug() override;
    void Init() override;
    void ShowInterstitial(const std::string& placement) override;
    void ShowRewarded(const std::string& placement) override;
    bool RewardedIsReady() override { return isInit; }
    bool InterstitialIsReady() override { return isInit; }
    void ShowBanner() override;
    void HideBanner() override;
    bool BannerIsOpen() override { return bannerIsOpened; }
    float BannerHeight() override { return baseScreenHeight * 0.08f; }
    void SetATT() override {}
    bool AdIsEnabled();

    void OnApplicationPause(bool paused) override;

private:
    void RewardedCompleted();
    engine::Sequence InterstitialWaitRoutine();
    engine::Sequence RewardedWaitRoutine();
    AdStandInSdk& Sdk();
    bool paused_ = false;
};
