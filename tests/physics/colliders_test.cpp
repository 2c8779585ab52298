// Colliders: shapes, geometry read back, several per body, enable / disable, changes at run time,
// creation from data files.
#include <cmath>

#include <box2d/box2d.h>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// These tests follow collider settings through to the Box2D fixtures built from them and to the
// geometry reported back. They combine two views: the collider's own answers, such as bounds and
// OverlapPoint, and the world's, through queries and simulated contacts. Both must stay in step
// when shapes, scales, owners or the enabled state change. Expected numbers follow from local size
// times object scale, placed by the object's rotation and position.
class CollidersTest : public PhysicsTest {};

TEST_F(CollidersTest, BoxAndCircleGeometryReadBackInWorldSpace) {
    GameObject* g = Make("Box", {1, 2});
    g->transform().SetRotation(Quat::EulerZ(30));
    g->transform().SetLocalScale({2, 1, 1});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize({1, 0.5f});
    box->SetOffset({0.5f, 0});
    Vec2 ax = box->worldAxisX();
    EXPECT_NEAR(ax.x, std::cos(30 * kDeg2Rad), 1e-5);
    EXPECT_NEAR(ax.y, std::sin(30 * kDeg2Rad), 1e-5);
    EXPECT_NEAR(Vec2::Dot(ax, box->worldAxisY()), 0, 1e-5);
    // Half of the width 1 doubled by the scale is 1; the height 0.5 is not scaled and gives 0.25.
    EXPECT_NEAR(box->worldHalfExtents().x, 1, 1e-5);  // scaled by 2
    EXPECT_NEAR(box->worldHalfExtents().y, 0.25f, 1e-5);
    Vec2 c = box->worldCenter();
    EXPECT_NEAR(c.x, 1 + ax.x, 1e-5);  // the offset turns and scales with the object
    EXPECT_NEAR(c.y, 2 + ax.y, 1e-5);
    // The half width is 1, so 0.95 along the turned axis is inside and 1.05 is outside. A test
    // that ignored the rotation would use the wrong direction.
    EXPECT_TRUE(box->OverlapPoint(c + ax * 0.95f));
    EXPECT_FALSE(box->OverlapPoint(c + ax * 1.05f));

    GameObject* h = Make("Ball", {0, 0});
    h->transform().SetLocalScale({1, 3, 1});
    auto* ball = h->AddComponent<CircleCollider2D>();
    ball->SetRadius(0.5f);
    ball->SetOffset({0, 1});
    // The offset uses the scale of its own axis, 1 * 3 = 3, while the radius takes the larger
    // scale on both axes because the shape must stay round.
    EXPECT_NEAR(ball->worldCenter().y, 3, 1e-5);
    EXPECT_NEAR(ball->worldRadius(), 1.5f, 1e-5);  // the larger scale axis
    EXPECT_NEAR(ball->bounds().extents.x, 1.5f, 1e-5);
}

TEST_F(CollidersTest, CapsuleKeepsItsWidth) {
    auto* cap = Make("Cap", {0, 0})->AddComponent<CapsuleCollider2D>();
    struct Case {
        Vec2 size;
        CapsuleDirection2D dir;
        float width, boundsX, boundsY;
        size_t pieces;
    };
    // Bounds are half sizes. In the second row the height 0.3 is less than the width 0.5, so the
    // height gives way and the bound is 0.25, not 0.15. For a horizontal capsule the width is the
    // y size.
    const Case cases[] = {
        {{0.5f, 2}, CapsuleDirection2D::Vertical, 0.5f, 0.25f, 1.0f, 3},
        {{0.5f, 0.3f}, CapsuleDirection2D::Vertical, 0.5f, 0.25f, 0.25f, 1},  // shorter than wide: a circle
        {{3, 1}, CapsuleDirection2D::Horizontal, 1, 1.5f, 0.5f, 3},
    };
    // One collider goes through all the rows, so each change must also replace the shape left by
    // the row before.
    for (const Case& c : cases) {
        cap->SetSize(c.size);
        cap->SetDirection(c.dir);
        EXPECT_FLOAT_EQ(cap->width(), c.width);
        EXPECT_NEAR(cap->bounds().extents.x, c.boundsX, 1e-5);
        EXPECT_NEAR(cap->bounds().extents.y, c.boundsY, 1e-5);
        std::vector<ColliderShape2D> shapes;
        cap->GetWorldShapes(shapes);
        // A real capsule is returned as three shapes; one that has collapsed to a circle is
        // returned as one.
        EXPECT_EQ(shapes.size(), c.pieces);
    }
}

