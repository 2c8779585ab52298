// The step tutorial: one mechanism usable per step, the end of a step only on the move it names (its
// mechanism's use, a rope cut, or any move for a step naming neither), and a rope cut that is one
// move however many links it parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/ActionsController.h"
#include "core/flow/TutorialController.h"
#include "engine_test.h"
#include "engine/kernel/object.h"
#include "mechanics/InteractableObject.h"
#include "mechanics/Link.h"
#include "mechanics/laser/Laser.h"

namespace {

class StepMechanism : public InteractableObject {
public:
    void Highlight() override {}
    bool TryToUse() override { return false; }
};

class TutorialSteps : public testing_support::EngineTest {
public:
    struct StepSpec {
        bool mechanism;
        bool cutEnyRope;
    };
    // A controller over these steps; each step's mechanism is P<n>, its end actions count in `ended`.
    TutorialController* Make(const std::vector<StepSpec>& specs) {
        engine::GameObject* g = engine::GameObject::Create("Tutorial");
        g->SetActive(false);
        tutor = g->AddComponent<TutorialController>();
        for (size_t i = 0; i < specs.size(); ++i) {
            tutor->steps.emplace_back();
            TutorialController::Step& s = tutor->steps.back();
            s.cutEnyRope = specs[i].cutEnyRope;
            if (specs[i].mechanism) {
                auto* m = engine::GameObject::Create("P" + std::to_string(i + 1))->AddComponent<StepMechanism>();
                s.blocableObject = m;
                mechanisms.push_back(m);
            } else {
                mechanisms.push_back(nullptr);
            }
            ended.push_back(0);
        }
        g->SetActive(true);
        for (size_t i = 0; i < tutor->steps.size(); ++i)
            tutor->steps[i].onStepEnd.AddListener([this, i] { ++ended[i]; });
        return tutor;
    }
    // Which mechanisms are usable now ('1' unblocked, '0' blocked, '-' none).
    std::string Usable() const {
        std::string out;
        for (StepMechanism* m : mechanisms) out += !m ? '-' : m->blocked ? '0' : '1';
        return out;
    }
    static void Release() { ActionsController::ActionRelease.Invoke(); }
    static void LaserTap() { Laser::OnLaserTouch.Invoke(); }
    // The mechanism of step n (from 0) reports a completed use, and releases the lock as a pin does.
    void Use(size_t n) {
        mechanisms[n]->OnObjectUsed();
        Release();
    }
    // A rope of three links cut by the finger: every link reports, then the lock is released.
    static void CutRope() {
        engine::GameObject* link = engine::GameObject::Create("Link");
        for (int i = 0; i < 3; ++i) Link::cutEvent.Invoke(link);
        Release();
    }

    TutorialController* tutor = nullptr;
    std::vector<StepMechanism*> mechanisms;
    std::vector<int> ended;
};

TEST_F(TutorialSteps, OneMechanismIsUsableAtATimeAndEachMoveEndsItsStep) {
    Make({{true, false}, {true, false}, {true, false}});
    EXPECT_EQ(Usable(), "100");
    size_t n = 0;
    for (const char* after : {"010", "001", "000"}) {
        Use(n++);
        Step();
        EXPECT_EQ(Usable(), after);
    }
    EXPECT_EQ(ended, (std::vector<int>{1, 1, 1}));
    Release();
    Step();
    EXPECT_GE(tutor->curStep, 3);  // the sequence has ended: nothing runs again
    EXPECT_EQ(ended, (std::vector<int>{1, 1, 1}));
}

TEST_F(TutorialSteps, AStepEndsOnlyOnTheMoveItNames) {
    struct Case {
        const char* name;
        StepSpec step;
        void (*move)(TutorialSteps&);
        bool ends;
    };
    const Case cases[] = {
        {"its mechanism's use", {true, false}, [](TutorialSteps& t) { t.Use(0); }, true},
        {"a use of a mechanism no step names", {true, false},
         [](TutorialSteps&) {
             engine::GameObject::Create("Laser")->AddComponent<StepMechanism>()->OnObjectUsed();
             Release();
         },
         false},
        {"a lock release of another move in a step naming a mechanism", {true, false}, [](TutorialSteps&) { Release(); }, false},
        {"a laser tap in a step naming a mechanism", {true, false}, [](TutorialSteps&) { LaserTap(); }, false},
        {"a rope cut in a step waiting for one", {false, true}, [](TutorialSteps&) { CutRope(); }, true},
        {"a laser tap in a step waiting for a cut", {false, true}, [](TutorialSteps&) { LaserTap(); }, false},
        {"a lock release in a step waiting for a cut", {false, true}, [](TutorialSteps&) { Release(); }, false},
        {"a rope cut in a step that does not wait for one", {true, false}, [](TutorialSteps&) { CutRope(); }, false},
        {"a laser tap in a step naming nothing", {false, false}, [](TutorialSteps&) { LaserTap(); }, true},
        {"a lock release in a step naming nothing", {false, false}, [](TutorialSteps&) { Release(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mechanisms.clear();
        ended.clear();
        Make({c.step, {true, false}});
        c.move(*this);
        Step();
        EXPECT_EQ(tutor->curStep, c.ends ? 1 : 0);
        EXPECT_EQ(ended[0], c.ends ? 1 : 0);
        EXPECT_EQ(mechanisms[1]->blocked, !c.ends);
        engine::Object::DestroyImmediate(tutor->gameObject());
    }
}

TEST_F(TutorialSteps, ARopeCutEndsOneStepSoTheNextMechanismIsUsable) {
    Make({{false, true}, {true, false}, {true, false}});
    CutRope();
    Step();
    EXPECT_EQ(tutor->curStep, 1);
    EXPECT_EQ(Usable(), "-10");
    // The next frame's cut is a move of its own, but this step does not wait for one.
    CutRope();
    Step();
    EXPECT_EQ(tutor->curStep, 1);
    Use(1);
    Step();
    EXPECT_EQ(Usable(), "-01");
}

TEST_F(TutorialSteps, AnEmptyListEndsAtOnce) {
    Make({});
    Release();
    Step();
    EXPECT_EQ(tutor->curStep, 1);  // counted, but there is no step to run
}

}  // namespace
