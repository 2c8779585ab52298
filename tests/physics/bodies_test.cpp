// Bodies: types switched at run time, simulated, mass, drag, gravity, impulses, moves, teleports.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// These tests check how Rigidbody2D turns settings and commands into motion, using the world and
// helpers of PhysicsTest. Expected numbers rest on a fixed step of 0.02 s, so 50 steps are one
// second. Some commands act at once, such as impulses and Teleport, while MovePosition only takes
// effect in the next step; the checks are placed accordingly.
class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, TypeSwitchAtRunTime) {
    StaticBox("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* box = DynamicBox("Box", {0, 3}, {1, 1});
    box->SetBodyType(RigidbodyType2D::Static);
    PhysicsStep(20);
    EXPECT_FLOAT_EQ(box->position().y, 3);  // static: stays

    box->SetBodyType(RigidbodyType2D::Kinematic);
    box->SetVelocity({1, 0});
    // 1 unit/s over 50 steps of 0.02 s is the 1 unit expected below.
    PhysicsStep(50);
    EXPECT_NEAR(box->position().x, 1, 1e-3);  // kinematic: its own velocity, no gravity
    EXPECT_NEAR(box->position().y, 3, 1e-5);
    EXPECT_NEAR(box->transform().position().x, 1, 1e-3);

    box->SetBodyType(RigidbodyType2D::Dynamic);
    // The kinematic velocity would carry over to the dynamic body and slide it sideways, so it is
    // cleared first.
    box->SetVelocity({0, 0});
    // Falling 2.5 units takes about 0.7 s, so these 2 s leave time to settle. The ground's top is
    // at 0, which puts the centre of the unit box at 0.5.
    PhysicsStep(100);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);  // fell and landed
    EXPECT_FLOAT_EQ(box->mass(), 1);              // the mass override survived the switches
}

TEST_F(BodiesTest, SimulatedOffFreezesTheBodyAndEndsItsContacts) {
    StaticBox("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* box = DynamicBox("Box", {0, 0.5f}, {1, 1});
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    PhysicsStep(5);
    ASSERT_EQ(log->Count("enter"), 1);
    box->SetSimulated(false);
    // If the body were still stepped, 5 units/s over the next 5 steps would drive it 0.5 down; it
    // must not move.
    box->SetVelocity({0, -5});
    PhysicsStep(5);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0.5f}));  // out of the world for queries too
    box->SetSimulated(true);
    PhysicsStep(5);
    // Coming back creates the contact anew, so a second enter is reported although the box never
    // left its place.
    EXPECT_EQ(log->Count("enter"), 2);
}

TEST_F(BodiesTest, MassOverrideDragAndGravityScale) {
    Physics2D::SetGravity({0, 0});
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, 0));
    Rigidbody2D* light = DynamicBox("Light", {0, 0}, {1, 1});
    Rigidbody2D* heavy = DynamicBox("Heavy", {0, 5}, {1, 1});
    heavy->SetMass(light->mass() + 20);  // a rope link made heavier than the body it holds
    EXPECT_FLOAT_EQ(heavy->mass(), 21);
    // The same impulse gives each body a velocity of impulse over mass, 1 / 1 and 1 / 21, and it
    // can be read without a step.
    light->AddForce({1, 0}, ForceMode2D::Impulse);
    heavy->AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(light->velocity().x, 1, 1e-5);
    EXPECT_NEAR(heavy->velocity().x, 1.0f / 21, 1e-5);
    EXPECT_NEAR(light->speed(), 1, 1e-5);

    // Box2D divides the velocity by 1 + drag * step, here 1.1, in each step; after 50 steps less
    // than 0.01 of the original 1 is left.
    light->SetLinearDrag(5);
    PhysicsStep(50);
    EXPECT_LT(light->velocity().x, 0.05f);

    Physics2D::SetGravity({0, -10});
    Rigidbody2D* floaty = DynamicBox("Floaty", {10, 0}, {1, 1});
    // Half of a gravity of -10 over one second gives the expected -5.
    floaty->SetGravityScale(0.5f);
    PhysicsStep(50);
    EXPECT_NEAR(floaty->velocity().y, -5, 0.01f);
}

