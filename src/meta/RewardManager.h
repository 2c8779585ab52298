#pragma once
// The castle economy on the core rig: the daily castle chest that travels in the saved game ("rM")
// and the speed factor of the economy's timers.
//
// This is the saved part only; the princess income, boosts, chests and the level reward come with
// the full castle economy later.
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/PackedText.h"

class RewardManager : public CoreSingleton<RewardManager> {
public:
    // The daily castle chest's own record.
    struct DailyCastleChestData {
        std::string lTU;  // time of the last update
        int f = 0;        // flags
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
    const DailyCastleChestData& DailyChest() const { return chest_; }

    // The speed factor of the economy's timers.
    float debugBoosMultiply = 1.0f;

    // Listener of SceneLoader::SceneSwitched: in a level scene, the level's coin reward with the
    // win-streak multiplier, written into GameplayController::CoinsReward.
    void CalculateLevelReward();
    // The win-streak multiplier of the level reward (1 until the win streak comes with the castle
    // economy).
    int winStreakMultiplier = 1;
    // The reward last computed.
    int currentLevelReward = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
    PackingRecord record_;
    PackedText<PackingRecord> packed_;
    DailyCastleChestData chest_;
    PackedText<DailyCastleChestData> packedChest_;
};
