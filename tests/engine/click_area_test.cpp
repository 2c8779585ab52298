// Round click areas picked in the camera's view plane, and their place in the pointer routing.
#include "engine/render/click_area.h"

#include "engine/input.h"
#include "engine/kernel/object.h"
#include "engine/render/renderer.h"
#include "engine/widgets/event_system.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Counts the clicks that the event system delivers to the object holding the ClickArea, which
// shows where the routing ended.
class Clicked : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class ClickAreaTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Camera2D& cam = Renderer::Get().MainCamera();
        // The camera belongs to the shared Renderer, so each test starts from a default one and
        // TearDown puts a default back. In the XZ plane x and z give the screen position and y is
        // the height.
        cam = Camera2D{};
        cam.viewPlane = ViewPlane::XZ;
    }
    void TearDown() override {
        Renderer::Get().MainCamera() = Camera2D{};
        Input::Reset();
        EngineTest::TearDown();
    }
    static ClickArea* Area(const char* name, Vec3 at, float radius) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* a = go->AddComponent<ClickArea>();
        a->radius = radius;
        return a;
    }
    static Vec2 Screen(Vec3 world) { return Renderer::Get().MainCamera().WorldPointToScreen(world); }
};

TEST_F(ClickAreaTest, PicksInTheViewPlaneNearestFirst) {
    // Picked at the origin, Far is 0.6 from its centre within radius 1 and Near is 0.2 within 0.5.
    // Far is created first, so the expected order can only come from distance. High is 3 away
    // along z and Off 3 along x, both outside their 0.5.
    auto* far = Area("Far", {0.6f, 0, 0}, 1.0f);
    auto* near = Area("Near", {0.2f, 0, 0}, 0.5f);
    auto* high = Area("High", {0, 9, 3}, 0.5f);  // height does not count in the top view
    auto* off = Area("Off", {3, 0, 0}, 0.5f);
    auto hits = ClickArea::PickAll(Screen({0, 0, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], near);
    EXPECT_EQ(hits[1], far);
    EXPECT_EQ(ClickArea::Pick(Screen({0, 0, 3.2f})), high);
    EXPECT_EQ(ClickArea::Pick(Screen({5, 0, 5})), nullptr);
    // The same point lies at Off's centre, so only the inactive state keeps it from being picked.
    off->gameObject()->SetActive(false);
    EXPECT_EQ(ClickArea::Pick(Screen({3, 0, 0})), nullptr);

    // Same distance: the one nearer the camera (higher, seen from above) first.
    auto* lowTwin = Area("LowTwin", {0, 0, -3}, 0.5f);
    auto* highTwin = Area("HighTwin", {0, 2, -3}, 0.5f);
    hits = ClickArea::PickAll(Screen({0, 0, -3}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], highTwin);
    EXPECT_EQ(hits[1], lowTwin);
}

TEST_F(ClickAreaTest, PointerClickReachesThePickedObject) {
    auto* a = Area("Point", {1, 0, 1}, 0.4f);
    auto* target = a->gameObject()->AddComponent<Clicked>();
    auto* b = Area("Other", {1.5f, 0, 1}, 0.4f);
    auto* other = b->gameObject()->AddComponent<Clicked>();
    // This point is 0.1 from Point's centre and 0.4 from Other's, right at the rim of Other's
    // radius. Whether or not Other counts as hit, the nearer Point must take the click alone.
    const Vec2 at = Screen({1.1f, 0, 1});
    // Press and release are injected in separate frames, each followed by a Step, so that the
    // event system handles the press before the release that completes the click.
    Input::BeginFrame();
    Input::InjectPointerDown(at);
    Step();
    Input::BeginFrame();
    Input::InjectPointerUp(at);
    Step();
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(other->clicks, 0);
}

TEST_F(ClickAreaTest, ScriptedSecondFingerMakesTwoTouches) {
    // In frame 2 the second finger goes from (200, 200) to (220, 230), a delta of (20, 30). In
    // frame 3 it lifts where it already was, so its delta is zero, yet it still counts as a touch
    // for that frame.
    ASSERT_TRUE(Input::LoadScriptText("1 down 100 100\n1 down2 200 200\n2 move2 220 230\n3 up2 220 230\n4 up 100 100\n"));
    struct Expect {
        int frame, count;
        TouchPhase second;
        Vec2 secondDelta;
    };
    const Expect rows[] = {{1, 2, TouchPhase::Began, {0, 0}},
                           {2, 2, TouchPhase::Moved, {20, 30}},
                           {3, 2, TouchPhase::Ended, {0, 0}},
                           {4, 1, TouchPhase::Ended, {0, 0}}};
    for (const Expect& r : rows) {
        Input::BeginFrame();
        Input::ApplyScript(r.frame);
        EXPECT_EQ(Input::TouchCount(), r.count) << r.frame;
        // Frame 4 has just the first finger, in its ending frame, so the second-finger columns of
        // that row are not compared.
        if (r.count == 2) {
            const Touch t = Input::GetTouch(1);
            EXPECT_EQ(t.phase, r.second) << r.frame;
            EXPECT_EQ(t.deltaPosition, r.secondDelta) << r.frame;
            EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 100})) << r.frame;
        }
    }
    // One coordinate is missing, so the load must fail and log the argument count that down2
    // needs.
    EXPECT_FALSE(Input::LoadScriptText("1 down2 10\n"));
    EXPECT_TRUE(Logged("'down2' takes 2 argument(s)"));
}

}  // namespace
