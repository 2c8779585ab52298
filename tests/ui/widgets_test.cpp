// Layout and effect widgets: the safe area, rectangles that follow the banner, narrow-screen
// scaling, the fill bar and its glow, the layout rebuilder, the one-line components, the curved
// image, the reward coin, world followers and the level-aware widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/kernel/log.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/screen.h"
#include "mechanics/AnimatorSequenceTrigger.h"
#include "mechanics/Chest.h"
#include "services/ads/AdController.h"
#include "ui/widgets/EffectWidgets.h"
#include "ui/widgets/LayoutWidgets.h"
#include "ui/widgets/LevelWidgets.h"
#include "ui/widgets/UIImageCurve.h"
#include "ui/widgets/UIRewardedCoin.h"
#include "ui/widgets/WorldToCanvas.h"
#include "ui_rig.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// Rect puts rectangles on one shared canvas, or below a given parent; ResizeScreen restarts the
// renderer at another size. Tests that move time do it with Step, Steps or Run, so expected values
// follow from known frame times.
class Widgets : public ui_rig::UiRigTest {
protected:
    // A rectangle on a screen canvas.
    RectTransform* Rect(const char* name, GameObject* parent = nullptr) {
        // Made on the first call and shared by later ones. Each test gets a new fixture, so the
        // pointer starts out null again.
        if (!canvas_) {
            canvas_ = GameObject::Create("WidgetCanvas");
            canvas_->AddComponent<RectTransform>();
            canvas_->AddComponent<engine::Canvas>();
        }
        GameObject* g = GameObject::Create(name, &(parent ? parent : canvas_)->transform());
        return g->AddComponent<RectTransform>();
    }
    void ResizeScreen(int w, int h) {
        // The size is given to Init, so the renderer is shut down and started again to change it.
        engine::Renderer::Get().Shutdown();
        ASSERT_TRUE(engine::Renderer::Get().Init(true, w, h));
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(Widgets, SafeAreaEachEdgeClearsItsOwnInset) {
    // 540 x 960 with a 40 px notch band on top and a 20 px band at the bottom, 10 px each side.
    engine::Screen::SetSafeArea({10, 20, 520, 900});
    struct Case {
        bool top, bot;
        engine::Vec2 min, max;
    };
    // The upper offsets are negative because they are measured from the top right anchor. An edge
    // that is switched off gets 0, while the 10 px at the sides stay in each case.
    for (const Case& c : {Case{true, true, {10, 20}, {-10, -40}}, Case{false, true, {10, 20}, {-10, 0}},
                          Case{true, false, {10, 0}, {-10, -40}}}) {
        SCOPED_TRACE(c.top * 2 + c.bot);
        RectTransform* rt = Rect("Safe");
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        auto* safe = rt->gameObject()->AddComponent<UI_SafeArea>();
        safe->safeTop = c.top;
        safe->safeBot = c.bot;
        Step();
        // Turns position and size back into distances from the anchors. With both edges on and a
        // centred pivot, the size is (-20, -60) and the position (0, -10). That gives a lower
        // offset of (0 + 10, -10 + 30) = (10, 20) and an upper one of (10 - 20, 20 - 60) = (-10,
        // -40).
        const engine::Vec2 offsetMin{rt->anchoredPosition.x - rt->sizeDelta.x * rt->pivot.x, rt->anchoredPosition.y - rt->sizeDelta.y * rt->pivot.y};
        const engine::Vec2 offsetMax{offsetMin.x + rt->sizeDelta.x, offsetMin.y + rt->sizeDelta.y};
        EXPECT_FLOAT_EQ(offsetMin.x, c.min.x);
        EXPECT_FLOAT_EQ(offsetMin.y, c.min.y);
        EXPECT_FLOAT_EQ(offsetMax.x, c.max.x);
        EXPECT_FLOAT_EQ(offsetMax.y, c.max.y);
    }
    // The safe area belongs to the engine, not to this test, so it is put back for the tests that
    // follow.
    engine::Screen::SetSafeArea({});
}

TEST_F(Widgets, BannerMovesRectanglesOnlyBeyondTheirAbsorbedHeight) {
    RectTransform* rt = Rect("BottomButtons");
    rt->anchoredPosition = {7, 30};
    GameObject* g = GameObject::Create("Mover");
    // Kept inactive until the records are in, so the mover has them when it starts.
    g->SetActive(false);
    auto* mover = g->AddComponent<MoveObjectsWithBanner>();
    mover->startPositions = {{100, 0, rt}, {0, 0, {}}};  // a record without a rectangle is skipped
    g->SetActive(true);
    struct Case {
        bool open;
        float height, y;
    };
    // The record absorbs 100 px. A banner of 80 moves nothing; one of 153.6 lifts the rectangle by
    // 53.6, from 30 to 83.6. Closing brings back 30, so each move is counted from the starting
    // place and not added to the last one.
    for (const Case& c : {Case{true, 80, 30}, Case{true, 153.6f, 83.6f}, Case{false, 153.6f, 30}}) {
        SCOPED_TRACE(c.height);
        ads->bannerOpen = c.open;
        ads->bannerHeight = c.height;
        // Sent after both adapter fields are set, since the mover reacts to this event.
        AdController::NewBannerState.Invoke();
        EXPECT_NEAR(rt->anchoredPosition.y, c.y, 1e-4);
        // Only the height may change; x keeps its starting value.
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 7);
    }
}

TEST_F(Widgets, NarrowScreensShrinkTheScaler) {
    struct Case {
        int w, h;
        float k, scale;
        bool logged;
    };
    // 540 x 960 has a ratio of 0.5625 and keeps scale 1. The wider 720 x 960 is not enlarged. At
    // 540 x 1170 the ratio falls to 0.4615, and 0.4615 / 0.5625 = 0.8205. With k at 0 the scale
    // stays 1 and a message is logged instead.
    for (const Case& c : {Case{540, 960, 1, 1, false}, Case{720, 960, 1, 1, false}, Case{540, 1170, 1, 0.8205f, false},
                          Case{540, 1170, 0, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ResizeScreen(c.w, c.h);
        GameObject* g = GameObject::Create("Scaled");
        auto* scaler = g->AddComponent<IU_Scaler>();
        scaler->k = c.k;
        // Opened before the frame in which the scaler does its work, so its message is caught.
        engine::Log::StartCapture();
        Step();
        EXPECT_NEAR(g->transform().localScale().x, c.scale, 1e-3);
        EXPECT_EQ(Logged("IU_Scaler has k 0"), c.logged);
    }
}

TEST_F(Widgets, FillBarAnimatesFromItsValueAndTheGlowFollows) {
    RectTransform* barRect = Rect("Bar");
    barRect->sizeDelta = {200, 20};
    auto* fill = barRect->gameObject()->AddComponent<engine::Image>();
    auto* bar = barRect->gameObject()->AddComponent<ProgressBar>();
    bar->filler = fill;
    bar->fillSpeed = 2;
    // With true the bar jumps to the value at once, without a frame; with false it moves there
    // over the following frames.
    bar->SetVal(0.6f, true);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);
    bar->SetVal(0.8f, false);
    // One short frame has to land strictly between the old and the new value: neither a jump to
    // the end nor a start from zero.
    Step(0.1f);
    EXPECT_GT(fill->fillAmount, 0.6f);
    EXPECT_LT(fill->fillAmount, 0.8f);
    Run(1.0f);
    EXPECT_NEAR(fill->fillAmount, 0.8f, 1e-5);

    RectTransform* glowRect = Rect("Glow");
    glowRect->gameObject()->AddComponent<engine::Image>();
    auto* glow = glowRect->gameObject()->AddComponent<ScaleGlow>();
    glow->ScaleImage = fill;
    glow->Oversize = {10, 6};
    struct Case {
        float f;
        engine::Vec2 size;
    };
    // Both rows fit a width of fill x (200 + 10) + 6 and a height of 20 + 6. A full bar gives 216
    // x 26, an empty one still leaves 6 x 26.
    for (const Case& c : {Case{1, {216, 26}}, Case{0, {6, 26}}}) {
        bar->SetVal(c.f, true);
        Step();
        Step();
        EXPECT_FLOAT_EQ(glow->sizeDelta.x, c.size.x);
        EXPECT_FLOAT_EQ(glow->sizeDelta.y, c.size.y);
    }
}

TEST_F(Widgets, RebuilderByCallingWaitsForItsCall) {
    RectTransform* rt = Rect("Layout");
    auto* rebuilder = rt->gameObject()->AddComponent<RtRebuilder>();
    // Frames alone must not start a rebuild; the count stays 0 until the call below.
    Steps(3);
    EXPECT_EQ(rebuilder->rebuilds, 0);
    rebuilder->Rebuild();
    rebuilder->Rebuild();  // replaces the pending one
    Steps(2);
    // Two calls in the same frame end in one rebuild.
    EXPECT_EQ(rebuilder->rebuilds, 1);
}

TEST_F(Widgets, OneLinersShowHideAndPassOn) {
    GameObject* target = GameObject::Create("Target");
    target->SetActive(false);
    auto* setter = GameObject::Create("Setter")->AddComponent<PublicSetActive>();
    setter->objectToActive = target;
    setter->SetActiveObject();
    EXPECT_TRUE(target->activeSelf());
    auto* disabler = target->AddComponent<SelfDisable>();
    disabler->Disable();
    // Checked without a step: the object is hidden inside the call.
    EXPECT_FALSE(target->activeSelf());

    // Hidden with its parent, it stays hidden when the parent shows again.
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<SelfDisableWhenParentDisable>();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeSelf());

    int lightOffs = 0;
    // Added before the object below is made, because the event is sent while the component is
    // being added. No step runs before the count is checked.
    UI_ButtonHighlighter::LightOffEvent.Add([&](UI_ButtonHighlighter::ButtonType) { ++lightOffs; });
    GameObject::Create("LightOff")->AddComponent<UI_ButtonLightOffOnEnable>();
    EXPECT_EQ(lightOffs, 1);

    GameObject* doomed = GameObject::Create("Doomed");
    // The reference turns null when the object is destroyed, while the plain pointer would be left
    // dangling.
    engine::Ref<GameObject> ref(doomed);
    doomed->AddComponent<SelfDestroy>()->delay = 0.5f;
    // After 0.2 s the delay of 0.5 s is still running; after 0.7 s in all it is over.
    Run(0.2f);
    EXPECT_TRUE(ref.get());
    Run(0.5f);
    EXPECT_FALSE(ref.get());
}

// The grid of a curved image: one cell for sizes below 1, an undistorted grid under flat curves at
// 1, columns lifted by the column curve and rows pushed sideways by the row curve.
TEST_F(Widgets, CurvedImageBuildsItsGridAndBendsIt) {
    using engine::AnimationCurve;
    // A curve value of 1 leaves the grid in place; the distance from 1 is what bends it. At the
    // top right the column curve gives (2 - 1) x 100 x 0.5 = 50 upwards, and the row curve gives
    // (0 - 1) x 100 = -100 sideways.
    struct Case {
        const char* name;
        int xSize, ySize;
        AnimationCurve curveX, curveY;
        float force;
        // Expected position of the last vertex (top right) and of vertex 1 (bottom row, column 1).
        engine::Vec2 topRight, second;
    };
    // A 300 x 200 rectangle with its pivot in the middle: left -150, bottom -100.
    const Case cases[] = {
        {"size 0", 0, 0, AnimationCurve::Constant(0, 1, 1), AnimationCurve::Constant(0, 1, 1), 1, {150, 100}, {150, -100}},
        {"flat", 3, 2, AnimationCurve::Constant(0, 1, 1), AnimationCurve::Constant(0, 1, 1), 1, {150, 100}, {-50, -100}},
        // The column curve runs 1 -> 2: the right edge rises by one row (100) x force 0.5.
        {"columns", 3, 2, AnimationCurve::Linear(0, 1, 1, 2), AnimationCurve::Constant(0, 1, 1), 0.5f, {150, 150},
         {-50, -100 + 50.0f / 3}},
        // The row curve runs 1 -> 0: the top row moves left by one column (100).
        {"rows", 3, 2, AnimationCurve::Constant(0, 1, 1), AnimationCurve::Linear(0, 1, 1, 0), 1, {50, 100}, {-50, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Rect("Curve");
        rt->sizeDelta = {300, 200};
        auto* curve = rt->gameObject()->AddComponent<UIImageCurve>();
        curve->xSize = c.xSize;
        curve->ySize = c.ySize;
        curve->CurveX = c.curveX;
        curve->CurveY = c.curveY;
        curve->ForceCurve = c.force;
        Step();
        UIImageCurve::Mesh mesh;
        curve->PopulateMesh(mesh);
        // Sizes below 1 count as 1, so size 0 still gives one cell with four vertices.
        const int xs = std::max(1, c.xSize), ys = std::max(1, c.ySize);
        // A grid has one more vertex than cells in each direction: 3 x 2 cells need 4 x 3 = 12
        // vertices, and two triangles per cell make 36 indices.
        ASSERT_EQ(mesh.positions.size(), static_cast<size_t>((xs + 1) * (ys + 1)));
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        ASSERT_EQ(mesh.indices.size(), static_cast<size_t>(6 * xs * ys));
        // Vertices run row by row, so the one above vertex 0 is xs + 1. For three columns the
        // first cell is 0, 4, 1 and 1, 4, 5.
        EXPECT_EQ(std::vector<int>(mesh.indices.begin(), mesh.indices.begin() + 6),
                  (std::vector<int>{0, xs + 1, 1, 1, xs + 1, xs + 2}));
        EXPECT_NEAR(mesh.positions.back().x, c.topRight.x, 1e-3);
        EXPECT_NEAR(mesh.positions.back().y, c.topRight.y, 1e-3);
        // Column 1 of 3 reads the rising curve at 1/3, which gives 4/3: a lift of 1/3 x 100 x 0.5
        // = 16.67. In the row case this vertex lies on the bottom row, where the curve is still 1,
        // so it does not move.
        EXPECT_NEAR(mesh.positions[1].x, c.second.x, 1e-3);
        EXPECT_NEAR(mesh.positions[1].y, c.second.y, 1e-3);
        EXPECT_FLOAT_EQ(mesh.uvs.back().x, 1);
        EXPECT_FLOAT_EQ(mesh.uvs.back().y, 1);
        // Texture coordinates follow the flat grid and not the bent places, so the picture bends
        // along with the mesh.
        EXPECT_FLOAT_EQ(mesh.uvs[1].x, 1.0f / xs);
        EXPECT_EQ(curve->verticesRun.size(), mesh.positions.size());
        EXPECT_TRUE(curve->isInitVertices);
        // Removed at once, so the next row starts without this rectangle.
        GameObject::DestroyImmediate(rt->gameObject());
    }
}

// Drawn as one textured mesh; built once while still, rebuilt every frame while its curves scroll.
TEST_F(Widgets, CurvedImageDrawsItsMeshAndRebuildsOnlyWhileAnimated) {
    RectTransform* rt = Rect("Banner");
    rt->sizeDelta = {300, 200};
    auto* curve = rt->gameObject()->AddComponent<UIImageCurve>();
    curve->texture = "art/ui/coin.svg";
    curve->xSize = 4;
    curve->ySize = 1;
    curve->CurveX = engine::AnimationCurve::Constant(0, 1, 1);
    curve->CurveY = engine::AnimationCurve::Constant(0, 1, 1);
    Step();
    // Looks the command up anew at each use, so no pointer is kept from one frame to the next. The
    // cast gives both returns the same type, which the lambda needs to deduce its result.
    auto drawn = [] {
        for (const engine::DrawCommand& c : engine::Renderer::Get().LastFrame())
            if (c.owner == "Banner" && c.kind == engine::DrawKind::Mesh) return &c;
        return static_cast<const engine::DrawCommand*>(nullptr);
    };
    ASSERT_NE(drawn(), nullptr);
    EXPECT_NE(drawn()->image, nullptr);
    // 4 x 1 cells: 5 x 2 = 10 vertices and 4 x 6 = 24 indices.
    EXPECT_EQ(drawn()->points.size(), 10u);
    EXPECT_EQ(drawn()->uvs.size(), 10u);
    EXPECT_EQ(drawn()->indices.size(), 24u);
    // The right end of the top row, kept as the reference for the checks below.
    const engine::Vec3 still = curve->verticesRun.back();

    // Still: a changed curve is not picked up.
    curve->CurveX = engine::AnimationCurve::Linear(0, 1, 1, 2);
    Steps(2);
    EXPECT_FLOAT_EQ(curve->verticesRun.back().y, still.y);

    // Scrolling: the curve time grows by the frame time x TimeScale and the grid follows it.
    curve->isEnableTime = true;
    curve->TimeScale = 10;
    curve->CurveX = engine::AnimationCurve::Linear(0, 1, 1, 2);
    Step(0.01f);
    EXPECT_NEAR(curve->AddedTime, 0.1f, 1e-5);
    // The time keeps growing past the last key, so the curve has to repeat instead of holding its
    // end value.
    EXPECT_EQ(curve->CurveX.postWrapMode, engine::CurveWrapMode::Loop);
    // The right column reads the curve at 1.1, wrapped to 0.1: 1.1, so it sits 0.1 x 200 above its place.
    EXPECT_NEAR(curve->verticesRun.back().y, still.y + 20, 1e-2);
    curve->isEnableTime = false;
    Step();
    // Switching the time off also sets it back to zero, so a later start does not go on from the
    // old place.
    EXPECT_FLOAT_EQ(curve->AddedTime, 0);
}

namespace {
// The smallest skeleton the coin can play: one bone, one slot and the animations whose names the
// test expects. Of the durations only the 0.3 s of impact is timed below.
const char* kCoinSkeleton = R"({"bones": [{"name": "root"}],
  "slots": [{"name": "coin", "bone": "root", "attachment": "coin"}],
  "skins": {"default": {"coin": {"coin": {"shape": "circle", "size": [1, 1]}}}},
  "animations": {"idle": {"duration": 1}, "impact": {"duration": 0.3}, "rotate": {"duration": 0.5},
                 "rotateWithSize": {"duration": 0.5}, "staticSize": {"duration": 0.5}}})";
}  // namespace

TEST_F(Widgets, RewardCoinIdlesSpinsAndReportsItsClick) {
    // The coin is handed a plain pointer while the test keeps ownership, so the data has to
    // outlive the coin.
    std::unique_ptr<engine::SkeletonData> data = engine::SkeletonData::FromJsonText(kCoinSkeleton, "coin");
    ASSERT_NE(data, nullptr);
    RectTransform* rt = Rect("RewardCoin");
    auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
    auto* coin = rt->gameObject()->AddComponent<UIRewardedCoin>();
    coin->SetSkeletonData(data.get());
    int clicks = 0;
    std::vector<RectTransform*> moved;
    coin->OnClickComplete.Add([&] { ++clicks; });
    coin->OnMoveUpComplete.Add([&](RectTransform* r) { moved.push_back(r); });
    Step();
    auto current = [coin] { return coin->state()->GetCurrent(0); };
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->AnimationName(), "idle");