TEST_F(BodiesTest, ImpulsesAtAPointAndAngularImpulseTurnTheBody) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* box = DynamicBox("Box", {0, 0}, {2, 2});
    // The impulse comes first and the world point second. Off the centre it both pushes and turns
    // the body.
    box->AddImpulseAtPosition({0, 1}, {1, 0});  // at the right edge, upward: counter-clockwise
    EXPECT_GT(box->angularVelocity(), 0);
    EXPECT_NEAR(box->velocity().y, 1, 1e-5);
    // A point's velocity is the body's own plus its spin times the distance from the centre, so
    // the right edge rises faster than the body does.
    Vec2 edge = box->GetPointVelocity({1, 0});
    EXPECT_GT(edge.y, box->velocity().y);
    box->AddAngularImpulse(-1000);
    EXPECT_LT(box->angularVelocity(), 0);
    box->SetFixedRotation(true);
    // The spin left by the earlier impulses is cleared, so any later turn could only come from the
    // impulse applied under fixed rotation.
    box->SetAngularVelocity(0);
    box->AddAngularImpulse(100);
    PhysicsStep(10);
    float before = box->rotation();
    PhysicsStep(10);
    EXPECT_FLOAT_EQ(box->rotation(), before);
}

TEST_F(BodiesTest, BodyRotationIsWrittenToTheTransformInDegrees) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* box = DynamicBox("Box", {0, 0}, {1, 1});
    // Drag would slow the spin and leave the turn short of 90 degrees after one second.
    box->SetAngularDrag(0);
    box->SetAngularVelocity(90);
    PhysicsStep(50);
    EXPECT_NEAR(box->rotation(), 90, 0.5f);
    EXPECT_NEAR(box->transform().eulerAngles().z, 90, 0.5f);
}

TEST_F(BodiesTest, MovePositionReachesTheTargetInOneStepAndIsStoppedByWalls) {
    StaticBox("Wall", {3.5f, 0}, {1, 4});
    GameObject* g = Make("Walker", {0, 0});
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetFixedRotation(true);
    g->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    rb->MovePosition({1, 0.5f});
    PhysicsStep(1);
    EXPECT_NEAR(rb->position().x, 1, 1e-4);
    EXPECT_NEAR(rb->position().y, 0.5f, 1e-4);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));  // level walkers: velocity zeroed after the move
    for (int i = 0; i < 30; ++i) {
        // Each target is 0.2 beyond where the body really is, so 30 unhindered moves from x = 1
        // would end at 7, far behind the wall.
        rb->MovePosition(rb->position() + Vec2{0.2f, 0});
        PhysicsStep(1);
    }
    // The wall's near face is at 3.5 - 0.5 = 3, and the circle's radius of 0.5 holds its centre at
    // 2.5.
    EXPECT_NEAR(rb->position().x, 2.5f, 0.02f);  // against the wall, not through it

    // With gravity on, the move still lands on the target.
    rb->SetGravityScale(1);
    rb->SetLinearDrag(2);
    rb->MovePosition({0, 2});
    PhysicsStep(1);
    EXPECT_NEAR(rb->position().x, 0, 1e-4);
    EXPECT_NEAR(rb->position().y, 2, 1e-4);
}

