// Component look-up by type: the first of a type, all of a type, base types and interfaces, what
// waits for destruction, and a visit during which components come and go.
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine_test.h"

using namespace engine;

namespace {

class Plain : public Component {};
class Shape : public Component {};
class Square : public Shape {};
class Circle : public Shape {};
class Absent : public Component {};
// An interface beside Component, behind another base: the look-up must land on its own base.
class Padding {
public:
    virtual ~Padding() = default;
    double pad[3] = {};
};
class Tag {
public:
    virtual ~Tag() = default;
    int tagValue = 7;
};
class Tagged : public Component, public Padding, public Tag {};

class ComponentLookupTest : public testing_support::EngineTest {};

// The components as plain pointers, for comparing with what a look-up gives.
template <class T>
std::vector<const void*> All(GameObject* g) {
    std::vector<const void*> out;
    for (T* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}
template <class T>
std::vector<const void*> Visited(GameObject* g) {
    std::vector<const void*> out;
    g->ForEachComponent<T>([&](T* t) { out.push_back(t); });
    return out;
}
template <class T>
std::vector<const void*> Expected(GameObject* g) {
    std::vector<const void*> out;
    for (auto& c : g->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
}

struct Query {
    const char* type;
    std::function<const void*(GameObject*)> first;
    std::function<std::vector<const void*>(GameObject*)> all, visited, expected;
};
template <class T>
Query Q(const char* name) {
    return {name, [](GameObject* g) -> const void* { return g->GetComponent<T>(); }, All<T>, Visited<T>, Expected<T>};
}

}  // namespace

TEST_F(ComponentLookupTest, FirstAndAllOfEachTypeMatchTheCastsInAttachOrder) {
    // Three objects with the same classes in other orders, one with a component waiting for
    // destruction: what the type tables learnt on one object must hold on the others.
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Plain>();
    a->AddComponent<Square>();
    a->AddComponent<Circle>();
    a->AddComponent<Tagged>();
    a->AddComponent<Square>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Tagged>();
    b->AddComponent<Circle>();
    b->AddComponent<Plain>();
    GameObject* c = GameObject::Create("c");
    Square* leaving = c->AddComponent<Square>();
    c->AddComponent<Circle>();
    c->AddComponent<Square>();
    Object::Destroy(leaving);  // outside a frame: waits for the next frame's end
    GameObject* empty = GameObject::Create("empty");
    // More components than an object keeps class ids for inline, two of them freed at once: the
    // ids stay beside their components.
    GameObject* many = GameObject::Create("many");
    std::vector<Component*> added;
    for (int i = 0; i < 9; ++i) {
        if (i % 3 == 0) added.push_back(many->AddComponent<Circle>());
        else if (i % 3 == 1) added.push_back(many->AddComponent<Tagged>());
        else added.push_back(many->AddComponent<Square>());
    }
    Object::DestroyImmediate(added[1]);
    Object::DestroyImmediate(added[6]);
    ASSERT_EQ(many->components().size(), 7u);

    const std::vector<Query> queries = {Q<Square>("Square"), Q<Shape>("Shape (base)"), Q<Circle>("Circle"),
                                        Q<Tag>("Tag (interface)"), Q<Component>("Component"),
                                        Q<Absent>("Absent"), Q<Plain>("Plain")};
    for (GameObject* g : {a, b, c, empty, many}) {
        for (const Query& q : queries) {
            SCOPED_TRACE(g->name() + " / " + q.type);
            const auto expected = q.expected(g);
            EXPECT_EQ(q.first(g), expected.empty() ? nullptr : expected.front());
            EXPECT_EQ(q.all(g), expected);
            EXPECT_EQ(q.visited(g), expected);
        }
    }
    // The interface pointer is the interface's own base, usable as one.
    ASSERT_NE(a->GetComponent<Tag>(), nullptr);
    EXPECT_EQ(a->GetComponent<Tag>()->tagValue, 7);
    EXPECT_EQ(static_cast<const void*>(a->GetComponent<Tag>()),
              static_cast<const void*>(static_cast<Tag*>(a->GetComponent<Tagged>())));
    // The one waiting for destruction is skipped: the first Square of c is the later one.
    EXPECT_NE(c->GetComponent<Square>(), leaving);
    EXPECT_EQ(c->GetComponents<Shape>().size(), 2u);
}

TEST_F(ComponentLookupTest, AVisitSkipsWhatGoesAndLeavesOutWhatComes) {
    GameObject* g = GameObject::Create("g");
    Square* first = g->AddComponent<Square>();
    Plain* plain = g->AddComponent<Plain>();
    Circle* second = g->AddComponent<Circle>();
    Square* third = g->AddComponent<Square>();
    Circle* fourth = g->AddComponent<Circle>();

    std::vector<Shape*> seen;
    g->ForEachComponent<Shape>([&](Shape* s) {
        seen.push_back(s);
        if (s == first) {
            g->AddComponent<Square>();        // attached during the walk: not visited
            Object::DestroyImmediate(plain);  // removed before the visited one's place
            Object::DestroyImmediate(third);  // removed ahead of the walk: skipped
        }
        if (s == second) Object::DestroyImmediate(second);  // the visited one itself
    });
    EXPECT_EQ(seen, (std::vector<Shape*>{first, second, fourth}));
    EXPECT_EQ(g->components().size(), 3u);
    EXPECT_EQ(g->GetComponents<Shape>().size(), 3u);
    EXPECT_EQ(g->GetComponent<Circle>(), fourth);
    EXPECT_EQ(g->GetComponent<Plain>(), nullptr);

    // Destroyed the deferred way during the walk: skipped from then on, still attached.
    seen.clear();
    g->ForEachComponent<Shape>([&](Shape* s) {
        seen.push_back(s);
        if (s == first) Object::Destroy(fourth);
    });
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.front(), first);
    EXPECT_EQ(g->components().size(), 3u);
}
