// The physics debug view through the renderer.
#include "engine/render/renderer.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Routes the world's draw hooks into the renderer, so that after a step LastFrame holds the
// commands the tests count by owner.
class DebugDrawTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        World::drawBegin = [] { Renderer::Get().BeginFrame(); };
        World::drawEnd = [] { Renderer::Get().EndFrame(); };
    }
    // The hooks and debugDraw are static and would outlast this fixture, so they are put back
    // before the base class tears down.
    void TearDown() override {
        World::drawBegin = nullptr;
        World::drawEnd = nullptr;
        Physics2D::debugDraw = false;
        PhysicsTest::TearDown();
    }
    static int Drawn() {
        int n = 0;
        // Each comparison adds 0 or 1, so n ends as the number of commands owned by "Physics2D".
        for (auto& c : Renderer::Get().LastFrame()) n += c.owner == "Physics2D";
        return n;
    }
};

TEST_F(DebugDrawTest, CollidersAndJointsAreDrawnOnlyWhenSwitchedOn) {
    StaticBox("Ground", {0, -0.5f}, {10, 1});
    GameObject* g = Make("Pendulum", {0, 2});
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>();
    // With no connectedBody the hinge pins the ball to the world, one unit above its centre, at
    // (0, 3).
    g->AddComponent<HingeJoint2D>()->anchor = {0, 1};
    PhysicsStep(1);
    EXPECT_EQ(Drawn(), 0);

    Physics2D::debugDraw = true;
    PhysicsStep(1);
    int polygons = 0, circles = 0, lines = 0;
    for (auto& c : Renderer::Get().LastFrame()) {
        if (c.owner != "Physics2D") continue;
        polygons += c.kind == DrawKind::Polygon;
        circles += c.kind == DrawKind::Circle;
        lines += c.kind == DrawKind::Line;
        EXPECT_EQ(c.space, DrawSpace::World);
    }
    EXPECT_EQ(polygons, 1);  // the ground
    EXPECT_EQ(circles, 2);   // the ball and the joint's pin
    EXPECT_EQ(lines, 3);     // ground outline, ball spoke, joint arm
}

}  // namespace
}  // namespace physics_test