    coin->PlayClick();
    EXPECT_EQ(current()->AnimationName(), "impact");
    EXPECT_FLOAT_EQ(coin->timeScale, 3);
    // 0.05 s at time scale 3 play 0.15 s, half of the impact, so nothing may be reported yet.
    Step(0.05f);
    EXPECT_EQ(clicks, 0);
    Steps(3, 0.05f);  // 0.3 s of impact at time scale 3 take 0.1 s
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(moved, std::vector<RectTransform*>{rt});

    coin->PlayRotate();
    // Checked before any step, while the animator has had no frame to use the trigger up.
    EXPECT_TRUE(animator->IsTriggerSet("Move"));
    EXPECT_EQ(current()->AnimationName(), "rotate");
    EXPECT_FLOAT_EQ(coin->timeScale, 3);
    coin->StopRotate();
    EXPECT_EQ(current()->AnimationName(), "rotateWithSize");
    EXPECT_FLOAT_EQ(coin->timeScale, 1);
    coin->EndMove();
    EXPECT_EQ(current()->AnimationName(), "staticSize");
    // Since the first click each event has been sent exactly once more.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(moved.size(), 2u);

    coin->ChangeState(UIRewardedCoin::ECoinState::Rotate);
    EXPECT_EQ(coin->coinState, UIRewardedCoin::ECoinState::Rotate);
    // Destroyed here, before the skeleton data and the counters its listeners write to go out of
    // scope.
    GameObject::DestroyImmediate(rt->gameObject());
}

