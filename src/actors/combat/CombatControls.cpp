/*
 * Shows or hides the duel's controls by asking each frame whether a fight is running.
 */
#include "actors/combat/CombatControls.h"

#include "actors/combat/CombatCharacter_Controller.h"
#include "actors/combat/KnightDungeonController.h"
#include "core/flow/GameplayController.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::CombatControls, "KnightCombat::CombatControls")

namespace KnightCombat {

bool CombatControls::FightRuns() {
    KnightDungeonController* k = KnightDungeonController::get();
    if (!k || k->knightstate != KnightDungeonController::EKnightState::Combat) return false;
    CombatCharacter_Controller* player = CombatCharacter_Controller::get();
    if (!player || player->isDead()) return false;
    GameplayController* gc = GameplayController::Get();
    // A missing gameplay controller or rules object does not count as a decided level, so the
    // fight still runs without them.
    if (gc && gc->gameplayState == GameplayController::EGameplayState::GameOver) return false;
    WinLooseCondition* rules = WinLooseCondition::Get();
    return !(rules && rules->EndState());
}

// The children are collected before the first Show, which could hide them and so make them look
// like the ones meant to stay hidden. The direct Update then sets the right state without waiting
// a frame.
void CombatControls::Start() {
    for (engine::Transform* child : transform().children())
        if (child->gameObject()->activeSelf()) controls_.emplace_back(child->gameObject());
    Update();
}

void CombatControls::Update() {
    if (!KnightDungeonController::get()) return;
    Show(FightRuns());
}

void CombatControls::Show(bool shown) {
    for (const engine::Ref<engine::GameObject>& ref : controls_)
        if (engine::GameObject* g = ref.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace KnightCombat
