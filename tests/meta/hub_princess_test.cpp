// The castle princess: her walks and pauses, the walk to a tapped spot, her moods, and the frog's
// fall trigger.
#include "actors/CreatureSkeletonAnimator.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/time.h"
#include "hub_castle_fixture.h"
#include "meta/castle/UISentences.h"

using namespace engine;
using MoveType = MovableCreature::EMoveableCreautureCastleMoveType;
using State = Princess::EPrincessState;

namespace {

// Follows Olivia, and once the frog, through their behaviour frame by frame in a new game's
// castle. Two settings run side by side: princessState says whether she walks, idles or gives her
// reward, and moveType says whether she patrols, heads for a tapped spot or is held by a tap.
// stopMotion freezes her while an animation plays, so many tests wait for its release. SetUp opens
// the castle, so olivia is ready in each test.
class PrincessTest : public hub::CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        OpenNewGame();
    }
    // Marker objects at the given distances to the right of her.
    std::vector<Ref<GameObject>> PointsAt(std::initializer_list<float> distances) {
        std::vector<Ref<GameObject>> out;
        const Vec3 me = olivia->transform().position();
        for (float d : distances) {
            GameObject* g = GameObject::Create("P");
            g->transform().SetPosition({me.x + d, me.y, 0});
            out.emplace_back(g);
        }
        return out;
    }
};

TEST_F(PrincessTest, WalksFiveToNineteenSecondsThenPausesSeven) {
    const float walk = olivia->moveTime;
    // moveTime is the time left, and opening the castle has already used a frame of it, so the
    // lower bound sits slightly below five seconds.
    EXPECT_GE(walk, 4.9f);
    EXPECT_LE(walk, 19.0f);
    EXPECT_EQ(olivia->princessState, State::Walk);
    const float dt = 0.05f;
    float walked = 0;
    // The limit on walked ends the loop if she never pauses, so a fault shows as a failed check
    // and not as a hang.
    while (olivia->princessState == State::Walk && walked < 25) {
        Step(dt);
        walked += dt;
    }
    EXPECT_NEAR(walked, walk, 0.2f);
    EXPECT_EQ(olivia->princessState, State::Idle);
    float paused = 0;
    while (olivia->princessState == State::Idle && paused < 20) {
        Step(dt);
        paused += dt;
    }
    EXPECT_NEAR(paused, 7.0f, 0.2f);
}

TEST_F(PrincessTest, FarthestTargetIsTheLastPointFartherThanTheFirst) {
    struct Row {
        std::initializer_list<float> distances;
        int expected;  // index of the target, -1: unchanged
    };
    // Each point is compared with the first, not with the best so far. In 5, 3, 9, 7 both 9 and 7
    // beat 5 and the later one, index 3, wins although 9 is farther; in 5, 3, 4 nothing beats 5
    // and the target stays.
    const Row rows[] = {{{5, 3, 9, 7}, 3}, {{5, 3, 4}, -1}, {{0, 2, 4}, 2}};
    for (const Row& r : rows) {
        auto points = PointsAt(r.distances);
        olivia->patrolPoints = points;
        GameObject* before = GameObject::Create("Before");
        // A target outside the list makes "unchanged" distinguishable from any choice among the
        // points.
        olivia->targetPoint = before;
        olivia->ChangeTargetPointToFarthest();
        GameObject* want = r.expected < 0 ? before : points[static_cast<size_t>(r.expected)].get();
        EXPECT_EQ(olivia->targetPoint.get(), want);
    }
}

TEST_F(PrincessTest, WalksToATappedSpotStandsFiveSecondsThenPatrols) {
    const Vec3 me = olivia->transform().position();
    olivia->movePosition = {me.x - 1.2f, me.y};
    Step();
    EXPECT_EQ(olivia->moveType, MoveType::Input);
    EXPECT_TRUE(Logged("Change move type to: Input"));
    // Arrival clears movePosition, so the zero vector serves as the sign that she has reached the
    // spot.
    ASSERT_TRUE(StepUntil([&] { return olivia->movePosition.SqrLength() == 0; }, 600));
    EXPECT_NEAR(olivia->transform().position().x, me.x - 1.2f, 0.2f);
    // 288 frames at 60 a second are 4.8 s, just short of the five; the 30 frames after them bring
    // it to 5.3 s, just past.
    Steps(int(4.8f * 60));
    EXPECT_EQ(olivia->moveType, MoveType::Input);
    Steps(30);
    EXPECT_EQ(olivia->moveType, MoveType::Patroll);
}

