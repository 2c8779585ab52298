// Transform-driven bodies: game code moves transforms, the physics follows (and carries riders).
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class TransformSyncTest : public PhysicsTest {};

// Moves its transform upward at `speed`, either each frame or each physics step.
class Mover : public Component {
public:
    Vec2 velocity{0, 1};
    bool perStep = false;
    void Update() override {
        if (!perStep) transform().Translate(Vec3{velocity.x, velocity.y, 0} * Time::deltaTime, true);
    }
    void FixedUpdate() override {
        if (perStep) transform().Translate(Vec3{velocity.x, velocity.y, 0} * Time::deltaTime, true);
    }
};

struct LiftCase {
    const char* name;
    bool perStep;
    float frameDt;
    float tolerance;
};

TEST_F(TransformSyncTest, KinematicLiftMovedByTransformCarriesABoxWithoutSinkingOrLeavingIt) {
    const LiftCase cases[] = {
        {"moved each step", true, 0.02f, 0.012f},
        {"moved each frame at 50 fps", false, 0.02f, 0.012f},
        // At 60 frames a second some steps carry two frames' moves: the box lags or hops a little.
        {"moved each frame at 60 fps", false, 1.0f / 60, 0.04f},
    };
    for (const LiftCase& c : cases) {
        World::Reset();
        GameObject* lift = Make("Lift", {0, 0});
        lift->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        lift->AddComponent<BoxCollider2D>()->SetSize({3, 0.5f});  // top at 0.25
        auto* mover = lift->AddComponent<Mover>();
        mover->perStep = c.perStep;
        mover->SetEnabled(false);
        Rigidbody2D* box = DynamicBox("Box", {0, 0.75f}, {1, 1});  // resting on the lift
        Steps(10, c.frameDt);  // settle
        mover->SetEnabled(true);
        Rigidbody2D* liftBody = lift->GetComponent<Rigidbody2D>();
        // Half heights 0.25 + 0.5, plus Box2D's two polygon skins less its slop.
        const float rest = box->position().y - liftBody->position().y;
        EXPECT_NEAR(rest, 0.765f, 0.003f) << c.name;

        float worst = 0;
        for (int i = 0; i < 150; ++i) {
            Step(c.frameDt);
            float gap = box->position().y - liftBody->position().y;
            worst = std::max(worst, std::fabs(gap - rest));
            // The box never sinks into the lift.
            ASSERT_GT(gap, rest - c.tolerance) << c.name << " frame " << i;
        }
        EXPECT_LT(worst, c.tolerance) << c.name;
        EXPECT_GT(lift->transform().position().y, 2.0f) << c.name;
        // The transform stays the truth for the lift: its body is where the transform was at the
        // last step (moves made in frame hooks come in with the next step).
        const float lag = c.perStep ? 1e-4f : 2.01f * c.frameDt;
        EXPECT_NEAR(lift->GetComponent<Rigidbody2D>()->position().y, lift->transform().position().y, lag) << c.name;
    }
}

TEST_F(TransformSyncTest, KinematicSideMoveCarriesTheRiderByFriction) {
    GameObject* platform = Make("Platform", {0, 0});
    platform->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    platform->AddComponent<BoxCollider2D>()->SetSize({6, 0.5f});
    auto* mover = platform->AddComponent<Mover>();
    mover->perStep = true;
    mover->velocity = {1, 0};
    Rigidbody2D* box = DynamicBox("Box", {0, 0.75f}, {1, 1});
    box->GetComponent<BoxCollider2D>()->SetFriction(1);
    PhysicsStep(100);  // 2 units
    EXPECT_NEAR(box->position().x - platform->transform().position().x, 0, 0.1f);
}

