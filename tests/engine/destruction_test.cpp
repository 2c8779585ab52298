// Re-entrant destruction: hooks that add components or destroy while a destruction runs, immediate
// destroys and scene loads asked for by running code, and sequences whose host is going away.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/sequence.h"
#include "engine_test.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// Logs its hooks as "name:Hook"; in the hook named `when` it runs `act` once.
class Actor : public Component {
public:
    std::string label = "actor";
    std::string when;
    std::function<void(Actor*)> act;

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Update() override { Hook("Update", false); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

private:
    void Hook(const char* hook, bool log = true) {
        if (log) g_log.push_back(label + ":" + hook);
        if (act && when == hook) {
            auto f = std::move(act);
            act = nullptr;
            f(this);  // may end with this component freed on faulty code: nothing of it is read after
        }
    }
};

class Late : public Component {
public:
    void Awake() override { g_log.push_back("late:Awake"); }
    void OnDisable() override { g_log.push_back("late:OnDisable"); }
    void OnDestroy() override { g_log.push_back("late:OnDestroy"); }
};

Actor* MakeActor(GameObject* g, const std::string& label, const std::string& when = "",
                 std::function<void(Actor*)> act = nullptr) {
    auto* a = g->AddComponent<Actor>();
    a->label = label;
    a->when = when;
    a->act = std::move(act);
    return a;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class DestructionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

// A component added by OnDisable or OnDestroy of a two-component object (the list grows and moves)
// runs no hook; every original hook runs once, whichever way the object goes.
TEST_F(DestructionTest, ComponentAddedByADestructionHookRunsNoHook) {
    const char* const ways[] = {"Destroy", "DestroyImmediate", "UnloadSceneObjects"};
    for (const char* hook : {"OnDisable", "OnDestroy"}) {
        for (const std::string way : ways) {
            SCOPED_TRACE(std::string(hook) + " / " + way);
            World::Reset();
            GameObject* g = GameObject::Create("two");
            MakeActor(g, "a", hook, [](Actor* self) { self->gameObject()->AddComponent<Late>(); });
            MakeActor(g, "b");
            g_log.clear();
            if (way == "Destroy") {
                Object::Destroy(g);
                Step();
            } else if (way == "DestroyImmediate") {
                Object::DestroyImmediate(g);
            } else {
                World::UnloadSceneObjects();
            }
            EXPECT_EQ(g_log, (std::vector<std::string>{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
            EXPECT_EQ(World::ObjectCount(), 0u);
        }
    }
}

// Destroying, from a destruction hook, the object whose destruction runs (or its parent or child)
// runs no hook twice and frees nothing twice; the refused immediate destroy is logged.
TEST_F(DestructionTest, DestroyingWhatIsBeingDestroyedRunsNothingTwice) {
    struct Case {
        const char* name;
        const char* actor;  // which actor acts: "p" on the parent, "c" on the child
        const char* hook;
        std::function<void(Actor*)> act;
        const char* logged;  // the error the refused request leaves; null: none
    };
    const char* const refused = "DestroyImmediate of '";
    const Case cases[] = {
        {"own object from OnDestroy", "p", "OnDestroy", [](Actor* a) { Object::DestroyImmediate(a->gameObject()); }, refused},
        {"own object from OnDisable", "p", "OnDisable", [](Actor* a) { Object::DestroyImmediate(a->gameObject()); }, refused},
        {"own component from OnDestroy", "p", "OnDestroy", [](Actor* a) { Object::DestroyImmediate(a); }, refused},
        {"own object, deferred, from OnDestroy", "p", "OnDestroy", [](Actor* a) { Object::Destroy(a->gameObject()); }, nullptr},
        {"the parent from the child's OnDestroy", "c", "OnDestroy",
         [](Actor* a) { Object::DestroyImmediate(a->transform().parent()->gameObject()); }, refused},
        {"the child from the parent's OnDisable", "p", "OnDisable",
         [](Actor* a) { Object::DestroyImmediate(a->transform().GetChild(0)->gameObject()); }, refused},
        {"the child moving itself out from its OnDestroy", "c", "OnDestroy",
         [](Actor* a) { a->transform().SetParent(nullptr); }, "Cannot move child while it is being destroyed"},
    };
    for (const Case& c : cases) {
        for (bool inFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inFrame ? " / in a frame" : " / outside a frame"));
            World::Reset();
            Log::StartCapture();
            g_log.clear();
            GameObject* parent = GameObject::Create("parent");
            GameObject* child = GameObject::Create("child", &parent->transform());
            const bool onParent = std::string(c.actor) == "p";
            MakeActor(parent, "p", onParent ? c.hook : "", onParent ? c.act : nullptr);
            MakeActor(parent, "p2");
            MakeActor(child, "c", onParent ? "" : c.hook, onParent ? nullptr : c.act);
            g_log.clear();
            if (inFrame) {
                Object::Destroy(parent);
                Step();
            } else {
                Object::DestroyImmediate(parent);
            }
            Step();
            EXPECT_EQ(Sorted(g_log), Sorted({"p:OnDisable", "p2:OnDisable", "p:OnDestroy", "p2:OnDestroy",
                                             "c:OnDisable", "c:OnDestroy"}));
            EXPECT_EQ(World::ObjectCount(), 0u);
            if (c.logged) {
                EXPECT_TRUE(Logged(c.logged));
            }
        }
    }
}

// ---------------------------------------------------------------- immediate calls by running code
class ImmediateTest : public DestructionTest {
protected:
    void SetUp() override {
        DestructionTest::SetUp();
        WriteContent("scenes/build.json", R"({"scenes": ["scenes/A.json", "scenes/B.json"]})");
        WriteContent("scenes/A.json", R"({"objects": [{"name": "inA"}]})");
        WriteContent("scenes/B.json", R"({"objects": [{"name": "inB"}]})");
        ASSERT_TRUE(SceneManager::LoadBuildList());
    }
};

// Runs `act` in a step: the first one (inside StartCoroutine) or one resumed in a frame. Records
// whether the host object was still there right after, and every later resumption.
Sequence Acting(Actor* host, std::function<void()> act, bool firstStep, int* aliveAfter, int* resumed) {
    Ref<GameObject> g(host->gameObject());
    if (!firstStep) co_await NextFrame();
    act();
    *aliveAfter = g ? 1 : 0;
    int local = 7;
    co_await NextFrame();
    *resumed += local;
}

// DestroyImmediate and LoadSceneImmediate of the caller's own object, from a frame hook or from a
// sequence of that object: the object stays until the deferred form runs, the sequence never
// resumes, and an error says what happened.
TEST_F(ImmediateTest, ImmediateCallsFromRunningCodeFallBackToTheDeferredForm) {
    struct Case {
        const char* name;
        const char* where;  // "Update", "sequence in a frame", "first step"
        bool loadsScene;
    };
    const Case cases[] = {
        {"DestroyImmediate from Update", "Update", false},
        {"DestroyImmediate from a sequence", "sequence in a frame", false},
        {"DestroyImmediate from a sequence's first step", "first step", false},
        {"LoadSceneImmediate from Update", "Update", true},
        {"LoadSceneImmediate from a sequence", "sequence in a frame", true},
        {"LoadSceneImmediate from a sequence's first step", "first step", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        ASSERT_TRUE(SceneManager::LoadBuildList());
        ASSERT_TRUE(SceneManager::LoadSceneImmediate(0));
        Log::StartCapture();
        GameObject* g = GameObject::Find("inA");
        ASSERT_NE(g, nullptr);
        Ref<GameObject> ref(g);
        Actor* host = MakeActor(g, "host");
        std::function<void()> act = c.loadsScene ? std::function<void()>([] { SceneManager::LoadSceneImmediate(1); })
                                                 : std::function<void()>([g] { Object::DestroyImmediate(g); });
        int aliveAfter = -1, resumed = 0;
        const std::string where = c.where;
        if (where == "Update") {
            host->when = "Update";
            host->act = [&](Actor*) {
                act();
                aliveAfter = ref ? 1 : 0;
            };
        } else {
            host->StartCoroutine(Acting(host, act, where == "first step", &aliveAfter, &resumed));
        }
        Step();
        if (where != "first step") {
            EXPECT_EQ(aliveAfter, 1);
        }
        if (c.loadsScene) Step();  // the scene switch comes at the start of the next frame
        EXPECT_EQ(aliveAfter, 1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(Sequencer::RunningCount(), 0u);
        EXPECT_TRUE(Logged(c.loadsScene ? "LoadSceneImmediate(1) asked for" : "DestroyImmediate of 'inA' asked for"));
        if (c.loadsScene) {
            EXPECT_NE(GameObject::Find("inB"), nullptr);
        }
    }
}

// Outside a frame and away from the object's own code, both still act at once.
TEST_F(ImmediateTest, ImmediateCallsFromOutsideAFrameActAtOnce) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(0));
    GameObject* keep = GameObject::Create("keep");
    GameObject::DontDestroyOnLoad(keep);
    // A surviving object's own hook may switch scenes: nothing it runs goes away.
    bool loaded = false;
    MakeActor(keep, "keeper", "OnDisable", [&](Actor*) { loaded = SceneManager::LoadSceneImmediate(1); });
    keep->SetActive(false);
    EXPECT_TRUE(loaded);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    Ref<GameObject> inB(GameObject::Find("inB"));
    Object::DestroyImmediate(inB.get());
    EXPECT_FALSE(inB);
    EXPECT_FALSE(Logged("asked for"));
}

// ---------------------------------------------------------------- waiters
Sequence Forever() {
    for (;;) co_await NextFrame();
}
Sequence OneFrame() { co_await NextFrame(); }
Sequence Waiter(SequenceHandle target, int* resumed) {
    co_await target;
    ++*resumed;
}

// A sequence waiting for another is not resumed when the awaited one ends while the waiter's own
// host waits for destruction or is being destroyed.
TEST_F(DestructionTest, WaiterIsNotResumedWhenItsHostIsGoingAway) {
    struct Case {
        const char* name;
        std::function<void(GameObject* a, Component* b, SequenceHandle awaited)> run;
        bool awaitedOnB;  // the awaited sequence runs on the waiter's host
    };
    const Case cases[] = {
        {"host object pending, the awaited one stopped", [](GameObject*, Component* b, SequenceHandle s) {
             Object::Destroy(b->gameObject());
             s.Stop();
         }, false},
        {"host component pending, the awaited one stopped", [](GameObject*, Component* b, SequenceHandle s) {
             Object::Destroy(b);
             s.Stop();
         }, false},
        {"host object pending, the awaited one ends in the frame", [](GameObject*, Component* b, SequenceHandle) {
             Object::Destroy(b->gameObject());
         }, false},
        {"both on the host, destroyed at the end of the frame", [](GameObject*, Component* b, SequenceHandle) {
             Object::Destroy(b->gameObject());
         }, true},
        {"both on the host, destroyed at once", [](GameObject*, Component* b, SequenceHandle) {
             Object::DestroyImmediate(b->gameObject());
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        GameObject* a = GameObject::Create("a");
        Actor* hostA = MakeActor(a, "hostA");
        Actor* hostB = MakeActor(GameObject::Create("b"), "hostB");
        const bool endsInFrame = std::string(c.name).find("ends in the frame") != std::string::npos;
        SequenceHandle awaited = (c.awaitedOnB ? hostB : hostA)->StartCoroutine(endsInFrame ? OneFrame() : Forever());
        int resumed = 0;
        SequenceHandle waiter = hostB->StartCoroutine(Waiter(awaited, &resumed));
        ASSERT_TRUE(waiter.IsRunning());
        c.run(a, hostB, awaited);
        Steps(2);
        EXPECT_EQ(resumed, 0);
        EXPECT_FALSE(waiter.IsRunning());
    }
}

}  // namespace
