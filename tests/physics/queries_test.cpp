// World queries: casts, overlaps and point picks with layer masks, triggers and the caller's own
// colliders left out.
#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// None of these tests runs a physics step: the queries must find colliders made, resized or moved
// just before the call.
class QueriesTest : public PhysicsTest {};

TEST_F(QueriesTest, CircleCastTowardsAWallThreeAwayStopsAtThreeMinusTheRadius) {
    StaticBox("Wall", {3.5f, 0}, {1, 10});  // face at x = 3
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.225f, {1, 0}, 8);
    ASSERT_TRUE(hit);
    // Distance is how far the circle's centre travels before touching: 3 - 0.225 = 2.775.
    EXPECT_NEAR(hit.distance, 2.775f, 0.004f);
    // The centroid is the circle's centre at the moment of the hit, one radius short of the
    // touched point below.
    EXPECT_NEAR(hit.centroid.x, 2.775f, 0.004f);
    EXPECT_NEAR(hit.point.x, 3.0f, 0.004f);  // the wall point
    EXPECT_NEAR(hit.normal.x, -1, 1e-3);
    // Fraction is the distance over the length of the cast, here 2.775 / 8, about 0.347.
    EXPECT_NEAR(hit.fraction, 2.775f / 8, 0.001f);
    // The other way there is nothing.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.225f, {-1, 0}, 8));
    // Too short to reach.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.225f, {1, 0}, 2.7f));
}

TEST_F(QueriesTest, CircleCastAgainstACircleAndAnEdge) {
    auto* ball = Make("Ball", {5, 0})->AddComponent<CircleCollider2D>();
    ball->SetRadius(1);
    auto* edge = Make("Edge", {0, -3})->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-5, 0}, {5, 0}});
    RaycastHit2D h1 = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 10);
    ASSERT_TRUE(h1);
    EXPECT_EQ(h1.collider, ball);
    // The ball's near side is at 5 - 1 = 4, and the cast circle stops its own radius before it, at
    // 3.5.
    EXPECT_NEAR(h1.distance, 3.5f, 0.004f);
    EXPECT_NEAR(h1.point.x, 4.0f, 0.004f);
    RaycastHit2D h2 = Physics2D::CircleCast({0, 0}, 0.5f, {0, -1}, 10);
    ASSERT_TRUE(h2);
    EXPECT_EQ(h2.collider, edge);
    // The edge lies at y = -3, so the centre stops at -2.5.
    EXPECT_NEAR(h2.distance, 2.5f, 0.004f);
}

TEST_F(QueriesTest, RayFromInsideTheCastersOwnCapsuleSkipsIt) {
    StaticBox("Ground", {0, -0.5f}, {10, 1});
    GameObject* knight = Make("Knight", {0, 0.5f}, 12);
    knight->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* capsule = knight->AddComponent<CapsuleCollider2D>();
    // The capsule spans y from 0 to 1 and x from -0.25 to 0.25, so both probes start inside it.
    capsule->SetSize({0.5f, 1});
    // A climb probe: from 0.6 up, 0.4 long, to the right; and a ground probe down from the centre
    // that crosses the capsule's lower circle.
    RaycastHit2D down = Physics2D::Raycast({0, 0.5f}, {0, -1}, 1.5f, QueryFilter2D(Physics2D::kAllLayers, knight));
    ASSERT_TRUE(down);
    EXPECT_NE(down.collider, capsule);
    EXPECT_NEAR(down.point.y, 0, 1e-4);
    // From y = 0.5 down to the ground's top at 0.
    EXPECT_NEAR(down.distance, 0.5f, 1e-4);
    EXPECT_NEAR(down.normal.y, 1, 1e-4);
    // The ray ends at x = 0.4, beyond the capsule's side at 0.25, so it finds nothing only because
    // the knight is left out.
    EXPECT_FALSE(Physics2D::Raycast({0, 0.6f}, {1, 0}, 0.4f, QueryFilter2D(Physics2D::kAllLayers, knight)));
    // Without leaving it out, the capsule itself is what the ray reports.
    EXPECT_EQ(Physics2D::Raycast({0, 0.5f}, {0, -1}, 1.5f).collider, capsule);
}

