// The duel's shipped content: the fighters' skeletons with every animation the duel plays, one
// reference per animation that resolves, the strikes' weapon keys, the root-motion bone, the stars
// and the templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "actors/combat/CombatCharacter.h"
#include "actors/combat/CombatWeapon.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/skeleton_data.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/resources.h"
#include "engine_test.h"

namespace {

namespace fs = std::filesystem;
using DuelContentTest = testing_support::EngineTest;

// Both fighters must have all of these besides their strikes, so a name added here needs an
// animation in both skeletons. The stars are exempt.
const std::vector<std::string> kMoves = {"idle",
                                         "idleCombat",
                                         "walk",
                                         "walkBack",
                                         "run",
                                         "fall",
                                         "die",
                                         "hitReaction",
                                         "recoil",
                                         "backJump",
                                         "leapForward",
                                         "leapBack",
                                         "dodgeDown",
                                         "dodgeDownRise",
                                         "breakIdle",
                                         "breakedWalkBack",
                                         "breakedWalkForward"};

// Checks both directions: each file in the folder must load as a reference to an animation of this
// skeleton, and each animation of the skeleton must have been named by some file. The first
// catches a stale reference, the second a forgotten one.
TEST_F(DuelContentTest, EveryAnimationHasAReferenceThatResolves) {
    for (const char* who : {"DuelKnight", "DuelEnemy", "Stars"}) {
        SCOPED_TRACE(who);
        auto* data = engine::Resources::Load<engine::SkeletonData>(std::string("Skeletons/") + who);
        ASSERT_NE(data, nullptr);
        std::set<std::string> referenced;
        for (const auto& entry :
             fs::directory_iterator(engine::Resources::ContentRoot() + "/resources/Animations/" + who)) {
            // Resource paths carry no extension, so the stem is used. Any other file put into this
            // folder would be tried as a reference and fail the test.
            const std::string path = std::string("Animations/") + who + "/" + entry.path().stem().string();
            auto* ref = engine::Resources::Load<engine::AnimationReference>(path);
            ASSERT_NE(ref, nullptr) << path;
            ASSERT_NE(ref->GetAnimation(), nullptr) << path;
            // Compares the objects, not their names: a reference in one fighter's folder that
            // points to another's skeleton fails even if both have an animation of that name.
            EXPECT_EQ(ref->GetAnimation()->skeletonData, data);
            referenced.insert(ref->GetAnimation()->name);
        }
        for (const auto& a : data->animations)
            EXPECT_TRUE(referenced.count(a->name)) << "no reference for " << a->name;
        if (std::string(who) == "Stars") continue;
        for (const std::string& m : kMoves) EXPECT_NE(data->FindAnimation(m), nullptr) << m;
        EXPECT_GE(data->FindBoneIndex("head_"), 0);
        EXPECT_GE(data->FindBoneIndex("motion"), 0);
    }
    EXPECT_NE(engine::Resources::LoadData("Stars"), nullptr) << "the stun stars template";
    // Stands last so that it covers the log lines of all the loads above.
    EXPECT_FALSE(engine::Log::Contains("not found"));
}

// The strike names are compared as a list, so their order in the template counts as well as their
// presence. Adding, removing or reordering a strike means changing the table here.
TEST_F(DuelContentTest, TheTemplatesStrikesKeyTheirWeaponAndRootMotionCarriesTheMotionBone) {
    struct Case {
        const char* tmpl;
        std::vector<std::string> strikes;
        const char* rootMotion;
    };
    const Case cases[] = {
        {"Templates/DuelKnight",
         {"slash", "slash2", "thrust", "overhead", "backSlash", "lunge", "Bow"},
         "thrust"},
        {"Templates/DuelEnemy", {"chop", "stab", "smash", "backSlash"}, "stab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        engine::GameObject* g = engine::Instantiate(engine::TemplateRef{c.tmpl}, engine::Vec3{});
        ASSERT_NE(g, nullptr);
        auto* f = g->GetComponent<KnightCombat::CombatCharacter>();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->GetAnimator(), nullptr);
        EXPECT_EQ(f->GetAnimator()->motionType,
                  KnightCombat::CreatureSkeletonAnimator::EMotionType::WalkOnlyOneDirrection);
        ASSERT_NE(f->m_weapon.get(), nullptr);
        // The weapon has to point back to the fighter that carries it, not just exist.
        EXPECT_EQ(f->m_weapon->m_owner.get(), f);
        EXPECT_EQ(f->dodgeDown.chainAnimations.size(), 2u);
        std::vector<std::string> names;
        for (KnightCombat::Strike& s : f->strikes) {
            names.push_back(s.strikeName);
            engine::Animation* a = s.strikeAnimation.get() ? s.strikeAnimation->GetAnimation() : nullptr;
            ASSERT_NE(a, nullptr) << s.strikeName;
            std::vector<std::string> keys;
            for (const engine::EventKey& e : a->events) keys.push_back(e.name);
            const bool shoots = s.strikeName == "Bow";
            // The comparison is exact: a blade needs "on" and then "off", so a missing, doubled or
            // reversed key fails. The bow has a single "arrow" key and needs a shooting weapon of
            // its own instead of the blade.
            const std::vector<std::string> expected =
                shoots ? std::vector<std::string>{"arrow"} : std::vector<std::string>{"on", "off"};
            EXPECT_EQ(keys, expected) << s.strikeName;
            if (shoots) {
                EXPECT_NE(dynamic_cast<KnightCombat::CombatWeaponShoot*>(s.customWeapon.get()), nullptr);
            }
        }
        EXPECT_EQ(names, c.strikes);
        // Has to stop the test when the list is empty, because the first element is read next.
        ASSERT_FALSE(f->rootMotionAnims.empty());
        engine::Animation* rm = f->rootMotionAnims[0]->GetAnimation();
        ASSERT_NE(rm, nullptr);
        EXPECT_EQ(rm->name, c.rootMotion);
        const int motion = rm->skeletonData->FindBoneIndex("motion");
        bool carries = false;
        // A timeline for the bone is not enough, as it could hold other keys: at least one must
        // have translation keys, or the root motion would have no movement to take from it.
        for (const engine::BoneTimeline& t : rm->bones) carries |= t.bone == motion && !t.translate.empty();
        EXPECT_TRUE(carries);
        ASSERT_EQ(f->rootMotionBones.size(), 1u);
        EXPECT_EQ(f->rootMotionBones[0]->boneName, "motion");
    }
    // The neutral strike of each, the knight's combo and double-tap strike.
    engine::GameObject* k = engine::Instantiate(engine::TemplateRef{"Templates/DuelKnight"}, engine::Vec3{});
    // A second knight is made because the fighters of the loop are out of scope here. The combo is
    // stored as a name, so "slash2" must also be among the strikes listed above.
    auto* f = k->GetComponent<KnightCombat::CombatCharacter>();
    EXPECT_EQ(f->FindStrike("slash")->comboStrikeName, "slash2");
    EXPECT_TRUE(f->FindStrike("lunge")->doubleTap);
    EXPECT_TRUE(f->FindStrike("overhead")->breakHand);
}

}  // namespace
