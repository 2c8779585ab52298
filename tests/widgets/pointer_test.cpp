// Pointer routing: which widget (or collider) gets down, up, click and drag events.
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "engine/physics/colliders.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/selectable.h"

using namespace engine;

namespace {

// Records every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    // Overwritten by each event, so a test has to read them before it sends the next one.
    Vec2 lastDelta, lastPosition;
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("end", d); }

private:
    void Note(const char* what, PointerEventData& d) {
        events.push_back(what);
        lastDelta = d.delta;
        lastPosition = d.position;
    }
};

class PointerTest : public ui_test::UiTest {
protected:
    // A 200 x 100 canvas-unit button at the canvas centre: 100 x 50 screen pixels around (270, 480).
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, int* clicks) {
        RectTransform* rt = Widget(name, parent, pos, {200, 100});
        // The Image gives the button an area the pointer can hit and is also the graphic the
        // button tints.
        Add<Image>(rt)->color = Color::Gray();
        Button* b = Add<Button>(rt);
        // The listener keeps the raw pointer, so the counter must live as long as the button can
        // be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerTest, ClickAtButtonCentreFiresOnceAndBesideItNothing) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas->gameObject(), "Play", {0, 0}, &clicks);
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    Click({270 + 60, 480});  // 10 px right of the right edge
    Click({270, 480 - 30});  // 5 px below the bottom edge
    EXPECT_EQ(clicks, 1);
    // The top right corner is at (320, 505), so (319, 504) lies one pixel inside both edges.
    Click({270 + 49, 480 + 24});  // just inside the corner
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ReleaseOutsideThePressedButtonIsNoClick) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas->gameObject(), "Play", {0, 0}, &clicks);
    Press({270, 480});
    // The press was on the button but the release is over nothing, and a click needs both on the
    // same object.
    Release({100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ButtonUnderNonInteractableCanvasGroupGetsNothing) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Widget("Panel", canvas->gameObject(), {0, 0}, {600, 600});
    auto* group = Add<CanvasGroup>(panel);
    group->interactable = false;
    int clicks = 0;
    Button* b = MakeButton(panel->gameObject(), "Play", {0, 0}, &clicks);
    auto* rec = b->gameObject()->AddComponent<Recorder>();  // the button's own object blocks the pointer
    Click({270, 480});
    EXPECT_EQ(clicks, 0);
    // The button's own flag is still true; the group on its parent makes it non-interactable and
    // puts it in the Disabled state.
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
    group->interactable = true;
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(rec->events.empty());
}

