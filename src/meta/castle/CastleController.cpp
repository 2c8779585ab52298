#include "meta/castle/CastleController.h"

#include "engine/kernel/log.h"
#include "engine/prefs.h"

void CastleController::SofiaEventDone() {
    engine::Log::Info("Sofi saved, event done");
    engine::Prefs::SetInt("sofiaEventActive", 0);
    engine::Prefs::Save();
}

void CastleController::SetSofiaRatsEventActive(bool) {
    engine::Log::Warning("CastleController::SetSofiaRatsEventActive is not built yet");
}
