/*
 * Lets bodies that touch this object ride on it by making them its children, and puts them back
 * when contact ends. Each carried body is recorded with the parent it had before, and Release and
 * the two bulk releases work from those records. Bodies should therefore be attached through
 * Carry, since Release ignores one without a record.
 */
#include "mechanics/hazards/EnvMoveRotateKill.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

LF_REGISTER_METHOD(EnvMoveRotateKill, Action)
LF_REGISTER_METHOD(EnvMoveRotateKill, StopAction)

void EnvMoveRotateKill::Serialize(engine::Archive& ar) {
    InteractableObject::Serialize(ar);
    ar("tip", tip);
    ar("speed", speed);
}

void EnvMoveRotateKill::Highlight() {
    if (tip) tip->SetActive(true);
}

// The alpha is used only as a switch: above zero shows the tip, otherwise it is hidden.
void EnvMoveRotateKill::Highlight(float endAlpha) {
    if (!tip) return;
    tip->SetActive(endAlpha > 0);
}

void EnvMoveRotateKill::Awake() {
    InitIntObject();
    m_Transform = &transform();
}

void EnvMoveRotateKill::Update() { CheckTrigger(); }

engine::GameObject* EnvMoveRotateKill::BodyOf(const engine::Collision2D& collision) {
    // The rigid body's object is preferred, since the collider may sit on a child and the whole
    // body has to move.
    if (collision.rigidbody) return collision.rigidbody->gameObject();
    return collision.collider ? collision.collider->gameObject() : nullptr;
}

void EnvMoveRotateKill::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* body = BodyOf(collision);
    if (!body) return;
    Carry(body, &transform());
}

void EnvMoveRotateKill::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (engine::GameObject* body = BodyOf(collision)) Release(body);
}

bool EnvMoveRotateKill::IsCarried(const engine::GameObject* body) const {
    return std::any_of(carried_.begin(), carried_.end(), [body](const Carried& c) { return c.body.get() == body; });
}

void EnvMoveRotateKill::Carry(engine::GameObject* body, engine::Transform* carrier) {
    movableTransform = body;
    // The parent is recorded only the first time. If a second carrier takes the body over, its
    // current parent is the first carrier, and recording that would lose the real one.
    if (!IsCarried(body)) {
        engine::Transform* parent = body->transform().parent();
        movableParentTransform = parent ? parent->gameObject() : nullptr;
        carried_.push_back({body, movableParentTransform});
    }
    body->transform().SetParent(carrier, true);
}

void EnvMoveRotateKill::Release(engine::GameObject* body) {
    auto it = std::find_if(carried_.begin(), carried_.end(), [body](const Carried& c) { return c.body.get() == body; });
    if (it == carried_.end()) return;
    // Read before the erase, which invalidates the iterator.
    engine::GameObject* parent = it->parent.get();
    carried_.erase(it);
    // A body whose old parent is gone, or that had none, goes to the root with its world pose
    // kept.
    body->transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

// Recorded parents are ignored here, and the bodies all end up at the root.
void EnvMoveRotateKill::ReleaseAllToRoot() {
    for (const Carried& c : carried_)
        if (engine::GameObject* body = c.body.get()) body->transform().SetParent(nullptr, true);
    carried_.clear();
}

void EnvMoveRotateKill::ReleaseCarriedBy(const engine::Transform* carrier) {
    for (auto it = carried_.begin(); it != carried_.end();) {
        engine::GameObject* body = it->body.get();
        // Bodies that now hang under another transform keep their record. Records of destroyed
        // bodies are dropped along the way.
        if (body && body->transform().parent() != carrier) {
            ++it;
            continue;
        }
        if (body) body->transform().SetParent(nullptr, true);
        it = carried_.erase(it);
    }
}
