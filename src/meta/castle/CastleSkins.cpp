// The castle's skins (buying and wearing them) and the crystal armour flag.
#include <algorithm>
#include <optional>

#include "actors/EquipementController.h"
#include "core/rig/GlobalConfigs.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/PrincessesData.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"

using engine::Log;

LF_REGISTER_METHOD(CastleController, SelectCharacterSkin)
LF_REGISTER_METHOD(CastleController, SelectPrincessSkin)
LF_REGISTER_METHOD(CastleController, SelectFrogSkin)

namespace {
// The flag as last set in this run; until then the store's "DiamondArmorBought" answers.
std::optional<bool>& ArmourFlag() {
    // Three states: empty means not set in this run, while true and false are answers that
    // override the store.
    static std::optional<bool> flag;
    // Being static, this registers the reset once, on the first call. After a run reset the flag
    // is empty and reads go back to the stored value.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { ArmourFlag().reset(); });
    return flag;
}
}  // namespace

bool CastleController::diamondArmorBought() {
    // The run's value wins even when it is false: after SetDiamondArmorBought(false), a stored 1
    // is not consulted until the flag is reset.
    if (ArmourFlag()) return *ArmourFlag();
    return engine::Prefs::GetInt("DiamondArmorBought", 0) > 0;
}

void CastleController::SetDiamondArmorBought(bool bought) {
    ArmourFlag() = bought;
    // A false is kept in memory only. The store is never written back to 0 here, so a purchase
    // stored earlier shows again after a run reset.
    if (!bought) return;
    engine::Prefs::SetInt("DiamondArmorBought", 1);
    engine::Prefs::Save();
}

// ---------------------------------------------------------------- skins
namespace {
std::string SkinLog(const std::string& skin, const std::string& creature) {
    return "<color=yellow> [UI] Try select character sskin by name: " + skin + " for " + creature + " </color>";
}

// SetSkin raises these too, so listeners also hear about selecting a skin, not just buying one.
void RaiseSkinEvents(const std::string& skin, const std::string& creature) {
    CastleController::OnSkinBought.Invoke();
    CastleController::OnSkinBoughtWithArgs.Invoke(skin, creature);
}

// The creature record "Princess1" or "Frog0" takes the creature's worn skin.
void KeepRecordInStep(const std::string& recordName, const std::string& creature) {
    // Reads back what the creature now wears, so this must run after EquipementController::SetSkin
    // or the record would keep the old skin.
    const std::string worn = EquipementController::GetSkynByName(creature, CastleController::CurrentSkinID(creature));
    for (const auto& record : PrincessesDataController::m_princesses())
        if (record && record->princessName == recordName) record->skinName = worn;
    PrincessesData::SaveData();
}
}  // namespace

// The id under which a worn skin is read and written. Both sides must go through it, or the
// comparison in SetSkin would look at a different entry than the one it changes.
int CastleController::CurrentSkinID(const std::string& creatureKeyName) { return creatureKeyName == "Princess" ? 1 : 0; }

void CastleController::SelectCharacterSkin(const std::string& skinName) { SetSkin(skinName, "Knight"); }
void CastleController::SelectPrincessSkin(const std::string& skinName) { SetSkin(skinName, "Princess"); }
void CastleController::SelectFrogSkin(const std::string& skinName) { SetSkin(skinName, "Frog"); }

// Puts on an owned skin. The record is returned even when nothing changed, so a non-null result
// does not mean the skin is worn; null means the name was not found.
const SkinData* CastleController::SetSkin(const std::string& skinName, const std::string& creatureKeyName) {
    Log::Info(SkinLog(skinName, creatureKeyName));
    const SkinData* data = EquipementController::FindSkinData(creatureKeyName, skinName);
    if (!data) {
        Log::Error("Cant find skin data by name: " + skinName + " for " + creatureKeyName);
        return nullptr;
    }
    const int id = CurrentSkinID(creatureKeyName);
    const bool known = creatureKeyName == "Princess" || creatureKeyName == "Frog" || creatureKeyName == "Knight";
    // Wearing and saving are skipped for a skin not purchased, an unknown creature, or a skin
    // already worn.
    if (data->isPurchased() && known && EquipementController::GetSkynByName(creatureKeyName, id) != skinName) {
        EquipementController::SetSkin(creatureKeyName, skinName, id);
        SaveLoad::Save();
        if (creatureKeyName == "Princess") KeepRecordInStep("Princess1", creatureKeyName);
        if (creatureKeyName == "Frog") KeepRecordInStep("Frog0", creatureKeyName);
    }
    // Reached whether or not the skin changed, so choosing the worn skin again still notifies
    // listeners.
    RaiseSkinEvents(skinName, creatureKeyName);
    return data;
}

// Buys and puts on a skin. No price is charged in this method. The creature's name picks the skin,
// while creatureId picks the reward entry whose princess earns the bonus, so the two must describe
// the same creature.
const SkinData* CastleController::BuySkin(const std::string& skinName, const std::string& creatureKeyName, int creatureId) {
    Log::Info(SkinLog(skinName, creatureKeyName));
    SkinData* data = EquipementController::FindSkinData(creatureKeyName, skinName);
    if (!data) {
        Log::Error("Cant find skin data by name: [" + skinName + "] for " + creatureKeyName);
        return nullptr;
    }
    // An owned skin returns early without events, which also keeps its bonus from being subtracted
    // a second time.
    if (data->isPurchased()) return data;
    EquipementController::SetSkin(creatureKeyName, skinName, CurrentSkinID(creatureKeyName));

    // The wearer's income period shortens by the skin's bonus, never below one minute: a period of 0
    // would read as "unset" and fall back to the slower global period.
    for (const PrincessRewardData& reward : RewardManager::rewardDatas) {
        if (reward.princessIndex != creatureId || !reward.princessData) continue;
        for (const auto& record : PrincessesDataController::m_princesses()) {
            if (!record || record->princessName != reward.princessData->princessName) continue;
            int minutes = record->minutesToTakeCoin;
            // A record without its own period starts from the global one, cut to whole minutes, or
            // from 1 when there are no configs.
            if (minutes <= 0) {
                const GlobalConfigs* configs = GlobalConfigs::Get();
                minutes = configs ? static_cast<int>(configs->minutesToAddCoin) : 1;
            }
            // A period of 10 with a bonus of 3 becomes 7; a period of 2 with a bonus of 5 would be
            // -3 and is held at 1. The result is stored in the record, so bonuses of several skins
            // add up.
            record->minutesToTakeCoin = std::max(1, minutes - data->skinCoinBonus);
            PrincessesDataController::SaveData();
            break;
        }
        // Stops at the first reward entry for this creature, even if no record carried its name,
        // so one purchase shortens at most one period.
        break;
    }

    EquipementController::Skin_Unlock(creatureKeyName, skinName);
    // Saved after both the wearing and the unlock, so one save covers the two, and listeners are
    // told afterwards.
    SaveLoad::Save();
    RaiseSkinEvents(skinName, creatureKeyName);
    return data;
}
