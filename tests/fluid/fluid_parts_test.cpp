// The parts a liquid's emitter carries: the mesh preview, the particle advector and its binding,
// the foam generator, and the per-emitter particle renderers the fluid renderer draws through.
#include <string>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_particle_renderer.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/fluid/foam_generator.h"
#include "engine/fluid/particle_advector.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/mesh_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/render/renderer.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Checks the components that hang on a liquid by building small solvers and emitters, running
// frames and reading back component state and recorded draw commands. The solvers have no gravity,
// so a liquid moves only when a test writes velocities into the solver's core. Several tests then
// switch the solver off, which freezes the liquid while the parts reading it go on running.
// Drawing is checked by rendering a whole frame and picking out the commands of one owner. The
// constant serves as both frame and fixed step, so 30 steps are 0.6 seconds.
constexpr float kStep = 0.02f;

class FluidPartsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::fixedDeltaTime = kStep;
    }
    FluidSolver* Solver(const std::string& name = "Solver") {
        auto* s = GameObject::Create(name)->AddComponent<FluidSolver>();
        // Both settings are needed: the first stops the solver taking the world's gravity, the
        // second clears its own.
        s->useWorldGravity = false;
        s->gravity = {0, 0};
        return s;
    }
    // The kind names the object and picks both assets: "Water" loads "Fluid Blueprints/Water 60"
    // and "Fluid/Materials/Water". The object is parented to the solver before the component is
    // added. Binding at once lets a test use liveCount and solverIndices without stepping first.
    FluidEmitter* Emitter(FluidSolver* s, int layer, const char* kind, Vec2 at) {
        GameObject* g = GameObject::Create(kind, &s->transform());
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        auto* e = g->AddComponent<FluidEmitter>();
        e->blueprint.SetPath(std::string("Fluid Blueprints/") + kind + " 60");
        e->material.SetPath(std::string("Fluid/Materials/") + kind);
        e->EnsureBound();
        return e;
    }
    // Runs both the fluid and the effects systems, since the parts under test draw through either.
    // The commands are copied out, so a result stays valid after the next frame. The owner is the
    // object's name for the mesh preview, but "FluidRenderer" or "FoamGenerator" for the liquid's
    // parts.
    static std::vector<DrawCommand> Drawn(const std::string& owner) {
        Renderer& r = Renderer::Get();
        r.BeginFrame();
        FluidSystem::Get().Render();
        FxSystem::Get().Render();
        r.EndFrame();
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : r.LastFrame())
            if (c.owner == owner) out.push_back(c);
        return out;
    }
};

TEST_F(FluidPartsTest, MeshPreviewDrawsWhileSwitchedOn) {
    GameObject* g = GameObject::Create("Preview");
    g->transform().SetPosition({2, 1, 0});
    g->transform().SetLocalScale({2, 2, 1});
    auto* m = g->AddComponent<MeshRenderer>();
    m->size = {0.5f, 0.5f};
    m->color = {1, 0, 0, 0.5f};
    std::vector<Vec2> outline = m->WorldOutline();
    ASSERT_EQ(outline.size(), 24u);
    EXPECT_NEAR((outline[0] - Vec2{2, 1}).Length(), 0.5f, 1e-4f);  // radius 0.25 scaled by 2
    std::vector<DrawCommand> drawn = Drawn("Preview");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, DrawKind::Polygon);
    EXPECT_EQ(drawn[0].color, (Color{1, 0, 0, 0.5f}));
    m->SetEnabled(false);
    EXPECT_TRUE(Drawn("Preview").empty());
    m->SetEnabled(true);
    m->shape = MeshShape::Box;
    m->size = {1, 2};
    outline = m->WorldOutline();
    ASSERT_EQ(outline.size(), 4u);
    // Size {1, 2} times scale 2 is {2, 4}, so the half size is {1, 2}. Added to the centre {2, 1}
    // it gives the corner {3, 3}.
    EXPECT_EQ(outline[2], (Vec2{3, 3}));
}

