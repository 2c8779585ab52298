// The darkness hand: its clock to the catch, the one life it spends, its own loss, and how any
// earlier game over stops it.
#include <nlohmann/json.hpp>

#include "actors/Hero.h"
#include "core/economy/LifeController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/loader.h"
#include "engine/physics/colliders.h"
#include "mechanics/DarknessController.h"
#include "mechanics/SkullIndicator.h"
#include "neighbours.h"

using engine::GameObject;
using nlohmann::json;
using State = DarknessController::EDarknessState;

namespace {

// The length of a frame in these tests. Play turns seconds into frames with it, so 14 seconds are
// 700 frames.
constexpr float kDt = 0.02f;

// A darkness with its hand, a skull with two eye fires, the bones and a knight on a floor.
class DarknessTest : public neighbours::CoreRigTest {
protected:
    void SetUp() override {
        CoreRigTest::SetUp();
        Boot();
        ASSERT_TRUE(StepUntilInited());
        // The controller comes with the boot, so this has to follow it. With five lives in hand
        // there is one for the hand to spend.
        LifeController::Get()->currentLifeCount = 5;
        GameObject::Create("Gameplay")->AddComponent<GameplayController>();
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(engine::Layers::NameToLayer("Floor"));
        floor->transform().SetPosition({0, -0.5f, 0});
        // One unit high and centred at -0.5, the floor has its top at y 0, where the knight is
        // placed.
        floor->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});
        engine::DataLoader::Build(json::array({{{"template", "Templates/Knight"}, {"position", {0, 0, 0}}}}), "test", {});
        // The skull's refs 1 and 2 point at the ids of its own children, so both eyes must be
        // built in the same call. The curve runs straight from 0 to 1, which lets the test read a
        // burnt-out fire as a scale of 0. The root is the first object returned.
        skull = engine::DataLoader::Build(
                    json::array({{{"name", "Skull"},
                                  {"position", {0, 6, 0}},
                                  {"components", json::array({{{"type", "SkullIndicator"},
                                                               {"eyeFires", json::array({{{"ref", 1}}, {{"ref", 2}}})},
                                                               {"fireScaleCurve", {{"keys", {{0, 0}, {1, 1}}}}}}})},
                                  {"children", json::array({{{"name", "Eye L"}, {"id", 1}}, {{"name", "Eye R"}, {"id", 2}}})}}}),
                    "test", {})
                    .front();
        GameObject* hand = GameObject::Create("Hand");
        GameObject* ik = GameObject::Create("HandTarget", &hand->transform());
        bones = GameObject::Create("Bones");
        // The bones start hidden, so finding them active later means that the darkness showed
        // them.
        bones->SetActive(false);
        darkness = GameObject::Create("Darkness")->AddComponent<DarknessController>();
        // The fields are filled before the step that ends the set-up; a frame run earlier would
        // find the darkness without its hand, bones and skull.
        darkness->handParent = hand;
        darkness->hand_ik = ik;
        darkness->bones = bones;
        darkness->skull = skull;
        EventsController::OnLifeSpend.Add([this] { ++spent; });
        EventsController::OnGameOver.Add([this](WinLooseCondition::Condition c, Core::EGameEvent e) {
            // Each game over is kept with the time played so far. This also records those a test
            // raises itself, which is why such tests expect one entry and not none.
            overs.push_back({c, e, played});
        });
        Step(kDt);
    }
    // Plays `seconds` of the level in 50 Hz frames.
    void Play(float seconds) {
        // Half a frame is added before the cut to a whole number. A quotient such as 11.9 / 0.02
        // may come out just under 595, and plain truncation would then lose a frame.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) {
            Step(kDt);
            // The clock moves after the step, so an event raised within a frame is stamped with
            // the time at that frame's start.
            played += kDt;
        }
    }
    struct Over {
        WinLooseCondition::Condition condition;
        Core::EGameEvent event;
        float at;
    };
    DarknessController* darkness = nullptr;
    GameObject* skull = nullptr;
    GameObject* bones = nullptr;
    int spent = 0;
    float played = 0;
    std::vector<Over> overs;
};