TEST_F(CollidersTest, SeveralCollidersPerBodyIncludingChildren) {
    GameObject* root = Make("Root", {0, 0});
    auto* rb = root->AddComponent<Rigidbody2D>();
    auto* a = root->AddComponent<BoxCollider2D>();
    auto* b = root->AddComponent<CircleCollider2D>();
    // The child has no body of its own at first, so its collider attaches to the body of its
    // parent.
    GameObject* arm = GameObject::Create("Arm", &root->transform());
    arm->transform().SetLocalPosition({2, 0, 0});
    auto* c = arm->AddComponent<BoxCollider2D>();
    for (Collider2D* col : std::initializer_list<Collider2D*>{a, b, c}) EXPECT_EQ(col->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliders().size(), 3u);
    EXPECT_EQ(a->body(), c->body());
    // The body falls as one.
    PhysicsStep(10);
    EXPECT_NEAR(arm->transform().position().x, 2, 1e-3);
    EXPECT_NEAR(arm->transform().position().y, root->transform().position().y, 1e-3);
    // A body added later below takes the child's collider over.
    auto* armRb = arm->AddComponent<Rigidbody2D>();
    EXPECT_EQ(c->attachedRigidbody(), armRb);
    // Only the child's collider moves to the new body, leaving the root with its own two.
    EXPECT_EQ(rb->attachedColliders().size(), 2u);
    // Removing the root's body leaves its colliders on their own static bodies.
    Object::DestroyImmediate(rb);
    PhysicsStep(1);
    EXPECT_EQ(a->attachedRigidbody(), nullptr);
    // With no Rigidbody2D left there is still a Box2D body to carry the fixtures; it is asserted
    // before the type is read through it.
    ASSERT_NE(a->body(), nullptr);
    EXPECT_EQ(a->body()->GetType(), b2_staticBody);
}

TEST_F(CollidersTest, DisabledColliderIsOutOfTheWorldAndBackWhenEnabled) {
    BoxCollider2D* ground = StaticBox("Ground", {0, -0.5f}, {10, 1});
    EXPECT_TRUE(Physics2D::OverlapPoint({0, -0.5f}));
    ground->SetEnabled(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({0, -0.5f}));
    // Disabling removes the fixtures themselves, so code that reads fixtures() must expect an
    // empty list.
    EXPECT_TRUE(ground->fixtures().empty());
    EXPECT_NEAR(ground->bounds().extents.x, 5, 1e-5);  // still answers from its shape
    ground->SetEnabled(true);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, -0.5f}));
}

TEST_F(CollidersTest, SizeRadiusAndOffsetChangesRebuildTheShape) {
    // The helper is used for its body with the mass fixed at 1; its box is then swapped for the
    // circle under test.
    Rigidbody2D* ball = DynamicBox("Ball", {0, 0}, {1, 1});
    Object::DestroyImmediate(ball->GetComponent<BoxCollider2D>());
    auto* circle = ball->gameObject()->AddComponent<CircleCollider2D>();
    EXPECT_FALSE(Physics2D::OverlapPoint({0.8f, 0}));
    circle->SetRadius(1);
    EXPECT_TRUE(Physics2D::OverlapPoint({0.8f, 0}));
    // The circle now covers x from 1 to 3, so 0.8 falls outside and 2.8 inside. A shape that kept
    // its old place would give the opposite answers.
    circle->SetOffset({2, 0});
    EXPECT_FALSE(Physics2D::OverlapPoint({0.8f, 0}));
    EXPECT_TRUE(Physics2D::OverlapPoint({2.8f, 0}));
    // The overridden mass holds through the rebuilds.
    EXPECT_FLOAT_EQ(ball->mass(), 1);
    // Automatic mass gives up the fixed value and takes the area of the radius 1 circle, which the
    // offset does not change.
    ball->SetUseAutoMass(true);
    EXPECT_NEAR(ball->mass(), kPi, 1e-4);  // area times density 1
}

TEST_F(CollidersTest, ConcavePolygonAndChainCollide) {
    // An L-shaped floor: a box resting in its corner stays there.
    auto* l = Make("L", {0, 0})->AddComponent<PolygonCollider2D>();
    // The outline is a column from x = 0 to 1 up to y = 4 and a foot from y = 0 to 1 out to x = 4.
    // Box2D polygons are convex, so this shape cannot be a single one.
    l->SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    EXPECT_FALSE(l->OverlapPoint({3, 3}));  // the notch is empty
    EXPECT_TRUE(l->OverlapPoint({0.5f, 3}));
    EXPECT_TRUE(l->OverlapPoint({3, 0.5f}));
    Rigidbody2D* box = DynamicBox("Box", {2, 3}, {0.5f, 0.5f});
    PhysicsStep(100);
    // The foot's top is at y = 1, and half of the 0.5 box on it puts the centre at 1.25.
    EXPECT_NEAR(box->position().y, 1.25f, 0.03f);

    // A chain shaped as a valley catches a ball.
    auto* edge = Make("Valley", {10, 0})->AddComponent<EdgeCollider2D>();
    // The points are local, so the flat floor runs from x = 9 to 11 in the world and the ball
    // starts above the left slope.
    edge->SetPoints({{-3, 3}, {-1, 0}, {1, 0}, {3, 3}});
    auto* ball = Make("Ball", {8, 4});
    auto* ballRb = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    PhysicsStep(300);
    // The ball may come to rest anywhere on the flat part, hence the wide tolerance in x; its
    // height must match the radius.
    EXPECT_NEAR(ballRb->position().x, 10, 1.0f);
    EXPECT_NEAR(ballRb->position().y, 0.3f, 0.05f);
}

