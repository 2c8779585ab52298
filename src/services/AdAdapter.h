#pragma once
// The advertisement adapter: the bridge to the advertisement SDK that AdController drives.
//
// This build has no advertisement SDK: the local adapter is initialised as soon as it is started,
// reports advertisements as enabled, and answers as a device on which no advertisement ever loads
// (no rewarded or interstitial advertisement ready, the banner closed). Tests install their own
// adapter.
#include <functional>
#include <memory>
#include <string>

class AdAdapter {
public:
    enum class RewardedResult { Watched, Dismissed, NotLoaded };

    virtual ~AdAdapter() = default;
    virtual void Start() = 0;
    virtual bool IsInitialized() const = 0;
    // The SDK's answer whether advertisements are enabled.
    virtual bool AdIsEnabled() const = 0;

    // Rewarded advertisements: whether one is loaded, and showing one; `done` runs once with the
    // outcome (at once when none is loaded).
    virtual bool RewardedIsReady() const { return false; }
    virtual void ShowRewarded(const std::string& placement, std::function<void(RewardedResult)> done) {
        done(RewardedResult::NotLoaded);
    }
    // Interstitials: whether one is loaded, and showing one; `closed` runs once when it closes.
    virtual bool InterstitialIsReady() const { return false; }
    virtual void ShowInterstitial(const std::string& placement, std::function<void()> closed) { closed(); }
    // The banner: whether it is open, and its height in the screens' reference units.
    virtual bool BannerState() const { return false; }
    virtual float BannerHeight() const { return 0; }

    static AdAdapter& Current();
    // Replaces the adapter; null puts the local one back. Reset with the run state.
    static void Install(std::unique_ptr<AdAdapter> adapter);
};
