// The hint solver: best paths, hint spending, the scene it belongs to, and the saved hint count.
#include <gtest/gtest.h>

#include <cmath>

#include <optional>
#include <string>
#include <vector>

#include "core/economy/HintController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/SaveLoad.h"
#include "engine/json_record.h"
#include "engine/kernel/object.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "flow_fixture.h"
#include "mechanics/EnvironmentSlider.h"
#include "mechanics/InteractableObject.h"

namespace {

// A mechanism that counts the marks it was asked to show.
class MarkedMechanism : public InteractableObject {
public:
    void Highlight() override { ++marks; }
    bool TryToUse() override { return false; }
    int marks = 0;
};

using Path = std::vector<int32_t>;

// A screen that reads the best path in its creation step, before any object after it in its scene
// (the level's flow controllers among them) has run its own.
class ReadsHintsFirst : public engine::Component {
public:
    void Awake() override { path = CoreSingleton<HintController>::Get()->BestPath(); }
    std::optional<Path> path;
};

LF_REGISTER_COMPONENT(ReadsHintsFirst)

class HintSolver : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        const std::string level = flow::LevelObjects();
        const std::string hud = R"({"name": "HUD", "components": [{"type": "ReadsHintsFirst"}]})";
        WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[" + hud + "]"}, {"Shop", "[]"}, {"Map", "[]"},
                    {"A", level}, {"B", level}, {"C", level}, {"HudFirst", "[" + hud + ", " + level.substr(1)}});
        WriteLevelData("A", R"("solutions": [{"path": [3, 5, 9]}, {"path": [3, 7]}])");
        WriteLevelData("B", R"("solutions": [{"path": [1, 2]}, {"path": [4, 5]}])");
        WriteLevelData("C", "");
        WriteLevelData("HudFirst", R"("solutions": [{"path": [6]}])");
    }
    static HintController* Hints() { return CoreSingleton<HintController>::Get(); }
    // Mechanisms with these ids, in this order.
    std::vector<MarkedMechanism*> Mechanisms(const std::vector<int32_t>& ids) {
        std::vector<MarkedMechanism*> out;
        for (int32_t id : ids) {
            auto* m = engine::GameObject::Create("Mechanism " + std::to_string(id))->AddComponent<MarkedMechanism>();
            m->iD = id;
            out.push_back(m);
        }
        return out;
    }
    static MarkedMechanism* ById(const std::vector<MarkedMechanism*>& list, int32_t id) {
        for (MarkedMechanism* m : list)
            if (m->iD == id) return m;
        return nullptr;
    }
    // Presses the hint button as the HUD does.
    static void Press() {
        HintController* h = Hints();
        if (h->HintsIsEnought() && h->HaveNextStep()) h->UseHint();
    }
};

TEST_F(HintSolver, TheBestPathFollowsThePlayersUses) {
    struct Case {
        const char* name;
        const char* scene;
        std::vector<int32_t> uses;
        std::optional<Path> best;
        int marked;  // the id the next hint marks; 0: none
        bool bestResult;
    };
    const Case cases[] = {
        {"shortest first", "A", {}, Path{3, 7}, 3, true},
        {"after 3 the short one", "A", {3}, Path{3, 7}, 7, true},
        {"after 3 and 5 only the long one", "A", {3, 5}, Path{3, 5, 9}, 9, true},
        {"equal length: listed first", "B", {}, Path{1, 2}, 1, true},
        {"a move no solution has", "A", {8}, std::nullopt, 0, true},
        {"no move left", "A", {3, 7}, std::nullopt, 0, true},
        {"more moves than the best path had steps", "A", {3, 5, 9}, std::nullopt, 0, false},
        {"no solutions", "C", {}, std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.scene);
        Hints()->ResetHints();  // as every switch through the scene loader does
        auto mechanisms = Mechanisms({1, 2, 3, 4, 5, 7, 8, 9});
        Hints()->hintsCount = 5;
        Hints()->hintSpend = false;  // a paid hint outlives the scene
        Hints()->BestPath();
        for (int32_t id : c.uses) ById(mechanisms, id)->OnObjectUsed();
        EXPECT_EQ(Hints()->bestPath, c.best);
        EXPECT_EQ(Hints()->HaveNextStep(), c.marked != 0);
        EXPECT_EQ(Hints()->IsBestResult(), c.bestResult);
        int tries = 0;
        HintController::TryToGetHint.Add([&tries] { ++tries; });
        Hints()->UseHint();
        EXPECT_EQ(tries, 1);
        HintController::TryToGetHint.Clear();
        for (MarkedMechanism* m : mechanisms) EXPECT_EQ(m->marks, m->iD == c.marked ? 1 : 0) << m->iD;
        EXPECT_EQ(Hints()->hintsCount, c.marked ? 4 : 5);
    }
}

