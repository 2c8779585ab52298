/*
 * Switches another object on after a delay, starting the wait anew each time the component is
 * enabled.
 */
#include "ui/panels/UI_DelayActivation.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(UI_DelayActivation)

void UI_DelayActivation::Serialize(engine::Archive& ar) {
    ar("activationObject", activationObject);
    ar("delay", delay);
}

void UI_DelayActivation::OnEnable() {
    if (engine::GameObject* o = activationObject.get()) o->SetActive(false);
    StartCoroutine(ActivateLater());
}

void UI_DelayActivation::OnDisable() {
    // Stopping the wait first keeps a pending ActivateLater from showing the object after the
    // holder was disabled.
    StopAllCoroutines();
    if (engine::GameObject* o = activationObject.get()) o->SetActive(false);
}

engine::Sequence UI_DelayActivation::ActivateLater() {
    co_await engine::WaitForSeconds(delay);
    if (engine::GameObject* o = activationObject.get()) o->SetActive(true);
}