TEST_F(Widgets, WorldFollowersSitWhereTheirObjectIsOnScreen) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    // Half the view is 5 units high, so 960 px cover 10 units and one unit is 96 px. The object at
    // -2.5 lies 240 px below the middle: 480 - 240 = 240.
    camera->AddComponent<engine::Camera>()->orthographicSize = 5;
    RectTransform* canvasRect = Rect("FollowCanvas");
    // Twice the screen in each direction, so a follower that took over plain pixels would end up
    // in the wrong place.
    canvasRect->sizeDelta = {1080, 1920};
    auto* creator = GameObject::Create("Creator")->AddComponent<WorldToCanvasCreator>();
    creator->parentTr = canvasRect;
    creator->targetCanvas = canvasRect;

    GameObject* tmpl = GameObject::Create("Follower");
    auto* holder = tmpl->AddComponent<RectTransform>();
    // Points at the template's own rectangle. The copy has to point at its own instead, or each
    // follower would move the template.
    tmpl->AddComponent<WorldToCanvasUpdater>()->holder = holder;
    tmpl->SetActive(false);
    GameObject* target = GameObject::Create("Tracked");
    target->transform().SetPosition({0, -2.5f, 0});  // screen (270, 240) of 540 x 960

    WorldToCanvasUpdater* follower = creator->Create(target, tmpl);
    ASSERT_NE(follower, nullptr);
    // The template is inactive, so the copy is switched on by hand before the step.
    follower->gameObject()->SetActive(true);
    EXPECT_EQ(follower->transform().parent(), &canvasRect->transform());
    // The offset is added in canvas units after the percentages are applied: 1080 x 50 % + 10 =
    // 550 and 1920 x 25 % - 20 = 460.
    follower->ChangeOffset(10, -20);
    Step();
    EXPECT_NEAR(follower->targetPersentPos.x, 50, 1e-3);
    EXPECT_NEAR(follower->targetPersentPos.y, 25, 1e-3);
    RectTransform* moved = follower->holder.get();
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, holder);  // the copy's own rectangle
    EXPECT_NEAR(moved->anchoredPosition.x, 550, 1e-2);
    EXPECT_NEAR(moved->anchoredPosition.y, 460, 1e-2);

    engine::Log::StartCapture();
    // A template without the updater gives null and a message, not a half-working copy.
    EXPECT_EQ(creator->Create(target, GameObject::Create("NoUpdater")), nullptr);
    EXPECT_TRUE(Logged("has no WorldToCanvasUpdater"));
}

