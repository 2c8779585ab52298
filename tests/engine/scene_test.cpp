// Scenes, templates, serialised fields, references and level wiring.
#include "engine/kernel/scene.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/loader.h"
#include "engine/kernel/object.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine_test.h"

using namespace engine;

namespace {
// A probe for the loader: speed, label, other and onOpen come from the scene file, while the
// remaining fields record what was called on the component and in which order.
class Door : public Component {
public:
    float speed = 1;
    int opened = 0;
    std::string label;
    Ref<Door> other;
    PersistentEvent<> onOpen;
    bool awakeSawOther = false;
    bool awoken = false;
    int preloads = 0;
    bool preloadAfterAwake = false;
    // The keys are the names used in the JSON below. A value of the wrong type leaves the member
    // at its initialiser, so speed stays 1 when the file says "fast".
    void Serialize(Archive& ar) override {
        ar("speed", speed);
        ar("label", label);
        ar("other", other);
        ar("onOpen", onOpen);
    }
    void Awake() override {
        // Taken at this moment because a later check of other could not tell whether the reference
        // was set before or after Awake.
        awakeSawOther = static_cast<bool>(other);
        awoken = true;
    }
    void Preload() override {
        ++preloads;
        // Copies the flag that Awake sets, so it ends up true only if Awake ran before the latest
        // preload.
        preloadAfterAwake = awoken;
    }
    void Open() {
        ++opened;
        onOpen.Invoke();
    }
    // Adds to the count without invoking onOpen, so a door wired to another door's OpenBy does not
    // set off a further chain of events.
    void OpenBy(int n) { opened += n; }
};
LF_REGISTER_COMPONENT(Door)
LF_REGISTER_METHOD(Door, Open)
LF_REGISTER_METHOD(Door, OpenBy)

// Lets go of its passengers when switched off, as a moving platform does.
class Carrier : public Component {
public:
    void OnDisable() override {
        // Walks a copy of the child list, because each SetParent(nullptr) takes a child out of the
        // list the loop would otherwise be iterating over.
        for (Transform* c : std::vector<Transform*>(transform().children())) c->SetParent(nullptr, true);
    }
};
LF_REGISTER_COMPONENT(Carrier)

class SceneTest : public testing_support::EngineTest {
protected:
    // The base set-up comes first, then the files, and the build list is loaded last because it is
    // read from build.json. Order in that list gives the scene index: 0 is A, 1 is B. Tests may
    // rewrite a scene file afterwards, since its content is read when the scene is loaded.
    void SetUp() override {
        EngineTest::SetUp();
        WriteContent("scenes/build.json", R"({"scenes": ["scenes/A.json", "scenes/B.json"]})");
        WriteContent("scenes/A.json", R"({"objects": [{"name": "inA", "components": [{"type": "Door"}]}]})");
        // The first door points at id 4, which appears later in the file, so references can't be
        // resolved in a single pass as objects are read. The second door's speed is a string on
        // purpose, to exercise the wrong-type path.
        WriteContent("scenes/B.json", R"({"objects": [
            {"name": "d1", "id": 1, "position": [1, 2, 0], "layer": 0, "components": [
                {"type": "Door", "id": 2, "speed": 3.5, "label": "left", "other": {"ref": 4},
                 "onOpen": [{"target": {"ref": 4}, "method": "OpenBy", "arg": 5}]}]},
            {"name": "d2", "id": 3, "components": [{"type": "Door", "id": 4, "speed": "fast"}]}]})");
        ASSERT_TRUE(SceneManager::LoadBuildList());
    }
};

