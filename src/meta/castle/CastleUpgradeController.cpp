#include "meta/castle/CastleUpgradeController.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(CastleUpgradeController)

namespace {
std::vector<CastleUpgradeController::FloorRecord>& FloorList() {
    static std::vector<CastleUpgradeController::FloorRecord> floors;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { FloorList().clear(); });
    return floors;
}
}  // namespace

void CastleUpgradeController::Init() {
    for (int i = 0; i < 4; ++i) FloorList().push_back(FloorRecord{i});
}

void CastleUpgradeController::UpdateLogic(float) {}

const std::vector<CastleUpgradeController::FloorRecord>& CastleUpgradeController::Floors() { return FloorList(); }
