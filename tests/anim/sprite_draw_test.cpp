// Sprite renderers: tiled draw size and flips by negative scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine_test.h"

using namespace engine;

namespace {

class SpriteDrawTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::Get().Init(true, 64, 64);
        World::drawBegin = [] { Renderer::Get().BeginFrame(); };
        World::drawEnd = [] { Renderer::Get().EndFrame(); };
        // An image to draw: a screenshot of an empty frame in the test's own content folder.
        Step();
        ASSERT_TRUE(Renderer::Get().SavePng(TempContent() + "/tile.png"));
    }
    void TearDown() override {
        World::drawBegin = nullptr;
        World::drawEnd = nullptr;
        EngineTest::TearDown();
    }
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
    s->size = {2.5f, 1};
    s->tileSize = {1, 1};
    s->transform().SetPosition({1, 0, 0});
    Step();
    auto tiles = Drawn("Rail");
    ASSERT_EQ(tiles.size(), 3u);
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
    EXPECT_NEAR(d[0].size.y, 3.0f, 1e-5f);
    s->transform().SetLocalScale({-1, -1, 1});  // both axes: a half turn, not a mirror
    Step();
    d = Drawn("Pin");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FALSE(d[0].flipX);
}

}  // namespace