TEST_F(SceneTest, FieldsReferencesAndWiringFromDataFile) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(1));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    Door* d1 = GameObject::Find("d1")->GetComponent<Door>();
    Door* d2 = GameObject::Find("d2")->GetComponent<Door>();
    EXPECT_FLOAT_EQ(d1->speed, 3.5f);
    EXPECT_EQ(d1->label, "left");
    EXPECT_EQ(d1->other.get(), d2);
    EXPECT_TRUE(d1->awakeSawOther);    // references are set before any creation step
    EXPECT_FLOAT_EQ(d2->speed, 1.0f);  // wrong type keeps the default
    EXPECT_TRUE(Logged("'speed' has a value of the wrong type"));
    int runtime = 0;
    // This listener sits beside the one wired in the file, so one Open call must reach both: d2
    // gains 5 through OpenBy and runtime gains 1.
    d1->onOpen.AddListener([&] { ++runtime; });
    d1->Open();
    EXPECT_EQ(d2->opened, 5);
    EXPECT_EQ(runtime, 1);
    d1->onOpen.RemoveAllListeners();  // only the run-time ones go
    d1->Open();
    // The wired call survives the removal and adds another 5, giving 10, while runtime stays at 1.
    EXPECT_EQ(d2->opened, 10);
    EXPECT_EQ(runtime, 1);
}

TEST_F(SceneTest, SwitchKeepsOnlySurvivingObjects) {
    SceneManager::LoadSceneImmediate(0);
    GameObject* keep = GameObject::Create("keep");
    GameObject::DontDestroyOnLoad(keep);
    // Only the parent is marked to survive; the child has to be kept through its place in the
    // hierarchy.
    GameObject* child = GameObject::Create("keepChild", &keep->transform());
    Ref<GameObject> inA(GameObject::Find("inA"));
    // Refs are used because a raw pointer to a destroyed object can't be tested, whereas a Ref
    // reads as false once its object is gone.
    Ref<GameObject> keepRef(keep), childRef(child);
    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(inA);
    EXPECT_TRUE(keepRef);
    EXPECT_TRUE(childRef);
    EXPECT_NE(GameObject::Find("d1"), nullptr);
}

TEST_F(SceneTest, APassengerLetGoWhileItsSceneIsTakenDownGoesWithIt) {
    // The passenger becomes a root after the roots were listed; it must not outlive its scene, and
    // a full reset must not leave its collider registered after freeing it.
    for (const bool fullReset : {false, true}) {
        SCOPED_TRACE(fullReset);
        SceneManager::LoadSceneImmediate(0);
        GameObject* carrier = GameObject::Create("carrier");
        carrier->AddComponent<Carrier>();
        // Being a child of the carrier is what matters here: taking the carrier down triggers its
        // OnDisable, which turns the passenger into a root in the middle of the teardown.
        GameObject* passenger = GameObject::Create("passenger", &carrier->transform());
        passenger->AddComponent<BoxCollider2D>();
        Ref<GameObject> passengerRef(passenger);
        if (fullReset) {
            World::Reset();
        } else {
            SceneManager::LoadScene(1);
            Step();
        }
        EXPECT_FALSE(passengerRef);
        // The Ref checks the object itself; the lookup by name checks that the world does not
        // still list it.
        EXPECT_EQ(GameObject::Find("passenger"), nullptr);
        if (fullReset) {
            ASSERT_TRUE(SceneManager::LoadBuildList());
        }
    }
}

