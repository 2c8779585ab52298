#include "meta/castle/RewardManager.h"

#include "core/flow/GameplayController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/random.h"
#include "mechanics/GoldBag.h"
#include "meta/Princess.h"

LF_REGISTER_COMPONENT(RewardManager)

static const int kResetPrincessRecords = engine::RunState::OnReset([] {
    RewardManager::princessRewardDatas.clear();
    RewardManager::activePrincesses.clear();
});

PrincessRewardData* RewardManager::GetPrincessRewardDataByInstance(Princess* princess) {
    if (!princess) return nullptr;
    for (size_t i = 0; i < activePrincesses.size(); ++i) {
        if (activePrincesses[i].get() != princess) continue;
        return i < princessRewardDatas.size() ? &princessRewardDatas[i] : nullptr;
    }
    return nullptr;
}

void RewardManager::LoadData(const std::string& data) {
    record_ = PackingRecord{};
    packed_.Load(data, record_);
    dailyCastleChestData = DailyCastleChestData{};
    packedChest_.Load(record_.dCCD, dailyCastleChestData);
}

std::string RewardManager::SaveData() const {
    PackingRecord out = record_;
    out.dCCD = packedChest_.Write(dailyCastleChestData);
    return packed_.Write(out);
}

void RewardManager::EnsureLevelReward() {
    if (rewardScene == engine::SceneManager::GetActiveScene().buildIndex) return;
    // A level opened without a scene switch (the first scene of a run) draws its reward from a copy
    // of the shared generator: the level's own draws, and so its play, stay as they are.
    const engine::Random shared = engine::Random::Global();
    CalculateLevelReward();
    engine::Random::Global() = shared;
}

void RewardManager::CalculateLevelReward() {
    rewardScene = engine::SceneManager::GetActiveScene().buildIndex;
    if (LevelsManager::GetCurLevelType() == LevelData::LevelType::NO_ONE) return;
    int reward = LevelsManager::GetReward();
    const int m = curRewardMultiply;
    if (m > 1) reward += m - 1;
    if (m > 4) reward -= 1;
    curLevelReward = reward;
    if (GameplayController* gameplay = GameplayController::Get()) gameplay->SetCoinsReward(static_cast<float>(reward));
}

void RewardManager::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    SceneLoader::SceneSwitched.Add(this, &RewardManager::CalculateLevelReward);
    GoldBag::CoinTakeAction.Add(this, &RewardManager::OnGoldBagCoins);
}

void RewardManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    SceneLoader::SceneSwitched.Remove(this, &RewardManager::CalculateLevelReward);
    GoldBag::CoinTakeAction.Remove(this, &RewardManager::OnGoldBagCoins);
}

void RewardManager::OnGoldBagCoins(int count) {
    curLevelReward = count;
    if (GameplayController* gameplay = GameplayController::Get()) gameplay->SetCoinsReward(static_cast<float>(count));
}

void RewardManager::SetMaxMultiply() {
    curRewardMultiply = rewardMultiplyMax;
    maxMultiply = true;
}

void RewardManager::DecreaseRewardMultiply() {
    curRewardMultiply = rewardMultiplyMin;
    maxMultiply = false;
}
