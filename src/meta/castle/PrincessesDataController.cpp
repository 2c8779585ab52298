#include "meta/castle/PrincessesDataController.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(PrincessesDataController)

void PrincessesDataController::Init() { isInitialized = true; }
