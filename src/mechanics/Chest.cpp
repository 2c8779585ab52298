#include "mechanics/Chest.h"

#include "core/flow/GameplayController.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(Chest)

void Chest::Awake() { instance_ = this; }

void Chest::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void Chest::Take() {
    opened = true;
    if (GameplayController* gc = GameplayController::Get()) {
        gc->needToGetRewardByForce = true;
        gc->SetGameState(GameplayController::EGameplayState::GameOver);
    }
}