TEST_F(CollidersTest, MirroredObjectMirrorsItsShape) {
    GameObject* g = Make("Flipped", {0, 0});
    // A half turn about y sends x to -x, so the triangle lies on the negative side. It also
    // reverses the order of the points as seen in the plane, which the shape has to survive.
    g->transform().SetRotation(Quat::Euler(0, 180, 0));
    auto* tri = g->AddComponent<PolygonCollider2D>();
    tri->SetPoints({{0, 0}, {2, 0}, {0, 1}});
    EXPECT_TRUE(tri->OverlapPoint({-1.5f, 0.1f}));
    EXPECT_FALSE(tri->OverlapPoint({1.5f, 0.1f}));
}

TEST_F(CollidersTest, CreatedFromDataFields) {
    GameObject* g = Make("FromData", {0, 0});
    g->SetLayer(15);
    // The components are added and filled inside one batch, and what is built from their data,
    // such as the sensor fixture, is checked only after EndBatch.
    World::BeginBatch();
    auto* rb = dynamic_cast<Rigidbody2D*>(g->AddComponent("Rigidbody2D"));
    auto* box = dynamic_cast<BoxCollider2D*>(g->AddComponent("BoxCollider2D"));
    auto* hinge = dynamic_cast<HingeJoint2D*>(g->AddComponent("HingeJoint2D"));
    // The casts give null if a name creates nothing or another type, so this guards the Serialize
    // calls below.
    ASSERT_TRUE(rb && box && hinge);
    for (const char* type : {"CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D", "CapsuleCollider2D"})
        EXPECT_TRUE(TypeRegistry::HasComponentType(type)) << type;
    nlohmann::json rbData = {{"bodyType", 1}, {"gravityScale", 0.5}, {"fixedRotation", true}, {"mass", 3}};
    nlohmann::json boxData = {{"size", {2, 0.5}}, {"isTrigger", true}, {"offset", {0, 1}}, {"fluidCollider", true}};
    nlohmann::json hingeData = {{"anchor", {0.5, 0}}, {"useMotor", true}, {"motor", {{"motorSpeed", 45}}}};
    // The first argument puts the archives in reading mode, so Serialize fills the components from
    // the json instead of writing them out.
    Archive a1(true, rbData, nullptr), a2(true, boxData, nullptr), a3(true, hingeData, nullptr);
    rb->Serialize(a1);
    box->Serialize(a2);
    hinge->Serialize(a3);
    World::EndBatch();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_TRUE(rb->fixedRotation());
    EXPECT_EQ(box->size(), Vec2(2, 0.5f));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(box->fluidCollider);
    EXPECT_TRUE(box->fixtures().front()->IsSensor());
    // The offset puts the box at x from -1 to 1 and y from 0.75 to 1.25, so the point near its
    // corner needs both size and offset to be read correctly. Triggers are found by this query
    // too.
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 1.2f}), box);
    EXPECT_EQ(hinge->anchor, Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(hinge->motor.motorSpeed, 45);
    // Fixtures and bodies map back to their components.
    EXPECT_EQ(Collider2D::FromFixture(box->fixtures().front()), box);
    EXPECT_EQ(Rigidbody2D::FromBody(rb->body()), rb);
    // A collider without a Rigidbody2D still has a Box2D body, so callers of FromBody must be
    // ready for null.
    EXPECT_EQ(Rigidbody2D::FromBody(StaticBox("S", {5, 5}, {1, 1})->body()), nullptr);
}

TEST_F(CollidersTest, BadShapesAreSkippedNotFaked) {
    auto* flat = Make("Flat", {0, 0})->AddComponent<PolygonCollider2D>();
    flat->SetPoints({{0, 0}, {1, 0}, {2, 0}});  // collinear
    EXPECT_TRUE(flat->fixtures().empty());
    auto* zero = StaticBox("Zero", {0, 0}, {0, 0});
    EXPECT_TRUE(zero->fixtures().empty());
    // A default unit shape put in place of the zero size would reach this corner point.
    EXPECT_FALSE(Physics2D::OverlapPoint({0.5f, 0.5f}));
    auto* nan = Make("NaN", {0, 0})->AddComponent<CircleCollider2D>();
    // NaN makes every ordered comparison false, so a check such as radius <= 0 would let it
    // through to Box2D.
    nan->SetRadius(std::nanf(""));
    EXPECT_TRUE(nan->fixtures().empty());
}

}  // namespace
}  // namespace physics_test
