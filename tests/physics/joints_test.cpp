// Hinge joints: world or body connections, anchors read back, disable and enable (recreated),
// added and removed at run time.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Chain builds the rope several tests share. Each link owns the hinge at its own top, so losing
// the hinge of link i frees links i to 9 and leaves those above hanging.
class JointsTest : public PhysicsTest {
protected:
    // Ten links 0.5 long hanging down from (0, 0): link i spans y = -0.5 i .. -0.5 (i + 1).
    std::vector<Rigidbody2D*> Chain() {
        std::vector<Rigidbody2D*> links;
        for (int i = 0; i < 10; ++i) {
            // Position is the link's centre, half a length below its top: link 3 sits at y = -1.75
            // and spans -1.5 to -2.0.
            GameObject* g = Make("Link" + std::to_string(i), {0, -0.25f - 0.5f * i});
            auto* rb = g->AddComponent<Rigidbody2D>();
            rb->SetMass(0.2f);
            g->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.5f});
            auto* j = g->AddComponent<HingeJoint2D>();
            j->anchor = {0, 0.25f};  // the top of the link
            // Link 0 keeps no connected body and so hangs from the world; each later link hangs
            // from the one made just before it.
            if (i > 0) j->connectedBody = links.back();
            links.push_back(rb);
        }
        return links;
    }
};

TEST_F(JointsTest, ChainHangsAndItsLowerPartFallsWhenOneJointIsDisabled) {
    auto links = Chain();
    links[9]->SetVelocity({2, 0});  // a push, so the chain swings and settles
    PhysicsStep(300);
    for (int i = 0; i < 10; ++i) {
        auto* j = links[i]->GetComponent<HingeJoint2D>();
        ASSERT_NE(j->joint(), nullptr);
        // The joint holds: both anchors meet.
        EXPECT_LT(Vec2::Distance(j->anchorWorld(), j->connectedAnchorWorld()), 0.02f) << "joint " << i;
    }
    // Link 0 has its centre at -0.25 and its anchor 0.25 above that, so the world end of the hinge
    // is at y = 0.
    EXPECT_NEAR(links[0]->GetComponent<HingeJoint2D>()->connectedAnchorWorld().y, 0, 1e-4);
    // The centre of link 9 is at -0.25 - 0.5 * 9 = -4.75 when the chain is straight.
    EXPECT_NEAR(links[9]->position().y, -4.75f, 0.1f);  // hanging straight down again

    links[5]->GetComponent<HingeJoint2D>()->SetEnabled(false);
    EXPECT_EQ(links[5]->GetComponent<HingeJoint2D>()->joint(), nullptr);
    PhysicsStep(50);  // one second
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(links[i]->position().y, -0.25f - 0.5f * i, 0.1f) << "link " << i;
    // Must have dropped more than 3 units from its hanging place: link 5 from -2.75 to below
    // -5.75.
    for (int i = 5; i < 10; ++i) EXPECT_LT(links[i]->position().y, -0.25f - 0.5f * i - 3.0f) << "link " << i;
}

TEST_F(JointsTest, ReEnabledJointIsMadeAgainFromItsFields) {
    auto links = Chain();
    PhysicsStep(10);
    auto* j = links[3]->GetComponent<HingeJoint2D>();
    j->SetEnabled(false);
    j->SetEnabled(true);
    // The new joint is looked for only after a step, not right after SetEnabled(true).
    PhysicsStep(1);
    ASSERT_NE(j->joint(), nullptr);
    PhysicsStep(100);
    EXPECT_NEAR(links[9]->position().y, -4.75f, 0.1f);  // still one chain
}

TEST_F(JointsTest, BodyLeavingTheWorldTakesItsJointsAndBringsThemBack) {
    auto links = Chain();
    PhysicsStep(5);
    auto* j = links[4]->GetComponent<HingeJoint2D>();  // connected to link 3
    // Link 3 is an end of two hinges: its own, up to link 2, and that of link 4, which names it as
    // connectedBody. Both must go with the body.
    links[3]->SetEnabled(false);
    EXPECT_EQ(j->joint(), nullptr);
    EXPECT_EQ(links[3]->GetComponent<HingeJoint2D>()->joint(), nullptr);
    links[3]->SetEnabled(true);
    PhysicsStep(1);
    EXPECT_NE(j->joint(), nullptr);
    EXPECT_NE(links[3]->GetComponent<HingeJoint2D>()->joint(), nullptr);
}

