// Drawing skeletons: the shipped knight and chest, posed and drawn headless, and a screenshot of
// them in the build folder (anim_skeleton_pose.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/anim/bone_transform.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/renderer.h"
#include "engine/kernel/resources.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Runs the renderer along with the world: the draw hooks open and close a frame around each step's
// drawing, so after a Step the tests can read back the list of draw commands. Spawn makes the
// skeletons and CountOwnedBy counts the commands that belong to one of them.
class SkeletonRenderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::Get().Init(true, 540, 960);
        World::drawBegin = [] { Renderer::Get().BeginFrame(); };
        World::drawEnd = [] { Renderer::Get().EndFrame(); };
        Camera2D& cam = Renderer::Get().MainCamera();
        cam.position = {0, 1.2f};
        cam.orthographicSize = 2;
    }
    void TearDown() override {
        // The hooks and the camera are shared and outlive the test, so they are reset here for the
        // tests that run next.
        World::drawBegin = nullptr;
        World::drawEnd = nullptr;
        Renderer::Get().MainCamera() = Camera2D{};
        EngineTest::TearDown();
    }
    // Initializes the skeleton at once, so that the caller can use state() and skeletonData()
    // right away without stepping first. A failed load is reported but the component is still
    // returned.
    SkeletonAnimation* Spawn(const std::string& name, const std::string& data, Vec3 pos) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* s = go->AddComponent<SkeletonAnimation>();
        s->skeletonDataAsset.SetPath(data);
        EXPECT_TRUE(s->Initialize(true));
        return s;
    }
    static int CountOwnedBy(const std::string& prefix) {
        const auto& f = Renderer::Get().LastFrame();
        // Matches only at the start of the owner, which reads "object/slot". So "Knight/" does not
        // count the commands of "GoldKnight/", and the slash keeps out other names that merely
        // begin with Knight.
        return static_cast<int>(std::count_if(f.begin(), f.end(), [&](const DrawCommand& c) { return c.owner.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(SkeletonRenderTest, ShippedSkeletonsLoadWithTheirAnimations) {
    auto* knight = Resources::Load<SkeletonData>("Skeletons/Knight");
    ASSERT_NE(knight, nullptr);
    for (const char* a : {"idle", "run", "attack", "hit", "die", "win", "fall", "bow"})
        EXPECT_NE(knight->FindAnimation(a), nullptr) << a;
    // Index 0 is a real bone, so only a negative result means that the name is missing.
    EXPECT_GE(knight->FindBoneIndex("head_"), 0);
    EXPECT_GE(knight->FindBoneIndex("Hand_left3"), 0);
    EXPECT_NE(knight->FindSkin("gold"), nullptr);
    auto* chest = Resources::Load<SkeletonData>("Skeletons/Chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_NE(chest->FindAnimation("open"), nullptr);
}

TEST_F(SkeletonRenderTest, SkeletonDrawsItsPoseAndWritesAScreenshot) {
    SkeletonAnimation* knight = Spawn("Knight", "Skeletons/Knight", {-0.6f, 0, 0});
    knight->state()->SetAnimation(0, "attack", false, knight->skeletonData());
    SkeletonAnimation* gold = Spawn("GoldKnight", "Skeletons/Knight", {0.9f, 0, 0});
    // The skin, the flip and the scale change how this knight looks but not how many slots it
    // draws, so both knights are held to the same count below.
    gold->SetSkin("gold");
    gold->SetFlipX(true);
    gold->transform().SetLocalScale({0.8f, 0.8f, 1});
    gold->state()->SetAnimation(0, "run", true, gold->skeletonData());
    SkeletonAnimation* chest = Spawn("Chest", "Skeletons/Chest", {0.2f, 2.1f, 0});
    chest->state()->SetAnimation(0, "open", false, chest->skeletonData());
    // 13 frames are about 0.22 s into each animation.
    Steps(13, 1.0f / 60.0f);  // mid-swing

    // Every slot with an attachment is drawn, from the posed bones.
    int knightSlots = static_cast<int>(knight->skeleton()->slots().size());
    EXPECT_EQ(CountOwnedBy("Knight/"), knightSlots);
    EXPECT_EQ(CountOwnedBy("GoldKnight/"), knightSlots);
    // The sword is its drawn part, held in the swinging hand: the image's centre lies along the
    // weapon bone, a third of a unit from the hand.
    const auto& frame = Renderer::Get().LastFrame();
    // The owner is compared in full, so this finds the first knight's sword and not the golden
    // one's. The iterator points into the renderer's own list for the last frame, so the sword is
    // checked before another Step draws anew.
    auto sword = std::find_if(frame.begin(), frame.end(), [](const DrawCommand& c) { return c.owner == "Knight/sword"; });
    ASSERT_NE(sword, frame.end());
    EXPECT_EQ(sword->kind, DrawKind::Image);
    ASSERT_NE(sword->image, nullptr);
    EXPECT_TRUE(sword->image->isVector());
    Vec2 hand = knight->BoneWorldPosition("hand_R").xy();
    EXPECT_NEAR(Vec2::Distance(sword->center, hand), 0.335f, 0.06f);

    // Hiding the renderer hides the skeleton; it keeps animating.
    chest->meshRenderer().enabled = false;
    // The time is noted before the step, so that the hidden chest can be shown to have moved on
    // even though it drew nothing.
    float before = chest->state()->GetCurrent(0)->trackTime;
    Step(1.0f / 60.0f);
    EXPECT_EQ(CountOwnedBy("Chest/"), 0);
    EXPECT_GT(chest->state()->GetCurrent(0)->trackTime, before);
    // Shown again and stepped once more, because the picture is taken from the last frame and the
    // chest should be in it.
    chest->meshRenderer().enabled = true;
    Step(1.0f / 60.0f);

    std::string path = (std::filesystem::current_path() / "anim_skeleton_pose.png").string();
    ASSERT_TRUE(Renderer::Get().SavePng(path));
    // A size check only: it catches an empty or cut-off file, not a wrong picture.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(SkeletonRenderTest, MaterialColourPropertiesTintTheDrawing) {
    SkeletonAnimation* k = Spawn("Knight", "Skeletons/Knight", {0, 0, 0});
    // Asking for material() and changing it gives this renderer a material of its own. The colour
    // goes there, and the shared material, which other users of the skeleton may draw with, keeps
    // its black.
    k->meshRenderer().material().SetColor("_Black", Color::White());
    Step();
    const auto& frame = Renderer::Get().LastFrame();
    for (const DrawCommand& c : frame)
        if (c.owner.rfind("Knight/", 0) == 0) {
            // A white "_Black" lifts red and green to full in every slot, whatever colour the slot
            // has itself.
            EXPECT_FLOAT_EQ(c.color.r, 1.0f) << c.owner;
            EXPECT_FLOAT_EQ(c.color.g, 1.0f) << c.owner;
        }
    EXPECT_TRUE(k->meshRenderer().HasInstance());
    EXPECT_EQ(k->meshRenderer().sharedMaterial().GetColor("_Black"), Color::Black());  // the shared one is untouched
}

// Two bones of length 1 laid end to end along x, with the goal bone at x 2, just where the
// straight arm ends. The constraint bends the upper and fore bones towards the goal, so moving the
// goal nearer forces an elbow.
const char* kArm = R"({
  "bones": [{"name": "root"},
            {"name": "upper", "parent": "root", "x": 0, "y": 0, "length": 1},
            {"name": "fore", "parent": "upper", "x": 1, "y": 0, "length": 1},
            {"name": "goal", "parent": "root", "x": 2, "y": 0}],
  "ik": [{"name": "hand_ik", "bones": ["upper", "fore"], "target": "goal", "bendPositive": true}],
  "animations": {"idle": {"duration": 1}}})";

TEST_F(SkeletonRenderTest, IkGoalTransformBendsTheChainToReachIt) {
    auto data = SkeletonData::FromJsonText(kArm, "arm");
    ASSERT_TRUE(data);
    GameObject* go = GameObject::Create("Arm");
    // The object stays at the origin unscaled, so skeleton coordinates equal world coordinates and
    // the goal's position can be compared with the bones directly.
    auto* s = go->AddComponent<SkeletonAnimation>();
    s->SetSkeletonData(data.get());
    s->state()->SetAnimation(0, "idle", true, data.get());
    GameObject* goal = GameObject::Create("hand_ik");
    goal->transform().SetPosition({1, 1, 0});
    auto* bt = goal->AddComponent<BoneTransform>();
    // Override lets the object drive the bone: the goal bone is taken from x 2 to (1, 1) before
    // the arm is solved. Follow, used in the next test, works the other way round.
    ASSERT_TRUE(bt->Bind(s, "goal", BoneTransformMode::Override));
    Step();
    // The fore bone's tip (its local (1, 0)) reaches the goal; both bones keep their lengths.
    Bone* fore = s->FindBone("fore");
    // The upper bone points straight up to the elbow at (0, 1), and the fore bone runs from there
    // along x for its length of 1, so its tip lands on (1, 1).
    Vec2 tip = fore->LocalToSkeleton({1, 0});
    EXPECT_NEAR(tip.x, 1.0f, 1e-3f);
    EXPECT_NEAR(tip.y, 1.0f, 1e-3f);
    // The fore bone starts at the upper bone's end and the upper bone starts at the origin, so
    // this distance is the upper bone's length.
    EXPECT_NEAR(fore->SkeletonPosition().Length(), 1.0f, 1e-3f);
    // With the goal at (1, 1) the elbow sits at (0, 1) when bending positive.
    EXPECT_NEAR(fore->worldX, 0.0f, 1e-3f);
    EXPECT_NEAR(fore->worldY, 1.0f, 1e-3f);
}

TEST_F(SkeletonRenderTest, FollowingBoneTransformGivesRootMotionItsLocalPosition) {
    SkeletonAnimation* k = Spawn("Knight", "Skeletons/Knight", {5, 0, 0});
    k->state()->SetAnimation(0, "runAway", true, k->skeletonData());
    // A child of the knight, so its local position is the root's motion alone, while its world
    // position adds the knight's x of 5.
    GameObject* rootBone = GameObject::Create("root", &k->transform());
    auto* bt = rootBone->AddComponent<BoneTransform>();
    ASSERT_TRUE(bt->Bind(k, "root", BoneTransformMode::Follow));
    Steps(16, 1.0f / 64.0f);  // 0.25 s of a run whose root moves 1.5 per 0.5 s
    // 1.5 units per 0.5 s is 3 a second, and 16 steps of 1/64 are 0.25 s, which gives 0.75. The
    // knight's own transform has not moved, so the world x is 5.75.
    EXPECT_NEAR(rootBone->transform().localPosition().x, 0.75f, 1e-3f);
    EXPECT_NEAR(rootBone->transform().position().x, 5.75f, 1e-3f);
}

}  // namespace
