// Sprite renderers: tiled draw size and flips by negative scale; SVG images drawn through sprites,
// skeleton parts and widgets.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Draw tests read the recorded draw commands instead of pixels. The hooks wrap each frame's
// drawing in BeginFrame and EndFrame, after which LastFrame holds what that frame drew.
class SpriteDrawTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::Get().Init(true, 64, 64);
        World::drawBegin = [] { Renderer::Get().BeginFrame(); };
        World::drawEnd = [] { Renderer::Get().EndFrame(); };
        // An image to draw: a screenshot of an empty frame in the test's own content folder.
        Step();
        // The sprites need an image that really loads. The hooks must be in place before the step
        // above, since the saved frame is what that step drew.
        ASSERT_TRUE(Renderer::Get().SavePng(TempContent() + "/tile.png"));
    }
    // The hooks are static members of World and would stay set after this test, so they are
    // cleared before the base class tears the engine down.
    void TearDown() override {
        World::drawBegin = nullptr;
        World::drawEnd = nullptr;
        EngineTest::TearDown();
    }
    // Picks commands by owner, which is the name of the GameObject, so each object under test
    // needs a name of its own.
    std::vector<DrawCommand> Drawn(const std::string& owner) {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : Renderer::Get().LastFrame())
            if (c.owner == owner) out.push_back(c);
        return out;
    }
};

TEST_F(SpriteDrawTest, TiledImageRepeatsAndCutsTheLastTile) {
    auto* s = GameObject::Create("Rail")->AddComponent<SpriteRenderer>();
    s->shape = SpriteShape::Image;
    s->sprite = "tile.png";
    s->drawMode = SpriteDrawMode::Tiled;
    // The rail is 2.5 wide and centred on x = 1, so it spans -0.25 to 2.25. Full tiles are centred
    // on 0.25 and 1.25; the rest, 1.75 to 2.25, is a half tile centred on 2.0. Its uv width is
    // halved too, so the image is cut and not squeezed.
    s->size = {2.5f, 1};
    s->tileSize = {1, 1};
    s->transform().SetPosition({1, 0, 0});
    Step();
    auto tiles = Drawn("Rail");
    ASSERT_EQ(tiles.size(), 3u);
    // Sorting by x keeps the checks independent of the order in which the tiles are drawn.
    std::sort(tiles.begin(), tiles.end(), [](const DrawCommand& a, const DrawCommand& b) { return a.center.x < b.center.x; });
    EXPECT_NEAR(tiles[0].center.x, 0.25f, 1e-5f);
    EXPECT_NEAR(tiles[2].center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(tiles[2].size.x, 0.5f, 1e-5f);
    EXPECT_NEAR(tiles[2].uv.width, 0.5f, 1e-5f);
}

TEST_F(SpriteDrawTest, NegativeScaleFlipsAndSlicedSizeStretches) {
    auto* s = GameObject::Create("Pin")->AddComponent<SpriteRenderer>();
    s->shape = SpriteShape::Image;
    s->sprite = "tile.png";
    s->drawMode = SpriteDrawMode::Sliced;
    s->size = {0.5f, 3};
    s->transform().SetLocalScale({-1, 1, 1});
    Step();
    auto d = Drawn("Pin");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].flipX);
    // The size is given as positive although the x scale is negative: the mirroring is carried by
    // flipX, not by the sign of the size.
    EXPECT_NEAR(d[0].size.y, 3.0f, 1e-5f);
    s->transform().SetLocalScale({-1, -1, 1});  // both axes: a half turn, not a mirror
    Step();
    d = Drawn("Pin");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FALSE(d[0].flipX);
}

}  // namespace

// ---------------------------------------------------------------- SVG drawing
// Sprites, skeleton parts and widget images all draw an SVG through the renderer, each rasterised at
// the size it takes on screen.
namespace {

class SvgDrawTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::Get().Init(true);
        // The renderer is a singleton, so a camera changed by an earlier test would carry over.
        // The pixel widths expected below depend on the default scale.
        Renderer::Get().MainCamera() = Camera2D{};  // 96 pixels per unit
        World::drawBegin = [] { Renderer::Get().BeginFrame(); };
        World::drawEnd = [] { Renderer::Get().EndFrame(); };
    }
    // Hooks go first, then the renderer, then the engine, so that no frame hook can reach a
    // renderer that was shut down.
    void TearDown() override {
        World::drawBegin = nullptr;
        World::drawEnd = nullptr;
        Renderer::Get().Shutdown();
        EngineTest::TearDown();
    }
};

TEST_F(SvgDrawTest, SpritesSkeletonPartsAndWidgetImagesAllDrawSvgsAtTheirScreenSize) {
    // The drawing is twice as wide as it is high, and so are all three targets, so comparing
    // widths is enough.
    WriteContent("art/part.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                 "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/><rect x=\"20\" width=\"20\" height=\"20\" fill=\"#00ff00\"/></svg>");
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->shape = SpriteShape::Image;
    sprite->sprite = "art/part.svg";
    sprite->size = {2, 1};  // 192 pixels wide

    // The part is 1 unit wide, which makes 96 pixels, a different width from the sprite's 192 and
    // the widget's 200. Distinct widths let the list at the end show which target was rasterised.
    std::unique_ptr<SkeletonData> data = SkeletonData::FromJsonText(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "part", "bone": "root", "attachment": "part"}],
        "skins": {"default": {"part": {"part": {"shape": "image", "image": "art/part.svg", "size": [1, 0.5]}}}},
        "animations": {"idle": {"duration": 1}}})");
    ASSERT_NE(data, nullptr);
    GameObject* boneObject = GameObject::Create("Skeleton");
    boneObject->transform().SetPosition({0, -3, 0});
    boneObject->AddComponent<SkeletonAnimation>()->SetSkeletonData(data.get());  // 96 pixels wide

    Canvas* canvas = Canvas::Create("Canvas");
    GameObject* w = GameObject::Create("Widget", &canvas->transform());
    auto* rt = w->AddComponent<RectTransform>();
    rt->sizeDelta = {400, 200};  // canvas units at half scale: 200 pixels
    w->AddComponent<Image>()->sprite = "art/part.svg";

    Step();
    Renderer::Get().DrawLastFrame();  // headless frames are rasterised only when read
    // Loading the path again must return the image the draws used, because the loop below matches
    // commands by pointer.
    ImageRef img = Renderer::Get().LoadImage(Resources::ContentRoot() + "/art/part.svg");
    ASSERT_NE(img, nullptr);
    int drawn = 0;
    for (const DrawCommand& c : Renderer::Get().LastFrame())
        if (c.kind == DrawKind::Image && c.image == img) ++drawn;
    EXPECT_EQ(drawn, 3);
    // One image keeps a raster for each width it was drawn at. The list is sorted because the
    // drawing order is not under test.
    std::vector<int> widths = img->rasterWidths();
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{96, 192, 200}));
    // data is a local of this test and is destroyed when the body ends, before TearDown runs, so
    // the skeleton object cannot be left for the fixture to remove.
    Object::DestroyImmediate(boneObject);  // before its skeleton data goes
}

}  // namespace