TEST_F(QueriesTest, LineCastAllThroughTwoBoxesReportsBothInOrder) {
    // The farther box is made first, so the order of the hits cannot come from the order of
    // creation.
    BoxCollider2D* far = StaticBox("Far", {2, 0}, {1, 1});
    BoxCollider2D* near = StaticBox("Near", {-1, 0}, {1, 1});
    auto hits = Physics2D::LinecastAll({-5, 0}, {5, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, far);
    EXPECT_NEAR(hits[0].point.x, -1.5f, 1e-4);
    EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-4);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-4);
    // The far box begins at x = 1.5, which is 6.5 along a line of length 10.
    EXPECT_NEAR(hits[1].fraction, 6.5f / 10, 1e-4);
    // First hit only.
    EXPECT_EQ(Physics2D::Linecast({-5, 0}, {5, 0}).collider, near);
    // Reversing the line reverses which box is met first.
    EXPECT_EQ(Physics2D::Linecast({5, 0}, {-5, 0}).collider, far);
}

TEST_F(QueriesTest, MasksTriggersAndMultiFixtureCollidersInRaycastAll) {
    BoxCollider2D* a = StaticBox("A", {1, 0}, {0.5f, 0.5f}, 15);
    BoxCollider2D* b = StaticBox("B", {3, 0}, {0.5f, 0.5f}, 0);
    BoxCollider2D* t = StaticBox("T", {5, 0}, {0.5f, 0.5f}, 0);
    t->SetIsTrigger(true);
    // A capsule lying across the ray: three fixtures, one hit.
    auto* cap = Make("Cap", {7, 0})->AddComponent<CapsuleCollider2D>();
    cap->SetSize({0.5f, 2});
    cap->SetDirection(CapsuleDirection2D::Horizontal);

    struct Case {
        QueryFilter2D filter;
        std::vector<Collider2D*> expect;
    };
    // The cases cover the default filter, triggers left out, a mask for layer 15 alone, and layer
    // 0 with one object ignored. In the last, A is dropped by the mask and B by the ignore, which
    // leaves T and the capsule.
    std::vector<Case> cases = {
        {QueryFilter2D(), {a, b, t, cap}},
        {QueryFilter2D().Triggers(false), {a, b, cap}},
        {QueryFilter2D(1u << 15), {a}},
        {QueryFilter2D(1u << 0).Ignore(b->gameObject()), {t, cap}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20, cases[i].filter);
        std::vector<Collider2D*> got;
        for (auto& h : hits) got.push_back(h.collider);
        // Comparing whole vectors checks the order along the ray too, and a capsule reported once
        // per fixture would make the list too long.
        EXPECT_EQ(got, cases[i].expect) << "case " << i;
    }
    // A filter that says nothing about triggers follows this static switch, so T drops out and
    // three hits remain.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20).size(), 3u);
    // "Ignore Raycast" (layer 2) is out of the default mask.
    b->gameObject()->SetLayer(2);
    // B now drops out as well, leaving A and the capsule.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20).size(), 2u);
}

TEST_F(QueriesTest, OverlapsReturnEveryColliderOnce) {
    BoxCollider2D* a = StaticBox("A", {0, 0}, {1, 1});
    auto* c = Make("C", {1.5f, 0})->AddComponent<CircleCollider2D>();
    c->SetRadius(0.5f);
    BoxCollider2D* far = StaticBox("Far", {10, 0}, {1, 1});
    auto* cap = Make("Cap", {0, 2})->AddComponent<CapsuleCollider2D>();
    cap->SetSize({0.5f, 2});

    // The circle covers x from 0.45 to 1.05, just past A's side at 0.5 and C's at 1.0.
    auto circle = Physics2D::OverlapCircleAll({0.75f, 0}, 0.3f);
    EXPECT_EQ(circle.size(), 2u);
    EXPECT_TRUE(std::count(circle.begin(), circle.end(), a) == 1 && std::count(circle.begin(), circle.end(), c) == 1);
    // The box covers y from -0.5 to 2.5; A reaches up to 0.5 and the capsule starts at 1, so both
    // are met.
    auto box = Physics2D::OverlapBoxAll({0, 1}, {0.4f, 3});
    ASSERT_EQ(box.size(), 2u);  // the box and the capsule (once, though three fixtures touch)
    EXPECT_TRUE(std::count(box.begin(), box.end(), cap) == 1);
    EXPECT_TRUE(Physics2D::OverlapBoxAll({5, 0}, {2, 2}).empty());
    // A box just short of touching does not overlap (no solver skin).
    EXPECT_TRUE(Physics2D::OverlapBoxAll({10, 1.0f + 0.004f}, {1, 1}).empty());
    // Two half heights add up to 1.0, so centres 0.9 apart overlap by 0.1, while the 1.004 above
    // leaves a gap.
    EXPECT_EQ(Physics2D::OverlapBox({10, 0.9f}, {1, 1}), far);
}

