#include "meta/castle/CastleController.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "meta/Princess.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"

LF_REGISTER_COMPONENT(CastleController)

void CastleController::Serialize(engine::Archive& ar) {
    ar("allActivePrincesses", allActivePrincesses);
    ar("dailyChestButtonInteractable", dailyChestButtonInteractable);
}

void CastleController::InitPrincessesUIHolder() {
    // The coin bubbles come with the castle hub's creatures.
    engine::Log::Info("CastleController.InitPrincessesUIHolder: the coin bubbles are not built yet");
}

void CastleController::ClonProcess(engine::RectTransform*, engine::GameObject* deleteParent) {
    // The coin flight comes with the castle hub; the object to delete goes at once.
    if (deleteParent) engine::GameObject::Destroy(deleteParent);
}

void CastleController::SofiaEventDone() {
    engine::Log::Info("Sofi saved, event done");
    engine::Prefs::SetInt("sofiaEventActive", 0);
    engine::Prefs::Save();
}

void CastleController::SetSofiaRatsEventActive(bool) {
    engine::Log::Warning("CastleController::SetSofiaRatsEventActive is not built yet");
}
