#include "meta/castle/CastleEconomyLinks.h"

#include <set>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "meta/Princess.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/FloorData.h"
#include "meta/castle/PrincessesData.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"

namespace castle_economy {

namespace {
void NotBuiltYet(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) engine::Log::Info("Castle economy: " + what + " is not built yet");
}
// The income record of a creature, by her record's name.
PrincessRewardData* RecordOf(Princess* p) {
    if (!p) return nullptr;
    for (PrincessRewardData& r : RewardManager::rewardDatas)
        if (r.princessData && r.princessData->princessName == p->princessName) return &r;
    return nullptr;
}
}  // namespace

bool HasIncomeRecord(Princess* p) { return RecordOf(p) != nullptr; }

int StoredCoins(Princess* p) {
    const PrincessRewardData* r = RecordOf(p);
    return r ? r->coinsCount : 0;
}

int GoldCapacity(Princess* p) {
    const PrincessRewardData* r = RecordOf(p);
    const FloorData* floor = r ? RewardManager::GetFloorDataByPrincess(*r) : nullptr;
    return floor ? floor->GetGoldCapacity() : 0;
}

int TakeCoins(Princess* p) {
    RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    return rewards && p ? rewards->GetAndClearCoinReward(p->princessName) : 0;
}

void SavePrincesses() { PrincessesDataController::SaveData(); }

void RegisterTapKey(const std::string& key) {
    if (RewardManager* rewards = CoreSingleton<RewardManager>::Get()) rewards->tapPawnsNames.push_back(key);
}

std::vector<CreatureRecord> Records() {
    std::vector<CreatureRecord> out;
    for (const auto& r : PrincessesDataController::m_princesses())
        if (r) out.push_back({r->princessName, static_cast<int>(r->princessType), static_cast<int>(r->princessSkin)});
    return out;
}

engine::TemplateRef TemplateFor(int princessType) {
    const PrincessesData* data = engine::Resources::Load<PrincessesData>("PrincessesData");
    if (!data) return {};
    switch (princessType) {
        case 0: return data->princessTemplate;
        case 1: return data->frogCastleTemplate;
        case 2: return data->sofiTemplate;
    }
    return {};
}

void InitRewards() { RewardManager::InitRewards(); }

void ActivateUpgradesButtons() {
    if (CastleUpgradeController* floors = CastleUpgradeController::Get()) floors->ActivateUpgradesButtons();
}

void ShowRewardButtons(bool) { NotBuiltYet("the hall panels' upgrade and boost buttons and the daily chest's bubble"); }

void MoveCatchUpBack() {
    RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    if (!rewards) return;
    engine::Log::Info("<color=magenta> Last Time Update </color>" + rewards->lastRewardUpdateTime.ToDisplayString());
    rewards->lastRewardUpdateTime = rewards->lastRewardUpdateTime.AddMinutes(-static_cast<int>(RewardManager::minutesToAddCoin));
    engine::Log::Info("<color=magenta> Last Time Update Min </color>" + rewards->lastRewardUpdateTime.ToDisplayString());
    PrincessesData::SaveData();
}

}  // namespace castle_economy