TEST_F(QueriesTest, PointPickTakesTheColliderNearestTheCamera) {
    BoxCollider2D* back = StaticBox("Back", {0, 0}, {2, 2});
    // StaticBox places objects at z = 0, so depth is set afterwards; the smaller z counts as
    // nearer to the camera.
    back->transform().SetPosition({0, 0, 1});
    BoxCollider2D* front = StaticBox("Front", {0, 0}, {1, 1});
    front->transform().SetPosition({0, 0, -1});
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), front);
    // The front box reaches only 0.5 from the centre and the back one 1, so this point lies in the
    // back box alone.
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0.8f}), back);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
    // A mask of 0 selects no layer, which must not be taken for "no mask given".
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}, 0u), nullptr);  // empty mask
    EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 2u);
}

TEST_F(QueriesTest, ClosestPointAndSignedDistance) {
    BoxCollider2D* box = StaticBox("Box", {0, 0}, {2, 2});
    box->transform().SetRotation(Quat::EulerZ(0));
    auto* circle = Make("Ball", {5, 0})->AddComponent<CircleCollider2D>();
    circle->SetRadius(1);
    Vec2 q, n;
    // The box's right face is at x = 1, so the distance is 3 - 1 = 2; q receives the point on the
    // surface and n the direction outward from it.
    EXPECT_NEAR(box->Distance({3, 0}, &q, &n), 2, 1e-5);
    EXPECT_NEAR(q.x, 1, 1e-5);
    EXPECT_NEAR(n.x, 1, 1e-5);
    // The right face is 0.5 away and the top one 0.8, so the right one wins, and the sign is
    // negative because the point is inside.
    EXPECT_NEAR(box->Distance({0.5f, 0.2f}, &q, &n), -0.5f, 1e-5);  // inside: to the nearest face
    EXPECT_NEAR(q.x, 1, 1e-5);
    EXPECT_NEAR(box->Distance({2, 2}, &q), std::sqrt(2.0f), 1e-5);  // to the corner
    // For a point inside, ClosestPoint gives back the point itself, whereas Distance goes on to
    // the surface.
    EXPECT_EQ(Physics2D::ClosestPoint({0.5f, 0.2f}, box), Vec2(0.5f, 0.2f));
    Vec2 cp = Physics2D::ClosestPoint({5, 3}, circle);
    EXPECT_NEAR(cp.x, 5, 1e-5);
    EXPECT_NEAR(cp.y, 1, 1e-5);
    // Half a unit from the centre of a circle of radius 1: 0.5 - 1 = -0.5.
    EXPECT_NEAR(circle->Distance({5, 0.5f}), -0.5f, 1e-5);
}

TEST_F(QueriesTest, QueryAABBVisitsEachColliderOnceAndStopsWhenAsked) {
    auto* cap = Make("Cap", {0, 0})->AddComponent<CapsuleCollider2D>();
    cap->SetSize({1, 3});
    StaticBox("B", {1, 0}, {1, 1});
    StaticBox("Far", {10, 0}, {1, 1});
    int visits = 0;
    // Returning true asks for the next collider. The capsule and B reach into the rectangle, while
    // Far at x = 10 does not.
    Physics2D::QueryAABB(Rect{-2, -2, 4, 4}, [&](Collider2D*) { ++visits; return true; });
    EXPECT_EQ(visits, 2);
    visits = 0;
    // Returning false ends the query after the first collider, although a second one is there.
    Physics2D::QueryAABB(Rect{-2, -2, 4, 4}, [&](Collider2D*) { ++visits; return false; });
    EXPECT_EQ(visits, 1);
}

TEST_F(QueriesTest, QueriesSeeObjectsMovedSinceTheLastStep) {
    BoxCollider2D* mirror = StaticBox("Mirror", {0, 0}, {1, 1});
    // The box is moved off the ray's starting point with no step in between; its near face is now
    // at 4 - 0.5 = 3.5, and a query using the old place would not report that.
    mirror->transform().SetPosition({4, 0, 0});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-4);
}

}  // namespace
}  // namespace physics_test
