// The knight switch on the "DuelArena": the hand-over, the zones, the state requests, the combat
// camera, slow motion and the thrown shield pieces.
#include <gtest/gtest.h>

#include "duel_arena.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"

namespace duel {
namespace {

using State = KnightDungeonController::EKnightState;
using AI = KnightCombat::CombatCharacter_AI;

class DuelSwitchTest : public DuelArenaTest {
protected:
    static bool FighterShown() {
        auto* s = Player()->GetAnimator()->skeletonAnimation.get();
        return s->meshRenderer().enabled;
    }
};

TEST_F(DuelSwitchTest, TheFightOpensAfterTheHandOver) {
    EXPECT_EQ(Switch()->knightstate, State::Walk);
    EXPECT_FALSE(FighterShown());
    AI* e = Enemy();
    PlaceAt(e, X(Player()->gameObject()) + 2.5f);
    Frame();
    EXPECT_EQ(e->aiState, AI::EAIState::Null);
    EXPECT_EQ(Switch()->knightstate, State::Combat);
    const float wait = Switch()->walkKnight.SwitchDuration();
    EXPECT_GT(wait, 0);
    ASSERT_TRUE(StepUntil([&] { return e->aiState == AI::EAIState::Combat; }, 200, kDt));
    EXPECT_TRUE(FighterShown());
    EXPECT_TRUE(Logged("Change ai DuelEnemy state to: Combat"));
}

}  // namespace
}  // namespace duel
