// What images and texts draw.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rich_text.h"
#include "engine/widgets/text.h"

using namespace engine;

namespace {

// Checks images, texts and canvas skeletons by the draw commands they leave in the renderer's last
// frame. A test builds widgets on a canvas, sets their fields, calls Step and reads back the
// commands carrying the widget's name. Tests about sizes alone skip the frame and force a layout
// rebuild instead. Widgets are sized in canvas units while commands are in screen pixels at scale
// 0.5, so a 400 x 200 widget at the centre covers x 170 to 370 and y 430 to 530.
class GraphicTest : public ui_test::UiTest {
protected:
    // Returns copies in drawing order, so a result stays usable after a later Step. A widget that
    // drew nothing gives an empty vector.
    std::vector<DrawCommand> Owned(const std::string& owner) {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : Renderer::Get().LastFrame())
            if (c.owner == owner) out.push_back(c);
        return out;
    }
};

float PolygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    // The modulo joins the last point back to the first. The unit square (0,0), (1,0), (1,1),
    // (0,1) sums to 2 and so gives 1, while the same points in reverse give -1 and would fail the
    // area checks. An empty list gives 0.
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;  // positive when counter-clockwise
}

// Fill amount 0.25: a quarter of the extent (linear fills) or of the turn (radial fills). Linear
// and full-circle fills then cover a quarter of the area; a quarter of a half or quarter turn covers
// the triangle it sweeps.
TEST_F(GraphicTest, FillAmountQuarterDrawsAQuarter) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float areaShare;
    };
    // In a unit square a ray 22.5 degrees off one edge meets the far side at tan(22.5) = 0.414, so
    // the triangle covers 0.207 of the square. Stretching the square to 200 x 100 keeps that
    // share, about 4142 square pixels, but only because the angle is taken before stretching. An
    // angle measured in screen pixels would give another area.
    const float quarterOfRadial90 = std::tan(22.5f * kDeg2Rad) / 2;  // 22.5 degrees from a corner
    // For Radial180 a quarter of the half turn is 45 degrees from the middle of an edge. In the
    // unit square that sweeps a triangle with two sides of 0.5, hence 0.125.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.25f}, {Image::FillMethod::Horizontal, 1, true, 0.25f},
        {Image::FillMethod::Vertical, 0, true, 0.25f},   {Image::FillMethod::Vertical, 1, true, 0.25f},
        {Image::FillMethod::Radial360, 0, true, 0.25f},  {Image::FillMethod::Radial360, 1, false, 0.25f},
        {Image::FillMethod::Radial360, 2, false, 0.25f}, {Image::FillMethod::Radial360, 3, true, 0.25f},
        {Image::FillMethod::Radial180, 0, true, 0.125f}, {Image::FillMethod::Radial180, 3, false, 0.125f},
        {Image::FillMethod::Radial90, 0, true, quarterOfRadial90}, {Image::FillMethod::Radial90, 2, false, quarterOfRadial90},
    };
    Canvas* c = MakeCanvas();
    RectTransform* rt = Widget("Bar", c->gameObject(), {0, 0}, {400, 200});  // 200 x 100 screen px
    Image* img = Add<Image>(rt);
    img->type = Image::Type::Filled;
    img->fillAmount = 0.25f;
    for (const Case& k : cases) {
        // In a failure message the last digit is the origin and the digits before it are the fill
        // method's value.
        SCOPED_TRACE(static_cast<int>(k.method) * 10 + k.origin);
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillClockwise = k.clockwise;
        Step();
        auto cmds = Owned("Bar");
        ASSERT_EQ(cmds.size(), 1u);
        const DrawCommand& d = cmds[0];
        // A fill may arrive as a polygon or as a plain rectangle, and the area is checked either
        // way.
        if (d.kind == DrawKind::Polygon) {
            EXPECT_NEAR(PolygonArea(d.points), 200 * 100 * k.areaShare, 0.5f);
            for (Vec2 p : d.points) {  // inside the image
                EXPECT_GE(p.x, 170 - 1e-3f);
                EXPECT_LE(p.x, 370 + 1e-3f);
                EXPECT_GE(p.y, 430 - 1e-3f);
                EXPECT_LE(p.y, 530 + 1e-3f);
            }
        } else {
            ASSERT_EQ(d.kind, DrawKind::Rect);
            EXPECT_NEAR(d.size.x * d.size.y, 200 * 100 * k.areaShare, 0.5f);
        }
    }
    // Radial360 from the bottom, clockwise: the quarter left of the bottom centre, up to the
    // middle of the left edge.
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 0;
    img->fillClockwise = true;
    Step();
    // The points are copied, because the vector returned by Owned is gone at the end of this
    // statement.
    auto pts = Owned("Bar")[0].points;
    auto has = [&](Vec2 want) {
        // Searching for a corner with a tolerance leaves the polygon free to start at any point.
        return std::any_of(pts.begin(), pts.end(), [&](Vec2 p) { return (p - want).Length() < 1e-3f; });
    };
    EXPECT_TRUE(has({270, 480}));
    EXPECT_TRUE(has({270, 430}));
    EXPECT_TRUE(has({170, 430}));
    EXPECT_TRUE(has({170, 480}));
}

