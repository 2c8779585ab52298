#include "meta/castle/PrincessesDataController.h"

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(PrincessesDataController)

void PrincessesDataController::Init() { isInitialized = true; }

void PrincessesDataController::DebugPrincessInit() {
    engine::Log::Warning("PrincessesDataController::DebugPrincessInit is not built yet");
}
