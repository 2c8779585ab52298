// The wall door: the knight's entrance, the rat door and the teleport.
#include <gtest/gtest.h>

#include "actors/Hero.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/resources.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/EnvironmentDoor1.h"
#include "mechanics_fixture.h"

using namespace engine;
using Phase = GameplayController::EGameplayState;
using State = EnvironmentDoor1::EDoorState;

namespace {

// Gives each door test a level with its event and gameplay controllers and a floor whose top is at
// y 0. Doors come from the real template through MakeDoor. An entrance door makes the knight in
// the steps after its creation and lets him out once OnGameStart is raised.
class Doors : public mechanics_test::MechanicsTest {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        GameObject* level = GameObject::Create("Level");
        level->AddComponent<EventsController>();
        gameplay = level->AddComponent<GameplayController>();
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(Layers::NameToLayer("Floor"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    }
    EnvironmentDoor1* MakeDoor(const char* name, float x, bool entrance) {
        GameObject* go = Instantiate(TemplateRef{"Templates/WallDoor"}, Vec3{x, 0, 0});
        go->SetName(name);
        auto* door = go->GetComponent<EnvironmentDoor1>();
        // Set right after the door is made and before the next step, since the door acts on it in
        // the steps that follow.
        door->knightSpawnPoint = entrance;
        return door;
    }
    GameplayController* gameplay = nullptr;
};

TEST_F(Doors, TheKnightComesOutTwoFrameEndsAndEightTenthsOfASecondAfterGameStart) {
    EnvironmentDoor1* door = MakeDoor("Entrance", -2, true);
    Steps(2);
    Hero* knight = Hero::instance();
    ASSERT_NE(knight, nullptr) << "made from the settings' template";
    EXPECT_EQ(door->doorState, State::Open);
    EXPECT_NEAR(knight->transform().position().x, -2, 1e-4f) << "behind the door";

    std::vector<std::string> order;
    // The tokens are kept because these events are static and the listeners refer to the local
    // `order`. Left in place, they would be called after it is gone, hence the two removals at the
    // end.
    auto phase = EventsController::OnGamePhaseChanged.Add([&](Phase p) { order.push_back(GameplayController::StateName(p)); });
    auto spawned = EnvironmentDoor1::OnKnightSpawned.Add([&] { order.push_back("spawned"); });
    EventsController::OnGameStart.Invoke();
    const double began = Time::time;
    // The wait is bounded at 200 steps. If the knight never comes out, the checks below fail
    // instead of the test hanging.
    StepUntil([&] { return !order.empty() && order.back() == "spawned"; }, 200);
    // The allowance is two and a half frames, about 0.042 s: the two frame ends add about 0.033 s
    // to the 0.8.
    EXPECT_NEAR(Time::time - began, 0.8, 2.5 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"WaitCharacterMotionDone", "PlayerInput", "spawned"}));
    EXPECT_EQ(door->doorState, State::Closed);
    EXPECT_FALSE(door->SetDoorState(State::Closed)) << "a repeated state is refused";
    EventsController::OnGamePhaseChanged.Remove(phase);
    EnvironmentDoor1::OnKnightSpawned.Remove(spawned);
}

TEST_F(Doors, WithoutAKnightTheEntranceLogsAndStillHandsOverToThePlayer) {
    GlobalConfigs* configs = GlobalConfigs::Get();
    // The template is emptied before the door is made, so the entrance finds nothing to create,
    // and it is put back once the run is over.
    const TemplateRef knight = configs->knightTemplate;
    configs->knightTemplate = {};
    MakeDoor("Entrance", 0, true);
    int spawned = 0;
    auto token = EnvironmentDoor1::OnKnightSpawned.Add([&] { ++spawned; });
    Steps(2);
    EventsController::OnGameStart.Invoke();
    // Longer than the 0.8 s entrance, so the hand-over has had time to happen.
    Run(1.2f);
    configs->knightTemplate = knight;
    EXPECT_TRUE(Logged("Entrance: no knight to hide behind the door"));
    EXPECT_EQ(gameplay->gameplayState, Phase::PlayerInput);
    // The spawn event is raised once even though there is no knight; a listener can't take it as
    // proof that one exists.
    EXPECT_EQ(spawned, 1);
    EnvironmentDoor1::OnKnightSpawned.Remove(token);
}

TEST_F(Doors, ARatDoorStaysOpenUntilTheLastRatLeaves) {
    EnvironmentDoor1* door = MakeDoor("RatDoor", 0, false);
    Step();
    // A rat is known by its layer. It has a body and a small collider for the door to notice, and
    // no gravity, so it stays put until moved.
    auto rat = [](float x) {
        GameObject* g = GameObject::Create("Rat");
        g->SetLayer(Layers::NameToLayer("MinigameRat"));
        g->transform().SetPosition({x, 0.5f, 0});
        g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        g->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        return g;
    };
    GameObject* a = rat(0);
    GameObject* b = rat(0.1f);
    Steps(3);
    EXPECT_EQ(door->stayingRats.size(), 2u);
    // One rat leaves and the other stays: the door must look at whether stayingRats is empty, not
    // at a single exit.
    a->transform().SetPosition({5, 0.5f, 0});
    Steps(3);
    EXPECT_EQ(door->doorState, State::Open);
    b->transform().SetPosition({-5, 0.5f, 0});
    Steps(3);
    EXPECT_EQ(door->doorState, State::Closed);
}

TEST_F(Doors, ATeleportWalksTheKnightInAndOutOfThePairedDoor) {
    // The entrance takes no part in the teleport; it is here because it makes the knight.
    EnvironmentDoor1* entrance = MakeDoor("Entrance", -4, true);
    EnvironmentDoor1* from = MakeDoor("DoorA", -1, false);
    EnvironmentDoor1* to = MakeDoor("DoorB", 3, false);
    from->teleportTarget = to;
    to->transform().SetPosition({3, 2, 0});
    Steps(2);
    EventsController::OnGameStart.Invoke();
    // One second covers the 0.8 s entrance, so the knight is out before he is sent on.
    Run(1.0f);
    Hero* knight = Hero::instance();
    ASSERT_NE(knight, nullptr);
    ASSERT_NE(entrance, nullptr);
    from->TeleportCharacter(knight, nullptr, 0, nullptr);
    from->TeleportCharacter(knight, nullptr, 0, nullptr);  // a second request is ignored
    // The list holds an entry for each teleport under way and is empty once it is done, which the
    // wait below relies on.
    EXPECT_EQ(from->teleportRoutine.size(), 1u);
    StepUntil([&] { return from->teleportRoutine.empty(); }, 600);
    // Tells a finished teleport from a wait that ran out after 600 steps.
    EXPECT_TRUE(from->teleportRoutine.empty());
    EXPECT_NEAR(knight->transform().position().x, 3, 0.2f);
    EXPECT_TRUE(knight->gameObject()->activeSelf());
    EXPECT_EQ(to->doorState, State::Open) << "the paired door is left open";
    // The text must match the logged line letter for letter, its spelling included.
    EXPECT_TRUE(Logged("DoorA teleoprt Knight to next door"));
}

}  // namespace
