// Princess-run chains: the first scene a chain remembers, the restart that goes back to it, the run
// through the door and the level flow's princess test while a next scene exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Hero.h"
#include "core/flow/GameplayController.h"
#include "core/flow/PrincessRunController.h"
#include "engine/kernel/object.h"
#include "flow_fixture.h"
#include "meta/Princess.h"

namespace {
using State = GameplayController::EGameplayState;

// A level whose run controller "Run" leads to `next` through the door "Door" (its centre at x = 4).
std::string Link(const std::string& next, bool door = true) {
    std::string objects = flow::LevelObjects();
    objects.pop_back();  // the closing bracket
    // Objects point at each other by id: the controller's runDoor names door 40, whose doorCenter
    // names its child 41. With `door` false the runDoor field is left out altogether, and an empty
    // `next` gives an empty nextSceneName, the end of a chain.
    objects += R"(, {"name": "Door", "components": [{"type": "EnvironmentDoor1", "id": 40, "doorCenter": {"ref": 41}}],
                    "children": [{"name": "Center", "id": 41, "position": [4, 0, 0]}]},
                  {"name": "Run", "components": [{"type": "PrincessRunController", "nextSceneName": ")" + next + "\"" +
               (door ? R"(, "runDoor": {"ref": 40})" : "") + "}]}]";
    return objects;
}

class PrincessRun : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Two separate chains, A to B to C and D to E, each ending in a link with an empty next
        // scene. NoDoor has a valid next scene but no door, and Lost has a door but leads to a
        // scene that this list lacks.
        WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"},
                    {"A", Link("B")}, {"B", Link("C")}, {"C", Link("")}, {"D", Link("E")}, {"E", Link("")},
                    {"NoDoor", Link("B", false)}, {"Lost", Link("Nowhere")}});
        for (const char* level : {"A", "B", "C", "D", "E", "NoDoor", "Lost"}) WriteLevelData(level, "");
        SetLives(5);
    }
    static PrincessRunController* Run() { return PrincessRunController::Get(); }
    // LoadLevel only begins the switch, so the result is known after FinishSwitch. Comparing the
    // active name as well catches a switch that ends in some other scene.
    bool Go(const std::string& scene) {
        Loader()->LoadLevel(scene);
        return FinishSwitch() && ActiveName() == scene;
    }
    // The knight and the princess of the level, `apart` from each other along x.
    void Place(float apart, engine::Vec3 princessAt = {0, 0, 0}) {
        engine::GameObject* p = engine::GameObject::Create("Princess");
        p->transform().SetPosition(princessAt);
        princess = p->AddComponent<Princess>();
        engine::GameObject* k = engine::GameObject::Create("Knight");
        k->transform().SetPosition({princessAt.x + apart, princessAt.y, 0});
        knight = k->AddComponent<Hero>();
    }
    // Both are set by Place() and belong to the scene open at that moment. Call Place() again
    // after each Open(), since the old pointers do not outlive a scene switch.
    Princess* princess = nullptr;
    Hero* knight = nullptr;
};

TEST_F(PrincessRun, AChainRemembersItsFirstSceneAndARestartGoesBackThere) {
    Open("A");
    EXPECT_EQ(PrincessRunController::firstLevel, "A");
    EXPECT_TRUE(Logged("[Run]Первого уровня нет, это уровень становится первым: A"));
    // A leads on to B, so the run decides the win here. The same question in C, whose next scene
    // is empty, gives false further down.
    EXPECT_TRUE(PrincessRunController::ControlWinByRunScript());
    ASSERT_TRUE(Go("B"));
    EXPECT_EQ(PrincessRunController::firstLevel, "A");

    Loader()->ReloadSceneWithAD();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "A");
    EXPECT_TRUE(Logged("<color=magenta> Reload scene with princessRunController, start from first scene</color>"));

    // A shop trip in the middle keeps the chain.
    ASSERT_TRUE(Go("B"));
    // Returning from the shop opens B a second time. Were that taken for the start of a chain,
    // firstLevel would become B and a restart would no longer reach A.
    Loader()->LoadShop();
    ASSERT_TRUE(FinishSwitch());
    Loader()->LoadPreviousSceneForStore();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "B");
    EXPECT_EQ(PrincessRunController::firstLevel, "A");

    ASSERT_TRUE(Go("C"));
    EXPECT_EQ(PrincessRunController::firstLevel, "A");
    EXPECT_FALSE(PrincessRunController::ControlWinByRunScript());
    ASSERT_TRUE(Go("Castle"));
    // Leaving from C, the last link, clears the remembered scene. Leaving for the castle from A,
    // as the next test does, keeps it.
    EXPECT_EQ(PrincessRunController::firstLevel, "");
    EXPECT_TRUE(Logged("Princess save game done"));
}

