// The fluid renderer: a smooth surface per kind in the kinds' colours, the spheres mode, and a
// headless screenshot (fluid_screenshot.png in the test's working folder).
#include <string>
#include <utility>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/render/renderer.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Settles three liquids in an open box, draws them and checks the recorded commands, first as a
// coloured surface and then as spheres. Scene builds the solver, its boundaries, the emitters and
// the renderer, and steps until the liquids have come to rest. Draw can then be called repeatedly
// on that settled state, since it renders without stepping. The renderer must be initialised
// before a picture is saved, and is shut down at the end of the test.
class FluidRenderTest : public testing_support::EngineTest {
protected:
    // Water, lava and oil side by side in a box, settled for two seconds.
    FluidRenderer* Scene() {
        GameObject* g = GameObject::Create("Solver");
        g->transform().SetPosition({0, 0, 0.11f});
        auto* s = g->AddComponent<FluidSolver>();
        s->useWorldGravity = false;
        // Boundary boxes take a centre and half sizes. The floor's top is at y = -2.25 + 0.25 =
        // -2, and the walls' inner faces are at x = -2 and 2.
        s->AddBoundary(FluidShape::Box({0, -2.25f}, {2.5f, 0.25f}));
        s->AddBoundary(FluidShape::Box({-2.25f, 0}, {0.25f, 2.5f}));
        s->AddBoundary(FluidShape::Box({2.25f, 0}, {0.25f, 2.5f}));
        auto make = [&](int layer, const char* kind, Vec2 at) {
            GameObject* e = GameObject::Create(kind, &g->transform());
            e->SetLayer(layer);
            e->transform().SetPosition({at.x, at.y, 0});
            auto* em = e->AddComponent<FluidEmitter>();
            // The three blueprints with 240 particles give the 720 that the spheres check counts.
            em->blueprint.SetPath(std::string("Fluid Blueprints/") + kind + " 240");
            em->material.SetPath(std::string("Fluid/Materials/") + kind);
        };
        make(10, "Water", {-1.2f, -1.2f});
        make(9, "Lava", {0.0f, -1.2f});
        make(14, "Oil", {1.2f, -1.2f});
        auto* r = g->AddComponent<FluidRenderer>();
        Steps(100, 0.02f);
        return r;
    }
    // The liquids and, behind them, the box they stand in.
    void Draw() {
        Renderer& rend = Renderer::Get();
        rend.BeginFrame();
        // Draw commands take full sizes, so the floor's half size {2.5, 0.25} becomes {5, 0.5}
        // here. These values must follow the boundaries in Scene, or the picture no longer matches
        // the simulation.
        for (auto [center, size] : {std::pair<Vec2, Vec2>{{0, -2.25f}, {5, 0.5f}}, {{-2.25f, 0}, {0.5f, 5}},
                                    {{2.25f, 0}, {0.5f, 5}}}) {
            DrawCommand wall;
            wall.color = {0.45f, 0.42f, 0.38f, 1};
            wall.center = center;
            wall.size = size;
            wall.z = 1;
            // An owner of its own keeps the walls out of the counts, which look only at
            // "FluidRenderer".
            wall.owner = "Box";
            rend.Submit(wall);
        }
        FluidSystem::Get().Render();
        rend.EndFrame();
    }
    // Compares red, green and blue with a tolerance of 0.1 each and leaves alpha out.
    static bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
    }
};

TEST_F(FluidRenderTest, SurfaceShowsEachKindInItsColourAndSavesAScreenshot) {
    Renderer& rend = Renderer::Get();
    ASSERT_TRUE(rend.Init(true, 540, 960));
    rend.MainCamera().position = {0, 1.0f};
    // The size is half the view's height: 9 units high, and 9 x 540 / 960 is about 5.06 wide.
    rend.MainCamera().orthographicSize = 4.5f;  // 5 units wide: the whole box
    FluidRenderer* r = Scene();
    Draw();
    int water = 0, lava = 0, oil = 0, total = 0;
    for (const DrawCommand& c : rend.LastFrame()) {
        if (c.owner != "FluidRenderer") continue;
        ++total;
        EXPECT_EQ(c.kind, DrawKind::Rect);
        EXPECT_FLOAT_EQ(c.z, r->drawZ);
        // A rectangle whose colour lies between two liquids may match none of the three, so the
        // counts need not add up to the total.
        if (Near(c.color, {0.2f, 0.5f, 0.95f, 1})) ++water;
        if (Near(c.color, {1.0f, 0.35f, 0.05f, 1})) ++lava;
        if (Near(c.color, {0.55f, 0.4f, 0.1f, 1})) ++oil;
    }
    // Lower bounds are used because the number of surface rectangles depends on how the liquid
    // settled.
    EXPECT_GT(total, 50);
    EXPECT_GT(water, 10);
    EXPECT_GT(lava, 10);
    EXPECT_GT(oil, 10);
    EXPECT_TRUE(rend.SavePng("fluid_screenshot.png"));

    r->SetDrawAsSpheres(true, Color::Black());
    Draw();
    int spheres = 0;
    for (const DrawCommand& c : rend.LastFrame())
        if (c.owner == "FluidRenderer") {
            ++spheres;
            EXPECT_EQ(c.kind, DrawKind::Circle);
            EXPECT_EQ(c.color, Color::Black());
        }
    // Spheres can be counted exactly, one for each particle: 3 x 240.
    EXPECT_EQ(spheres, 720);
    EXPECT_TRUE(rend.SavePng("fluid_screenshot_spheres.png"));
    r->RestoreColor();
    EXPECT_FALSE(r->useSphereColor);
    // The checks after Init are EXPECTs, so a failed one still lets the test reach this call.
    rend.Shutdown();
}

}  // namespace