TEST_F(PointerTest, CanvasGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    Canvas* canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton(canvas->gameObject(), "Below", {0, 0}, &below);
    // The overlay has no graphic itself, so what can be hit in it is the button it holds. Being
    // the later sibling, it lies above the first button.
    RectTransform* overlay = Widget("Overlay", canvas->gameObject(), {0, 0}, {600, 600});
    auto* group = Add<CanvasGroup>(overlay);
    MakeButton(overlay->gameObject(), "Above", {0, 0}, &above);
    Click({270, 480});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // The setting reaches the button inside the group, so the same click now falls through to the
    // one beneath.
    group->blocksRaycasts = false;
    Click({270, 480});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(PointerTest, HigherSiblingTakesTheClickFromTheOneBeneath) {
    Canvas* canvas = MakeCanvas();
    int first = 0, second = 0;
    Button* a = MakeButton(canvas->gameObject(), "First", {0, 0}, &first);
    // 50 canvas units are 25 pixels: Second covers x 245 to 345 and First 220 to 320. So x 270 is
    // inside both, and x 230 is inside First alone.
    MakeButton(canvas->gameObject(), "Second", {50, 0}, &second);  // overlaps First on its right part
    Click({270, 480});  // inside both
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    Click({270 - 40, 480});  // only First
    EXPECT_EQ(first, 1);
    a->transform().SetAsLastSibling();  // now First is on top
    Click({270, 480});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(PointerTest, HigherSortingOrderCanvasIsOnTop) {
    Canvas* top = MakeCanvas("Top", 5);
    // Both canvases hold a button at the same place, so the sorting order has to decide and not
    // the order of creation.
    Canvas* bottom = MakeCanvas("Bottom", 0);  // made later, drawn first
    int t = 0, b = 0;
    MakeButton(top->gameObject(), "T", {0, 0}, &t);
    MakeButton(bottom->gameObject(), "B", {0, 0}, &b);
    Click({270, 480});
    EXPECT_EQ(t, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(PointerTest, ClickOnTextBubblesToTheButtonAbove) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas->gameObject(), "Play", {0, 0}, &clicks);
    RectTransform* label = Widget("Label", b->gameObject(), {0, 0}, {200, 100});
    Add<Image>(label);  // a ray-cast target child without handlers
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, NonTargetGraphicIsNotHit) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas->gameObject(), "Play", {0, 0}, &clicks);
    // 400 units make a 200 pixel square, which hides the whole button. Without any handler it
    // still stops the pointer, because it is a sibling of the button and not its child, so the
    // event does not climb to the button.
    RectTransform* cover = Widget("Cover", canvas->gameObject(), {0, 0}, {400, 400});
    Image* img = Add<Image>(cover);
    Click({270, 480});
    EXPECT_EQ(clicks, 0);
    img->raycastTarget = false;
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, SwitchedOffRaycasterLetsTheCanvasBeClickedThrough) {
    Canvas* top = MakeCanvas("Top", 1);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    int t = 0, b = 0;
    MakeButton(top->gameObject(), "T", {0, 0}, &t);
    MakeButton(bottom->gameObject(), "B", {0, 0}, &b);
    // The canvas and its button stay enabled; switching off the raycaster is enough to take them
    // out of the hit test.
    top->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Click({270, 480});
    EXPECT_EQ(t, 0);
    EXPECT_EQ(b, 1);
}

class ColliderPointerTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        // The physics pick takes its layer mask from this name: the hook test below sees the mask
        // 1 << 8.
        Layers::SetName(8, "Buttons");
        // The renderer is shared between tests, so the camera is put back to its defaults. At 960
        // pixels for 10 units, one world unit is 96 pixels and the origin is at (270, 480).
        Renderer::Get().MainCamera() = Camera2D{};  // 5 units half height, centred on 0
    }
    // A 1 x 1 box collider at the world origin (the screen centre) on the given layer.
    Recorder* MakeLever(int layer) {
        GameObject* go = GameObject::Create("Lever");
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        // One unit is 96 pixels, so the box covers x 222 to 318 and y 432 to 528.
        box->SetSize({1, 1});
        return go->AddComponent<Recorder>();
    }
};

TEST_F(ColliderPointerTest, PointerOverNoWidgetReachesColliderOnButtonsLayer) {
    // An empty canvas does not stand in the way of the collider.
    MakeCanvas();
    Recorder* lever = MakeLever(8);
    Click({270, 480});
    EXPECT_EQ(lever->events, (std::vector<std::string>{"down", "up", "click"}));
    // The query is about widgets: it stays false although a collider has just taken the click.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(ColliderPointerTest, ColliderOffTheButtonsLayerGetsNothing) {
    // Same place and size as in the test before, so the layer alone makes the difference.
    Recorder* lever = MakeLever(0);
    Click({270, 480});
    EXPECT_TRUE(lever->events.empty());
}

TEST_F(ColliderPointerTest, WidgetOverTheColliderTakesTheEventFirst) {
    Canvas* canvas = MakeCanvas();
    Recorder* lever = MakeLever(8);
    int clicks = 0;
    MakeButton(canvas->gameObject(), "Hud", {0, 0}, &clicks);
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(lever->events.empty());
}

