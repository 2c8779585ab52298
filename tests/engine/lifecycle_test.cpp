// Object and component lifecycle, handles, update order and deferred destruction.
#include <string>
#include <vector>

#include "engine/kernel/archive.h"
#include "engine/kernel/object.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine_test.h"

using namespace engine;

namespace {
// Shared by all Recorders of a test. SetUp empties it, and tests clear it again midway so that a
// comparison covers one phase.
std::vector<std::string> g_log;

// Each hook appends "tag:Hook", so an order of calls can be compared as one list of strings. The
// tag is read when the hook runs: a tag set after AddComponent comes too late for Awake and
// OnEnable, which are logged under "r".
class Recorder : public Component {
public:
    std::string tag_ = "r";
    void Awake() override { g_log.push_back(tag_ + ":Awake"); }
    void OnEnable() override { g_log.push_back(tag_ + ":OnEnable"); }
    void Start() override { g_log.push_back(tag_ + ":Start"); }
    void Update() override { g_log.push_back(tag_ + ":Update"); }
    void LateUpdate() override { g_log.push_back(tag_ + ":LateUpdate"); }
    void FixedUpdate() override { g_log.push_back(tag_ + ":FixedUpdate"); }
    void OnDisable() override { g_log.push_back(tag_ + ":OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag_ + ":OnDestroy"); }
};

class Plain : public Component {};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

TEST_F(LifecycleTest, CreationRunsInsideAddAndStartBeforeFirstFrame) {
    GameObject* g = GameObject::Create("a");
    auto* r = g->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    g_log.clear();
    Step(0.02f);  // exactly one physics step
    // Start comes ahead of FixedUpdate, not just ahead of Update, so physics code can count on
    // what Start prepared.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    GameObject* g = GameObject::Create("a");
    g->SetActive(false);
    g->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty());
    g->SetActive(true);
    // Both hooks run inside SetActive(true); no frame has passed yet.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingEnables) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>();
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch, which the parent leaves alone. That is why switching
    // the parent back on is enough to enable the child again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:OnDisable"}));
    Step();
    // The recorder has not had its Start yet, so the single entry shows that Start waits too while
    // the object is inactive.
    EXPECT_EQ(g_log.size(), 1u);  // no hooks while inactive
    parent->SetActive(true);
    EXPECT_EQ(g_log.back(), "r:OnEnable");
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsNoneAfterTheFrameAndIdIsNeverReused) {
    GameObject* g = GameObject::Create("a");
    g->AddComponent<Recorder>();
    Ref<GameObject> ref(g);
    Ref<Recorder> cref(g->GetComponent<Recorder>());
    // Kept by value, to compare with after the object is gone.
    const auto oldId = ref.id();
    Object::Destroy(g);
    EXPECT_TRUE(ref);  // still live until the end of the frame
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(g_log.back(), "r:OnDestroy");
    // New objects take new ids even though the slot is free again.
    for (int i = 0; i < 50; ++i) {
        // Each round destroys its object and runs a frame before the next is made, which gives the
        // freed place a chance to be used again. The old handle must not come to life with a
        // newcomer.
        GameObject* n = GameObject::Create("n");
        EXPECT_NE(n->GetInstanceID(), oldId);
        Object::Destroy(n);
        Step();
    }
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* g = GameObject::Create("a");
    Ref<GameObject> ref(g);
    Object::Destroy(g, 0.5f);
    Steps(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // 30 steps make 0.6 s. The delay of 0.5 s lies 0.1 s from both checks, so rounding in the
    // summed steps cannot tip either of them.
    Steps(10, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, UpdateOrderIsCreationOrder) {
    for (const char* t : {"a", "b", "c"}) {
        auto* r = GameObject::Create(t)->AddComponent<Recorder>();
        r->tag_ = t;
    }
    // This first frame takes the Start calls out of the way. Two steps of 0.001 s stay well below
    // a physics step of 0.02 s, so no FixedUpdate mixes into the list.
    Step(0.001f);
    g_log.clear();
    Step(0.001f);
    // All Updates come before the first LateUpdate; the hooks are not run object by object.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:Update", "b:Update", "c:Update", "a:LateUpdate",
                                               "b:LateUpdate", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameButKeepsAwake) {
    GameObject* g = GameObject::Create("a");
    auto* r = g->AddComponent<Recorder>();
    r->SetEnabled(false);
    g_log.clear();
    Step();
    EXPECT_TRUE(g_log.empty());
    r->SetEnabled(true);
    Step(0.001f);
    // OnEnable is logged by SetEnabled itself. Start, held back while the component was disabled,
    // follows in the next frame, and Awake is not repeated.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({2, 3, 0});
    a->transform().SetLocalRotation(Quat::EulerZ(90));
    a->transform().SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({5, 1, 0});
    // b lies (3, -2) from a. Undoing the turn of 90 degrees gives (-2, -3) and undoing the scale
    // of 2 gives a local position of (-1, -1.5). The local scale has to become 0.5 for the world
    // scale to stay 1.
    b->transform().SetParent(&a->transform());
    Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-4);
    a->transform().SetPosition({3, 3, 0});
    // Moving a by 1 moves b by 1, from 5 to 6: a's scale acts on b's local offset, not on a's own
    // move.
    EXPECT_NEAR(b->transform().position().x, 6, 1e-4);
    EXPECT_EQ(a->transform().Find("b"), &b->transform());
}

TEST_F(LifecycleTest, FindAndLookups) {
    GameObject* a = GameObject::Create("Visual");
    GameObject* c = GameObject::Create("child", &a->transform());
    c->AddComponent<Plain>();
    EXPECT_EQ(GameObject::Find("Visual"), a);
    EXPECT_EQ(a->GetComponentInChildren<Plain>(), c->GetComponent<Plain>());
    // The search upwards begins at the object itself, so c finds its own component.
    EXPECT_EQ(c->GetComponentInParent<Plain>(), c->GetComponent<Plain>());
    EXPECT_EQ(World::FindObjectOfType<Plain>(), c->GetComponent<Plain>());
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Visual"), nullptr);
    EXPECT_EQ(World::FindObjectOfType<Plain>(), nullptr);
    // Passing true brings in components on inactive objects, which the lookups above pass over.
    EXPECT_EQ(World::FindObjectsOfType<Plain>(true).size(), 1u);
}

}  // namespace

namespace {
TEST(LayersTest, GameLayersResolveByNameAndMask) {
    EXPECT_EQ(engine::Layers::NameToLayer("Player"), 12);
    EXPECT_EQ(engine::Layers::NameToLayer("MinigameRat"), 26);
    for (const char* n : {"Default", "IntoTexture", "Floor", "Player", "Enemy", "Rock", "Gold", "Pickable",
                          "NotCollideWithAlive", "Button"})
        EXPECT_GE(engine::Layers::NameToLayer(n), 0) << n;
    EXPECT_EQ(engine::Layers::NameToLayer("Rope"), 22);
    EXPECT_EQ(engine::Layers::NameToLayer("NoSuchLayer"), -1);
    // Bits 12 and 21 together: 4096 + 2097152 = 2101248.
    EXPECT_EQ(engine::Layers::GetMask({"Player", "Enemy"}), (1u << 12) | (1u << 21));
}
}  // namespace
