// Rectangles, canvas scaling and layout groups.
#include "ui_fixture.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/screen.h"

using namespace engine;

namespace {

// Checks where rectangles end up after a layout pass, mostly without drawing. A test creates
// widgets under a canvas of 1080 x 1920 units, sets anchors or layout components, forces a rebuild
// and compares the computed rectangles. Values set on a widget or group take effect at the next
// rebuild, so a test that changes them rebuilds again before reading. Coordinates start at the
// bottom left with y upwards, and one unit is half a screen pixel. The last two tests run a full
// frame and read draw commands instead.
class LayoutTest : public ui_test::UiTest {
protected:
    // Rectangle of a widget in canvas units, origin at the canvas's bottom-left.
    static Rect R(RectTransform* rt) { return rt->canvasRect(); }
};

// Takes the bottom-left corner and the size. A failure is reported at these lines and not at the
// caller's, so the printed values have to tell which rectangle was meant.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(LayoutTest, ScalerFitsTheReferenceResolutionToTheScreen) {
    Canvas* c = MakeCanvas();
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
    // 540 pixels over a reference width of 1080 give 0.5, and 960 over 1920 gives the same.
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_EQ(c->size(), (Vec2{1080, 1920}));
    // Matching height on a wider screen keeps the height.
    auto* scaler = c->GetComponent<CanvasScaler>();
    EXPECT_NEAR(scaler->ComputeScale(1080, 1920), 1.0f, 1e-6f);
    scaler->matchWidthOrHeight = 1;
    EXPECT_NEAR(scaler->ComputeScale(2160, 1920), 1.0f, 1e-6f);
    scaler->matchWidthOrHeight = 0.5f;
    // Width alone would scale by 2 and height alone by 1. Half-way between them is the geometric
    // mean, 1.414, and not the average of 1.5.
    EXPECT_NEAR(scaler->ComputeScale(2160, 1920), std::sqrt(2.0f), 1e-5f);
}

TEST_F(LayoutTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    Canvas* c = MakeCanvas();
    // Top-right corner, 40 units in from each edge.
    RectTransform* badge = Widget("Badge", c->gameObject(), {-40, -40}, {100, 60});
    badge->anchorMin = badge->anchorMax = {1, 1};
    badge->pivot = {1, 1};
    // Stretched along the bottom with 10-unit margins, 200 high.
    RectTransform* bar = Widget("Bar", c->gameObject(), {0, 0}, {-20, 200});
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    // The bar is checked after this call too, so rebuilding one widget has to place its sibling as
    // well.
    LayoutRebuilder::ForceRebuildLayoutImmediate(badge);
    ExpectRect(R(badge), 1080 - 40 - 100, 1920 - 40 - 60, 100, 60);
    ExpectRect(R(bar), 10, 0, 1060, 200);
    // Screen pixels are half the canvas units.
    ExpectRect(badge->screenRect(), (1080 - 140) / 2.0f, (1920 - 100) / 2.0f, 50, 30);
    // Moving the Transform moves the anchored position with it.
    Vec3 p = badge->transform().position();
    badge->transform().SetPosition(p + Vec3{-10, 0, 0});  // 10 screen px = 20 units
    LayoutRebuilder::ForceRebuildLayoutImmediate(badge);
    // The move of 20 units to the left is added to the old offset: -40 - 20 = -60.
    EXPECT_NEAR(badge->anchoredPosition.x, -60, 0.01f);
}

