/*
 * Edge colliders are replaced at start-up by chains of boxes and circles that the fluid can
 * collide with. The manager only hands out EdgeToBox components; each of those reads its edge's
 * points, radius and offset once, builds the shapes as child objects and then disables the edge.
 * Later changes to the edge are not followed.
 */
#include "liquids/EdgeToBoxManager.h"

#include <cmath>
#include <string>

#include "engine/kernel/registry.h"
#include "engine/physics/colliders.h"
#include "liquids/LiquidKinds.h"

LF_REGISTER_COMPONENT(EdgeToBox)
LF_REGISTER_COMPONENT(EdgeToBoxManager)

void EdgeToBoxManager::Awake() {
    for (engine::EdgeCollider2D* e : GetComponentsInChildren<engine::EdgeCollider2D>(true)) {
        engine::GameObject* owner = e->gameObject();
        // The check keeps an object with two edge colliders, or one already given an EdgeToBox,
        // from getting a second set of shapes.
        if (!owner->GetComponent<EdgeToBox>()) owner->AddComponent<EdgeToBox>();
    }
}

void EdgeToBox::Awake() {
    engine::EdgeCollider2D* e = GetComponent<engine::EdgeCollider2D>();
    edge = e;
    if (!e) return;
    const std::vector<engine::Vec2>& points = e->points();
    const float r = e->edgeRadius();
    const engine::Vec2 offset = e->offset();
    const engine::Transform* parent = transform().parent();
    const bool mirrored = transform().localScale().x < 0 || (parent && parent->localScale().x < 0);
    // Four points give three boxes and three circles, the last point getting no circle. With fewer
    // than two points nothing is built, yet the edge is still switched off.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec2 a = points[i] + offset, b = points[i + 1] + offset;
        const engine::Vec2 d = b - a;
        // Dividing the radians by kDeg2Rad gives degrees: a segment going 2 right and 2 up yields
        // 45.
        float angle = std::atan2(d.y, d.x) / engine::kDeg2Rad;
        if (mirrored) angle = -angle;

        engine::GameObject* box = engine::GameObject::Create("EdgeBox " + std::to_string(i), &transform());
        box->SetLayer(LiquidLayer::Floor);
        engine::Vec2 mid = (a + b) * 0.5f;
        box->transform().SetLocalPosition({mid.x, mid.y, 0});
        box->transform().SetLocalEulerAngles({0, 0, angle});
        auto* boxCollider = box->AddComponent<engine::BoxCollider2D>();
        // A box (length - 0.03, 2r - 0.03) rounded by 0.03 all round: its outline is the box below,
        // bar the rounded corners.
        boxCollider->SetSize({d.Length() + 0.03f, 2.0f * r + 0.03f});
        boxCollider->fluidCollider = true;

        engine::GameObject* joint = engine::GameObject::Create("EdgeCircle " + std::to_string(i), &transform());
        joint->transform().SetLocalPosition({a.x, a.y, 0});
        auto* circle = joint->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(r);
        circle->fluidCollider = true;
    }
    e->SetEnabled(false);
}