TEST_F(PrincessTest, ATapWhileWalkingToASpotHoldsHerOneFrame) {
    const Vec3 me = olivia->transform().position();
    olivia->movePosition = {me.x + 1.5f, me.y};
    Step();
    olivia->StartTapIdle();
    EXPECT_EQ(olivia->moveType, MoveType::Tap);
    Step();
    // The tap leaves movePosition in place, so she goes back to the walk she was on instead of to
    // her patrol.
    EXPECT_EQ(olivia->moveType, MoveType::Input);
}

TEST_F(PrincessTest, ATappedPointAtTheOriginIsNoPoint) {
    // Zero already means "no target", so this exact point cannot be told from no tap and she keeps
    // patrolling.
    olivia->movePosition = {0, 0};
    Step();
    EXPECT_EQ(olivia->moveType, MoveType::Patroll);
}

TEST_F(PrincessTest, SadDuringHappyOnlyHoldsHerUntilTheHappyEnds) {
    olivia->PlayHappyAnimation();
    CreatureSkeletonAnimator* a = olivia->GetAnimator();
    const std::string playing = a->GetEntry()->AnimationName();
    EXPECT_EQ(playing, "sing_a");
    olivia->PlaySadAnimation();
    EXPECT_TRUE(olivia->stopMotion);
    // The sulk is refused, not queued: its flag stays off and the song keeps playing, while the
    // hold lasts until the song is over.
    EXPECT_FALSE(olivia->sadAnimation);
    EXPECT_EQ(a->GetEntry()->AnimationName(), "sing_a");
    ASSERT_TRUE(StepUntil([&] { return !olivia->stopMotion; }, 200));
    EXPECT_FALSE(olivia->happyAnimation);
}

TEST_F(PrincessTest, GivingHerCoinsShesDeafToSulks) {
    olivia->CompleteReward();
    EXPECT_EQ(olivia->princessState, State::GiveReward);
    olivia->PlaySadAnimation();
    EXPECT_FALSE(olivia->sadAnimation);
    // The wait shows that the reward ends by itself and returns her to walking.
    ASSERT_TRUE(StepUntil([&] { return !olivia->stopMotion; }, 300));
    EXPECT_EQ(olivia->princessState, State::Walk);
}

TEST_F(PrincessTest, AMissingAnimationEndsItsSequenceNextFrame) {
    // An empty reference has no animation whose end could release her, so the sequence has to
    // finish without one or she would stay frozen.
    olivia->angry = Princess::AnimRef();
    olivia->PlaySadAnimation();
    EXPECT_TRUE(Logged("Try play null animation on ["));
    Step();
    Step();
    EXPECT_FALSE(olivia->stopMotion);
    EXPECT_FALSE(olivia->sadAnimation);
}

TEST_F(PrincessTest, AnyGameOverHoldsHerAndOnlyASavedWinPlaysTheRescue) {
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    // So long a delay amounts to a hold without end. A loss sets it too, but must not start the
    // rescue.
    EXPECT_GT(olivia->t_motionDelay, 999.0f);
    EXPECT_FALSE(Logged("onSaveByHero"));
}

TEST_F(PrincessTest, ChangingToTheSameStateTouchesNothing) {
    UISentences* bubble = olivia->uiSentencesHolder.get();
    ASSERT_NE(bubble, nullptr);
    olivia->ChangeState(State::Idle);
    // Set by hand as a marker: if the second change to Idle ran the entry steps again, they could
    // overwrite it.
    bubble->adPanelShowed = true;
    olivia->ChangeState(State::Idle);
    EXPECT_TRUE(bubble->adPanelShowed);
}

TEST_F(PrincessTest, TheFrogsFallTriggerFiresOnceAndOnlyWithListeners) {
    Princess* frog = Creature("Frog0[Frog]");
    ASSERT_NE(frog, nullptr);
    frog->ySavePosition = 100;  // far above her: she counts as fallen
    Step();
    EXPECT_FALSE(frog->saved) << "no listener bound: no trigger";
    int fired = 0;
    frog->onPrincessSaved.AddListener([&] { ++fired; });
    Step();
    EXPECT_EQ(fired, 0) << "a run-time listener is not one bound in the editor";
    // The bound entry opens the gate, and the same invocation then reaches the run-time listener
    // too, which is how fired gets to 1. The extra frames show that saved keeps it from firing
    // again.
    frog->onPrincessSaved.AddPersistent(frog, "Idle");
    Steps(3);
    EXPECT_TRUE(frog->saved);
    EXPECT_EQ(fired, 1);
}

}  // namespace
