// A parent's list of children while children leave it one by one (destroyed, moved elsewhere,
// re-ordered): what readers see stays in sibling order with no gaps, and destroy hooks keep
// their order.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine_test.h"

using namespace engine;

namespace {

std::vector<std::string> g_hooks;

class Hooked : public Component {
public:
    void OnDestroy() override {
        // What a hook sees of its parent's list while siblings leave before it.
        Transform* p = transform().parent();
        g_hooks.push_back(gameObject()->name() + "/" + std::to_string(p ? p->childCount() : -1));
    }
};

class SiblingListTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_hooks.clear();
    }
    static std::string Names(const Transform& t) {
        std::string s;
        for (int i = 0; i < t.childCount(); ++i) {
            Transform* c = t.GetChild(i);
            EXPECT_EQ(c->GetSiblingIndex(), i);
            s += c->gameObject()->name();
        }
        return s;
    }
};

}  // namespace

TEST_F(SiblingListTest, ChildrenLeavingOneByOneKeepTheOrderOfTheRest) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* other = GameObject::Create("other");
    std::vector<GameObject*> kids;
    for (char n : std::string("abcdefgh")) {
        kids.push_back(GameObject::Create(std::string(1, n), &parent->transform()));
        kids.back()->AddComponent<Hooked>();
    }
    Step();

    Object::Destroy(kids[1]);
    Object::Destroy(kids[3]);
    Object::Destroy(kids[4]);
    Step();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"b/8", "d/7", "e/6"}));
    EXPECT_EQ(Names(parent->transform()), "acfgh");

    kids[0]->transform().SetParent(&other->transform());
    kids[6]->transform().SetParent(nullptr);
    EXPECT_EQ(Names(parent->transform()), "cfh");
    kids[7]->transform().SetAsFirstSibling();
    EXPECT_EQ(Names(parent->transform()), "hcf");
    kids[0]->transform().SetParent(&parent->transform());
    EXPECT_EQ(Names(parent->transform()), "hcfa");
    EXPECT_EQ(parent->transform().Find("f"), &kids[5]->transform());

    Object::DestroyImmediate(kids[2]);
    EXPECT_EQ(Names(parent->transform()), "hfa");
    EXPECT_EQ(parent->transform().children().size(), 3u);
    EXPECT_EQ(Names(other->transform()), "");
}
