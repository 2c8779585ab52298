#pragma once
// A perch for ambient creatures, found by the crow field's probes: a point (z 0) and the object whose
// collider it lies on (the crow that lands there becomes that object's child), or none.
#include <utility>

#include "engine/kernel/archive.h"
#include "engine/kernel/object.h"
#include "engine/math.h"

struct GoodPoint {
    GoodPoint() = default;
    GoodPoint(engine::Vec3 p, engine::Ref<engine::GameObject> surface) : point(p), gameObject(std::move(surface)) {}
    engine::Vec3 point;
    engine::Ref<engine::GameObject> gameObject;

    // The perch was given an object and that object is gone.
    bool ObjectGone() const { return gameObject.id() != 0 && !gameObject; }

    void Serialize(engine::Archive& ar) {
        ar("point", point);
        ar("gameObject", gameObject);
    }
};
