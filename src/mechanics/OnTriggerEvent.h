#pragma once
// Trigger contacts of chosen layers as assignable events: a collider entering this object's trigger
// whose object's layer is in `interactLayers` invokes `onEnter`, one leaving it `onExit` (once per
// collider, so a body of two matching colliders fires twice).
#include <cstdint>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

class OnTriggerEvent : public engine::Component {
public:
    std::uint32_t interactLayers = 0;
    engine::PersistentEvent<> onEnter;
    engine::PersistentEvent<> onExit;

    // The bit of the layer (taken modulo 32) is set in the mask.
    static bool InMask(std::uint32_t mask, int layer) { return (mask & (1u << (static_cast<unsigned>(layer) % 32u))) != 0; }

    void Serialize(engine::Archive& ar) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};