TEST_F(PrincessRun, AChainLeftMidwayNeverSendsALaterRestartToItsFirstScene) {
    Open("A");
    ASSERT_TRUE(Go("Castle"));
    EXPECT_EQ(PrincessRunController::firstLevel, "A");  // nothing of a chain runs in the castle
    // The stale "A" is still stored when D opens. D starts a chain of its own and must replace it,
    // or the restart below would load A.
    ASSERT_TRUE(Go("D"));
    EXPECT_EQ(PrincessRunController::firstLevel, "D");
    Loader()->ReloadSceneWithAD();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "D");
}

TEST_F(PrincessRun, ThePrincessRunsWhenTheKnightIsWithinHerDistance) {
    // The limit is inclusive: she stands at 0, so a knight at x = 5 sets her off and one at 5.01
    // does not.
    for (float apart : {5.0f, 5.01f}) {
        SCOPED_TRACE(apart);
        Open("A");
        Place(apart);
        Steps(2);
        EXPECT_EQ(Run()->isDone, apart <= 5.0f);
        EXPECT_EQ(Logged("Princess will run from Knight"), apart <= 5.0f);
        // Starts a fresh log, so that the line written in the 5.0 pass cannot be found in the 5.01
        // pass, which expects none.
        engine::Log::StartCapture();
    }
}

TEST_F(PrincessRun, ALinkThatCannotLeadOnNeverRuns) {
    for (const char* scene : {"NoDoor", "Lost"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        // A distance of 1 is well within her range of 5, so what keeps isDone false is the link
        // itself.
        Place(1);
        Steps(3);
        EXPECT_FALSE(Run()->isDone);
        EXPECT_TRUE(Logged("[Run] ")) << "the error names the controller";
    }
    EXPECT_TRUE(Logged("the next scene \"Nowhere\" is not in the build"));
}

TEST_F(PrincessRun, SheWaitsHiddenBehindTheDoorUntilTheKnightsWalkEndsThenBothLeave) {
    Open("A");
    // The door's centre is at x = 4 and the knight is put at x = 7, a distance of 3 that starts
    // the run.
    Place(3, {4, 0, 0});  // she stands at the door already
    Steps(2);
    ASSERT_TRUE(Run()->isDone);
    StepUntil([this] { return !princess->gameObject()->activeSelf(); }, 200);
    EXPECT_FALSE(princess->gameObject()->activeSelf());
    // Her being hidden is not enough: for these steps the scene stays A and the knight has no
    // controlling owner, because his walk has not been reported as finished.
    Steps(100);
    EXPECT_EQ(ActiveName(), "A");
    EXPECT_EQ(knight->controllOwner.get(), nullptr);

    // Raised by hand in place of a real walk. One step later the run controller owns the knight,
    // and putting him on the door's centre lets the switch to B follow.
    Hero::LastPointReached.Invoke();
    Step();
    EXPECT_EQ(knight->controllOwner.get(), Run()->gameObject());
    knight->transform().SetPosition({4, 0, 0});
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "B"; }, 600));
    EXPECT_EQ(PrincessRunController::firstLevel, "A");
}

TEST_F(PrincessRun, MeetingThePrincessWinsOnlyInTheLastLink) {
    for (const char* scene : {"B", "C"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        Place(0);
        // At distance 0 she is within range, and in B, which has a next scene, the run would
        // start. The added term holds it back, so the state after 1.2 s shows the effect of the
        // meeting alone.
        Run()->runTermsList.emplace_back(Run()->gameObject());  // she stays put
        Steps(60, 0.02f);
        EXPECT_EQ(GameplayController::Get()->gameplayState, std::string(scene) == "C" ? State::GameOver : State::PlayerInput);
    }
}

}  // namespace
