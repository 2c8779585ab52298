#pragma once
// Positions on the world map, which lies in the horizontal XZ plane.
#include "engine/kernel/object.h"

namespace TransformExtensions {
// The world position's x and z as a 2D vector.
inline engine::Vec2 PositionXZ(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    return {p.x, p.z};
}
inline engine::Vec2 PositionXZ(engine::Vec3 p) { return {p.x, p.z}; }
}  // namespace TransformExtensions
