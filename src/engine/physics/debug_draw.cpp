// The physics debug view: collider outlines and joints, drawn over the scene while
// Physics2D::debugDraw is on.
#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_system.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr int kDebugSortingLayer = 1 << 20;  // above every scene layer
constexpr float kLine = 0.02f;

// The order of the tests sets which state shows: a trigger keeps its colour whatever its body
// does, and a disabled kinematic body shows as disabled. The static test also catches a null body,
// which protects the calls below it.
Color ColliderColor(const Collider2D* c) {
    if (c->isTrigger()) return {1.0f, 0.85f, 0.2f, 1};
    b2Body* b = c->body();
    if (!b || b->GetType() == b2_staticBody) return {0.5f, 0.9f, 0.5f, 1};
    if (!b->IsEnabled()) return {0.5f, 0.5f, 0.5f, 1};
    if (b->GetType() == b2_kinematicBody) return {0.5f, 0.6f, 1.0f, 1};
    if (!b->IsAwake()) return {0.6f, 0.6f, 0.6f, 1};
    return {0.9f, 0.7f, 0.7f, 1};
}

// Fills in what all debug commands share; the caller adds the points, or the centre and size.
DrawCommand Base(Color color, DrawKind kind) {
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.space = DrawSpace::World;
    cmd.color = color;
    cmd.sortingLayer = kDebugSortingLayer;
    cmd.lineWidth = kLine;
    cmd.owner = "Physics2D";
    return cmd;
}
}  // namespace

void PhysicsSystem::Render() {
    if (!Physics2D::debugDraw) return;
    Renderer& r = Renderer::Get();
    std::vector<ColliderShape2D> shapes;
    for (Collider2D* c : colliders_) {
        // The circle case below reads the body's angle without a check of its own, so colliders
        // without a body must be skipped here.
        if (!c->body()) continue;
        // One buffer serves all colliders; clearing it keeps the previous collider's pieces from
        // being drawn again in this one's colour.
        shapes.clear();
        c->GetWorldShapes(shapes);
        const Color line = ColliderColor(c);
        const Color fill = line.WithAlpha(0.2f);
        for (const ColliderShape2D& s : shapes) {
            switch (s.kind) {
            case ColliderShape2D::Kind::Circle: {
                DrawCommand disc = Base(fill, DrawKind::Circle);
                disc.center = s.center;
                disc.size = {s.radius, s.radius};
                r.Submit(std::move(disc));
                // A spoke shows the body's turn.
                float a = c->body()->GetAngle();
                DrawCommand spoke = Base(line, DrawKind::Line);
                // The unit vector at the body's angle, scaled to the rim: with radius 0.5 at a
                // quarter turn the spoke ends 0.5 above the centre.
                spoke.points = {s.center, s.center + Vec2{std::cos(a), std::sin(a)} * s.radius};
                r.Submit(std::move(spoke));
                break;
            }
            case ColliderShape2D::Kind::Polygon: {
                DrawCommand poly = Base(fill, DrawKind::Polygon);
                poly.points = s.points;
                r.Submit(std::move(poly));
                DrawCommand outline = Base(line, DrawKind::Line);
                outline.points = s.points;
                // Repeating the first point closes the outline, so four corners become five line
                // points. This needs a polygon with at least one point.
                outline.points.push_back(s.points.front());
                r.Submit(std::move(outline));
                break;
            }
            case ColliderShape2D::Kind::Segment: {
                DrawCommand seg = Base(line, DrawKind::Line);
                seg.points = s.points;
                r.Submit(std::move(seg));
                break;
            }
            }
        }
    }
    const Color jointColor{0.3f, 0.9f, 0.9f, 1};
    for (HingeJoint2D* j : joints_) {
        // A hinge that has not been created yet, or whose bodies are not ready, has no Box2D joint
        // to read.
        if (!j->joint()) continue;
        // Both anchors come from the live joint. They coincide while the constraint holds, so a
        // visible gap between a and b shows how far the joint has been pulled apart.
        Vec2 a = j->anchorWorld(), b = j->connectedAnchorWorld();
        // Body B is the hinge's own body; its position is the body origin, not the centre of mass.
        Vec2 ca = FromB2(j->joint()->GetBodyB()->GetPosition());
        DrawCommand arm = Base(jointColor, DrawKind::Line);
        arm.points = {ca, a, b};
        r.Submit(std::move(arm));
        DrawCommand pin = Base(jointColor, DrawKind::Circle);
        pin.center = a;
        pin.size = {0.05f, 0.05f};
        r.Submit(std::move(pin));
    }
}

}  // namespace engine
