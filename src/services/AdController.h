#pragma once
// The advertisement service on the core rig: its staged start behind the remote configuration, the
// count of full-screen advertisements that travels in the saved game ("aC"), and the flags the
// start-up and the settings read.
//
// The screens' entries into advertisements are here: rewarded advertisements with their reward and
// dismissal actions and a retry of the last request, the interstitial with its on-closed action,
// and the banner's state. Each asks the adapter and reports what it answers; the advertisement
// policy (gaps between advertisements, first levels, offline notices, pack offers) comes with the
// full service later.
#include <functional>
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "core/rig/PackedText.h"
#include "engine/kernel/event.h"

class AdController : public CoreSingleton<AdController>, public ICoreSingleton {
public:
    struct PackingRecord {
        int fSAC = 0;  // full-screen advertisements watched
        template <class V>
        void Fields(V& v) {
            v("fSAC", fSAC);
        }
        bool operator==(const PackingRecord&) const = default;
    };

    // Hands the start to the remote configuration's answer; the start waits for the adapter.
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 1.0f; }

    void LoadData(const std::string& data);
    std::string SaveData() const { return packed_.Write(record_); }
    int FullScreenAdCount() const { return record_.fSAC; }

    // The advertisement SDK's answer whether advertisements are enabled.
    static bool AdIsEnabled();
    // Mutes the game while an advertisement plays (false) and unmutes it afterwards (true).
    static void AdsSoundsControll(bool enable);

    // Raised when the service has finished its start.
    static inline engine::Event<> OnEndOfInit;

    // Shows a rewarded advertisement: OnGiveReward runs when it was watched, OnGiveRewardDismissed
    // when it was dismissed, could not be shown or none was loaded; one that was not loaded also
    // raises OnRewardNotLoad (after the dismissal). Callers set both actions before the call.
    void ShowRewarded(const std::string& placement, const std::string& rewardADObject, int rewardADObjectAmount);
    // Asks again for the last rewarded advertisement, with its placement, reward object and amount.
    void RetryShowRewarded();
    static bool RewardedIsReady();
    static inline std::function<void()> OnGiveReward;
    static inline std::function<void()> OnGiveRewardDismissed;
    static inline engine::Event<> OnRewardNotLoad;
    std::string lastRewardedPlacement;
    std::string lastRewardedObject;
    int lastRewardedAmount = 0;

    // Runs `onClosed` exactly once when the interstitial step ends: at once when none is shown
    // (advertisements off for the store, the adapter not started, no placement, none loaded), else
    // when the shown one closes.
    void ShowInterstitial(const std::string& placement, bool debug, std::function<void()> onClosed);
    bool isWatchingInterstitial = false;
    int interstitialsShown = 0;
    // True when an interstitial was requested at the current standard level or at the previous one
    // (the mark moves to the previous level when a standard level is left).
    bool InterWasShown() const { return interThisLevel_ || interPrevLevel_; }

    // The banner as the adapter reports it, and the notice that it was shown or hidden.
    static bool BannerState();
    static float BannerHeight();
    static inline engine::Event<> NewBannerState;

    // Developer console operations (not built yet: each logs so).
    void ToggleBannerState();
    void DebugShowInterstitial();
    void ShowAdDebuger();

    // Listener of SceneLoader::SceneSwitched: tests whether the starter or no-advertisement pack may
    // be offered in the new scene (no purchase of the no-advertisement pack, from popupsStartLevel
    // on, in standard levels). The offer panels come with the shop screens later.
    void StartLevel();
    bool packOfferAllowed = false;

    void OnEnable() override;
    void OnDisable() override;

    bool rewardIsPreparing = false;

private:
    void StartAds();

    bool startRequested_ = false;
    bool subscribed_ = false;
    bool interThisLevel_ = false;
    bool interPrevLevel_ = false;
    bool inStandardLevel_ = false;  // the scene of the last switch was a standard level
    PackingRecord record_;
    PackedText<PackingRecord> packed_;
};