TEST_F(HintSolver, OneHintIsSpentPerStep) {
    Open("A");
    auto mechanisms = Mechanisms({3, 7});
    Hints()->hintsCount = 2;
    Hints()->BestPath();
    int changes = 0;
    HintController::HintsCountChange.Add([&changes] { ++changes; });
    Press();
    Press();
    EXPECT_EQ(Hints()->hintsCount, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mechanisms[0]->marks, 2);
    EXPECT_EQ(GameplayController::Get()->hintUsed, 1);
    mechanisms[0]->OnObjectUsed();
    Press();
    EXPECT_EQ(Hints()->hintsCount, 0);
    EXPECT_EQ(mechanisms[1]->marks, 1);
    // Paid for: the same step is still shown with none left; a new step is not.
    Press();
    EXPECT_EQ(mechanisms[1]->marks, 2);
    EXPECT_TRUE(Hints()->IsBestResult());
    mechanisms[1]->OnObjectUsed();
    EXPECT_FALSE(Hints()->HaveNextStep());
    EXPECT_TRUE(Hints()->IsBestResult());
}

TEST_F(HintSolver, AStepWhoseMechanismIsMissingOrGoneCostsNothingAndASliderIsMarkedAlongItsSlide) {
    // Gone: the mechanism of the first step is destroyed after the solver has listed it.
    Open("A");
    auto mechanisms = Mechanisms({3, 7});
    Hints()->hintsCount = 3;
    Hints()->BestPath();
    engine::Object::DestroyImmediate(mechanisms[0]->gameObject());
    Hints()->UseHint();
    EXPECT_EQ(Hints()->hintsCount, 3);
    EXPECT_FALSE(Hints()->hintSpend);

    // Appeared after the solver listed the scene: never marked.
    Open("B");
    Hints()->BestPath();
    auto late = Mechanisms({1});
    Hints()->UseHint();
    EXPECT_EQ(late[0]->marks, 0);
    EXPECT_EQ(Hints()->hintsCount, 3);

    // A slider is marked by the arrow beside its slide, pointing the way it goes, and costs one hint
    // however often asked.
    Open("B");
    Hints()->ResetHints();
    engine::GameObject* root = engine::GameObject::Create("Slider");
    root->SetActive(false);
    auto* slider = root->AddComponent<EnvironmentSlider>();
    engine::GameObject* block = engine::GameObject::Create("Block");
    block->transform().SetParent(&root->transform(), false);
    block->transform().SetLocalEulerAngles({0, 0, 180});  // slides towards -x
    slider->motionPart = block;
    slider->distance = 2;
    slider->speed = 2;
    slider->iD = 1;
    root->SetActive(true);
    Step();
    Hints()->BestPath();
    for (int i = 0; i < 3; ++i) Hints()->UseHint();
    EXPECT_EQ(Hints()->hintsCount, 2);
    ASSERT_NE(slider->HintArrow(), nullptr);
    EXPECT_TRUE(slider->HintArrow()->activeSelf());
    const engine::Vec3 at = slider->HintArrow()->transform().position();
    EXPECT_NEAR(at.x, -1.0f, 1e-4f);  // the middle of the slide
    EXPECT_GT(at.y, 0.3f);            // beside the track, above it
    // The arrow art points along its -x: unturned, it points the slide's way (-x).
    EXPECT_NEAR(std::cos(slider->HintArrow()->transform().eulerAngles().z * 3.14159265f / 180.0f), 1.0f, 1e-3f);
}