TEST_F(SceneTest, LoadPreloadsEveryComponentOnceActiveOrNot) {
    // Replaces the fixture's scene B. The build list holds paths, so index 1 now loads this
    // content without reloading the list.
    WriteContent("scenes/B.json", R"({"objects": [
        {"name": "shown", "components": [{"type": "Door"}]},
        {"name": "hidden", "active": false, "components": [{"type": "Door"}]},
        {"name": "panel", "children": [{"name": "inner", "active": false, "components": [{"type": "Door"}]}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(1));
    auto door = [](const char* name) {
        // Passing true includes inactive objects; without them "hidden" and "inner" could not be
        // found.
        for (Door* d : World::FindObjectsOfType<Door>(true))
            if (d->gameObject()->name() == name) return d;
        return static_cast<Door*>(nullptr);
    };
    struct Case {
        const char* name;
        bool awake;
    };
    // "hidden" is an inactive root and "inner" an inactive child of an active parent. Neither has
    // been awoken, so preloadAfterAwake must be false for both, yet each is still preloaded once.
    for (const Case& c : {Case{"shown", true}, Case{"hidden", false}, Case{"inner", false}}) {
        SCOPED_TRACE(c.name);
        Door* d = door(c.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->preloads, 1);
        // An active object is awake by then; an inactive one is preloaded all the same.
        EXPECT_EQ(d->preloadAfterAwake, c.awake);
    }
    Steps(3);
    EXPECT_EQ(door("shown")->preloads, 1);  // once per load, not per frame
}

TEST_F(SceneTest, HeldBackgroundLoadActivatesOnlyWhenAllowed) {
    SceneManager::LoadSceneImmediate(0);
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    // Set before the first step, so the load has no chance to activate the scene by itself.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed.Add([&](AsyncOperation*) { ++completed; });
    Steps(30);
    // Held back, the load stops at 0.9 however many steps pass; it is not done and scene A remains
    // active.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    op->allowSceneActivation = true;
    // One step after release is enough to activate the scene, and the completed callback fires
    // exactly once.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
}

TEST_F(SceneTest, BadSceneRequestsAreLoggedAndChangeNothing) {
    SceneManager::LoadSceneImmediate(0);
    // The list has two entries, so index 7 yields a null operation and a log line.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(Logged("not in the build list"));
    // The file is listed but can't be parsed. The failure has to be noticed before scene A is
    // taken down, otherwise inA would be lost with nothing to replace it.
    WriteContent("scenes/B.json", "{ broken");
    EXPECT_FALSE(SceneManager::LoadSceneImmediate(1));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    EXPECT_NE(GameObject::Find("inA"), nullptr);
}

TEST_F(SceneTest, TemplateInstantiateAndCopy) {
    // Ids are local to the template: the outer door (1) refers to the door on the inactive child
    // (2).
    WriteContent("resources/Templates/Pair.json",
                 R"({"root": {"name": "Pair", "components": [{"type": "Door", "id": 1,
        "other": {"ref": 2}}], "children": [{"name": "Inner", "active": false, "components": [{"type": "Door", "id": 2}]}]}})");
    GameObject* g = Instantiate(TemplateRef{"Templates/Pair"}, Vec3{4, 0, 0});
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->transform().position().x, 4);
    Door* outer = g->GetComponent<Door>();
    // The search is expected to return the object's own door before looking at children, so the
    // inner one is fetched through the child's name. Any other result leaves inner null and stops
    // the test at the assertion.
    Door* inner = g->GetComponentInChildren<Door>(true) == outer
                      ? g->transform().Find("Inner")->gameObject()->GetComponent<Door>()
                      : nullptr;
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer->other.get(), inner);
    // A copy's inner reference points at the copy's own child.
    GameObject* copy = Instantiate(g, Vec3{0, 0, 0}, Quat::Identity());
    Door* copyOuter = copy->GetComponent<Door>();
    Door* copyInner = copy->transform().Find("Inner")->gameObject()->GetComponent<Door>();
    EXPECT_EQ(copyOuter->other.get(), copyInner);
    // A missing template gives null and a log line that names the path.
    EXPECT_EQ(Instantiate(TemplateRef{"Templates/Missing"}, Vec3{}), nullptr);
    EXPECT_TRUE(Logged("Resource not found: Templates/Missing"));
}

}  // namespace

// Scenes build components by their registered names: two classes registered under one name would
// make every scene build whichever class registered last.
TEST(ComponentNames, EachNameIsRegisteredOnce) {
    std::string names;
    // Gathers all duplicates into one string so that a failure names each of them, not just the
    // first.
    for (const std::string& n : engine::TypeRegistry::DuplicateNames()) names += " " + n;
    EXPECT_TRUE(names.empty()) << "registered more than once:" << names;
}