TEST_F(ColliderPointerTest, PickHookReplacesThePhysicsPick) {
    // On layer 0, and far from the click at (10, 10), the lever could not be found by the normal
    // pick; events that reach it must come through the hook.
    Recorder* lever = MakeLever(0);
    std::uint32_t askedMask = 0;
    EventSystem::physicsPick = [&](Vec2, std::uint32_t mask) -> GameObject* {
        askedMask = mask;
        return lever->gameObject();
    };
    Click({10, 10});
    // The hook is static and its lambda refers to locals of this test, so it must be cleared
    // before they go out of scope.
    EventSystem::physicsPick = nullptr;
    EXPECT_EQ(askedMask, 1u << 8);
    EXPECT_EQ(lever->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PointerTest, DragPastThresholdSendsBeginDragAndEndWithDeltas) {
    Canvas* canvas = MakeCanvas();
    RectTransform* pad = Widget("Pad", canvas->gameObject(), {0, 0}, {400, 400});
    Add<Image>(pad);
    Recorder* rec = Add<Recorder>(pad);
    Press({270, 480});
    // Four pixels from the press are not enough to begin a drag, so nothing is sent yet.
    MoveTo({274, 480});  // under the threshold
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down"}));
    // One move past the threshold sends both the begin and the first drag event.
    MoveTo({290, 490});
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag"}));
    // The delta counts from the previous pointer position, not from the press: 290 - 274 = 16 and
    // 490 - 480 = 10.
    EXPECT_EQ(rec->lastDelta, (Vec2{16, 10}));
    EXPECT_EQ(rec->lastPosition, (Vec2{290, 490}));
    Release({290, 490});
    // The same object took the press and the drag, so the release over it still clicks.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
}

TEST_F(PointerTest, DragTakenByScrollViewCancelsTheButtonClickAndMovesContent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = Widget("Scroll", canvas->gameObject(), {0, 0}, {400, 400});
    Add<Image>(view);
    Add<Mask>(view);
    auto* scroll = Add<ScrollRect>(view);
    RectTransform* content = Widget("Content", view->gameObject(), {0, 0}, {400, 1200});
    // Anchor and pivot at the top edge make anchoredPosition.y the distance scrolled: 0 at the
    // start, growing as the content moves up.
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // With inertia the content could go on moving after the release, and the exact distances below
    // would not hold.
    scroll->inertia = false;
    int clicks = 0;
    Button* row = MakeButton(content->gameObject(), "Row", {0, -150}, &clicks);
    // MakeButton places the row relative to the centre of its parent; this moves the anchor to the
    // top of the content, so -150 now means 150 units below that edge.
    row->GetComponent<RectTransform>()->anchorMin = row->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    Step();
    // The view's top is at y 580 and the row's centre 75 pixels below it, so this is (270, 505).
    // The point is kept and used again after the content has moved.
    Vec2 rowScreen = content->transform().GetChild(0)->position().xy();
    Press(rowScreen);
    // This move passes the threshold and starts the drag; the content is measured from here, not
    // from the press.
    MoveTo(rowScreen + Vec2{0, 20});
    MoveTo(rowScreen + Vec2{0, 60});  // 60 screen px = 120 canvas units up
    Release(rowScreen + Vec2{0, 60});
    // The pointer is still over the row at the release: the row moved up 40 pixels and covers y
    // 520 to 570, and the release is at 565. The click is lost because the scroll view, another
    // object than the pressed button, took the drag.
    EXPECT_EQ(clicks, 0);
    // The drag starts where the threshold was passed: 40 screen px = 80 canvas units up.
    EXPECT_NEAR(content->anchoredPosition.y, 80, 0.01f);
    // Clamped: it cannot go past the end (1200 - 400 = 800 units).
    Press(rowScreen);
    MoveTo(rowScreen + Vec2{0, 30});
    // The drag asks for 450 pixels, or 900 units, on top of the 80 already scrolled; 980 is cut to
    // the limit of 800.
    MoveTo(rowScreen + Vec2{0, 480});
    Release(rowScreen + Vec2{0, 480});
    EXPECT_NEAR(content->anchoredPosition.y, 800, 0.01f);
    // The vertical position is normalized from the bottom, so 0 means scrolled to the end.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3f);
}

TEST_F(PointerTest, MaskHidesAndBlocksChildrenOutsideIt) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = Widget("View", canvas->gameObject(), {0, 0}, {200, 200});
    // Not a pointer target, so the mask has to work without its own graphic being hit.
    Add<Image>(view)->raycastTarget = false;
    Add<Mask>(view);
    int clicks = 0;
    MakeButton(view->gameObject(), "Far", {0, 300}, &clicks);  // 150 canvas units above the mask's top
    // The point is the centre of the button, but the mask covers y 430 to 530, so the press at 630
    // is cut off.
    Click({270, 480 + 150});
    EXPECT_EQ(clicks, 0);
    // The button's draw command carries the mask's screen rectangle as its clip.
    bool found = false;
    for (const DrawCommand& c : Renderer::Get().LastFrame())
        if (c.owner == "Far") {
            found = true;
            EXPECT_TRUE(c.clipped);
            // The mask is 200 units or 100 pixels wide around x 270, so its left edge is at 270 -
            // 50 = 220.
            EXPECT_NEAR(c.clip.x, 220, 0.01f);
            EXPECT_NEAR(c.clip.width, 100, 0.01f);
        }
    // Without this check the loop would pass silently if no command of the button were in the
    // frame.
    EXPECT_TRUE(found);
}

