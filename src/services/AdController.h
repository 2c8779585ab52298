#pragma once
// The advertisement service on the core rig: its staged start behind the remote configuration, the
// count of full-screen advertisements that travels in the saved game ("aC"), and the flags the
// start-up and the settings read.
//
// This is the start-up contract and the saved part only; the advertisement policy (rewarded and
// interstitial advertisements, banners, pack offers) comes with the full service later.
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
    // when it was dismissed or none could be loaded. Callers set both before the call. This build
    // has no rewarded advertisements, so every request ends dismissed.
    void ShowRewarded(const std::string& placement, const std::string& rewardADObject, int rewardADObjectAmount);
    static inline std::function<void()> OnGiveReward;
    static inline std::function<void()> OnGiveRewardDismissed;
    std::string lastRewardedPlacement;

    // Listener of SceneLoader::SceneSwitched: tests whether the starter or no-advertisement pack may
    // be offered in the new scene (no purchase of the no-advertisement pack, from popupsStartLevel
    // on, in standard levels). The offer panels come with the shop screens later.
    void StartLevel();
    bool packOfferAllowed = false;

    void OnEnable() override;
    void OnDisable() override;

    bool rewardIsPreparing = false;
    bool IsWatchingInterstitial = false;

private:
    void StartAds();

    bool startRequested_ = false;
    bool subscribed_ = false;
    PackingRecord record_;
    PackedText<PackingRecord> packed_;
};
