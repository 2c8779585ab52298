/*
 * Filters trigger contacts by the layer of the other collider's object and passes matches to the
 * assigned events, keeping no record between an enter and its exit.
 */
#include "mechanics/OnTriggerEvent.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/physics/collider2d.h"

LF_REGISTER_COMPONENT(OnTriggerEvent)

void OnTriggerEvent::Serialize(engine::Archive& ar) {
    ar("interactLayers", interactLayers);
    ar("onEnter", onEnter);
    ar("onExit", onExit);
}

void OnTriggerEvent::OnTriggerEnter2D(engine::Collider2D* other) {
    // With interactLayers 768 (bits 8 and 9), layer 9 passes and layer 10 does not; a mask of 0
    // passes nothing.
    if (other && InMask(interactLayers, other->gameObject()->layer())) onEnter.Invoke();
}

void OnTriggerEvent::OnTriggerExit2D(engine::Collider2D* other) {
    if (other && InMask(interactLayers, other->gameObject()->layer())) onExit.Invoke();
}
