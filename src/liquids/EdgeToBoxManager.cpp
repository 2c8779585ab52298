#include "liquids/EdgeToBoxManager.h"

#include "engine/physics/colliders.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(EdgeToBox)
LF_REGISTER_COMPONENT(EdgeToBoxManager)

void EdgeToBoxManager::Awake() {
    for (engine::EdgeCollider2D* edge : GetComponentsInChildren<engine::EdgeCollider2D>(true)) {
        engine::GameObject* owner = edge->gameObject();
        if (!owner->GetComponent<EdgeToBox>()) owner->AddComponent<EdgeToBox>();
    }
}
