// The templates of the rats round, the darkness and the level ambience build whole: their main
// component, its references, and no errors. The tree sways its bones from their rest poses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/SkeletonAnimator.h"
#include "engine/anim/animator.h"
#include "engine/anim/bone_transform.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "mechanics/BackgroundMover.h"
#include "mechanics/DarknessController.h"
#include "mechanics/PrincessMiniGame.h"
#include "mechanics/ProceduralCreaturesController.h"
#include "mechanics/PropSounds.h"
#include "mechanics/SkullIndicator.h"
#include "mechanics/SliceGameController.h"
#include "mechanics/SlisableBoss.h"
#include "mechanics/SlisableRat.h"
#include "mechanics/TreesWinded.h"
#include "mechanics_fixture.h"

namespace mechanics_test {
namespace {

using Check = std::function<bool(engine::GameObject*)>;

// Each test builds real templates by path with Instantiate, lets at least one frame run through
// Step, and then reads the components' public fields. The fixture adds nothing to MechanicsTest
// beyond a suite name. Wiring is checked for all the templates in one table, while the darkness
// hand and the tree get tests of their own because their behaviour shows only over many frames.
class RatsTemplates : public MechanicsTest {};

TEST_F(RatsTemplates, EachBuildsWithItsParts) {
    // One row per template: the path is both what gets built and the label of a failure. A check
    // joins its conditions with && and so stops at the first reference that is missing; a failure
    // names the template, not the part. To cover a new template, add a row.
    struct Row {
        const char* path;
        Check check;
    } rows[] = {
        {"Templates/Rat", [](engine::GameObject* g) {
             auto* r = g->GetComponent<SlisableRat>();
             return r && r->animator && r->onDie && r->m_creatureAnimator;
         }},
        {"Templates/ArmouredRat", [](engine::GameObject* g) { return g->GetComponent<SlisableRat>()->removablePart.size() == 2; }},
        {"Templates/RatBoss", [](engine::GameObject* g) {
             auto* b = g->GetComponent<SlisableBoss>();
             return b && b->mr && b->takeBag && b->walkWithBag && b->mr->separatorSlots().size() == 1 &&
                    b->m_materialInstance && b->m_materialInstance->HasProperty("_StencilComp");
         }},
        {"Templates/Sofia", [](engine::GameObject* g) {
             auto* p = g->GetComponent<PrincessMiniGame>();
             return p && p->m_skeletonAnimator && p->angryByBoss && p->hideMusicInstrument &&
                    p->onStartAnimation.chainAnimations.size() == 1 && p->onWin.chainAnimations.size() == 2;
         }},
        {"Templates/RatsRound", [](engine::GameObject* g) {
             auto* c = g->GetComponent<SliceGameController>();
             return c && c->sliseRaycaster && c->timer && c->randomRats.size() == 2;
         }},
        {"Templates/Darkness", [](engine::GameObject* g) {
             auto* d = g->GetComponent<DarknessController>();
             return d && d->handParent && d->hand_ik && d->bones && d->handAnimator && d->cloudsObject && d->grabSound &&
                    d->killSound && d->bonesSound && d->hand_ik->GetComponent<engine::BoneTransform>();
         }},
        {"Templates/Skull", [](engine::GameObject* g) { return g->GetComponent<SkullIndicator>()->eyeFires.size() == 2; }},
        {"Templates/CrowField",
         [](engine::GameObject* g) { return g->GetComponent<ProceduralCreaturesController>()->p_creatures.size() == 1; }},
        {"Templates/Backdrop", [](engine::GameObject* g) { return g->GetComponent<BackgroundMover>()->pivots.size() == 3; }},
        {"Templates/Tree", [](engine::GameObject* g) { return g->GetComponent<TreesWinded>()->windedBones.size() == 2; }},
        {"Templates/DeathBall", [](engine::GameObject* g) {
             auto* s = g->GetComponent<Deathball_Sounds>();
             return s && s->rigidbody2D && s->HitAS && s->WallAS && s->LoopAS;
         }},
        {"Templates/Cargo", [](engine::GameObject* g) {
             auto* s = g->GetComponent<CargoAudioManager>();
             return s && s->CargoFallSounds && s->CargoHitSounds;
         }},
    };
    // With gravity off, a template that carries a rigidbody is not pulled down during its frame.
    engine::Physics2D::SetGravity({0, 0});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        engine::GameObject* g = engine::Instantiate(engine::TemplateRef{row.path}, {0, 0, 0});
        ASSERT_NE(g, nullptr);
        Step();  // the first frame's steps have run
        EXPECT_TRUE(row.check(g));
        // Removed at once, so the next row is built and stepped without this object in the scene.
        engine::Object::DestroyImmediate(g);
    }
    // Read once after the loop, so errors logged while building, stepping or destroying any row
    // count. The row's trace is gone by then, so the message alone has to tell which template it
    // came from.
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.type == engine::LogType::Error) ADD_FAILURE() << e.message;
}

// The hand's animator closes the fingers on "catch": the skeleton then plays the closing animation.
TEST_F(RatsTemplates, TheDarknessHandClosesOnCatch) {
    // Follows the hand through three states: "idle" after the first frame, "catch" one step after
    // the trigger, and "hold" 30 steps later, with no second trigger. The last change therefore
    // comes from the animator itself, and a closing animation longer than those 30 steps would
    // fail here.
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Darkness"}, {0, 0, 0});
    ASSERT_NE(g, nullptr);
    auto* d = g->GetComponent<DarknessController>();
    d->SetEnabled(false);  // no level here: only the hand is under test
    engine::SkeletonAnimation* hand = d->handParent->GetComponentInChildren<engine::SkeletonAnimation>();
    ASSERT_NE(hand, nullptr);
    Step();
    EXPECT_EQ(hand->AnimationName(), "idle");
    d->handAnimator->SetTrigger("catch");
    Step();
    EXPECT_EQ(hand->AnimationName(), "catch");
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(hand->AnimationName(), "hold");
}

// Compares the first bone with its stored rest pose on each of 120 frames, using the noise value
// the tree holds after that same frame, so the test needs no knowledge of the noise function.
TEST_F(RatsTemplates, TheTreeSwaysFromItsRestPose) {
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Tree"}, {1.5f, 0, 0});
    ASSERT_NE(g, nullptr);
    auto* tree = g->GetComponent<TreesWinded>();
    ASSERT_EQ(tree->windedBones.size(), 2u);
    // Copied before the first step, so later changes in the tree cannot shift the reference.
    const engine::Vec3 rest = tree->defaultPositions[0];
    float maxTurn = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        const float expected = tree->noise * tree->windStrength;
        EXPECT_FLOAT_EQ(tree->angle, expected);
        const engine::Vec3 p = tree->windedBones[0]->transform().localPosition();
        // Positive noise lowers the bone: with noise 0.5 and posOffsetStrength 0.2 it sits 0.1
        // below its rest height. Measuring from the rest pose also catches offsets that add up
        // from frame to frame. The position is local, so building the tree at x 1.5 does not enter
        // into it.
        EXPECT_NEAR(p.y, rest.y - tree->noise * tree->posOffsetStrength, 1e-4f);
        maxTurn = std::max(maxTurn, std::fabs(tree->angle));
    }
    // Without this a tree that never moves would pass, since zero noise satisfies both checks in
    // the loop.
    EXPECT_GT(maxTurn, 0.01f);
    // Since the angle is noise times windStrength, this limit means the noise stayed within -1 and
    // 1.
    EXPECT_LE(maxTurn, tree->windStrength);
}

}  // namespace
}  // namespace mechanics_test
