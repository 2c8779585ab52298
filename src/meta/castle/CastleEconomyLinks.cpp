/*
 * Answers the castle scene's questions about income and passes its requests on, keeping no state
 * of its own. The coin queries find a creature's income record by name in
 * RewardManager::rewardDatas, and the capacity query goes on from that record to her hall's floor
 * data. Changes go through the managers that own the data: RewardManager for coins and tap keys,
 * PrincessesDataController for the saved records, CastleUpgradeController for the hall buttons. A
 * creature or manager that is not there gives zero, an empty result or no action, so callers need
 * no checks of their own.
 */
#include "meta/castle/CastleEconomyLinks.h"


#include "core/rig/CoreSingleton.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/widgets/selectable.h"
#include "meta/Princess.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/DailyTreasureChest.h"
#include "meta/castle/FloorData.h"
#include "meta/castle/PrincessesData.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/UI_CastleUpgradeButton.h"
#include "meta/castle/UI_HallPanel2.h"

namespace castle_economy {

namespace {
// The income record of a creature, by her record's name.
PrincessRewardData* RecordOf(Princess* p) {
    // The match is by name, and records without princess data are passed over. The result points
    // into RewardManager's own list, so use it at once and do not store it.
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

// The name goes straight to RewardManager, which reads and clears in one call, so a caller must
// credit the returned amount or it is lost.
int TakeCoins(Princess* p) {
    RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    return rewards && p ? rewards->GetAndClearCoinReward(p->princessName) : 0;
}

void SavePrincesses() { PrincessesDataController::SaveData(); }

void RegisterTapKey(const std::string& key) {
    if (RewardManager* rewards = CoreSingleton<RewardManager>::Get()) rewards->tapPawnsNames.push_back(key);
}

// Null records are left out, so an index here can differ from the one in the source list.
std::vector<CreatureRecord> Records() {
    std::vector<CreatureRecord> out;
    for (const auto& r : PrincessesDataController::m_princesses())
        if (r) out.push_back({r->princessName, static_cast<int>(r->princessType), static_cast<int>(r->princessSkin)});
    return out;
}

// Takes the record's princessType, not its princessSkin: the two number the frog and Sofia the
// other way round, so a skin value of 2 (frog) would fetch Sofia's template.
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

namespace {
template <class T>
void ShowAt(const std::vector<engine::Ref<T>>& list, size_t i, bool show) {
    // A hall with fewer buttons than the asked index is passed over.
    if (i >= list.size()) return;
    T* item = list[i].get();
    if (item) item->gameObject()->SetActive(show);
}
}  // namespace

void ShowRewardButtons(bool show) {
    // A fully upgraded hall offers its first upgrade button, one still growing its second; both their
    // boost button. Locked halls keep what they show.
    if (CastleUpgradeController* upgrades = CastleUpgradeController::Get()) {
        for (CastleFloor& floor : upgrades->floors) {
            UI_HallPanel2* panel = floor.hallPanel.get();
            if (!panel || !floor.hasFloorData) continue;
            if (floor.isFullUpgrade()) {
                ShowAt(panel->upgradeButton, 0, show);
            } else if (floor.floorData.isUnlocked()) {
                ShowAt(panel->upgradeButton, 1, show);
            } else {
                continue;
            }
            ShowAt(panel->boostButtons, 1, show);
        }
    }
    CastleController* castle = CastleController::Get();
    DailyTreasureChest* chest = castle ? castle->dailyTreasure.get() : nullptr;
    if (!chest) return;
    if (engine::GameObject* bubble = chest->bubbleObject.get()) bubble->SetActive(show);
    chest->ArrowLogic();
}

void MoveCatchUpBack() {
    RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    if (!rewards) return;
    engine::Log::Info("<color=magenta> Last Time Update </color>" + rewards->lastRewardUpdateTime.ToDisplayString());
    // An earlier last update makes the elapsed time one period longer: with a period of 10
    // minutes, 12:00 becomes 11:50.
    rewards->lastRewardUpdateTime = rewards->lastRewardUpdateTime.AddMinutes(-static_cast<int>(RewardManager::minutesToAddCoin));
    engine::Log::Info("<color=magenta> Last Time Update Min </color>" + rewards->lastRewardUpdateTime.ToDisplayString());
    PrincessesData::SaveData();
}

}  // namespace castle_economy
