// The 2D ragdoll on the physics layer.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_ragdoll2d.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Puts the knight above a flat ground, playing idle, with a ragdoll component that is not applied
// yet. Each test calls Apply itself, after any change to the pose or settings it wants the ragdoll
// to start with.
class RagdollTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 high and centred here, so its top lies at y 0, the level the fall is
        // measured against.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        GameObject* go = GameObject::Create("Knight");
        go->transform().SetPosition({0, 1.5f, 0});
        knight = go->AddComponent<SkeletonAnimation>();
        knight->skeletonDataAsset.SetPath("Skeletons/Knight");
        ASSERT_TRUE(knight->Initialize(true));
        knight->state()->SetAnimation(0, "idle", true, knight->skeletonData());
        ragdoll = go->AddComponent<SkeletonRagdoll2D>();
        ragdoll->rootBoneName = "hip";  // the root bone only marks the ground point
        Step();
    }
    SkeletonAnimation* knight = nullptr;
    SkeletonRagdoll2D* ragdoll = nullptr;
};

TEST_F(RagdollTest, RagdollFallsAndStaysJoined) {
    // Read before Apply, because from then on the bodies move the bones.
    float hipStart = knight->BoneWorldPosition("hip").y;
    ASSERT_TRUE(ragdoll->Apply());
    EXPECT_TRUE(ragdoll->isActive());
    // The bodies now decide the pose, so inverse kinematics must not bend the limbs as well.
    EXPECT_FALSE(knight->skeleton()->ikEnabled);
    // Every bone from the hip down: all but the root and the free IK target.
    ASSERT_EQ(ragdoll->bodies().size(), knight->skeleton()->bones().size() - 2);
    EXPECT_EQ(ragdoll->GetBody("hand_target"), nullptr);
    // The parts form a tree in which each one hangs from its parent by a hinge. Only the hip part
    // has none to hang from, which makes one hinge fewer than bodies.
    int hinges = 0;
    for (RagdollBody& b : ragdoll->bodies()) {
        ASSERT_NE(b.body, nullptr);
        EXPECT_EQ(b.body->bodyType(), RigidbodyType2D::Dynamic);
        if (b.joint) ++hinges;
    }
    EXPECT_EQ(hinges, static_cast<int>(ragdoll->bodies().size()) - 1);  // all but the root part

    // 2.5 s, time enough for the knight to drop and come to rest on the ground.
    Steps(150, 1.0f / 60.0f);
    float hip = knight->BoneWorldPosition("hip").y;
    EXPECT_LT(hip, hipStart - 0.3f);  // it fell
    EXPECT_GT(hip, -0.2f);            // onto the ground, not through it
    for (RagdollBody& b : ragdoll->bodies()) {
        if (b.joint) {
            // Both anchors are the same point of the joint, seen from either body. A gap means the
            // limb has come apart; 0.05 leaves room for the solver's small errors.
            EXPECT_LT(Vec2::Distance(b.joint->anchorWorld(), b.joint->connectedAnchorWorld()), 0.05f) << b.boneName;
        }
    }
    // The pose follows the bodies.
    RagdollBody* head = ragdoll->GetBody("head_");
    ASSERT_NE(head, nullptr);
    EXPECT_LT(Vec2::Distance(knight->BoneWorldPosition("head_").xy(), head->object->transform().position().xy()), 1e-3f);
}

TEST_F(RagdollTest, FallenRagdollScreenshot) {
    Renderer::Get().Init(true, 540, 960);
    // The hooks are static members of World and the camera belongs to the shared renderer, so all
    // three are put back at the end of the test.
    World::drawBegin = [] { Renderer::Get().BeginFrame(); };
    World::drawEnd = [] { Renderer::Get().EndFrame(); };
    Renderer::Get().MainCamera().position = {0, 1};
    Renderer::Get().MainCamera().orthographicSize = 2;
    // The collider itself draws nothing, so the ground gets a sprite of the same 20 x 1 size to be
    // seen in the picture.
    auto* g = GameObject::Find("Ground")->AddComponent<SpriteRenderer>();
    g->size = {20, 1};
    g->color = {0.3f, 0.5f, 0.3f, 1};
    // Tilted before Apply, so that the bodies start out leaning; the push on the torso then helps
    // the knight topple over.
    knight->transform().SetEulerAngles({0, 0, -20});
    ASSERT_TRUE(ragdoll->Apply());
    ragdoll->GetBody("torso")->body->SetVelocity({0.5f, 0});
    Steps(120, 1.0f / 60.0f);
    EXPECT_TRUE(Renderer::Get().SavePng("anim_ragdoll.png"));
    World::drawBegin = nullptr;
    World::drawEnd = nullptr;
    Renderer::Get().MainCamera() = Camera2D{};
}

TEST_F(RagdollTest, PartsCanBeDraggedUnhingedDetachedAndMovedToALayer) {
    ASSERT_TRUE(ragdoll->Apply());
    ragdoll->SetDrag(2, 3);
    RagdollBody* head = ragdoll->GetBody("head_");
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->body->linearDrag(), 2.0f);
    EXPECT_FLOAT_EQ(head->body->angularDrag(), 3.0f);
    ragdoll->SetLayer(5);
    EXPECT_EQ(head->object->layer(), 5);
    // Two separate ties hold a part: the hinge between the bodies and the parent of its object.
    // RemoveHinge cuts the first and Detach the second.
    ragdoll->RemoveHinge(*head);
    EXPECT_EQ(head->joint, nullptr);
    ragdoll->Detach(*head);
    EXPECT_EQ(head->object->transform().parent(), nullptr);
    // At 10 units a second, ten steps of 1/60 s carry the head up to about 1.7 units, before
    // gravity and the drag of 2 take their share. With the hinge still in place it could not get
    // 0.5 away from the neck.
    head->body->SetVelocity({0, 10});
    Steps(10, 1.0f / 60.0f);
    RagdollBody* neck = ragdoll->GetBody("neck");
    ASSERT_NE(neck, nullptr);
    // Unhinged and thrown up, the head leaves the neck.
    EXPECT_GT(Vec2::Distance(head->object->transform().position().xy(), neck->object->transform().position().xy()), 0.5f);
}

TEST_F(RagdollTest, ApplyWithoutSkeletonOrRootIsLogged) {
    // This object has no skeleton component beside it, so Apply stops at its first requirement.
    auto* lone = GameObject::Create("Lone")->AddComponent<SkeletonRagdoll2D>();
    EXPECT_FALSE(lone->Apply());
    EXPECT_TRUE(Logged("has no valid skeleton"));
    // The fixture's ragdoll does have a valid skeleton, so this call gets as far as looking up the
    // root bone and fails there instead.
    ragdoll->rootBoneName = "tail";
    EXPECT_FALSE(ragdoll->Apply());
    EXPECT_TRUE(Logged("root bone not found: tail"));
}

}  // namespace
