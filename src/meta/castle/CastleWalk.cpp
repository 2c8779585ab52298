/*
 * Steers a castle walker one frame at a time by setting its motion vector along x and reporting
 * when it has arrived, toward either a patrol marker or a tapped spot.
 */
#include "meta/castle/CastleWalk.h"

#include <cmath>

#include "actors/MovableCreature.h"
#include "engine/random.h"

namespace castle_walk {

engine::GameObject* RandomPoint(const std::vector<engine::Ref<engine::GameObject>>& points) {
    if (points.empty()) return nullptr;
    const int i = engine::Random::Global().Range(0, static_cast<int>(points.size()) - 1);
    return points[static_cast<size_t>(i)].get();
}

bool PatrolStep(MovableCreature& walker, engine::GameObject* target, float threshold) {
    if (!target) return false;
    const engine::Vec3 me = walker.transform().position(), goal = target->transform().position();
    // Set even on the arrival frame, so the walker keeps moving until the caller picks a new
    // target.
    walker.SetMotionVector(Toward(me.x, goal.x), nullptr);
    return PlaneDistance(me, goal) < threshold;
}

bool TappedPointStep(MovableCreature& walker, float threshold) {
    if (!HasPoint(walker.movePosition)) return false;
    const float x = walker.transform().position().x;
    walker.SetMotionVector(Toward(x, walker.movePosition.x), nullptr);
    if (std::fabs(x - walker.movePosition.x) >= threshold) return false;
    // The point must be cleared, or HasPoint would start the same walk again next frame.
    walker.movePosition = {};
    walker.SetMotionVector({}, nullptr);
    return true;
}

}  // namespace castle_walk