TEST_F(Widgets, RandomDelayTriggerSetsItsTriggerAfterTheDelayOfItsState) {
    GameObject* prop = GameObject::Create("Prop");
    auto* animator = prop->AddComponent<engine::Animator>();
    for (const char* name : {"Idle", "Blink", "Other"}) {
        engine::AnimatorStateData state;
        state.name = name;
        animator->states.push_back(state);
    }
    auto* sequence = prop->AddComponent<AnimatorSequenceTrigger>();
    sequence->triggerName = "Blink";
    // Equal limits take the chance out of the delay: it is exactly 0.5 s.
    sequence->minDelay = sequence->maxDelay = 0.5f;
    prop->AddComponent<RandomDelayTrigger>()->stateName = "Idle";
    animator->Play("Other");
    // One second in another state is twice the delay, yet nothing may fire, since the trigger
    // waits for Idle.
    Run(1);
    EXPECT_TRUE(animator->IsInState("Other"));
    animator->Play("Idle");
    // The delay counts from entering Idle: at 0.4 s it is still running, at 0.6 s it has passed
    // and the trigger has led to Blink.
    Run(0.4f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Run(0.2f);
    EXPECT_TRUE(animator->IsInState("Blink"));
}

TEST_F(Widgets, CoinsChestContainerShowsTheLevelsTreasure) {
    for (bool withChest : {true, false}) {
        SCOPED_TRACE(withChest);
        GameObject* chest = withChest ? GameObject::Create("LevelChest") : nullptr;
        if (chest) chest->AddComponent<Chest>();
        auto* container = GameObject::Create("Reward")->AddComponent<CoinsChestContainer>();
        container->Coins = GameObject::Create("CoinsArt");
        container->Chest = GameObject::Create("ChestArt");
        // The container chooses between the two pictures in this frame, after both have been
        // assigned.
        Step();
        EXPECT_EQ(container->Chest->activeSelf(), withChest);
        EXPECT_EQ(container->Coins->activeSelf(), !withChest);
        // Removed at once, because the second round expects a scene without a chest.
        if (chest) GameObject::DestroyImmediate(chest);
    }
}

}  // namespace
