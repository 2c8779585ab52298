#pragma once
// The castle economy on the core rig. Each castle creature earns a coin payout every income period,
// on the device's UTC clock, into a store that its floor's capacity limits; an absence is paid once
// at start-up. Three boosts (double payouts, double-speed timers, and a time warp that pays two
// hours of income at once) count down in game time and are set again from their stored times. The
// daily chest fills once per period, the strange chest cools down after each collection, and a
// level's coin reward grows with the win streak.
//
// Stored: the saved-game part "rM" ({"dCCD": the daily chest's own JSON text}), "RewardMultiply",
// "RewardMultiplyMax", "IdleRewardBoostLimit", "LevelRewardBoostLimit", "WarpStartTime" and
// "StrangeChestCharge".
//
// Every elapsed time is measured from a stored time to now and never counts below 0, so a clock
// set back pays nothing and no countdown grows beyond its period.
#include <cstdint>
#include <string>
#include <vector>

#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/PackedText.h"
#include "engine/clock.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "meta/castle/PrincessRewardData.h"

class Princess;
struct FloorData;

// A boost's stored record: uses in the current cycle, the cycle's first use, when the boost's time
// runs out and (the time boost only) when the running boost started.
struct PrincessBoostLimitData {
    int32_t currentProgress = 0;
    std::string lastUpdateTime;
    std::string timer;
    std::string startTime;
    int32_t minutesOffline = 0;

    template <class V>
    void Fields(V& v) {
        v("currentProgress", currentProgress);
        v("lastUpdateTime", lastUpdateTime);
        v("timer", timer);
        v("startTime", startTime);
        v("minutesOffline", minutesOffline);
    }
};

class RewardManager : public CoreSingleton<RewardManager> {
public:
    // ---------------------------------------------------------------- daily chest record
    struct DailyCastleChestData {
        enum class Flag { FirstTime = 0, Available = 1, IsCharged = 2 };
        // The stored form: {"lTU": serial text of lastTimeUpdate, "f": flags}.
        struct PackingStruct {
            std::string lTU;
            int f = 0;
            template <class V>
            void Fields(V& v) {
                v("lTU", lTU);
                v("f", f);
            }
            bool operator==(const PackingStruct&) const = default;
        };

        engine::DateTime lastTimeUpdate = engine::DateTime::MinValue();
        int32_t flags = 0;

        bool GetFlag(Flag flag) const { return ((flags >> static_cast<int>(flag)) & 1) != 0; }
        void SetFlag(Flag flag) { flags |= 1 << static_cast<int>(flag); }
        void ResetFlag(Flag flag) { flags &= ~(1 << static_cast<int>(flag)); }

        // From the "dCCD" text; without one, from the keys of older saves.
        void LoadData(const std::string& text);
        std::string SaveData() const;

    private:
        PackedText<PackingStruct> packed_;
        PackingStruct loaded_;
    };
    // The daily chest of older saves ("DailyRewardData").
    struct DailyRewardData {
        std::string lastTimeUpdate;
        bool isCharged = false;
        template <class V>
        void Fields(V& v) {
            v("lastTimeUpdate", lastTimeUpdate);
            v("isCharged", isCharged);
        }
    };

    // The saved part "rM".
    struct PackingStruct {
        std::string dCCD;
        template <class V>
        void Fields(V& v) {
            v("dCCD", dCCD);
        }
        bool operator==(const PackingStruct&) const = default;
    };

    // ---------------------------------------------------------------- settings (from GlobalConfigs)
    static inline float minutesToAddCoin = 0;
    static inline int32_t coinsForTimeReward = 0;
    static inline int32_t princessLevelCompleteCoinReward = 0;
    static inline int32_t frogLevelCompelteCoinReward = 0;
    static inline float hoursToChargeDailyReward = 0;
    static inline float dynamicSecondsToDailyReward = 0;

    // The income records, in the order of the creature records.
    static inline std::vector<PrincessRewardData> rewardDatas;

    // ---------------------------------------------------------------- events
    static inline engine::Event<> OnPrincessRewardCharged;
    static inline engine::Event<> OnDailyRewardCharged;
    static inline engine::Event<> OnDailyRewardReset;
    static inline engine::Event<> OnStrangeChestCharged;
    static inline engine::Event<> OnStartChargeStrangeChest;
    static inline engine::Event<> OnDoubleRewardBoostActivation;
    static inline engine::Event<> OnTimeRewardBoostActivation;
    static inline engine::Event<> OnWarpRewardBoostActivation;

    // ---------------------------------------------------------------- income and level reward
    float debugBoosMultiply = 1.0f;
    double timer = 0;
    engine::DateTime startTime;
    engine::DateTime lastRewardUpdateTime;
    int32_t totalBoostOfflineMinutes = 0;
    int32_t totalNormalOfflineMinutes = 0;
    int32_t rewardMultiply = 1;
    int32_t rewardMultiplyMin = 1;
    int32_t rewardMultiplyMax = 4;
    bool maxMultiply = false;
    int curLevelReward = 0;
    int curRewardMultiply = 1;
    std::vector<std::string> tapPawnsNames;
    int rewardScene = -1;  // the build index the level reward was last computed for

