/*
 * Passes animator state changes on to a sequence trigger and picks between chest and coins art
 * once, in Start.
 */
#include "ui/widgets/LevelWidgets.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "mechanics/AnimatorSequenceTrigger.h"
#include "mechanics/Chest.h"

LF_REGISTER_COMPONENT(RandomDelayTrigger)
LF_REGISTER_COMPONENT(CoinsChestContainer)

void RandomDelayTrigger::Serialize(engine::Archive& ar) {
    ar("stateName", stateName);
    ar("animator", animator);
}

void RandomDelayTrigger::OnEnable() {
    engine::Animator* a = animator.get();
    if (!a) a = GetComponent<engine::Animator>();
    if (!a) return;
    a->StateEntered.Add(this, &RandomDelayTrigger::OnStateEnter);
    // Remembers the animator actually subscribed to, so that OnDisable unhooks that one even if
    // the animator field has changed since.
    hooked_ = engine::Ref<engine::Animator>(a);
}

void RandomDelayTrigger::OnDisable() {
    if (engine::Animator* a = hooked_.get()) a->StateEntered.Remove(this, &RandomDelayTrigger::OnStateEnter);
    hooked_.reset();
}

void RandomDelayTrigger::OnStateEnter(engine::Animator* a, const std::string& state) {
    if (!stateName.empty() && state != stateName) return;
    if (auto* trigger = a->GetComponent<AnimatorSequenceTrigger>()) trigger->DoSequence(a);
}

void CoinsChestContainer::Serialize(engine::Archive& ar) {
    ar("Coins", Coins);
    ar("Chest", Chest);
}

void CoinsChestContainer::Start() {
    // The leading :: is needed because the member Chest hides the class of that name. The choice
    // is not repeated if a chest appears later.
    const bool chest = ::Chest::instance() != nullptr;
    if (engine::GameObject* g = Chest.get()) g->SetActive(chest);
    if (engine::GameObject* g = Coins.get()) g->SetActive(!chest);
}
