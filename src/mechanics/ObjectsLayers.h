#pragma once
// The scene's registry of the colliders of creatures and dynamic objects (layers "Player", "Enemy"
// and "DynamicObject"), taken once at creation: pins pass through these bodies while they move.
// Colliders that appear later are not in it; destroyed ones are removed when a pin meets them.
#include <cstdint>
#include <vector>

#include "core/rig/Singleton.h"

namespace engine {
class Collider2D;
}

class ObjectsLayers : public Singleton<ObjectsLayers> {
public:
    std::uint32_t layerMask = 0;
    std::vector<engine::Ref<engine::Collider2D>> allLayerMaskColliders;

    void RemoveNullCollider(engine::Collider2D* nulledCollider);
    // Drops the entries whose collider is gone.
    void RemoveDestroyed();

    void Awake() override;
};
