// Contact delivery: enter / stay / exit for collisions and triggers, after each step, to the
// collider's object and its body's object; exits when a collider goes away, enters when one comes.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, LandingGivesEnterThenStayEveryStepThenExitWithOrientedNormals) {
    BoxCollider2D* ground = StaticBox("Ground", {0, -0.5f}, {10, 1});
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    Rigidbody2D* box = DynamicBox("Box", {0, 1.0f}, {1, 1});
    auto* log = box->gameObject()->AddComponent<ContactLog>();

    ASSERT_TRUE(StepUntil([&] { return log->Count("enter") > 0; }, 200, kStep));
    // Enter and the first stay came in the same step, enter first.
    ASSERT_GE(log->entries.size(), 2u);
    EXPECT_EQ(log->entries[0].kind, "enter");
    EXPECT_EQ(log->entries[1].kind, "stay");
    EXPECT_EQ(log->entries[0].at, log->entries[1].at);
    const Collision2D& c = log->entries[0].collision;
    EXPECT_EQ(c.collider, ground);
    EXPECT_EQ(c.otherCollider, box->GetComponent<BoxCollider2D>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherRigidbody, box);
    EXPECT_EQ(c.gameObject(), ground->gameObject());
    EXPECT_EQ(c.root(), &ground->transform());
    // A flat box on flat ground: two points, normals from the ground up to the box.
    ASSERT_EQ(c.contactCount(), 2);
    for (auto& p : c.contacts()) {
        EXPECT_NEAR(p.normal.y, 1, 1e-4);
        EXPECT_NEAR(p.point.y, 0, 0.02);
    }
    EXPECT_LT(c.GetContact(0).point.x, c.GetContact(1).point.x + 1.01f);
    // The enter carries the impact: the box was falling into the ground.
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    // The ground side sees the normal the other way.
    ASSERT_GT(groundLog->Count("enter"), 0);
    EXPECT_NEAR(groundLog->Last("enter")->collision.GetContact(0).normal.y, -1, 1e-4);
    EXPECT_GT(groundLog->Last("enter")->collision.relativeVelocity.y, 1.0f);

    // Stays keep coming while it rests (and sleeps).
    log->Clear();
    PhysicsStep(60);
    EXPECT_EQ(log->Count("stay"), 60);
    EXPECT_EQ(log->Count("enter"), 0);

    // Lifted off: one exit, no more stays.
    log->Clear();
    box->SetPosition({0, 5});
    PhysicsStep(1);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(log->Last("exit")->collision.contactCount(), 0);
    PhysicsStep(1);
    EXPECT_EQ(log->Count("stay"), 0);
}

TEST_F(ContactsTest, CallbacksReachTheBodysObjectForAChildCollider) {
    StaticBox("Ground", {0, -0.5f}, {10, 1});
    GameObject* root = Make("Root", {0, 0.6f});
    root->AddComponent<Rigidbody2D>();
    auto* rootLog = root->AddComponent<ContactLog>();
    GameObject* child = GameObject::Create("Foot", &root->transform());
    child->transform().SetLocalPosition({0, -0.3f, 0});
    auto* foot = child->AddComponent<CircleCollider2D>();
    foot->SetRadius(0.3f);
    auto* childLog = child->AddComponent<ContactLog>();
    EXPECT_EQ(foot->attachedRigidbody(), root->GetComponent<Rigidbody2D>());

    ASSERT_TRUE(StepUntil([&] { return childLog->Count("enter") > 0; }, 100, kStep));
    EXPECT_EQ(rootLog->Count("enter"), 1);
    EXPECT_EQ(rootLog->Last("enter")->collision.otherCollider, foot);
}

TEST_F(ContactsTest, TriggerReportsExitWhenTheBodyInsideIsDestroyedAndEnterWhenAColliderIsReEnabled) {
    BoxCollider2D* zone = StaticBox("Zone", {0, 0}, {4, 4});
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();

    auto make = [&](const std::string& name, Vec2 at) {
        GameObject* g = Make(name, at);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        g->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        return g;
    };
    GameObject* rat = make("Rat", {-1, 0});
    GameObject* other = make("Other", {1, 0});
    PhysicsStep(2);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 2);
    EXPECT_EQ(zoneLog->Count("trigger-stay"), 4);  // both, on both steps

    // Destroyed inside: the exit comes with a collider that can still be read.
    zoneLog->Clear();
    Object::Destroy(rat);
    PhysicsStep(1);
    ASSERT_EQ(zoneLog->Count("trigger-exit"), 1);
    EXPECT_TRUE(zoneLog->Last("trigger-exit")->otherLive);
    PhysicsStep(1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);

    // Disabling a collider inside gives an exit at once; enabling it again a fresh enter.
    auto* col = other->GetComponent<CircleCollider2D>();
    auto* otherLog = other->AddComponent<ContactLog>();
    zoneLog->Clear();
    col->SetEnabled(false);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);
    EXPECT_EQ(otherLog->Count("trigger-exit"), 1);  // only the component went off: its object hears too
    PhysicsStep(3);
    EXPECT_EQ(zoneLog->Count("trigger-stay"), 0);
    col->SetEnabled(true);
    PhysicsStep(1);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(otherLog->Count("trigger-enter"), 1);

    // Deactivating the object does the same, and activating it inside enters again.
    zoneLog->Clear();
    other->SetActive(false);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);
    PhysicsStep(2);
    other->SetActive(true);
    PhysicsStep(1);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
}

TEST_F(ContactsTest, TriggerFlagSwitchedWhileTouchingTurnsTheCollisionIntoATrigger) {
    BoxCollider2D* ground = StaticBox("Ground", {0, -0.5f}, {10, 1});
    Rigidbody2D* box = DynamicBox("Box", {0, 0.5f}, {1, 1});
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    PhysicsStep(5);
    ASSERT_EQ(log->Count("enter"), 1);
    log->Clear();
    ground->SetIsTrigger(true);
    PhysicsStep(1);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(log->Count("trigger-enter"), 1);
    // It now falls through.
    PhysicsStep(50);
    EXPECT_LT(box->position().y, -1.0f);
}

TEST_F(ContactsTest, CallbacksActInTheNextStep) {
    // A component that reads, in its physics-step hook, what the last contact callbacks recorded.
    struct Reader : Component {
        bool grounded = false;
        std::vector<bool> seen;
        void FixedUpdate() override {
            seen.push_back(grounded);
            grounded = false;
        }
        void OnCollisionStay2D(const Collision2D&) override { grounded = true; }
    };
    StaticBox("Ground", {0, -0.5f}, {10, 1});
    Rigidbody2D* box = DynamicBox("Box", {0, 0.5f}, {1, 1});
    auto* r = box->gameObject()->AddComponent<Reader>();
    PhysicsStep(3);
    ASSERT_EQ(r->seen.size(), 3u);
    EXPECT_FALSE(r->seen[0]);  // before the first step
    EXPECT_TRUE(r->seen[1]);
    EXPECT_TRUE(r->seen[2]);
}

TEST_F(ContactsTest, NoStepsAtTimeScaleZero) {
    Rigidbody2D* box = DynamicBox("Box", {0, 5}, {1, 1});
    Time::timeScale = 0;
    PhysicsStep(20);
    EXPECT_FLOAT_EQ(box->position().y, 5);
    Time::timeScale = 1;
    PhysicsStep(5);
    EXPECT_LT(box->position().y, 5);
    EXPECT_NEAR(box->transform().position().y, box->position().y, 1e-6);
}

}  // namespace
}  // namespace physics_test
