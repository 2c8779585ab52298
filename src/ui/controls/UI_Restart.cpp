/*
 * Judges the life count at the moment of the press, so a confirmation left open is measured
 * against what the player has now. The restart or the event comes first, and both answers end in
 * No, the one place that hides the panel.
 */
#include "ui/controls/UI_Restart.h"

#include "core/economy/LifeController.h"
#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_Restart)
LF_REGISTER_METHOD(UI_Restart, Yes)
LF_REGISTER_METHOD(UI_Restart, No)

void UI_Restart::Serialize(engine::Archive& ar) { ar("panel", panel); }

void UI_Restart::Yes() {
    const LifeController* lives = CoreSingleton<LifeController>::Get();
    // Exactly one life is not enough: the restart itself spends it.
    if (LifeController::currentLifeCount > 1 || (lives && lives->GodMode())) {
        if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->ReloadSceneWithSpendLife();
    } else {
        NotEnoughtHealthToRestart.Invoke();
    }
    No();
}

void UI_Restart::No() {
    if (UI_Panel* p = panel.get()) p->Hide();
}
