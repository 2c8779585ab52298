#pragma once
// The contract between the advertisement policy (AdController) and one advertisement SDK. The policy
// sets the callbacks and calls the twelve operations; the adapter calls back on the main thread.
#include <functional>
#include <string>
#include <utility>

#include "engine/kernel/object.h"

class AdControllerSpecific : public engine::Component {
public:
    enum class AdControllerType { MEDIATOR = 0, CROSS_PROMO = 1 };

    // Callbacks, in declaration order.
    std::function<void()> initSuccess;
    std::function<void(const std::string&)> initFailedWith;
    std::function<void()> interstitialOnStartShowing;
    std::function<void()> interstitialOnClose;
    std::function<void(AdControllerType)> interstitialOnSuccess;
    std::string interstitialPlacement;
    std::function<void()> rewardedOnStartShowing;
    std::function<void()> rewardedOnClose;
    std::function<void()> rewardedOnSuccess;
    std::function<void()> rewardedNotLoaded;
    std::function<void()> rewardedDismissed;
    std::string rewardedPlacement;
    std::function<void()> OnBannerShown;
    std::function<void()> OnBannerHidden;
    std::function<void()> newBannerShown;

    // Operations, in slot order.
    virtual bool IsInited() = 0;
    virtual void ShowAdDebug() = 0;
    virtual void Init() = 0;
    virtual void ShowInterstitial(const std::string& placement) { interstitialPlacement = placement; }
    virtual void ShowRewarded(const std::string& placement) { rewardedPlacement = placement; }
    virtual bool RewardedIsReady() = 0;
    virtual bool InterstitialIsReady() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool BannerIsOpen() = 0;
    virtual float BannerHeight() = 0;
    virtual void SetATT() = 0;

    // Runs a callback when it is set.
    template <class F, class... A>
    static void Call(const F& f, A&&... a) {
        if (f) f(std::forward<A>(a)...);
    }

    // An adapter put in place of the rig's own (tests); the run-state reset forgets it.
    static void Install(AdControllerSpecific* adapter);
    static AdControllerSpecific* Installed();
};