TEST_F(TransformSyncTest, DynamicBodyReparentedUnderAMovingObjectMovesWithIt) {
    GameObject* platform = Make("Platform", {0, 0});
    platform->AddComponent<BoxCollider2D>()->SetSize({3, 0.5f});
    auto* mover = platform->AddComponent<Mover>();
    mover->perStep = true;
    mover->velocity = {2, 0};
    Rigidbody2D* rider = DynamicBox("Rider", {0, 0.75f}, {1, 1});
    rider->GetComponent<BoxCollider2D>()->SetFriction(0);  // no carrying by friction from a static
    PhysicsStep(10);
    rider->transform().SetParent(&platform->transform(), true);
    const float startOffset = rider->position().x - platform->transform().position().x;
    PhysicsStep(50);  // the platform moves 2 units
    EXPECT_NEAR(rider->position().x - platform->transform().position().x, startOffset, 0.02f);
    EXPECT_NEAR(rider->position().y, 0.75f, 0.02f);
    // And the static platform's collider followed its transform too: nothing fell through.
    EXPECT_NEAR(platform->GetComponent<BoxCollider2D>()->bounds().center.x, platform->transform().position().x, 1e-4);
}

TEST_F(TransformSyncTest, TeleportedDynamicBodyKeepsItsVelocityAndWakes) {
    StaticBox("Ground", {0, -0.5f}, {10, 1});
    Rigidbody2D* box = DynamicBox("Box", {0, 0.5f}, {1, 1});
    PhysicsStep(60);
    ASSERT_TRUE(box->IsSleeping());
    box->transform().SetPosition({3, 4, 0});
    PhysicsStep(1);
    EXPECT_FALSE(box->IsSleeping());
    EXPECT_NEAR(box->position().x, 3, 1e-4);
    EXPECT_LT(box->position().y, 4);  // falling again
}

TEST_F(TransformSyncTest, BodyPosesAreWrittenBackParentsFirstKeepingZAndTilt) {
    GameObject* parent = Make("Parent", {0, 0});
    parent->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    parent->AddComponent<CircleCollider2D>();
    parent->transform().SetPosition({0, 0, 2});
    GameObject* child = Make("Child", {5, 0});
    child->transform().SetParent(&parent->transform(), true);
    child->transform().SetRotation(Quat::Euler(0, 180, 0));  // a mirrored sprite
    auto* childRb = child->AddComponent<Rigidbody2D>();
    childRb->SetGravityScale(0);
    child->AddComponent<CircleCollider2D>();
    parent->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    childRb->SetVelocity({0, 1});
    PhysicsStep(50);
    // Each ends where its own body is, not shifted by the parent's write.
    EXPECT_NEAR(parent->transform().position().x, 1, 1e-3);
    EXPECT_NEAR(child->transform().position().x, 5, 1e-3);
    EXPECT_NEAR(child->transform().position().y, 1, 1e-3);
    EXPECT_FLOAT_EQ(parent->transform().position().z, 2);
    EXPECT_NEAR(child->transform().eulerAngles().y, 180, 1e-2);
}

TEST_F(TransformSyncTest, StaticColliderMovedByTransformIsHitWhereItIs) {
    BoxCollider2D* saw = StaticBox("Saw", {0, 0}, {1, 1});
    Rigidbody2D* box = DynamicBox("Box", {5, 3}, {1, 1});
    PhysicsStep(1);
    saw->transform().SetPosition({5, 0, 0});
    PhysicsStep(100);
    EXPECT_NEAR(box->position().y, 1.0f, 0.02f);  // landed on the moved saw
}

TEST_F(TransformSyncTest, ChildColliderMovedRelativeToItsBodyIsRebuilt) {
    GameObject* root = Make("Root", {0, 0});
    root->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* hand = GameObject::Create("Hand", &root->transform());
    auto* c = hand->AddComponent<CircleCollider2D>();
    c->SetRadius(0.25f);
    hand->transform().SetLocalPosition({2, 0, 0});
    hand->transform().SetLocalScale({2, 2, 1});
    PhysicsStep(1);
    EXPECT_NEAR(c->bounds().center.x, 2, 1e-4);
    EXPECT_NEAR(c->bounds().extents.x, 0.5f, 1e-4);
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 0}), c);
}

}  // namespace
}  // namespace physics_test
