/*
 * Turns a trigger entry, which carries no contact point or normal, into a raycast hit the
 * mechanism can use. OnTriggerEnter2D filters the entry, picks a ray to suit the two shapes, and
 * passes the first hit on the entering collider to the door that myDoor finds. If the ray misses
 * that collider, the door is told nothing.
 */
#include "mechanics/DoorCollidersHandler.h"

#include <algorithm>

#include "actors/TagController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(DoorCollidersHandler)

using engine::Vec2;
using engine::Vec3;

void DoorCollidersHandler::Serialize(engine::Archive& ar) {
    ar("doorObject", doorObject);
    ar("myCollider", myCollider);
    ar("collidersToIgnore", collidersToIgnore);
}

engine::BoxCollider2D* DoorCollidersHandler::GetMyCollider() const { return dynamic_cast<engine::BoxCollider2D*>(myCollider.get()); }

// Keeps the component and casts it to the interface again on each call. While no mechanism has
// been found the search is repeated, and the result is null.
IReturnable* DoorCollidersHandler::myDoor() {
    if (!door_)
        if (engine::GameObject* g = doorObject.get())
            for (auto& c : g->components())
                if (dynamic_cast<IReturnable*>(c.get())) {
                    door_ = c.get();
                    break;
                }
    return dynamic_cast<IReturnable*>(door_.get());
}

namespace {
// A circle's centre projected on a box's local x axis (local y 0), in world space.
Vec2 OntoAxis(const engine::BoxCollider2D* box, Vec2 point) {
    const engine::Transform& t = box->transform();
    const Vec3 local = t.InverseTransformPoint(Vec3(point, 0));
    return t.TransformPoint({local.x, 0, 0}).xy();
}
}  // namespace

void DoorCollidersHandler::OnTriggerEnter2D(engine::Collider2D* other) {
    IReturnable* door = myDoor();
    if (!door || !other || !door->IsInMotion() || door->IsReturnByBlock()) return;
    if (!other->CompareTag(TagController::Name(TagController::Tag::Mechanism))) return;
    if (std::find(collidersToIgnore.begin(), collidersToIgnore.end(), engine::Ref<engine::Collider2D>(other)) != collidersToIgnore.end())
        return;
    engine::Collider2D* mine = myCollider.get();
    auto* myBox = dynamic_cast<engine::BoxCollider2D*>(mine);
    auto* myCircle = dynamic_cast<engine::CircleCollider2D*>(mine);
    auto* otherBox = dynamic_cast<engine::BoxCollider2D*>(other);
    auto* otherCircle = dynamic_cast<engine::CircleCollider2D*>(other);

    Vec2 origin, direction;
    float length = 0;
    if (myCircle && otherCircle) {
        origin = transform().position().xy();
        direction = (other->transform().position().xy() - origin).Normalized();
        length = 5;
    } else if ((myBox && otherCircle) || (myCircle && otherBox)) {
        const engine::BoxCollider2D* box = myBox ? myBox : otherBox;
        const Vec2 centre = myBox ? otherCircle->worldCenter() : myCircle->worldCenter();
        // The ray runs from the circle's centre toward the box's axis, starting one unit before
        // the axis and ending one unit past it. For an axis along y = 0 and a centre at (3, 2), it
        // goes from (3, 1) to (3, -1).
        const Vec2 projection = OntoAxis(box, centre);
        direction = (projection - centre).Normalized();
        origin = projection - direction;
        length = 2;
    } else if (myBox && otherBox) {
        // OpenState picks the end of the bar to test. A bar at local x 2 with width 4 gives x 0
        // when open and x 4 otherwise, taken on the parent's x axis.
        const float s = door->OpenState() ? -1.0f : 1.0f;
        const engine::Transform& t = myBox->transform();
        const Vec3 local{t.localPosition().x + myBox->size().x * 0.5f * s, 0, 0};
        const Vec2 end = t.parent() ? t.parent()->TransformPoint(local).xy() : local.xy();
        const Vec2 projection = OntoAxis(otherBox, end);
        direction = (projection - end).Normalized();
        origin = projection - direction;
        length = 5;
    } else {
        return;
    }
    engine::QueryFilter2D filter(engine::Physics2D::kAllLayers);
    // The entering collider may itself be a trigger, so the ray has to report triggers too.
    filter.Triggers(true);
    // Other colliders can lie nearer along the ray, the bar's own among them, so the hits are
    // searched for the one that entered.
    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(origin, direction, length, filter))
        if (hit.collider == other) {
            door->OnDoorColliderEnter(mine, hit);
            return;
        }
}
