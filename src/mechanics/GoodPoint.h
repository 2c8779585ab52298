#pragma once
// A perch for ambient creatures: a point and the object it belongs to (the crow that lands there
// becomes that object's child), or none.
//
// Only what the creatures read for now; the perches' search and the spawner that hands them out
// come with the level ambience.
#include "engine/kernel/archive.h"
#include "engine/kernel/object.h"
#include "engine/math.h"

struct GoodPoint {
    engine::Vec3 point;
    engine::Ref<engine::GameObject> gameObject;

    // The perch was given an object and that object is gone.
    bool ObjectGone() const { return gameObject.id() != 0 && !gameObject; }

    void Serialize(engine::Archive& ar) {
        ar("point", point);
        ar("gameObject", gameObject);
    }
};
