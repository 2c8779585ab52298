// Multicast events with the engine's delegate semantics.
#include "engine/kernel/event.h"

#include "engine/kernel/object.h"
#include "engine_test.h"

using namespace engine;

namespace {
// Checks how an Event runs its handlers. Invoke works on the handlers present when it starts, so a
// handler may add or remove registrations while it runs. Registrations are counted one by one, and
// a member handler of a freed object is passed over. The component structs serve as targets whose
// counters show which calls reached them.
struct Listener : Component {
    int hits = 0;
    void OnHit(int v) { hits += v; }
};

class EventTest : public testing_support::EngineTest {};

TEST_F(EventTest, RaiseOverSnapshotWhenHandlerRemovesItself) {
    Event<> ev;
    std::vector<int> calls;
    Event<>::Token self = 0;
    // The handler captures self by reference, so it reads the token at Invoke time, after this
    // assignment; a copy would still hold 0.
    self = ev.Add([&] {
        calls.push_back(1);
        ev.Remove(self);
    });
    ev.Add([&] { calls.push_back(2); });
    ev.Add([&] {
        calls.push_back(3);
        // Each Invoke adds one more handler, which first runs in the following Invoke, so the
        // second one gives 2, 3, 4.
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

// Counts into a number that outlives it, so that a call after its object was freed shows.
struct CountingListener : Component {
    // Must be set before the first Invoke, as OnHit dereferences it unchecked.
    int* calls = nullptr;
    void OnHit(int v) { *calls += v; }
};

TEST_F(EventTest, DestroyedMemberListenerIsSkipped) {
    int goneCalls = 0, liveCalls = 0;
    auto* gone = GameObject::Create("gone")->AddComponent<CountingListener>();
    auto* live = GameObject::Create("live")->AddComponent<CountingListener>();
    gone->calls = &goneCalls;
    live->calls = &liveCalls;
    Event<int> ev;
    ev.Add(gone, &CountingListener::OnHit);
    ev.Add(live, &CountingListener::OnHit);
    ev.Invoke(1);
    ASSERT_EQ(goneCalls, 1);

    Object::Destroy(gone->gameObject());
    Step();  // freed at the end of the frame
    ev.Invoke(1);
    EXPECT_EQ(goneCalls, 1) << "the freed listener was called";
    EXPECT_EQ(liveCalls, 2) << "the other listener is still called";
    EXPECT_EQ(ev.Count(), 2u) << "the registration stays; only the call is skipped";
}

}  // namespace
