// The fluid against physics colliders: fluid colliders are solid, triggers only report, and
// particles push dynamic bodies when the collider says so.
#include <cmath>
#include <vector>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Drops liquid from small blueprints onto box colliders and reads back particle positions,
// contacts and body movement. The set-up writes the assets and creates the solver, the helpers add
// colliders and emitters, and stepping the world does the rest. Emitters are parented to the
// fixture's current solver, so that pointer must be valid whenever one is made.
constexpr float kStep = 0.02f;

class FluidPhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteContent("resources/Fluid/Materials/Water.json",
                     R"({"type": "FluidMaterial", "userData": [1, 1, 1, 1]})");
        // Emitters name this asset "Fluid Blueprints/One", without the resources folder and the
        // extension. A single particle makes its resting place and its contacts easy to predict.
        WriteContent("resources/Fluid Blueprints/One.json", R"({"type": "FluidBlueprint", "capacity": 1})");
        WriteContent("resources/Fluid Blueprints/Block 100.json",
                     R"({"type": "FluidBlueprint", "capacity": 100, "columns": 10})");
        solver = GameObject::Create("Solver")->AddComponent<FluidSolver>();
    }
    // The size is the full extent: a box at y = -0.5 with height 1 has its top at y = 0. The fluid
    // and trigger flags are independent, and a sensor for liquid needs both.
    BoxCollider2D* Box(Vec2 at, Vec2 size, bool fluid, bool trigger, int layer = 0) {
        GameObject* g = GameObject::Create("Box");
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        auto* b = g->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        b->fluidCollider = fluid;
        b->SetIsTrigger(trigger);
        return b;
    }
    FluidEmitter* Emitter(const char* blueprint, Vec2 at) {
        GameObject* g = GameObject::Create("Water", &solver->transform());
        g->SetLayer(10);
        g->transform().SetPosition({at.x, at.y, 0});
        auto* e = g->AddComponent<FluidEmitter>();
        e->blueprint.SetPath(std::string("Fluid Blueprints/") + blueprint);
        return e;
    }
    FluidSolver* solver = nullptr;
};

TEST_F(FluidPhysicsTest, FluidColliderHoldsParticlesAndNamesItselfInContacts) {
    BoxCollider2D* ground = Box({0, -0.5f}, {4, 1}, true, false, 8);
    Box({0, -3.0f}, {4, 1}, false, false);  // not a fluid collider: particles pass it
    FluidEmitter* e = Emitter("One", {0, 0.5f});
    Steps(60, kStep);
    int i = e->solverIndices()[0];
    // The ground's top is at y = 0, so the particle rests one radius, 0.05, above it.
    EXPECT_NEAR(solver->GetPosition(i).y, 0.05f, 0.01f);
    bool found = false;
    for (const FluidContact& c : solver->contacts()) {
        // Skips contacts that belong to other particles or whose distance is not yet close to
        // touching.
        if (c.particle != i || c.distance >= 0.01f) continue;
        // The contact's other is an index into colliderHandles, so its range is checked before it
        // is used.
        ASSERT_GE(c.other, 0);
        ASSERT_LT(c.other, static_cast<int>(solver->colliderHandles().size()));
        EXPECT_EQ(solver->colliderHandles()[static_cast<size_t>(c.other)], ground);
        EXPECT_EQ(c.layer, 8);
        found = true;
    }
    // Without this the test would pass even if no contact got through the filter above.
    EXPECT_TRUE(found);
}

TEST_F(FluidPhysicsTest, TriggerFluidColliderReportsWithoutStopping) {
    Box({0, -0.5f}, {4, 1}, true, false);
    // The sensor spans y = 0.75 to 1.25, between the start at 2 and the ground, so the particle
    // has to cross it.
    BoxCollider2D* sensor = Box({0, 1.0f}, {2, 0.5f}, true, true, 9);
    FluidEmitter* e = Emitter("One", {0, 2.0f});
    int hits = 0;
    solver->onCollision.Add([&](FluidSolver* s, const std::vector<FluidContact>& list) {
        for (const FluidContact& c : list)
            if (c.other >= 0 && s->colliderHandles()[static_cast<size_t>(c.other)] == sensor) ++hits;
    });
    Steps(80, kStep);
    EXPECT_GT(hits, 2);
    EXPECT_NEAR(solver->GetPosition(e->solverIndices()[0]).y, 0.05f, 0.01f) << "the trigger held it up";
}

TEST_F(FluidPhysicsTest, ParticlesPushDynamicBodiesOnlyWhenFlagged) {
    auto run = [&](bool pushes) {
        // The reset clears the first run's objects. The solver pointer must then be replaced
        // before Emitter uses it as a parent.
        World::Reset();
        solver = GameObject::Create("Solver")->AddComponent<FluidSolver>();
        BoxCollider2D* crate = Box({0, 0}, {1.6f, 0.4f}, true, false);
        crate->fluidPushesBody = pushes;
        auto* rb = crate->gameObject()->AddComponent<Rigidbody2D>();
        // Without gravity only the liquid can move the crate, so the run without pushing can
        // expect exactly 0.
        rb->SetGravityScale(0);
        Emitter("Block 100", {0, 1.0f});
        Steps(40, kStep);
        return crate->transform().position().y;
    };
    EXPECT_LT(run(true), -0.05f);
    EXPECT_EQ(run(false), 0.0f);
}

}  // namespace
