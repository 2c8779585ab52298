#pragma once
// The link between the fluid and the 2D physics world: turns the colliders flagged as fluid
// colliders into boundary shapes for a step, and hands the particles' push back to their bodies.
#include <vector>

#include "engine/fluid/particle_fluid.h"

namespace engine {

class Collider2D;

class FluidColliders {
public:
    // Appends one shape per fluid collider overlapping `area`, and its collider to `handles`; each
    // shape's handle is its collider's index in `handles`.
    static void Collect(const Rect& area, std::vector<FluidShape>& shapes, std::vector<Collider2D*>& handles);
    // Applies the push of each shape with pushBody to its collider's body.
    static void ApplyPushes(const std::vector<FluidShape>& shapes, const std::vector<FluidShapePush>& pushes,
                            const std::vector<Collider2D*>& handles);
    // The physics world's gravity; false when there is no physics world.
    static bool WorldGravity(Vec2& gravity);
};

}  // namespace engine