TEST_F(FluidPartsTest, AdvectorBindsWhenSwitchedOnAndCarriesEffectParticlesWithTheLiquid) {
    FluidSolver* first = Solver("First");
    FluidSolver* second = Solver("Second");
    FluidEmitter* water = Emitter(first, 10, "Water", {0, 0});
    GameObject* fx = GameObject::Create("Effects", &water->transform());
    auto* ps = fx->AddComponent<ParticleSystem>();
    // These settings leave the system idle: nothing is emitted by itself, and a particle starts at
    // rest. The one from Emit(1) can then gain speed only from the advector, and its lifetime of
    // 10 seconds outlasts the run.
    ps->playOnAwake = false;
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->shapeRadius = 0;
    auto* advector = fx->AddComponent<ParticleAdvector>();
    EXPECT_EQ(advector->boundSolver(), first);  // the solver above it
    advector->solver = second;
    EXPECT_EQ(advector->boundSolver(), first);  // takes effect on the next switch-on
    advector->SetEnabled(false);
    EXPECT_EQ(advector->boundSolver(), nullptr);
    advector->SetEnabled(true);
    EXPECT_EQ(advector->boundSolver(), second);
    // Setting the field alone would leave the advector bound to the second solver, so it is
    // switched off and on again to return to the water.
    advector->solver = first;
    advector->SetEnabled(false);
    advector->SetEnabled(true);

    // The liquid flows right at 1 unit per second; an effect particle in it goes along.
    for (int s = 0; s < water->liveCount(); ++s)
        first->core().SetVelocity(water->solverIndices()[static_cast<size_t>(s)], {1, 0});
    first->SetEnabled(false);  // the liquid keeps its velocity
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    // The particle is put in the middle of the water, where there is liquid around it to take the
    // velocity from.
    ps->mutableParticles()[0].position = {0, 0};
    Steps(30, kStep);  // 8 per second: 84 % kept per frame
    // Each frame keeps 84 % of the remaining difference, and 0.84 to the power of 30 is about
    // 0.005. The speed therefore reaches about 0.995, inside the tolerance.
    EXPECT_NEAR(ps->particles()[0].velocity.x, 1.0f, 0.01f);
    EXPECT_GT(ps->particles()[0].position.x, 0.05f);
    // The effect's own object went to the middle of its liquid.
    EXPECT_NEAR(fx->transform().position().x, 0, 0.05f);
    EXPECT_NEAR(fx->transform().position().y, 0, 0.05f);
    // Switched off it carries nothing more.
    advector->SetEnabled(false);
    // Starting again from rest makes any carrying show: five more frames of it would bring the
    // speed to about 0.58.
    ps->mutableParticles()[0].velocity = {};
    Steps(5, kStep);
    EXPECT_FLOAT_EQ(ps->particles()[0].velocity.x, 0);
}

TEST_F(FluidPartsTest, FoamRidesFastLiquidAndStopsWhenSwitchedOff) {
    FluidSolver* s = Solver();
    FluidEmitter* water = Emitter(s, 10, "Water", {0, 0});
    auto* foam = GameObject::Create("Foam", &water->transform())->AddComponent<FoamGenerator>();
    Steps(5, kStep);
    EXPECT_TRUE(foam->specks().empty());  // still water makes no foam
    // With the solver off, the velocities written next are not changed by a step, so the liquid
    // counts as fast in every frame that follows.
    s->SetEnabled(false);
    for (int k = 0; k < water->liveCount(); ++k) s->core().SetVelocity(water->solverIndices()[static_cast<size_t>(k)], {0, -2});
    Steps(20, kStep);
    // Must be an ASSERT, because front() below needs at least one speck.
    ASSERT_FALSE(foam->specks().empty());
    EXPECT_LE(static_cast<int>(foam->specks().size()), foam->maxFoam);
    const FoamGenerator::Speck& k = foam->specks().front();
    // A speck stores the index of the liquid particle it rides, and its position must equal that
    // particle's exactly.
    EXPECT_EQ(k.position, s->core().Position(k.particle));
    Renderer::Get().MainCamera().position = {0, 0};
    EXPECT_EQ(Drawn("FoamGenerator").size(), foam->specks().size());
    foam->SetEnabled(false);
    // Switching off clears the specks at once. The steps after it show that none are made while
    // the generator is off.
    EXPECT_TRUE(foam->specks().empty());
    Steps(3, kStep);
    EXPECT_TRUE(foam->specks().empty());
    EXPECT_TRUE(Drawn("FoamGenerator").empty());
    // Foam comes back without new velocities, because the solver is still off and the liquid kept
    // its speed of 2.
    foam->SetEnabled(true);
    Steps(3, kStep);
    EXPECT_FALSE(foam->specks().empty());
}

