#pragma once
// The castle economy on the core rig: the daily castle chest that travels in the saved game ("rM"),
// the speed factor of the economy's timers, the level's coin reward and the win-streak multiplier
// that raises it.
//
// The princess income, boosts and chests, the win streak's growth and the saved keys of the
// multiplier come with the full castle economy later.
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/PackedText.h"
#include "engine/kernel/object.h"
#include "meta/castle/PrincessRewardData.h"

class Princess;

class RewardManager : public CoreSingleton<RewardManager> {
public:
    // The daily castle chest's own record.
    struct DailyCastleChestData {
        enum class Flag { FirstTime = 0, Available = 1, IsCharged = 2 };
        std::string lTU;  // time of the last update
        int f = 0;        // flags, one bit per Flag
        bool GetFlag(Flag flag) const { return ((f >> static_cast<int>(flag)) & 1) != 0; }
        template <class V>
        void Fields(V& v) {
            v("lTU", lTU);
            v("f", f);
        }
        bool operator==(const DailyCastleChestData&) const = default;
    };
    // The saved part: the daily chest's own JSON text.
    struct PackingRecord {
        std::string dCCD;
        template <class V>
        void Fields(V& v) {
            v("dCCD", dCCD);
        }
        bool operator==(const PackingRecord&) const = default;
    };

    // Creates a new daily chest record and loads it from the "dCCD" text of `data` (from nothing
    // when `data` or "dCCD" is absent or empty).
    void LoadData(const std::string& data);
    std::string SaveData() const;
    DailyCastleChestData dailyCastleChestData;

    // The speed factor of the economy's timers.
    float debugBoosMultiply = 1.0f;

    // Listener of SceneLoader::SceneSwitched: in a level scene, the level's coin reward with one extra
    // coin per multiplier step above 1, written into GameplayController::CoinsReward.
    void CalculateLevelReward();
    // In a level's first frame: the reward as a switch to it would have computed, when no switch led
    // there (a level opened first thing, from the command line).
    void EnsureLevelReward();
    // Listener of GoldBag::CoinTakeAction: in rats levels the bag's coin count is the level's reward.
    void OnGoldBagCoins(int count);
    // The reward of the current level, as last computed.
    int curLevelReward = 0;
    int rewardScene = -1;  // the build index the reward was last computed for
    // The win-streak multiplier that applied when the level was loaded, its bounds, and whether it
    // stands at its maximum.
    int curRewardMultiply = 1;
    int rewardMultiplyMin = 1;
    int rewardMultiplyMax = 4;
    bool maxMultiply = false;
    // The multiplier to its maximum (marked maximal), or back to its minimum (the mark cleared).
    void SetMaxMultiply();
    void DecreaseRewardMultiply();

    // The princess reward records, in the order of the castle's princesses.
    static inline std::vector<PrincessRewardData> princessRewardDatas;
    // The castle's active princesses (kept here until the castle itself is built).
    static inline std::vector<engine::Ref<Princess>> activePrincesses;
    // The record at the princess's place among the active princesses; none when she is not one of
    // them or there is no record at that place.
    static PrincessRewardData* GetPrincessRewardDataByInstance(Princess* princess);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
    PackingRecord record_;
    PackedText<PackingRecord> packed_;
    PackedText<DailyCastleChestData> packedChest_;
};
