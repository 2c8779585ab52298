// The castle's skin purchase and crystal armour flag.
#include <optional>

#include "actors/EquipementController.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"
#include "meta/castle/CastleController.h"

namespace {
// The flag as last set in this run; until then the store's "DiamondArmorBought" answers.
std::optional<bool>& ArmourFlag() {
    static std::optional<bool> flag;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { ArmourFlag().reset(); });
    return flag;
}
}  // namespace

bool CastleController::diamondArmorBought() {
    if (ArmourFlag()) return *ArmourFlag();
    return engine::Prefs::GetInt("DiamondArmorBought", 0) > 0;
}

void CastleController::SetDiamondArmorBought(bool bought) {
    ArmourFlag() = bought;
    if (!bought) return;
    engine::Prefs::SetInt("DiamondArmorBought", 1);
    engine::Prefs::Save();
}

void CastleController::BuySkin(const std::string& skinName, const std::string& creatureKeyName, int) {
    EquipementController::Skin_Unlock(creatureKeyName, skinName);
    EquipementController::SetSkin(creatureKeyName, skinName, 0);
}
