/*
 * Loads and saves the daily chest as packed text nested inside the outer record's text.
 */
#include "meta/RewardManager.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(RewardManager)

void RewardManager::LoadData(const std::string& data) {
    record_ = PackingRecord{};
    packed_.Load(data, record_);
    chest_ = DailyCastleChestData{};
    packedChest_.Load(record_.dCCD, chest_);
}

std::string RewardManager::SaveData() const {
    PackingRecord out = record_;
    // Must precede the outer write, which carries this text.
    out.dCCD = packedChest_.Write(chest_);
    return packed_.Write(out);
}