TEST_F(LayoutTest, ExpectedSizeOfAHiddenPanelIsTheSizeItIsGivenWhenShown) {
    Canvas* c = MakeCanvas();
    // A hidden full-screen panel with a stretched frame (40-unit margins), a fixed-size header at
    // its top and a title stretched across the header, 20 in from each side.
    RectTransform* panel = Widget("Panel", c->gameObject(), {0, 0}, {0, 0});
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    RectTransform* frame = Widget("Frame", panel->gameObject(), {0, 0}, {-80, -80});
    frame->anchorMin = {0, 0};
    frame->anchorMax = {1, 1};
    RectTransform* header = Widget("Header", frame->gameObject(), {0, -10}, {600, 120});
    header->anchorMin = header->anchorMax = {0.5f, 1};
    RectTransform* title = Widget("Title", header->gameObject(), {0, 0}, {-40, 0});
    title->anchorMin = {0, 0};
    title->anchorMax = {1, 1};
    // Hiding the panel before the first rebuild leaves its widgets without a computed size, so
    // ExpectedSize must work it out from the anchors and the parents.
    panel->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
    std::vector<std::pair<RectTransform*, Vec2>> expected;
    for (RectTransform* rt : {panel, frame, header, title}) {
        EXPECT_FALSE(rt->computed());
        expected.emplace_back(rt, rt->ExpectedSize());
    }
    // The frame loses 80 units each way: 1080 - 80 and 1920 - 80. The title takes the header's 600
    // less 40, and its full height of 120.
    EXPECT_EQ(expected[1].second, (Vec2{1000, 1840}));
    EXPECT_EQ(expected[3].second, (Vec2{560, 120}));
    panel->gameObject()->SetActive(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
    for (auto& [rt, size] : expected) {
        SCOPED_TRACE(rt->gameObject()->name());
        // The comparison is exact, so the size predicted while hidden must match the computed one
        // without any rounding difference.
        EXPECT_EQ(rt->size(), size);
        EXPECT_EQ(rt->ExpectedSize(), size);  // once laid out, the computed size
    }
}

TEST_F(LayoutTest, SafeAreaAndWorldConversionsGoThroughTheCamera) {
    Canvas* c = MakeCanvas();
    // The conversions depend on the renderer's shared camera, so it is put back to its defaults
    // first.
    Renderer::Get().MainCamera() = Camera2D{};
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
    // World origin is the screen centre, i.e. the canvas centre.
    Vec2 p = c->WorldToCanvasPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 540, 0.01f);
    EXPECT_NEAR(p.y, 960, 0.01f);
    // 192 units are 96 pixels at scale 0.5, which the default camera shows as one world unit.
    Vec3 w = c->CanvasToWorldPoint({540, 960 + 192});  // 96 screen px = 1 world unit up
    EXPECT_NEAR(w.x, 0, 1e-4f);
    EXPECT_NEAR(w.y, 1, 1e-4f);
    Vec2 anchored;
    RectTransform* panel = Widget("Panel", c->gameObject(), {0, 0}, {400, 400});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    ASSERT_TRUE(RectTransformUtility::WorldToAnchoredPosition(panel, {1, 0, 0}, anchored));
    // The result is relative to the panel's anchor at the canvas centre, so one world unit to the
    // right is 192 and not 540 + 192.
    EXPECT_NEAR(anchored.x, 192, 0.01f);
    EXPECT_NEAR(anchored.y, 0, 0.01f);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 540, 960}));
    Screen::SetSafeArea({0, 40, 540, 880});
    EXPECT_EQ(Screen::safeArea().y, 40);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithSpacingPaddingAndCentreAlignment) {
    Canvas* c = MakeCanvas();
    RectTransform* list = Widget("List", c->gameObject(), {0, 0}, {600, 1000});
    auto* group = Add<VerticalLayoutGroup>(list);
    group->spacing = 20;
    // The order is left, right, top, bottom: the checks below take 10 + 10 off the width and 30
    // off the top.
    group->padding = {10, 10, 30, 0};
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* a = Widget("A", list->gameObject(), {0, 0}, {200, 100});
    RectTransform* b = Widget("B", list->gameObject(), {0, 0}, {300, 150});
    RectTransform* hidden = Widget("Hidden", list->gameObject(), {0, 0}, {300, 150});
    // A hidden child takes neither height nor spacing; counting it would push the content up and
    // break both positions below.
    hidden->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // The list spans x 240..840, y 460..1460 (top 1460). Content height 100 + 20 + 150 = 270 in the
    // 970 below the top padding: 350 above it.
    float top = 1460 - 30 - (970 - 270) / 2.0f;
    ExpectRect(R(a), 540 - 100, top - 100, 200, 100);
    ExpectRect(R(b), 540 - 150, top - 100 - 20 - 150, 300, 150);
    // Controlled sizes: the children take the width, and force-expanded heights share the rest.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = group->childForceExpandHeight = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // 600 less the side padding of 20 is 580. Of the 970 in height, 20 go to spacing and the two
    // children get 475 each, as neither asks for a height of its own.
    EXPECT_NEAR(R(a).width, 580, 0.01f);
    EXPECT_NEAR(R(a).height + R(b).height, 970 - 20, 0.01f);
    EXPECT_NEAR(R(a).height, R(b).height, 0.01f);
}

TEST_F(LayoutTest, HorizontalGroupHonoursLayoutElementsAndFlexibleSpace) {
    Canvas* c = MakeCanvas();
    RectTransform* row = Widget("Row", c->gameObject(), {0, 0}, {1000, 100});
    auto* group = Add<HorizontalLayoutGroup>(row);
    group->childControlWidth = group->childControlHeight = true;
    // With width expansion off, the spare room goes to the child that has a flexible width.
    group->childForceExpandWidth = false;
    group->spacing = 10;
    RectTransform* icon = Widget("Icon", row->gameObject(), {0, 0}, {0, 0});
    auto* e1 = Add<LayoutElement>(icon);
    e1->preferredWidth = 100;
    RectTransform* label = Widget("Label", row->gameObject(), {0, 0}, {0, 0});
    auto* e2 = Add<LayoutElement>(label);
    e2->preferredWidth = 200;
    e2->flexibleWidth = 1;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectRect(R(icon), 40, 910, 100, 100);
    // Preferred widths and spacing use 310 of the 1000 units. The remaining 690 go to the label,
    // which becomes 200 + 690 = 890 wide and starts after the icon and the gap, at 150.
    ExpectRect(R(label), 40 + 110, 910, 1000 - 110, 100);
    float mn, pref, flex;
    // Axis 0 is horizontal. The preferred width is the children's sum plus spacing, 100 + 10 +
    // 200, and the flexible shares are summed too.
    group->CalculateLayoutInput(0, mn, pref, flex);
    EXPECT_FLOAT_EQ(pref, 310);
    EXPECT_FLOAT_EQ(flex, 1);
}

