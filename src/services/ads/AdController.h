#pragma once
// The advertisement policy on the core rig: when interstitials play between levels (a gate of level,
// time gap and no-ads purchase), rewarded advertisements that grant a caller's reward, the banner's
// rule per scene, the starter-pack and no-ads offers at level start, the count of full-screen
// advertisements that feeds the advertisement chest (saved as "aC"), and muting and stopping the game
// while an advertisement covers it. It talks to no SDK itself: it drives one adapter
// (AdControllerSpecific), by default the rig's AdControllerVELMORRa.
#include <functional>
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "core/rig/PackedText.h"
#include "engine/clock.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"
#include "services/ads/AdControllerSpecific.h"

class AdController : public CoreSingleton<AdController>, public ICoreSingleton {
public:
    struct PackingStruct {
        int fSAC = 0;  // full-screen advertisements watched
        template <class V>
        void Fields(V& v) {
            v("fSAC", fSAC);
        }
        bool operator==(const PackingStruct&) const = default;
    };

    // --- fields, in declaration order ---
    engine::Ref<AdControllerSpecific> mainAdController;
    bool subscribed = false;
    std::string interstitialPlacement;
    bool isWatchingInterstitial = false;
    std::string rewardADObject;
    int rewardADObjectAmount = 0;
    std::string rewPlacement;
    bool rewardIsPreparing = false;
    float lastInterShowTime = -1000;     // unscaled seconds; long ago until the first close
    float lastRewardedShowTime = -1000;  // unscaled seconds
    int fullScreenAdsCount = 0;
    int interstitialTimeStopId = -1;
    int rewardedTimeStopId = -1;
    int intersCount = 0;
    engine::DateTime lastAdWatched;
    bool interShown = false;
    bool prevLvlHasInter = false;

    // --- static members ---
    static inline bool bannerCanBeOpen = false;
    static inline engine::Event<> FullScreenAdViewed;
    static inline engine::Event<> ShowNoAdsPack;
    static inline engine::Event<> ShowStarterPack;
    static inline engine::Event<> NewBannerState;
    static inline engine::Event<> OnEndOfInit;
    static inline std::function<void()> OnGiveReward;
    static inline std::function<void()> OnGiveRewardDismissed;
    static inline std::function<void()> OnInterstitialClosed;
    static inline engine::Event<> OnInternetFailedConnection;
    static inline engine::Event<> OnRewardNotLoad;

    // --- staged start ---
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 1.0f; }

    // --- interstitials ---
    void ShowInterstitial(const std::string& placement, bool debug, std::function<void()> onClosed);
    bool InterWasShown() const { return prevLvlHasInter || interShown; }
    bool IsWatchingInterstitial() const { return isWatchingInterstitial; }
    bool InterstitialIsReady();
    static void RegisterNextInterstitial(const std::string& placement);
    bool NeedToShowInterstitial();
    void DebugShowInterstitial();

    // --- rewarded ---
    void ShowRewarded(const std::string& placement, const std::string& rewardObject, int amount);
    void RetryShowRewarded();
    static bool RewardedIsReady();
    bool RewardIsPreparing() const { return rewardIsPreparing; }
    void ShowAdDebuger();

    // --- banner ---
    static bool BannerState();
    static float BannerHeight();
    void ToggleBannerState();

    // --- counters and persistence ---
    int FullScreenAdsCount() const { return fullScreenAdsCount; }
    void ResetFullScreenAdsConuter() { fullScreenAdsCount = 0; }
    void LoadData(const std::string& data);
    std::string SaveData() const;
    static bool AdIsEnabled();

    // --- scene hooks ---
    void BeforeChangeLevel();
    void StartLevel();
    void OnSceneSwitched();
    void OnNoAdsBought();

    // The adapter in use: one a test installed, else `mainAdController`.
    AdControllerSpecific* Adapter();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartAds();
    void Subscribe(AdControllerSpecific* a);
    engine::Sequence InitRoutine();
    void CountFullScreenAd();
    void InterstitialStart();
    void InterstitialSuccess();
    void InterstitialClosed();
    void RewardedStart();
    void RewardedSuccess();
    void RewardedClosed();
    void RewardedNotLoaded();
    void RewardedDismissed();
    void ShowBannerIfAllowed();
    void HideBannerIfOpen();
    bool AdapterReady();

    bool startRequested_ = false;
    bool sceneHooks_ = false;
    bool lateHooks_ = false;
    PackedText<PackingStruct> packed_;
};
