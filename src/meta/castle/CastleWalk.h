#pragma once
// Steering shared by the castle's walkers (the princesses, the frog and the knight): they walk
// sideways on flat floors, toward a patrol point or a tapped spot.
#include <cmath>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/math.h"

class MovableCreature;

namespace castle_walk {

// The horizontal unit vector from x toward targetX (zero when equal).
inline engine::Vec3 Toward(float x, float targetX) {
    const float d = targetX - x;
    return {d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f, 0, 0};
}

// Distance in the plane.
inline float PlaneDistance(engine::Vec3 a, engine::Vec3 b) {
    return engine::Vec2::Distance({a.x, a.y}, {b.x, b.y});
}

// A zero tapped point means none (a tap exactly at the world origin is the same as none).
inline bool HasPoint(engine::Vec2 p) { return p.SqrLength() >= 1e-10f; }

// A uniformly chosen point (its marker object) of the list; none when the list is empty.
engine::GameObject* RandomPoint(const std::vector<engine::Ref<engine::GameObject>>& points);

// One frame of a patrol walk toward `target`: true when the walker is within `threshold` of it
// (distance in the plane), so a new target is due. Nothing without a target.
bool PatrolStep(MovableCreature& walker, engine::GameObject* target, float threshold);
// One frame of the walk to the walker's tapped point: on arrival (horizontal distance below
// `threshold`) the point is cleared, the walker stopped and true returned.
bool TappedPointStep(MovableCreature& walker, float threshold);

}  // namespace castle_walk
