// Walkers moved by MovePosition: dynamic capsules with fixed rotation and no gravity, as creatures
// are. The stay contact on every step and the ground normal are what their ground test reads.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Moves its body each physics step like a creature mover: sideways at `speed`, plus a small
// downward "gravity motion" that keeps it pressed to the ground.
class Walker : public Component {
public:
    Vec2 motion{1, 0};
    float speed = 2;
    float gravityMotion = -1.0f;
    int staysThisStep = 0;
    std::vector<int> staysPerStep;
    std::vector<Vec2> normals;
    std::vector<Vec2> positions;

    void FixedUpdate() override {
        // The stays counted here came from the step before (callbacks act in the next step).
        staysPerStep.push_back(staysThisStep);
        staysThisStep = 0;
        auto* rb = GetComponent<Rigidbody2D>();
        positions.push_back(rb->position());
        Vec2 target = rb->position() + (motion * speed + Vec2{0, gravityMotion}) * Time::deltaTime;
        rb->MovePosition(target);
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        ++staysThisStep;
        for (auto& p : c.contacts()) normals.push_back(p.normal);
    }
};

class WalkerTest : public PhysicsTest {
protected:
    // A creature: dynamic capsule 0.5 wide and 1 tall, fixed rotation, gravity scale 0, no sleep.
    Walker* MakeWalker(Vec2 feet) {
        GameObject* g = Make("Creature", {feet.x, feet.y + 0.5f}, 12);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetFixedRotation(true);
        rb->SetGravityScale(0);
        rb->SetSleepingAllowed(false);
        auto* cap = g->AddComponent<CapsuleCollider2D>();
        cap->SetSize({0.5f, 1.0f});
        cap->SetFriction(0);
        return g->AddComponent<Walker>();
    }
};

TEST_F(WalkerTest, CapsuleOnFlatBoxGetsAStayWithUpNormalEveryStepAndNeverSinks) {
    StaticBox("Ground", {0, -0.5f}, {40, 1});  // top at y = 0
    Walker* w = MakeWalker({-5, 0});
    PhysicsStep(120);

    ASSERT_GE(w->staysPerStep.size(), 100u);
    // Every step after the first reported exactly one stay (with the ground), the first included:
    // the first FixedUpdate ran before any step.
    for (size_t i = 1; i < w->staysPerStep.size(); ++i) EXPECT_EQ(w->staysPerStep[i], 1) << "step " << i;
    ASSERT_FALSE(w->normals.empty());
    for (Vec2 n : w->normals) {
        EXPECT_NEAR(n.x, 0, 1e-3);
        EXPECT_NEAR(n.y, 1, 1e-3);
    }
    for (Vec2 p : w->positions) EXPECT_GE(p.y - 0.5f, -0.011f) << "sank at x " << p.x;
    // It walked: 2 units a second for 2.4 s.
    EXPECT_NEAR(w->positions.back().x, -5 + 2 * 0.02f * (w->positions.size() - 1), 0.05f);
}

TEST_F(WalkerTest, CapsuleClimbsAThirtyDegreeSlopeWithoutSlidingBack) {
    // A slope rising to the right at 30 degrees, from (0, 0); flat ground to the left of it.
    StaticBox("Flat", {-5, -0.5f}, {10, 1});
    auto* slope = Make("Slope", {0, 0})->AddComponent<PolygonCollider2D>();
    const float t30 = std::tan(30 * kDeg2Rad);
    slope->SetPoints({{0, -1}, {20, -1}, {20, 20 * t30}, {0, 0}});
    Walker* w = MakeWalker({-1, 0});
    PhysicsStep(200);

    ASSERT_GT(w->positions.size(), 150u);
    Vec2 last = w->positions.back();
    EXPECT_GT(last.x, 3.0f) << "it should have climbed well onto the slope";
    // On the slope its feet stay on the surface (within the solver's slop), never below it.
    for (size_t i = 1; i < w->positions.size(); ++i) {
        EXPECT_GE(w->positions[i].x, w->positions[i - 1].x - 1e-4f) << "slid back at step " << i;
        Vec2 p = w->positions[i];
        if (p.x > 1) {
            // Distance from the bottom circle's centre to the slope line must be about its radius.
            Vec2 c{p.x, p.y - 0.25f};
            float d = (c.y - c.x * t30) * std::cos(30 * kDeg2Rad);
            EXPECT_GT(d, 0.25f - 0.02f) << "sank into the slope at step " << i;
            EXPECT_LT(d, 0.25f + 0.05f) << "lifted off the slope at step " << i;
        }
    }
    // The ground normal read on the slope is the slope's.
    Vec2 n = w->normals.back();
    EXPECT_NEAR(n.x, -0.5f, 0.02f);
    EXPECT_NEAR(n.y, std::cos(30 * kDeg2Rad), 0.02f);
}

}  // namespace
}  // namespace physics_test
