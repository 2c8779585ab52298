#pragma once
// The run-time income record of one castle creature, kept by RewardManager in the order of the
// creature records: the coins waiting in its store, the income time gathered toward the next payout
// and the multiplier its skin gives. Only the timer and the time of the last save are stored of it
// ("princessCoinsTimer_" and "princessLastTime_" with its index); the coins go with the creature
// records.
#include <cstdint>
#include <memory>
#include <string>

#include "meta/castle/PrincessData.h"

struct PrincessRewardData {
    std::shared_ptr<PrincessData> princessData;  // shared with the live creature list
    std::string currentPrincessSkin;
    std::int32_t coinsMultiply = 1;
    std::int32_t coinsCount = 0;
    std::int32_t princessIndex = 0;
    float coinsTimer = 0;

    PrincessRewardData() = default;
    // Restores the stored timer. The time since the last save is not paid here: the offline
    // catch-up (RewardManager::CheckTimeReward) is the only one, so an absence is paid once.
    PrincessRewardData(std::shared_ptr<PrincessData> data, int index, int coins, std::string skinName, int skinMultiply);

    static std::string TimerKey(int index) { return "princessCoinsTimer_" + std::to_string(index); }
    static std::string LastTimeKey(int index) { return "princessLastTime_" + std::to_string(index); }

    // Writes the timer and the current UTC time; does not flush the store.
    void Save() const;
};