TEST_F(PointerTest, PressedLookTintsTheTargetGraphicAndDisabledLookShowsWhenNotInteractable) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas->gameObject(), "Play", {0, 0}, &clicks);
    Graphic* g = b->targetGraphic.get();
    // Stops the test here, since the lines below use the pointer. The button found its graphic
    // without being given one.
    ASSERT_NE(g, nullptr);
    Press({270, 480});
    EXPECT_EQ(g->tint(), b->colors.pressedColor);
    Release({270, 480});
    EXPECT_EQ(g->tint(), b->colors.normalColor);
    b->interactable = false;
    // The flag is a plain field, so a frame is run before the disabled tint is checked.
    Step();
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
    Click({270, 480});
    EXPECT_EQ(clicks, 1);  // the first press-release made one click
}

TEST_F(PointerTest, ToggleFlipsOnClickAndReportsTheValue) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Widget("Sound", canvas->gameObject(), {0, 0}, {200, 100});
    Add<Image>(rt);
    auto* toggle = Add<Toggle>(rt);
    RectTransform* check = Widget("Check", rt->gameObject(), {0, 0}, {50, 50});
    Image* mark = Add<Image>(check);
    // The mark lies over the click point; as a non-target it leaves the hit to the toggle's own
    // Image.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Step();
    // The toggle starts on without being set, so its mark is fully shown.
    EXPECT_EQ(mark->canvasAlpha(), 1.0f);
    Click({270, 480});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(mark->canvasAlpha(), 0.0f);
    Click({270, 480});
    // Two clicks give two reports; the starting value was not reported although the listener was
    // there before the first frame.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace

namespace {

TEST_F(ColliderPointerTest, WorldCanvasIsDrawnInTheWorldAndHitThroughTheCamera) {
    GameObject* go = GameObject::Create("Sign");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    go->AddComponent<GraphicRaycaster>();
    canvas->rectTransform()->sizeDelta = {200, 100};
    go->transform().SetPosition({1, 0, 0});
    // 200 x 100 canvas units times 0.01. Centred on x 1, the sign covers world x 0 to 2.
    go->transform().SetLocalScale({0.01f, 0.01f, 1});  // 2 x 1 world units
    RectTransform* rt = Widget("Plate", go, {0, 0}, {0, 0});
    // The plate has zero size of its own and takes the whole canvas rectangle this way.
    rt->StretchToParent();
    Add<Image>(rt);
    int clicks = 0;
    Add<Button>(rt)->onClick.AddListener([&] { ++clicks; });
    Step();
    auto frame = Renderer::Get().LastFrame();
    // Must stop the test on failure, because the next lines read frame[0].
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].space, DrawSpace::World);
    EXPECT_NEAR(frame[0].size.x, 2, 1e-4f);
    EXPECT_NEAR(frame[0].center.x, 1, 1e-4f);
    // 96 pixels make one world unit, so the pointer is at x 452.4, just inside the right edge at
    // world x 2.
    Click({270 + 96 * 1.9f, 480});  // world x 1.9: on the plate
    EXPECT_EQ(clicks, 1);
    Click({270 - 10, 480});  // world x -0.1: beside it
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// A target for click events wired in a data file.
class ClickCounter : public Component {
public:
    int count = 0;
    void Count() { ++count; }
};

}  // namespace

