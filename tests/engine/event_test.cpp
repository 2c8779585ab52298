// Multicast events with the engine's delegate semantics.
#include "engine/kernel/event.h"

#include "engine/kernel/object.h"
#include "engine_test.h"

using namespace engine;

namespace {
struct Listener : Component {
    int hits = 0;
    void OnHit(int v) { hits += v; }
};

class EventTest : public testing_support::EngineTest {};

TEST_F(EventTest, RaiseOverSnapshotWhenHandlerRemovesItself) {
    Event<> ev;
    std::vector<int> calls;
    Event<>::Token self = 0;
    self = ev.Add([&] {
        calls.push_back(1);
        ev.Remove(self);
    });
    ev.Add([&] { calls.push_back(2); });
    ev.Add([&] {
        calls.push_back(3);
        ev.Add([&] { calls.push_back(4); });
    });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    calls.clear();
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 4}));
}

TEST_F(EventTest, DuplicatesAllowedAndRemoveTakesOne) {
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    Event<int> ev;
    ev.Add(l, &Listener::OnHit);
    ev.Add(l, &Listener::OnHit);
    ev.Invoke(1);
    EXPECT_EQ(l->hits, 2);
    ev.Remove(l, &Listener::OnHit);
    ev.Invoke(1);
    EXPECT_EQ(l->hits, 3);
    ev.Remove(l, &Listener::OnHit);
    ev.Remove(l, &Listener::OnHit);  // nothing left: harmless
    EXPECT_TRUE(ev.Empty());
}

TEST_F(EventTest, DestroyedMemberListenerIsSkipped) {
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    Event<int> ev;
    ev.Add(l, &Listener::OnHit);
    Object::Destroy(l->gameObject());
    Step();
    ev.Invoke(1);  // must not touch the freed listener
    SUCCEED();
}

}  // namespace
