/*
 * Supplies random patrol points from a stored list, which falls back to the object's children on
 * waking.
 */
#include "meta/castle/PatroledObject.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "meta/castle/CastleWalk.h"

LF_REGISTER_COMPONENT(PatroledObject)

void PatroledObject::Serialize(engine::Archive& ar) { ar("patrolPoints", patrolPoints); }

void PatroledObject::Awake() {
    // A list filled in the scene wins as a whole; children are never appended to it.
    if (!patrolPoints.empty()) return;
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) patrolPoints.emplace_back(t.GetChild(i)->gameObject());
}

engine::GameObject* PatroledObject::GetRandomPoint() const { return castle_walk::RandomPoint(patrolPoints); }
