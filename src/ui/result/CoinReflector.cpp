/*
 * Forwards the static CoinTakeEvent of CoinsController to an animator trigger, listening only
 * between OnEnable and OnDisable and doing nothing when no animator is set.
 */
#include "ui/result/CoinReflector.h"

#include "core/flow/CoinsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(CoinReflector)

void CoinReflector::Serialize(engine::Archive& ar) { ar("anim", anim); }
void CoinReflector::OnEnable() { CoinsController::CoinTakeEvent.Add(this, &CoinReflector::CoinTake); }
void CoinReflector::OnDisable() { CoinsController::CoinTakeEvent.Remove(this, &CoinReflector::CoinTake); }

void CoinReflector::CoinTake() {
    if (engine::Animator* a = anim.get()) a->SetTrigger("Take");
}
