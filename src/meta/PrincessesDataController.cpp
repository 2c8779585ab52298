/*
 * Registers the component; its set-up only marks it as initialized.
 */
#include "meta/PrincessesDataController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(PrincessesDataController)

void PrincessesDataController::Init() { isInitialized = true; }