TEST_F(HintSolver, TheSolverBelongsToTheActiveSceneAlone) {
    Open("A");
    Mechanisms({3, 7})[0]->OnObjectUsed();  // before the solver knows the scene: not counted
    EXPECT_EQ(Hints()->BestPath(), (Path{3, 7}));
    EXPECT_TRUE(Hints()->currentSolution->empty());
    Hints()->currentSolution->push_back(3);

    // The same scene loaded again starts over.
    Loader()->ReloadScene();
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(Hints()->BestPath(), (Path{3, 7}));
    EXPECT_TRUE(Hints()->currentSolution->empty());

    // A screen asking first in a new level gets that level's path, and outside a level there is none.
    Loader()->LoadLevel("B");
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(Hints()->BestPath(), (Path{1, 2}));
    Loader()->LoadLevel("Castle");
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(Hints()->BestPath(), std::nullopt);
    EXPECT_FALSE(Hints()->solutions.has_value());
    EXPECT_FALSE(Hints()->IsBestResult());
}

TEST_F(HintSolver, AScreenAskingBeforeItsLevelControllerGetsThatLevelsPath) {
    Open("A");
    EXPECT_EQ(Hints()->BestPath(), (Path{3, 7}));
    for (const auto& [scene, path] : {std::pair<const char*, std::optional<Path>>{"HudFirst", Path{6}},
                                      std::pair<const char*, std::optional<Path>>{"Castle", std::nullopt}}) {
        SCOPED_TRACE(scene);
        Loader()->LoadLevel(scene);
        ASSERT_TRUE(FinishSwitch());
        ASSERT_EQ(ActiveName(), scene);
        auto* hud = engine::World::FindObjectOfType<ReadsHintsFirst>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->path, path);
    }
}

TEST_F(HintSolver, TheCountIsReadMovedFromTheOldKeyAndWrittenAsHC) {
    Boot();
    HintController* h = Hints();
    EXPECT_EQ(h->hintsCount, 7);  // a new player
    struct Case {
        const char* data;
        int count;
        bool error;
    };
    for (const Case& c : {Case{"", 7, false}, Case{R"({"hC":3})", 3, false}, Case{"{broken", 7, true},
                          Case{R"({"hC":"three"})", 7, true}, Case{"[]", 7, true}}) {
        SCOPED_TRACE(c.data);
        engine::Log::StartCapture();
        h->LoadData(c.data);
        EXPECT_EQ(h->hintsCount, c.count);
        EXPECT_EQ(Logged("[CoreRig] the saved hints \"hC\" are not readable"), c.error);
        // What was read is written back as it was until the count changes.
        EXPECT_EQ(h->SaveData(), std::string(c.data).empty() ? R"({"hC":7})" : c.data);
        int changes = 0;
        HintController::HintsCountChange.Add([&changes] { ++changes; });
        h->AddHintCount(-3, true, "test");
        HintController::HintsCountChange.Clear();
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(h->hintsCount, c.count - 3);
        EXPECT_EQ(h->SaveData(), "{\"hC\":" + std::to_string(c.count - 3) + "}");
    }

    engine::Prefs::SetInt(HintController::plPrHintsCount, 12);
    h->LoadData(R"({"hC":3})");
    EXPECT_EQ(h->hintsCount, 12);
    EXPECT_TRUE(engine::Prefs::HasKey("hintCount"));
    Step();
    EXPECT_FALSE(engine::Prefs::HasKey("hintCount"));
    engine::json::Json saved = engine::json::Json::parse(engine::Prefs::GetString(SaveLoad::saveGameName));
    EXPECT_EQ(saved["hC"], R"({"hC":12})");
}

}  // namespace