// Covers three cases at once: a particle renderer on the emitter's own object, one on a child
// object, and an emitter with none. The liquids are told apart in the commands by kind, colour and
// place.
TEST_F(FluidPartsTest, FluidRendererDrawsEachEmitterThroughItsParticleRenderer) {
    FluidSolver* s = Solver();
    FluidEmitter* water = Emitter(s, 10, "Water", {-1, 0});
    FluidEmitter* lava = Emitter(s, 9, "Lava", {1, 0});
    FluidEmitter* plain = Emitter(s, 14, "Oil", {0, 2});
    auto* waterLook = water->gameObject()->AddComponent<FluidParticleRenderer>();
    auto* lavaLook = GameObject::Create("Look", &lava->transform())->AddComponent<FluidParticleRenderer>();
    auto* fluid = GameObject::Create("Fluid")->AddComponent<FluidRenderer>();
    fluid->SetParticleRenderers({waterLook, lavaLook});
    Renderer::Get().MainCamera().position = {0, 1};
    Renderer::Get().MainCamera().orthographicSize = 3;

    lavaLook->SetDrawAsSpheres(true, {0, 1, 0, 1});
    lavaLook->radiusScale = 2;
    waterLook->color = {1, 0, 1, 1};
    waterLook->useColor = true;
    std::vector<DrawCommand> drawn = Drawn("FluidRenderer");
    int spheres = 0, magenta = 0, oil = 0;
    for (const DrawCommand& c : drawn) {
        if (c.kind == DrawKind::Circle) {
            ++spheres;
            EXPECT_EQ(c.color, (Color{0, 1, 0, 1}));
            EXPECT_FLOAT_EQ(c.size.x, 0.1f);  // radius 0.05 x 2
        } else {
            magenta += c.color.r > 0.9f && c.color.b > 0.9f && c.color.g < 0.1f;
            // Oil is recognised by height alone: its emitter sits at y = 2, the other two at 0.
            // The comparison adds 1 when true.
            oil += c.center.y > 1.5f;
        }
    }
    // One circle for each particle of the "Lava 60" blueprint. Water and oil must add none.
    EXPECT_EQ(spheres, 60);
    EXPECT_GT(magenta, 5);
    EXPECT_GT(oil, 5);  // an emitter without a particle renderer is drawn as before

    // A switched-off particle renderer hides its emitter; restoring brings back the loaded look.
    lavaLook->SetEnabled(false);
    // The counter still holds the 60 from the first frame and has to be cleared.
    spheres = 0;
    for (const DrawCommand& c : Drawn("FluidRenderer")) spheres += c.kind == DrawKind::Circle;
    EXPECT_EQ(spheres, 0);
    lavaLook->SetEnabled(true);
    lavaLook->RestoreColor();
    EXPECT_FALSE(lavaLook->drawAsSpheres);
    EXPECT_FALSE(lavaLook->useColor);
    (void)plain;
}

}  // namespace
