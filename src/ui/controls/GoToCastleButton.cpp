/*
 * Passes a button press on to the scene loader; without a loader the press does nothing.
 */
#include "ui/controls/GoToCastleButton.h"

#include "core/flow/SceneLoader.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(GoToCastleButton)
LF_REGISTER_METHOD(GoToCastleButton, GoToCastle)

void GoToCastleButton::GoToCastle() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadCastle(false);
}
