/*
 * Holds the two saved life texts unparsed. An empty one is answered with a value worked out at
 * each call, the life limit or the present UTC time, and that value is not stored.
 */
#include "core/LifeController.h"

#include "core/GlobalConfigs.h"
#include "engine/clock.h"
#include "engine/registry.h"

LF_REGISTER_COMPONENT(LifeController)

void LifeController::LoadData(const SaveLoad::SaveInfoPS& record) {
    lifeText_ = record.lf;
    lastUpdateText_ = record.lLU;
}

int LifeController::LifeLimit() const {
    GlobalConfigs* configs = GlobalConfigs::Get();
    // Without the settings asset the limit is 0, so an empty life text then reads "0".
    return configs ? configs->recoverableLifeLimit : 0;
}

std::string LifeController::LastLifeUpdateText() const {
    if (!lastUpdateText_.empty()) return lastUpdateText_;
    return engine::Clock::UtcNow().ToBinaryString();
}

std::string LifeController::CurrentLifeText() const {
    if (!lifeText_.empty()) return lifeText_;
    return std::to_string(LifeLimit());
}