TEST_F(BodiesTest, MovePositionKeepingVelocityAddsTheMoveOnTopOfTheBodysOwnMotion) {
    Physics2D::SetGravity({0, 0});
    GameObject* g = Make("Fighter", {0, 0});
    auto* rb = g->AddComponent<Rigidbody2D>();
    // In this mode the move does not replace the body's velocity: x advances 4.6 * 0.02 = 0.092,
    // while y gets 0.006 of its own plus the requested 0.1.
    rb->moveMode = MoveMode2D::KeepVelocity;
    g->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    rb->SetVelocity({4.6f, 0.3f});  // a dash
    rb->MovePosition({0, 0.1f});    // the mover's own small vertical step
    PhysicsStep(1);
    // The step moved it by its own motion plus the move.
    EXPECT_NEAR(rb->position().x, 4.6f * 0.02f, 1e-4);
    EXPECT_NEAR(rb->position().y, 0.3f * 0.02f + 0.1f, 1e-4);
    EXPECT_NEAR(rb->velocity().x, 4.6f, 1e-4);  // the dash goes on
    EXPECT_NEAR(rb->velocity().y, 0.3f, 1e-4);
    PhysicsStep(1);
    // The move is spent after one step, so the second step adds only another 0.092.
    EXPECT_NEAR(rb->position().x, 2 * 4.6f * 0.02f, 1e-3);  // the physics alone moves it now

    // Moving into a wall: the wall stops the body's own motion too, nothing bounces back.
    StaticBox("Wall", {1.5f, 0}, {1, 4});
    rb->SetVelocity({3, 0});
    // Each step asks for 0.06 of the body's own motion plus 0.05 of the move, so the wall's face
    // at x = 1 is met within a few steps and the rest press against it.
    for (int i = 0; i < 40; ++i) {
        rb->MovePosition(rb->position() + Vec2{0.05f, 0});
        PhysicsStep(1);
        // Checked in every step, because a bounce could be over before the loop ends.
        EXPECT_GE(rb->velocity().x, 0) << "step " << i;
    }
    EXPECT_NEAR(rb->position().x, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().x, 0.5f);
}

TEST_F(BodiesTest, TeleportMovesBodyAndTransformAtOnce) {
    Rigidbody2D* box = DynamicBox("Box", {0, 0}, {1, 1});
    box->SetVelocity({1, 0});
    box->Teleport({5, 5}, 45);
    EXPECT_EQ(box->transform().position().xy(), Vec2(5, 5));
    EXPECT_NEAR(box->transform().eulerAngles().z, 45, 1e-3);
    // The query finds the collider at the new place with no step in between, so code may teleport
    // and query in the same frame.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), box->GetComponent<BoxCollider2D>());
    // A teleport moves the body but keeps its velocity, so a caller that wants it at rest must
    // clear that separately.
    EXPECT_NEAR(box->velocity().x, 1, 1e-6);
}

TEST_F(BodiesTest, BulletDoesNotTunnelThroughAThinMovingBody) {
    Physics2D::SetGravity({0, 0});
    GameObject* gate = Make("Gate", {5, 0});
    auto* gateRb = gate->AddComponent<Rigidbody2D>();
    // The mass keeps the gate from being knocked away by the hit, which would let the sword travel
    // on past x = 5.
    gateRb->SetMass(1000);
    gate->AddComponent<BoxCollider2D>()->SetSize({0.05f, 4});
    GameObject* sword = Make("Sword", {0, 0});
    auto* rb = sword->AddComponent<Rigidbody2D>();
    sword->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
    // Box2D sweeps a dynamic body against other dynamic bodies only if it is a bullet; without
    // this the sword could pass through the gate between two steps.
    rb->SetBullet(true);
    EXPECT_TRUE(rb->isBullet());
    // Sword and gate together are only 0.15 thick along x, so a step from 3.6 to 5.4 would jump
    // clean over the contact.
    rb->SetVelocity({90, 0});  // 1.8 units a step
    PhysicsStep(10);
    EXPECT_LT(rb->position().x, 5);
}

TEST_F(BodiesTest, GravitySettings) {
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    Physics2D::SetGravity3D({0, -20, 0});
    EXPECT_EQ(Physics2D::gravity3D(), Vec3(0, -20, 0));
    // The reset has to undo a changed gravity, since it is shared by the whole world and would
    // otherwise carry over.
    World::Reset();
    EXPECT_EQ(Physics2D::gravity3D(), Vec3(0, -9.81f, 0));
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
}

}  // namespace
}  // namespace physics_test
