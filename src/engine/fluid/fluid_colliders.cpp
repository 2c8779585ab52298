/*
 * Builds the fluid's boundary shapes from 2D colliders and returns the resulting forces to their
 * rigid bodies. Collect and ApplyPushes form a pair around a step: pushes[i] belongs to shapes[i],
 * and a shape's handle indexes the collider list. The caller must therefore keep the order of all
 * three lists, and the colliders alive, between the two calls.
 */
#include "engine/fluid/fluid_colliders.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
// Scratch lists kept between calls to reuse their memory; Collect clears each before filling it.
std::vector<Collider2D*>& Found() {
    static std::vector<Collider2D*> v;
    return v;
}
std::vector<ColliderShape2D>& Pieces() {
    static std::vector<ColliderShape2D> v;
    return v;
}
}  // namespace

void FluidColliders::Collect(const Rect& area, std::vector<FluidShape>& shapes, std::vector<Collider2D*>& handles) {
    if (!Physics2D::World()) return;
    std::vector<Collider2D*>& found = Found();
    found.clear();
    Physics2D::QueryAABB(area, [&](Collider2D* c) {
        if (c && c->fluidCollider && c->isActiveAndEnabled()) found.push_back(c);
        return true;
    });
    // The query's order follows Box2D's tree; creation order keeps the step independent of it.
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    std::vector<ColliderShape2D>& pieces = Pieces();
    for (Collider2D* c : found) {
        // Taken before the push_back, so it is the collider's index even when the caller's list
        // was not empty. All pieces of one collider share it.
        int handle = static_cast<int>(handles.size());
        handles.push_back(c);
        Rigidbody2D* rb = c->attachedRigidbody();
        // Without an enabled body the collider counts as static, with its transform position as
        // centre.
        Vec2 lin, center = c->transform().position().xy();
        float ang = 0;
        bool dynamic = false;
        if (rb && rb->isActiveAndEnabled()) {
            lin = rb->velocity();
            ang = rb->angularVelocity() * kDeg2Rad;
            center = rb->worldCenterOfMass();
            dynamic = rb->bodyType() == RigidbodyType2D::Dynamic;
        }
        pieces.clear();
        c->GetWorldShapes(pieces);
        for (const ColliderShape2D& p : pieces) {
            FluidShape s;
            switch (p.kind) {
            case ColliderShape2D::Kind::Circle:
                s = FluidShape::Circle(p.center, p.radius);
                break;
            case ColliderShape2D::Kind::Polygon:
                // Here continue moves on to the next piece, so a degenerate one adds no shape. The
                // segment case does the same.
                if (p.points.size() < 3) continue;
                s = FluidShape::Polygon(p.points.data(), static_cast<int>(std::min<size_t>(p.points.size(), 8)));
                break;
            case ColliderShape2D::Kind::Segment:
                if (p.points.size() < 2) continue;
                s = FluidShape::Segment(p.points[0], p.points[1], p.radius);
                break;
            }
            s.linearVelocity = lin;
            s.angularVelocity = ang;
            s.bodyCenter = center;
            s.solid = !c->isTrigger();
            // Triggers never push, and static or kinematic bodies are left out because a force
            // would not move them.
            s.pushBody = s.solid && dynamic && c->fluidPushesBody;
            s.handle = handle;
            s.layer = c->gameObject()->layer();
            shapes.push_back(s);
        }
    }
}

void FluidColliders::ApplyPushes(const std::vector<FluidShape>& shapes, const std::vector<FluidShapePush>& pushes,
                                 const std::vector<Collider2D*>& handles) {
    // Guards against lists of different length; extra entries are ignored.
    const size_t n = std::min(shapes.size(), pushes.size());
    for (size_t i = 0; i < n; ++i) {
        const FluidShape& s = shapes[i];
        if (!s.pushBody || s.handle < 0 || s.handle >= static_cast<int>(handles.size())) continue;
        const FluidShapePush& p = pushes[i];
        if (p.force == Vec2{} && p.torque == 0) continue;
        Collider2D* c = handles[static_cast<size_t>(s.handle)];
        Rigidbody2D* rb = c ? c->attachedRigidbody() : nullptr;
        if (!rb) continue;
        // One force at a point that also carries the torque: r x F = torque for r = torque * perp(F) / |F|^2.
        float f2 = p.force.SqrLength();
        Vec2 at = s.bodyCenter;
        // Force (0, 10) with torque 5 gives an offset of (10, 0) * 5 / 100 = (0.5, 0), and 0.5 *
        // 10 is the torque again. The threshold avoids dividing by a vanishing force.
        if (f2 > 1e-12f) at += Vec2{p.force.y, -p.force.x} * (p.torque / f2);
        rb->AddForceAtPosition(p.force, at);
    }
}

bool FluidColliders::WorldGravity(Vec2& gravity) {
    gravity = Physics2D::gravity();
    return true;
}

}  // namespace engine