    void GlobalConfigsInit();
    void LoadData(const std::string& data);
    std::string SaveData() const;
    void Init();

    static void AddNewPrincessData(const std::shared_ptr<PrincessData>& data);
    static void AddReward(PrincessRewardData& record, int coins, bool ignoreBoosters);
    int GetCoinReward(const std::string& princessName) const { return CheckCoinReward(princessName); }
    static int CheckCoinReward(const std::string& princessName);
    int GetAndClearCoinReward(const std::string& princessName);
    static PrincessRewardData* GetPrincessRewardDataByInstance(Princess* princess);
    // The floor of a record: the one its creature's skin belongs to (Olivia 1, Sofia 2, Frog 3), so
    // capacity and figures do not depend on the order the creatures were gained in.
    static const FloorData* GetFloorDataByPrincess(const PrincessRewardData& record);
    static FloorData* KostylGetFloorDataByPrincess(const PrincessRewardData& record);
    void UpdateFloorPrincessIncomeData();
    static void InitRewards();
    // The offline catch-up, run once when the creature records are loaded.
    void CheckTimeReward();
    void PrincessesRewardLogic();
    void RefreshRewardData();

    void CalculateLevelReward();
    // In a level's first frame: the reward as a switch to it would have computed, when no switch led
    // there (a level opened first thing, from the command line).
    void EnsureLevelReward();
    void GoldBagUpdate(int count);
    void GameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    void AddCompleteLevelReward();
    void IncreaseRewardMultiply();
    void DecreaseRewardMultiply();
    void SetMaxMultiply();
    int CurLevelReward() const { return curLevelReward; }
    int CurRewardMultiply() const { return curRewardMultiply; }
    void LoadRewardMultiply();
    void SaveRewardMultiply() const;

    // The per-frame step: daily chest, income, boosts, strange chest, warp (Core runs it right
    // after the floors' upgrade tick).
    void FrameStep();

    // ---------------------------------------------------------------- boosts and warp
    float maxBoostCount = 5;
    std::vector<int32_t> additionalBoostTimes{5, 10, 15, 20, 30};
    float princessLevelCompliteX2Timer = 0;
    float pincessIdleX2Timer = 0;
    float princessesWarpTimer = 0;
    float princessLevelCompliteX2State = 0;
    float pincessIdleX2State = 0;

    bool princessDoubleBoost() const { return princessDoubleBoost_; }
    void set_princessDoubleBoost(bool on);
    bool princessTimeBoost() const { return princessTimeBoost_; }
    void set_princessTimeBoost(bool on);
    bool warpRewardIsCharging() const { return warpRewardIsCharging_; }
    void set_warpRewardIsCharging(bool on);

    void LoadPrincessIdleBoostRewardLimit();
    void LoadPrincessLevelBoostRewardLimit();
    void LoadWarpRewardTime();
    void SavePrincessIdleBoostRewardLimit();
    void SavePrincessLevelBoostRewardLimit();
    void SaveWarpRewardTime();
    void PrincessesTimeRewardTimer();
    void PrincessesRewardTimer();
    void PrincessesWarpTimer();
    void SpeedRewardBoostActivation() { OnDoubleRewardBoostActivation.Invoke(); }
    void IdleRewardBoostActivation() { OnTimeRewardBoostActivation.Invoke(); }
    void WarpRewardBoostActivation() { OnWarpRewardBoostActivation.Invoke(); }
    // Adds the minutes of the next use to a boost (0 = double, 1 = time) and counts the use; false,
    // with nothing changed, when the cycle's uses are spent.
    bool ChargeBoost(int which);
    // The coins of one warp before the advertisement's factor: N creatures × 120 minutes of income.
    int WarpCoins(bool forLabel) const;
    static std::string UpdateTimer(float seconds);

    // ---------------------------------------------------------------- chests
    DailyCastleChestData dailyCastleChestData;
    bool dailyRewardAvailable = false;
    bool strangeChestIsCharging = false;
    float strangeChestTimer = 0;
    float hoursToResetStrangeChest = 0;

    DailyCastleChestData& GetDailyCastleChestData() { return dailyCastleChestData; }
    void CheckDailyReward();
    void UpdateDailyReward();
    void RestartDailyReward();
    void StartChargeStrangeChest();
    void CheckStrangeChestOfflineTime();
    void UpdateStrangeChestTime();

    // ---------------------------------------------------------------- component
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Saves every income record's two keys and the creature records (with the catch-up time moved
    // to now), so the time played or paused is not paid again at the next start.
    void SaveIncomeState();

private:
    void OnRewardCharged();
    float BoostFactor() const;
    bool subscribed_ = false;
    bool princessDoubleBoost_ = false;
    bool princessTimeBoost_ = false;
    bool warpRewardIsCharging_ = false;
    // When the stored time boost ran (up to now), for the offline catch-up.
    engine::DateTime timeBoostStart_, timeBoostEnd_;
    PackingStruct record_;
    PackedText<PackingStruct> packed_;
};