TEST_F(GraphicTest, HorizontalFillKeepsItsOriginEdge) {
    Canvas* c = MakeCanvas();
    RectTransform* rt = Widget("Bar", c->gameObject(), {0, 0}, {400, 200});
    Image* img = Add<Image>(rt);
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.25f;
    Step();
    // A quarter of 200 pixels is 50 wide, so its centre lies 25 inside the edge the fill starts
    // from.
    EXPECT_NEAR(Owned("Bar")[0].center.x, 170 + 25, 1e-3f);  // left quarter
    img->fillOrigin = 1;
    Step();
    EXPECT_NEAR(Owned("Bar")[0].center.x, 370 - 25, 1e-3f);  // right quarter
    img->fillAmount = 0;
    Step();
    // An empty fill issues no command at all, rather than one of zero width.
    EXPECT_TRUE(Owned("Bar").empty());
}

TEST_F(GraphicTest, RichTextTagsSetColourAndSizeAndUnknownTagsStayText) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // Bold and italic tags vanish without splitting the run, so text around them stays in one
    // piece. An unknown colour name leaves its opening tag in the text, yet the closing tag after
    // it is still removed. A lone "<" is ordinary text.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"a <color=#FF0000>red</color> b", {"a ", "red", " b"}},
        {"<b>bold</b> and <i>it</i>", {"bold and it"}},
        {"<size=60>big</size>", {"big"}},
        {"<color=red>x</color><color=nonsense>y</color>", {"x", "<color=nonsense>y"}},
        {"1 < 2 > 0", {"1 < 2 > 0"}},
        {"<blink>z", {"<blink>z"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::vector<std::string> got;
        for (auto& r : RichText::Parse(k.text)) got.push_back(r.text);
        EXPECT_EQ(got, k.runs);
    }
    auto runs = RichText::Parse("<color=#00FF0080>g<size=20>s</size></color>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].hasColor);
    EXPECT_NEAR(runs[0].color.g, 1, 1e-6f);
    EXPECT_NEAR(runs[0].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(runs[1].size, 20);
    // The inner size tag adds to the open colour instead of replacing it, so the second run
    // carries both.
    EXPECT_TRUE(runs[1].hasColor);
    EXPECT_EQ(RichText::Strip("<color=yellow>Gold</color>: <b>5</b>"), "Gold: 5");
}

TEST_F(GraphicTest, TextDrawsEachColouredRunAndAlignsInItsRectangle) {
    Canvas* c = MakeCanvas();
    RectTransform* rt = Widget("Label", c->gameObject(), {0, 0}, {800, 200});
    Text* t = Add<Text>(rt);
    t->text = "Get <color=#FFD700>50 coins</color> now";
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::White();
    Step();
    auto cmds = Owned("Label");
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].text, "Get ");
    EXPECT_EQ(cmds[1].text, "50 coins");
    EXPECT_NEAR(cmds[1].color.r, 1, 1e-6f);
    EXPECT_NEAR(cmds[1].color.b, 0, 1e-6f);
    EXPECT_EQ(cmds[2].color, Color::White());
    // Left to right on one line, centred on the rectangle's centre (270, 480).
    EXPECT_LT(cmds[0].center.x, cmds[1].center.x);
    EXPECT_LT(cmds[1].center.x, cmds[2].center.x);
    EXPECT_NEAR(cmds[0].center.y, cmds[2].center.y, 0.01f);
    EXPECT_NEAR(cmds[0].center.y, 480, 2);
    float left = cmds[0].center.x;
    // For a text command center.x is the left end of the run, so the right end of the line needs
    // the last run's width. It is measured at the command's own font size, which is already in
    // screen pixels.
    float right = cmds[2].center.x + Renderer::Get().MeasureText(cmds[2].text, cmds[2].fontSize).x;
    EXPECT_NEAR((left + right) / 2, 270, 2);
    EXPECT_FLOAT_EQ(cmds[0].fontSize, 20);  // 40 canvas units at scale 0.5
}