TEST_F(DarknessTest, TheHandCatchesTheKnightAfterTwentySixSecondsAndTheLossFollowsOnce) {
    // Three seconds pass before the game starts, to show that the darkness counts from the start
    // event and not from its creation.
    Play(3);
    EXPECT_EQ(darkness->darknessState, State::DarknessDelay);  // nothing before the play begins
    EXPECT_EQ(darkness->transform().position(), darkness->startPosition);
    EventsController::OnGameStart.Invoke();
    Play(14);
    // The eye fires are gone and the darkness sinks.
    EXPECT_EQ(darkness->darknessState, State::DarknessCome);
    EXPECT_NEAR(skull->transform().GetChild(0)->localScale().x, 0, 1e-3f);
    // Now 25.9 seconds after the start, just short of the catch at 26.
    Play(11.9f);
    EXPECT_EQ(darkness->darknessState, State::HandCome);
    Play(0.2f);
    // 26 s: the hand is at the knight; the reach takes 0.3 s more before the life is spent.
    EXPECT_EQ(darkness->darknessState, State::GrabBack);
    EXPECT_EQ(spent, 0);
    // This brings the time to 26.5 seconds, past the end of the reach at 26.3.
    Play(0.4f);
    EXPECT_EQ(spent, 1);
    // The lock holds from the spent life until the loss is raised, through the whole pull.
    EXPECT_TRUE(GameplayController::Get()->conditionsLocked);
    EXPECT_TRUE(overs.empty());
    // At 30 seconds the loss, due at about 29.75, has been raised.
    Play(3.5f);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].condition, WinLooseCondition::Condition::PLAYER_DIE);
    EXPECT_EQ(overs[0].event, Core::EGameEvent::Loose);
    EXPECT_NEAR(overs[0].at - 3, 26 + 3.75f, 0.15f);  // three seconds were played before the start
    EXPECT_FALSE(GameplayController::Get()->conditionsLocked);
    EXPECT_TRUE(bones->activeSelf());
    // Either outcome passes: the knight destroyed, or still there but inactive.
    EXPECT_FALSE(Hero::instance() && Hero::instance()->gameObject()->activeSelf());
    EXPECT_EQ(darkness->darknessState, State::Done);
    EXPECT_TRUE(Logged("Game over, darkness does not work now"));
    EXPECT_EQ(spent, 1);
}

// The knight gone before the darkness comes, or while it waits for the hand: the darkness holds its
// state with an error naming it, and no hand reaches and no life is spent.
struct KnightGone {
    // Seconds after the game start at which the knight is destroyed; `holds` is the state the
    // darkness must then keep.
    float at;
    State holds;
    const char* error;
};

class DarknessWithoutKnightTest : public DarknessTest, public testing::WithParamInterface<KnightGone> {};

TEST_P(DarknessWithoutKnightTest, HoldsItsStateAndSpendsNoLife) {
    EventsController::OnGameStart.Invoke();
    Play(GetParam().at);
    // The knight must still exist at this moment, or the test would show nothing about losing it.
    ASSERT_NE(Hero::instance(), nullptr);
    engine::Object::DestroyImmediate(Hero::instance()->gameObject());
    // Forty more seconds reach well past the 26 of a normal catch and the loss that follows it, so
    // a darkness that went on would be seen.
    Play(40);
    EXPECT_EQ(darkness->darknessState, GetParam().holds);
    EXPECT_TRUE(Logged(GetParam().error));
    EXPECT_EQ(spent, 0);
    EXPECT_TRUE(overs.empty());
    EXPECT_FALSE(bones->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Moments, DarknessWithoutKnightTest,
                         testing::Values(KnightGone{1, State::DarknessCome, "Darkness: the darkness has no knight to come for; it waits"},
                                         KnightGone{20, State::HandCome, "Darkness: the darkness has no knight to reach; the hand waits"}),
                         [](const testing::TestParamInfo<KnightGone>& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // time is cut to a whole number: "GoneAt1s" and "GoneAt20s".
                             return "GoneAt" + std::to_string(static_cast<int>(info.param.at)) + "s";
                         });

TEST_F(DarknessTest, AnEarlierGameOverStopsTheDarknessAndAStoppedGrabFreesTheConditions) {
    EventsController::OnGameStart.Invoke();
    Play(10);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Win);
    // The time reaches 35 seconds, beyond the 29.75 at which an undisturbed darkness would have
    // raised its loss.
    Play(25);
    EXPECT_EQ(darkness->darknessState, State::Done);
    EXPECT_EQ(spent, 0);
    // The single entry is the game over raised by this test.
    EXPECT_EQ(overs.size(), 1u);
    EXPECT_FALSE(bones->activeSelf());
}

TEST_F(DarknessTest, AGameOverDuringThePullKeepsTheSpentLifeAndRaisesNoLossOfItsOwn) {
    EventsController::OnGameStart.Invoke();
    // 26.5 seconds falls inside the pull: the life went at about 26.3 and the loss is not due
    // until about 29.75.
    Play(26.5f);
    ASSERT_EQ(spent, 1);
    ASSERT_TRUE(GameplayController::Get()->conditionsLocked);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Win);
    // Checked with no step in between: the lock is released within the game over call itself, not
    // in a later frame.
    EXPECT_FALSE(GameplayController::Get()->conditionsLocked);
    // At 32.5 seconds the darkness's own loss would have come, so a count still at one proves that
    // it was dropped.
    Play(6);
    EXPECT_EQ(overs.size(), 1u);
    EXPECT_EQ(spent, 1);
}

}  // namespace
