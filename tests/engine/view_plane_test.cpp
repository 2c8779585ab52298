// The camera's view plane (side view XY, top view XZ) and the world line renderer that follows it.
#include <cmath>

#include "engine/kernel/object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine_test.h"

using namespace engine;

namespace {

class ViewPlaneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::Get().MainCamera() = Camera2D{};
    }
    void TearDown() override {
        Renderer::Get().MainCamera() = Camera2D{};
        EngineTest::TearDown();
    }
    // Draws `draw` alone into a frame and returns that frame's commands.
    template <class F>
    std::vector<DrawCommand> Frame(F draw) {
        Renderer::Get().BeginFrame();
        draw();
        Renderer::Get().EndFrame();
        return Renderer::Get().LastFrame();
    }
    static Vec2 Mid(const DrawCommand& c) {
        Vec2 s{};
        for (Vec2 p : c.points) s = s + p;
        return s * (1.0f / static_cast<float>(c.points.size()));
    }
};

TEST_F(ViewPlaneTest, LineDrawsOneQuadPerSegmentWithInterpolatedWidthAndColour) {
    auto* go = GameObject::Create("Path");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    line->SetWidth(0.4f, 0.0f);
    line->SetColors(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
    auto cmds = Frame([&] { line->Draw(); });
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, DrawKind::Polygon);
    EXPECT_EQ(cmds[0].owner, "Path");
    // First segment: half width 0.2 at its start, 0.1 at the corner.
    EXPECT_NEAR(cmds[0].points[0].y, 0.2f, 1e-5f);
    EXPECT_NEAR(cmds[0].points[1].y, 0.1f, 1e-5f);
    EXPECT_GT(cmds[0].color.r, cmds[1].color.r);
    EXPECT_LT(cmds[0].color.b, cmds[1].color.b);
    EXPECT_NEAR(Mid(cmds[1]).x, 2.0f, 1e-5f);
    EXPECT_NEAR(Mid(cmds[1]).y, 1.0f, 1e-5f);

    line->SetPositionCount(1);  // a single point draws nothing
    EXPECT_TRUE(Frame([&] { line->Draw(); }).empty());
    line->SetPositionCount(3);  // grows with copies of the last point
    EXPECT_EQ(line->GetPosition(2).x, 0.0f);
    line->SetPosition(5, {1, 1, 1});
    EXPECT_TRUE(Logged("no position 5"));
}

TEST_F(ViewPlaneTest, TopViewDrawsXAndZOnScreenWithHeightAsDepth) {
    Camera2D& cam = Renderer::Get().MainCamera();
    cam.viewPlane = ViewPlane::XZ;
    auto* go = GameObject::Create("Flag");
    go->transform().SetPosition({1, 3, 2});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* low = GameObject::Create("Low");
    low->transform().SetPosition({1, 0, 2});
    auto* lowSprite = low->AddComponent<SpriteRenderer>();
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 5, 0}, {0, 5, 4}});
    auto cmds = Frame([&] {
        sprite->Draw();
        lowSprite->Draw();
        line->Draw();
    });
    ASSERT_EQ(cmds.size(), 3u);
    // Draw order: the line (height 5) is nearest, so last; the low sprite first.
    EXPECT_EQ(cmds[0].owner, "Low");
    EXPECT_EQ(cmds[1].owner, "Flag");
    EXPECT_FLOAT_EQ(cmds[1].center.x, 1.0f);
    EXPECT_FLOAT_EQ(cmds[1].center.y, 2.0f);
    EXPECT_NEAR(Mid(cmds[2]).y, 2.0f, 1e-5f);

    // Screen and world conversions follow the plane: a screen point lands on the ground (y = 0).
    cam.position = {10, 20};
    const Vec2 s = cam.WorldPointToScreen(Vec3{11, 7, 21});
    EXPECT_FLOAT_EQ(s.x, 270 + cam.PixelsPerUnit());
    EXPECT_FLOAT_EQ(s.y, 480 + cam.PixelsPerUnit());
    const Vec3 back = cam.Unproject(cam.ScreenToWorld(s));
    EXPECT_NEAR(back.x, 11, 1e-4f);
    EXPECT_EQ(back.y, 0);
    EXPECT_NEAR(back.z, 21, 1e-4f);
}

TEST_F(ViewPlaneTest, CameraComponentCarriesItsPlaneIntoTheRenderer) {
    auto* go = GameObject::Create("Main Camera");
    go->transform().SetPosition({3, 50, -4});
    auto* cam = go->AddComponent<Camera>();
    cam->viewPlane = ViewPlane::XZ;
    cam->Apply();
    const Camera2D& c = Renderer::Get().MainCamera();
    EXPECT_EQ(c.viewPlane, ViewPlane::XZ);
    EXPECT_FLOAT_EQ(c.position.x, 3);
    EXPECT_FLOAT_EQ(c.position.y, -4);
    const Vec3 w = cam->ScreenToWorldPoint({270, 480, 0});
    EXPECT_NEAR(w.x, 3, 1e-4f);
    EXPECT_NEAR(w.z, -4, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint({3, 0, -4}).z, 50, 1e-4f);  // 50 units below the camera
}

}  // namespace