TEST_F(GraphicTest, TextWrapsInItsWidthAndBestFitShrinksToFit) {
    Canvas* c = MakeCanvas();
    RectTransform* rt = Widget("Label", c->gameObject(), {0, 0}, {300, 1000});
    Text* t = Add<Text>(rt);
    t->text = "one two three four five six seven eight";
    t->fontSize = 40;
    // A forced rebuild is enough here, as the test reads layout results and no draw commands.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    const Text::Layout& wrapped = t->CurrentLayout();
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.x, 300.01f);
    // More than two lines of size 40 need over 80 units of height, whereas the preferred width is
    // that of the text before wrapping and so exceeds the 300 given.
    EXPECT_GT(t->preferredHeight(), 2 * 40);
    EXPECT_GT(t->preferredWidth(), 300);
    // Best fit: one line of text in a short, wide box.
    rt->sizeDelta = {2000, 60};
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 200;
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    float s = t->appliedFontSize();
    // The height of 60 is the limit here, not the maximum size of 200: the chosen size must come
    // close to filling the box without its line growing taller than it.
    EXPECT_LT(s, 60);
    EXPECT_GT(s, 30);
    EXPECT_LE(t->CurrentLayout().size.y, 60.01f);
}

TEST_F(GraphicTest, TextPreferredSizeDrivesAFitter) {
    Canvas* c = MakeCanvas();
    RectTransform* rt = Widget("Label", c->gameObject(), {0, 0}, {10, 10});
    Text* t = Add<Text>(rt);
    t->text = "Collect";
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* f = Add<ContentSizeFitter>(rt);
    f->horizontalFit = f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    // The font size is left at its default, so measuring at 40 also ties the test to that default.
    // Both widths are in canvas units.
    EXPECT_NEAR(rt->size().x, Renderer::Get().MeasureText("Collect", 40).x, 0.5f);
    EXPECT_GT(rt->size().y, 30);
}

// A canvas skeleton under a canvas is drawn by it: between the widgets before and after it, in the
// canvas's sorting and under its groups' alpha; the animation system leaves it to the canvas.
TEST_F(GraphicTest, CanvasSkeletonDrawsInItsPlaceAmongTheWidgets) {
    std::unique_ptr<SkeletonData> data = SkeletonData::FromJsonText(
        R"({"bones": [{"name": "root"}], "slots": [{"name": "dot", "bone": "root", "attachment": "dot"}],
            "skins": {"default": {"dot": {"dot": {"shape": "rect", "size": [1, 1]}}}}})",
        "dot");
    ASSERT_NE(data, nullptr);
    Canvas* canvas = MakeCanvas("Canvas", 7);
    Add<Image>(Widget("Below", canvas->gameObject(), {0, 0}, {200, 200}));
    RectTransform* holder = Widget("Holder", canvas->gameObject(), {0, 0}, {100, 100});
    Add<CanvasGroup>(holder)->alpha = 0.5f;
    auto* skeleton = Add<CanvasSkeletonAnimation>(holder);
    skeleton->sortingOrder = 99;  // the canvas's sorting wins
    // The component gets a plain pointer while the unique_ptr keeps ownership, so the data has to
    // live through the Step below.
    skeleton->SetSkeletonData(data.get());
    Add<Image>(Widget("Above", canvas->gameObject(), {0, 0}, {50, 50}));
    Step();
    std::vector<std::string> order;
    for (const DrawCommand& c : Renderer::Get().LastFrame()) order.push_back(c.owner);
    // The whole frame is compared, so a skeleton drawn a second time by the animation system would
    // show up as an extra entry.
    EXPECT_EQ(order, (std::vector<std::string>{"Below", "Holder/dot", "Above"}));
    std::vector<DrawCommand> dot = Owned("Holder/dot");
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].sortingOrder, 7);
    EXPECT_EQ(dot[0].space, DrawSpace::Screen);
    EXPECT_NEAR(dot[0].color.a, 0.5f, 1e-5);
}

}  // namespace
