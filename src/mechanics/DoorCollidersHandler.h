#pragma once
// The obstacle detector on the trigger of a pin's or slider's moving bar: a collider tagged
// "Mechanism" that enters it while the mechanism moves (and is not already being sent back) is
// confirmed by a ray between the two shapes, and the hit goes to the mechanism's
// OnDoorColliderEnter. Polygon and edge shapes, and colliders in `collidersToIgnore`, never count.
#include <vector>

#include "engine/kernel/object.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine
class IReturnable;

class DoorCollidersHandler : public engine::Component {
public:
    engine::Ref<engine::GameObject> doorObject;
    engine::Ref<engine::Collider2D> myCollider;
    std::vector<engine::Ref<engine::Collider2D>> collidersToIgnore;

    // `myCollider` when it is a box, else none.
    engine::BoxCollider2D* GetMyCollider() const;
    // The mechanism on `doorObject`, found at the first contact and kept.
    IReturnable* myDoor();

    void Serialize(engine::Archive& ar) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Ref<engine::Component> door_;
};