// The data file in the next test names the component and its method as text; registering both
// under these names lets that text be resolved.
LF_REGISTER_COMPONENT(ClickCounter)
LF_REGISTER_METHOD(ClickCounter, Count)

namespace {

TEST_F(PointerTest, ButtonFromDataFileCallsItsWiredOperationThenRuntimeListeners) {
    // The button's call refers to id 7, the ClickCounter on the root, so the link crosses from a
    // child to its parent inside the file.
    WriteContent("resources/UI/Wired.json", R"({"root": {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "GraphicRaycaster"},
        {"type": "ClickCounter", "id": 7}],
      "children": [{"name": "Go", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 120]},
        {"type": "Image", "color": "#3A7BD5"},
        {"type": "Button", "onClick": [{"target": {"ref": 7}, "method": "Count"}]}]}]}})");
    // The template name is the path below "resources" without the extension.
    GameObject* root = Instantiate(TemplateRef{"UI/Wired"});
    ASSERT_NE(root, nullptr);
    auto* counter = root->GetComponent<ClickCounter>();
    Button* b = root->GetComponentInChildren<Button>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->onClick.persistentCalls().size(), 1u);
    std::vector<std::string> order;
    // Notes whether the wired call had already run: a count of 1 at this moment means it came
    // first.
    b->onClick.AddListener([&] { order.push_back(counter->count == 1 ? "after" : "before"); });
    Click({270, 480});
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"after"}));
    b->onClick.RemoveAllListeners();  // run-time listeners only
    Click({270, 480});
    // The call wired in the file survives the removal and counts again, while the run-time
    // listener adds nothing more.
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(order.size(), 1u);
}

}  // namespace

namespace {
// Records the collider pointer and visibility notices of its object.
class Notices : public Component {
public:
    // Filled by overrides of Component's own notices; unlike Recorder, this class implements no
    // pointer handler interface.
    std::vector<std::string> events;
    void OnMouseDown() override { events.push_back("down"); }
    void OnMouseUp() override { events.push_back("up"); }
    void OnMouseUpAsButton() override { events.push_back("button"); }
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};
}  // namespace

TEST_F(ColliderPointerTest, ColliderNoticesReachEveryLayerButIgnoreRaycasts) {
    struct Case {
        int layer;
        Vec2 releaseAt;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, {270, 480}, {"down", "up", "button"}},
        {11, {270, 480}, {"down", "up", "button"}},
        {0, {100, 100}, {"down", "up"}},  // released away from it: no release over the collider
        {2, {270, 480}, {}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Coin");
        go->SetLayer(c.layer);
        go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        Notices* n = go->AddComponent<Notices>();
        Press({270, 480});
        Release(c.releaseAt);
        EXPECT_EQ(n->events, c.expected) << "layer " << c.layer;
        // Removed at once, because the coin of the next case is created at the same spot and must
        // be the one that is hit.
        Object::DestroyImmediate(go);
    }
}

TEST_F(ColliderPointerTest, AWidgetOverTheColliderKeepsItsNotices) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas->gameObject(), "Hud", {0, 0}, &clicks);
    GameObject* go = GameObject::Create("Coin");
    // The coin stays on its default layer, at the world origin beneath the button.
    go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Notices* n = go->AddComponent<Notices>();
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(n->events.empty());
}

TEST_F(ColliderPointerTest, ASpriteTellsWhenItComesIntoViewAndLeavesIt) {
    GameObject* go = GameObject::Create("Reward");
    go->AddComponent<SpriteRenderer>();
    Notices* n = go->AddComponent<Notices>();
    Step();
    // A second frame in view must not send the notice again.
    Step();
    EXPECT_EQ(n->events, (std::vector<std::string>{"visible"}));
    // The view reaches 270 / 96, about 2.8 units, to each side, so x 20 is far outside.
    go->transform().SetPosition({20, 0, 0});
    Step();
    EXPECT_EQ(n->events, (std::vector<std::string>{"visible", "invisible"}));
    go->transform().SetPosition({0, 0, 0});
    Step();
    // Switching the renderer off sends the invisible notice straight away; no frame is run before
    // the check.
    go->GetComponent<SpriteRenderer>()->SetEnabled(false);
    EXPECT_EQ(n->events, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
}