TEST_F(JointsTest, JointAddedAndRemovedAtRunTimeWithMotorAndLimits) {
    GameObject* wheel = Make("Wheel", {0, 0});
    auto* rb = wheel->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    wheel->AddComponent<CircleCollider2D>();
    PhysicsStep(1);
    auto* j = wheel->AddComponent<HingeJoint2D>();
    j->useMotor = true;
    j->motor.motorSpeed = 90;
    PhysicsStep(50);
    // The motor speed is in degrees per second, and 50 steps of 0.02 make one second, so the wheel
    // also turns through about 90 degrees.
    EXPECT_NEAR(rb->angularVelocity(), 90, 1);
    EXPECT_NEAR(j->jointAngle(), 90, 5);

    j->useMotor = false;
    j->useLimits = true;
    j->limits = {-10, 10};
    // The joint exists by now, so the changed motor and limit fields are applied by making it
    // again.
    j->Recreate();
    PhysicsStep(50);
    EXPECT_LE(std::fabs(j->jointAngle()), 10.5f);

    Object::Destroy(j);
    PhysicsStep(1);
    EXPECT_EQ(wheel->GetComponent<HingeJoint2D>(), nullptr);
    rb->SetVelocity({1, 0});
    PhysicsStep(50);
    // One unit per second for one second gives x = 1 with gravity off; a hinge still in place
    // would have held the wheel near 0.
    EXPECT_NEAR(rb->position().x, 1, 0.05f);  // free again
}

TEST_F(JointsTest, JointMadeRightAfterItsBodiesMovedJoinsThemWhereTheyArePlaced) {
    // Bodies in the world already, moved by game code and hinged in the same frame (a rope laid out).
    auto* top = DynamicBox("Top", {0, 0}, {0.1f, 0.5f});
    // Kinematic, so gravity does not pull the upper body down and the lower one has a fixed point
    // to hang from.
    top->SetBodyType(RigidbodyType2D::Kinematic);
    auto* low = DynamicBox("Low", {5, 5}, {0.1f, 0.5f});
    PhysicsStep(1);
    // No step runs between these moves and the hinge, so the last step still had the bodies at (0,
    // 0) and (5, 5).
    top->transform().SetPosition({0, 3, 0});
    low->transform().SetPosition({0, 2.5f, 0});
    auto* j = low->gameObject()->AddComponent<HingeJoint2D>();
    j->connectedBody = top;
    j->autoConfigureConnectedAnchor = false;
    j->anchor = {0, 0.25f};
    // Both anchors fall on the same world point: 3 - 0.25 = 2.75 for the top body and 2.5 + 0.25 =
    // 2.75 for the low one. The joint therefore has nothing to correct and the low body should
    // stay put.
    j->connectedAnchor = {0, -0.25f};
    j->Recreate();
    PhysicsStep(20);
    EXPECT_NEAR(low->position().x, 0, 0.02f);
    EXPECT_NEAR(low->position().y, 2.5f, 0.05f);
}

TEST_F(JointsTest, RemovedJointLetsGoAtOnce) {
    auto links = Chain();
    PhysicsStep(5);
    auto* j = links[5]->GetComponent<HingeJoint2D>();
    // Remove drops the joint within the call, while the component itself is expected to be gone
    // only after the next step.
    j->Remove();
    EXPECT_EQ(j->joint(), nullptr);  // free before the frame ends
    PhysicsStep(1);
    EXPECT_EQ(links[5]->GetComponent<HingeJoint2D>(), nullptr);
    PhysicsStep(50);
    // Link 9 hung at about -4.75, so passing -7.0 shows that the lower half really fell.
    EXPECT_LT(links[9]->position().y, -7.0f);
}

TEST_F(JointsTest, JointWithoutABodyIsReported) {
    // Make adds no Rigidbody2D, and the report expected after one step names the object.
    Make("Loose", {0, 0})->AddComponent<HingeJoint2D>();
    PhysicsStep(1);
    EXPECT_TRUE(Logged("HingeJoint2D on Loose needs a Rigidbody2D"));
}

}  // namespace
}  // namespace physics_test
