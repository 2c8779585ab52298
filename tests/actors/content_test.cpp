// The creatures' shipped content: skeletons with every animation their animation sets and chains
// name, one reference asset per animation that resolves, and SVG parts that load.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/anim/animation_reference.h"
#include "engine/anim/skeleton_data.h"
#include "engine/kernel/resources.h"
#include "engine/render/renderer.h"
#include "engine_test.h"

namespace {

using ContentTest = testing_support::EngineTest;

TEST_F(ContentTest, EveryAnimationHasAReferenceThatResolves) {
    namespace fs = std::filesystem;
    for (const char* who : {"Knight", "Enemy", "Rat", "RatBoss", "Sofia", "DarknessHand", "Beetle"}) {
        SCOPED_TRACE(who);
        auto* data = engine::Resources::Load<engine::SkeletonData>(std::string("Skeletons/") + who);
        ASSERT_NE(data, nullptr);
        std::set<std::string> referenced;
        for (const auto& entry : fs::directory_iterator(engine::Resources::ContentRoot() + "/resources/Animations/" + who)) {
            std::string path = std::string("Animations/") + who + "/" + entry.path().stem().string();
            auto* ref = engine::Resources::Load<engine::AnimationReference>(path);
            ASSERT_NE(ref, nullptr) << path;
            engine::Animation* a = ref->GetAnimation();
            ASSERT_NE(a, nullptr) << path;
            EXPECT_EQ(a->skeletonData, data);
            referenced.insert(a->name);
        }
        for (const auto& a : data->animations) EXPECT_TRUE(referenced.count(a->name)) << "no reference for " << a->name;
    }
    EXPECT_FALSE(engine::Log::Contains("not found"));
}

TEST_F(ContentTest, TheSkeletonsCarryWhatTheirAnimationSetsPlay) {
    auto* knight = engine::Resources::Load<engine::SkeletonData>("Skeletons/Knight");
    ASSERT_NE(knight, nullptr);
    for (const char* a : {"idle", "idleCombat", "run", "fall", "grounded", "die", "hit", "attack", "weaponOn", "weaponOff", "sad",
                          "killStoneByPickaxe", "runForDoor", "win", "winCheer", "dieSoul", "dieSoulRest", "meetPrincess",
                          "meetPrincessIdle", "idleLookAround", "idleStretch", "bow", "runAway"})
        EXPECT_NE(knight->FindAnimation(a), nullptr) << a;
    EXPECT_NE(knight->FindSkin("gold"), nullptr);
    auto* enemy = engine::Resources::Load<engine::SkeletonData>("Skeletons/Enemy");
    ASSERT_NE(enemy, nullptr);
    for (const char* a : {"idle", "run", "fall", "grounded", "die", "attack", "weaponOn", "weaponOff", "happy", "onWin"})
        EXPECT_NE(enemy->FindAnimation(a), nullptr) << a;
    EXPECT_FLOAT_EQ(enemy->FindAnimation("attack")->duration, 0.8f);
    // The knight's run stays where it is (the body moves him); the logo's run off screen moves its root.
    auto rootMoves = [](engine::Animation* a, const engine::SkeletonData* d) {
        for (const auto& t : a->bones)
            if (t.bone == d->FindBoneIndex("root") && !t.translate.empty()) return true;
        return false;
    };
    EXPECT_FALSE(rootMoves(knight->FindAnimation("run"), knight));
    EXPECT_TRUE(rootMoves(knight->FindAnimation("runAway"), knight));
    // The rats round and the darkness: the boss carries the bag on its paw and fades through its
    // material; the hand bends toward its IK goal and closes on "catch".
    auto* boss = engine::Resources::Load<engine::SkeletonData>("Skeletons/RatBoss");
    ASSERT_NE(boss, nullptr);
    for (const char* a : {"idle", "run", "hit", "takeBag", "walkWithBag", "die"}) EXPECT_NE(boss->FindAnimation(a), nullptr) << a;
    EXPECT_GE(boss->FindSlotIndex("Hand_left3"), 0);
    EXPECT_GE(boss->FindBoneIndex("Hand_left3"), 0);
    ASSERT_NE(boss->material, nullptr);
    EXPECT_TRUE(boss->material->HasProperty("_StencilComp"));
    EXPECT_TRUE(boss->material->HasProperty("_Color"));
    auto* hand = engine::Resources::Load<engine::SkeletonData>("Skeletons/DarknessHand");
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->ik.size(), 1u);
    EXPECT_EQ(hand->ik[0].target, hand->FindBoneIndex("ik_goal"));
    for (const char* a : {"idle", "catch", "hold"}) EXPECT_NE(hand->FindAnimation(a), nullptr) << a;
    auto* sofia = engine::Resources::Load<engine::SkeletonData>("Skeletons/Sofia");
    ASSERT_NE(sofia, nullptr);
    for (const char* a : {"idle", "playMusic", "hideMusicInstrument", "angryByBoss", "bossReaction", "win", "loose"})
        EXPECT_NE(sofia->FindAnimation(a), nullptr) << a;
    auto* beetle = engine::Resources::Load<engine::SkeletonData>("Skeletons/Beetle");
    ASSERT_NE(beetle, nullptr);
    for (const char* a : {"idle", "walk", "tap"}) EXPECT_NE(beetle->FindAnimation(a), nullptr) << a;
    // The creature yard is a fixture, not a level: it has no level data, so the catalogue skips it.
    EXPECT_FALSE(engine::Resources::Exists("LevelData/CreatureYard"));
}

TEST_F(ContentTest, EverySkeletonPartIsAnSvgThatLoads) {
    engine::Renderer& r = engine::Renderer::Get();
    for (const char* who : {"Knight", "Enemy", "Rat", "RatBoss", "Sofia", "DarknessHand", "Beetle"}) {
        auto* data = engine::Resources::Load<engine::SkeletonData>(std::string("Skeletons/") + who);
        ASSERT_NE(data, nullptr);
        int images = 0;
        for (const engine::Skin& skin : data->skins)
            for (const auto& slot : skin.attachments)
                for (const engine::Attachment& a : slot) {
                    ASSERT_EQ(a.shape, engine::AttachmentShape::Image) << who << " " << a.name;
                    engine::ImageRef img = r.LoadImage(engine::Resources::ContentRoot() + "/" + a.image);
                    ASSERT_NE(img, nullptr) << a.image;
                    EXPECT_TRUE(img->isVector());
                    // Drawn without distortion: the part's box has the SVG's own aspect.
                    EXPECT_NEAR(a.size.x / a.size.y, static_cast<float>(img->width) / img->height, 0.03f) << a.image;
                    ++images;
                }
        EXPECT_GE(images, 3) << who;
    }
}

}  // namespace