TEST_F(LayoutTest, GridPlacesCellsRowByRowFromTheStartCorner) {
    Canvas* c = MakeCanvas();
    RectTransform* grid = Widget("Grid", c->gameObject(), {0, 0}, {500, 500});
    auto* g = Add<GridLayoutGroup>(grid);
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<RectTransform*> cells;
    // The cells' own size of 1 x 1 has no effect, because the grid gives them its cell size.
    for (int i = 0; i < 5; ++i) cells.push_back(Widget("Cell" + std::to_string(i), grid->gameObject(), {0, 0}, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // The grid's top-left is (290, 1210).
    ExpectRect(R(cells[0]), 290, 1210 - 80, 100, 80);
    ExpectRect(R(cells[2]), 290 + 220, 1210 - 80, 100, 80);
    // The fourth cell opens the second row, one cell height and one gap lower: 1210 - 80 - 20 - 80
    // = 1030.
    ExpectRect(R(cells[3]), 290, 1210 - 180, 100, 80);
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three columns with their gaps are 320 wide. The first cell moves to the right end of that
    // block, at 510, and not to the right edge of the 500-wide grid, which would be 690.
    EXPECT_NEAR(R(cells[0]).x, 290 + 220, 0.01f);
    float mn, pref, flex;
    g->CalculateLayoutInput(1, mn, pref, flex);
    // Axis 1 is vertical. Five cells in three columns need two rows with one gap between them, 180
    // in all.
    EXPECT_FLOAT_EQ(pref, 80 * 2 + 20);
}

TEST_F(LayoutTest, ContentSizeFitterSizesToTheGroupsPreferredSize) {
    Canvas* c = MakeCanvas();
    RectTransform* panel = Widget("Panel", c->gameObject(), {0, 0}, {10, 10});
    auto* group = Add<VerticalLayoutGroup>(panel);
    group->padding = {20, 20, 20, 20};
    group->spacing = 10;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    auto* fitter = Add<ContentSizeFitter>(panel);
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Widget("A", panel->gameObject(), {0, 0}, {300, 100});
    Widget("B", panel->gameObject(), {0, 0}, {200, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // The width is that of the widest child plus padding, 300 + 40. The height adds up both
    // children, one gap and the padding: 100 + 50 + 10 + 40.
    EXPECT_NEAR(panel->size().x, 340, 0.01f);
    EXPECT_NEAR(panel->size().y, 200, 0.01f);
    // A third child grows it at the next rebuild.
    Widget("C", panel->gameObject(), {0, 0}, {100, 40});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // The new child brings its height of 40 and one more gap of 10.
    EXPECT_NEAR(panel->size().y, 250, 0.01f);
}

TEST_F(LayoutTest, SiblingOrderIsDrawOrder) {
    Canvas* c = MakeCanvas();
    RectTransform* a = Widget("A", c->gameObject(), {0, 0}, {100, 100});
    RectTransform* b = Widget("B", c->gameObject(), {0, 0}, {100, 100});
    Add<Image>(a);
    Add<Image>(b);
    auto order = [] {
        std::string s;
        for (const DrawCommand& cmd : Renderer::Get().LastFrame()) s += cmd.owner;
        return s;
    };
    Step();
    // Joining the owners of the whole frame checks the order and also that nothing else was drawn.
    EXPECT_EQ(order(), "AB");
    a->SetAsLastSibling();
    Step();
    EXPECT_EQ(order(), "BA");
}

TEST_F(LayoutTest, CanvasGroupAlphaMultipliesIntoTheDrawnColour) {
    Canvas* c = MakeCanvas();
    RectTransform* panel = Widget("Panel", c->gameObject(), {0, 0}, {100, 100});
    auto* outer = Add<CanvasGroup>(panel);
    outer->alpha = 0.5f;
    RectTransform* inner = Widget("Inner", panel->gameObject(), {0, 0}, {100, 100});
    Add<CanvasGroup>(inner)->alpha = 0.5f;
    Image* img = Add<Image>(inner);
    img->color = Color{1, 0, 0, 0.8f};
    Step();
    // The panel has groups but no image of its own, so the inner image is the only command.
    ASSERT_EQ(Renderer::Get().LastFrame().size(), 1u);
    // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(Renderer::Get().LastFrame()[0].color.a, 0.2f, 1e-5f);
    EXPECT_EQ(Renderer::Get().LastFrame()[0].space, DrawSpace::Screen);
    outer->alpha = 0;
    Step();
    // At alpha 0 the image is left out of the frame instead of being drawn transparent.
    EXPECT_TRUE(Renderer::Get().LastFrame().empty());
}

}  // namespace
