/*
 * Builds a list of the scene's active colliders on three layers once, in Awake, and afterwards
 * only shrinks it, either by one named collider or by sweeping out the dead references.
 */
#include "mechanics/ObjectsLayers.h"

#include <algorithm>

#include "engine/kernel/world.h"
#include "engine/kernel/registry.h"
#include "engine/physics/collider2d.h"
#include "mechanics/OnTriggerEvent.h"

LF_REGISTER_COMPONENT(ObjectsLayers)

void ObjectsLayers::Awake() {
    // The mask must be set before the loop, which tests each collider's layer against it.
    // Colliders disabled or inactive at this moment are left out.
    layerMask = engine::Layers::GetMask({"Player", "Enemy", "DynamicObject"});
    for (engine::Collider2D* c : engine::World::FindObjectsOfType<engine::Collider2D>(true))
        if (c->enabled() && c->gameObject()->activeInHierarchy() && OnTriggerEvent::InMask(layerMask, c->gameObject()->layer()))
            allLayerMaskColliders.emplace_back(c);
}

void ObjectsLayers::RemoveNullCollider(engine::Collider2D* nulledCollider) {
    // A collider that is not listed is ignored, so repeated removal does no harm.
    auto it = std::find(allLayerMaskColliders.begin(), allLayerMaskColliders.end(), engine::Ref<engine::Collider2D>(nulledCollider));
    if (it != allLayerMaskColliders.end()) allLayerMaskColliders.erase(it);
}

void ObjectsLayers::RemoveDestroyed() {
    std::erase_if(allLayerMaskColliders, [](const engine::Ref<engine::Collider2D>& c) { return !c; });
}
