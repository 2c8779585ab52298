// The particle fluid: settling, contacts, emitter slots and life, blending, coincident particles,
// determinism and the solver switch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/fluid/particle_fluid.h"
#include "engine/kernel/object.h"
#include "engine_test.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// Each test runs on materials and blueprints written here and names them by path: MakeEmitter with
// "Five" uses Fluid Blueprints/Five, which has five slots.
class FluidTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Water holds 1 and lava 9 in every userData channel. The blending test reads x, so an
        // unmixed particle shows exactly 1 or 9 and an even mix shows 5.
        WriteContent("resources/Fluid/Materials/Water.json",
                     R"({"type": "FluidMaterial", "density": 1, "viscosity": 0.02, "diffusion": 2,
                         "color": [0.2, 0.5, 0.95, 0.9], "userData": [1, 1, 1, 1]})");
        WriteContent("resources/Fluid/Materials/Lava.json",
                     R"({"type": "FluidMaterial", "density": 1.5, "viscosity": 0.5, "diffusion": 2,
                         "color": [1, 0.35, 0.05, 1], "userData": [9, 9, 9, 9]})");
        WriteContent("resources/Fluid Blueprints/Five.json", R"({"type": "FluidBlueprint", "capacity": 5})");
        WriteContent("resources/Fluid Blueprints/One.json", R"({"type": "FluidBlueprint", "capacity": 1})");
        WriteContent("resources/Fluid Blueprints/Water 140.json", R"({"type": "FluidBlueprint", "capacity": 140})");
        WriteContent("resources/Fluid Blueprints/Empty 200.json",
                     R"({"type": "FluidBlueprint", "capacity": 200, "startFilled": false, "emitWidth": 3})");
        WriteContent("resources/Fluid Blueprints/Block 120.json",
                     R"({"type": "FluidBlueprint", "capacity": 120, "columns": 12})");
    }

    // A solver with an open box: floor top at y 0, inner walls at x 0 and x `width`.
    FluidSolver* MakeSolver(float width = 4.0f, float wallHeight = 4.0f) {
        GameObject* g = GameObject::Create("Solver");
        auto* s = g->AddComponent<FluidSolver>();
        // The solver uses its own gravity, so the expected falls and rest heights don't depend on
        // the world's setting.
        s->useWorldGravity = false;
        s->gravity = {0, -9.81f};
        // Centre and half extents: for width 4 the floor runs from x -0.5 to 4.5 and y -0.5 to 0.
        // It reaches under the full thickness of both walls, so no gap is left at the corners.
        s->AddBoundary(FluidShape::Box({width * 0.5f, -0.25f}, {width * 0.5f + 0.5f, 0.25f}));
        s->AddBoundary(FluidShape::Box({-0.25f, wallHeight * 0.5f}, {0.25f, wallHeight * 0.5f}));
        s->AddBoundary(FluidShape::Box({width + 0.25f, wallHeight * 0.5f}, {0.25f, wallHeight * 0.5f}));
        return s;
    }
    // The emitter is a child of the solver's object. Callers read liveCount and solverIndices
    // straight after this call, before any step, so the slots must exist as soon as the blueprint
    // is set.
    FluidEmitter* MakeEmitter(FluidSolver* s, int layer, const std::string& blueprint, Vec2 at, float speed = 0) {
        GameObject* g = GameObject::Create("Emitter", &s->transform());
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        auto* e = g->AddComponent<FluidEmitter>();
        e->blueprint.SetPath("Fluid Blueprints/" + blueprint);
        e->speed = speed;
        return e;
    }
    static bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
};

TEST_F(FluidTest, PouredWaterSettlesFlatAndStaysInTheBox) {
    FluidSolver* s = MakeSolver(3.0f, 3.0f);
    FluidEmitter* e = MakeEmitter(s, 10, "Empty 200", {1.5f, 2.0f}, 3.0f);
    e->transform().SetRotation(Quat::EulerZ(180));  // pours downwards
    Steps(150, kStep);
    EXPECT_EQ(e->liveCount(), 200);
    // With speed 0 nothing more is emitted, and the next 350 steps give the water 7 seconds to
    // settle.
    e->speed = 0;
    Steps(350, kStep);

    // A strip that no particle reaches keeps -1e9, which makes the flatness and depth checks fail
    // instead of passing on an empty strip.
    float top[6] = {-1e9f, -1e9f, -1e9f, -1e9f, -1e9f, -1e9f};
    float maxSpeed = 0;
    for (int slot = 0; slot < e->slotCount(); ++slot) {
        // Slots and solver indices are different numberings, and a death reorders the slots, so
        // the index is looked up through the table each time.
        int i = e->solverIndices()[static_cast<size_t>(slot)];
        Vec3 p = s->GetPosition(i);
        ASSERT_TRUE(Finite(p));
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 3.0f);
        EXPECT_GE(p.y, 0.0f);
        Vec4 v = s->GetVelocity(i);
        maxSpeed = std::max(maxSpeed, std::sqrt(v.x * v.x + v.y * v.y));
        int strip = std::clamp(static_cast<int>((p.x - 0.25f) / 2.5f * 6.0f), -1, 6);
        if (strip >= 0 && strip < 6) top[strip] = std::max(top[strip], p.y);
    }
    EXPECT_LT(maxSpeed, 0.5f);
    auto [lo, hi] = std::minmax_element(std::begin(top), std::end(top));
    EXPECT_LT(*hi - *lo, 0.12f) << "surface not flat";
    // 200 particles at about 0.075 spacing over 3 units: roughly 0.4 deep, in five rows of which the
    // top one is not full, so a strip can miss its top particle.
    EXPECT_GT(*lo, 0.2f);
    EXPECT_LT(*hi, 0.7f);
}

// A column of water twice as deep as the box is wide collapses, sloshes and comes to rest: a flat,
// still surface within ten seconds, nothing outside the box.
TEST(ParticleFluidTest, DeepWaterCollapsesAndComesToRest) {
    ParticleFluid f;
    f.settings.gravity = {0, -10};
    FluidMaterialParams water;
    water.userData = {1, 1, 1, 1};
    f.AddMaterial(water);
    const float width = 3.0f;
    f.shapes.push_back(FluidShape::Box({width * 0.5f, -0.25f}, {width * 0.5f + 0.5f, 0.25f}));
    // The walls span y 0 to 8, higher than the 7.5 units of the starting column, so nothing can
    // spill over while it collapses.
    f.shapes.push_back(FluidShape::Box({-0.25f, 4.0f}, {0.25f, 4.0f}));
    f.shapes.push_back(FluidShape::Box({width + 0.25f, 4.0f}, {0.25f, 4.0f}));
    const int cols = 20, rows = 100;  // 1.5 wide, 7.5 tall
    int first = f.Add(cols * rows);
    // Rows are filled from the bottom up: i = 45 is column 5 of row 2, placed at x 0.05 + 0.375 =
    // 0.425 and y 0.05 + 0.15 = 0.2.
    for (int i = 0; i < cols * rows; ++i)
        f.Spawn(first + i, {0.05f + 0.075f * static_cast<float>(i % cols), 0.05f + 0.075f * static_cast<float>(i / cols)},
                {}, 0);
    for (int step = 0; step < 500; ++step) f.Step(kStep);

    float top[6] = {-1e9f, -1e9f, -1e9f, -1e9f, -1e9f, -1e9f};
    int topIndex[6] = {-1, -1, -1, -1, -1, -1};
    double speedSum = 0;
    for (int i = 0; i < f.Count(); ++i) {
        Vec2 p = f.Position(i);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_TRUE(p.x >= 0 && p.x <= width && p.y >= 0) << "particle " << i << " left the box";
        speedSum += f.Velocity(i).Length();
        // Six strips over the middle 2.5 units, leaving out 0.25 at each wall: x = 1.5 gives 1.25
        // / 2.5 * 6 = 3. The cast rounds towards zero, so x = 0.2 would give strip 0, which is why
        // the next line also tests p.x.
        int strip = static_cast<int>((p.x - 0.25f) / (width - 0.5f) * 6.0f);
        if (p.x >= 0.25f && strip < 6 && p.y > top[strip]) {
            top[strip] = p.y;
            topIndex[strip] = i;
        }
    }
    auto [lo, hi] = std::minmax_element(std::begin(top), std::end(top));
    EXPECT_LT(*hi - *lo, 0.1f) << "surface not flat";
    // Median speed of the top particles (a drop running down a wall may still be on its way).
    float topSpeed[6];
    for (int k = 0; k < 6; ++k) topSpeed[k] = topIndex[k] >= 0 ? f.Velocity(topIndex[k]).Length() : 1e9f;
    std::sort(std::begin(topSpeed), std::end(topSpeed));
    // The mean of the third and fourth of six sorted speeds, so one or two fast drops can't fail
    // the check. A strip without a particle counts as 1e9.
    const float surfaceSpeed = 0.5f * (topSpeed[2] + topSpeed[3]);
    EXPECT_LT(surfaceSpeed, 0.1f) << "surface still moving";
    EXPECT_LT(speedSum / f.Count(), 0.1) << "body still moving";
}

// A single-file column of water standing against a wall on a shallow pool: on a perfectly smooth
// wall (roughness 0) its particles line up exactly one radius off the wall and the column stands
// for good; with the default roughness it buckles and runs into the pool.
TEST(ParticleFluidTest, WaterDoesNotStandUpAWall) {
    struct Case {
        float roughness;
        bool stands;
    };
    // The smooth case is the control: it proves that this setup can hold a standing column, so the
    // second case shows the effect of roughness. Reading the default from a fresh Settings keeps
    // the test on whatever value the engine uses.
    for (Case c : {Case{0.0f, true}, Case{ParticleFluid::Settings{}.wallRoughness, false}}) {
        ParticleFluid f;
        f.settings.gravity = {0, -10};
        f.settings.wallRoughness = c.roughness;
        f.AddMaterial({});
        f.shapes.push_back(FluidShape::Box({1, -0.25f}, {1.5f, 0.25f}));
        f.shapes.push_back(FluidShape::Box({-0.25f, 1}, {0.25f, 1}));
        f.shapes.push_back(FluidShape::Box({2.25f, 1}, {0.25f, 1}));
        // The pool is three rows at y 0.05, 0.125 and 0.2. The column carries on from 0.275 in
        // steps of 0.05 up to 0.825, well above the 0.5 limit, so it must come down to pass.
        const int pool = 26 * 3, column = 12;
        int first = f.Add(pool + column);
        for (int i = 0; i < pool; ++i)
            f.Spawn(first + i, {0.05f + 0.075f * static_cast<float>(i % 26), 0.05f + 0.075f * static_cast<float>(i / 26)},
                    {}, 0);
        for (int i = 0; i < column; ++i)
            f.Spawn(first + pool + i, {0.05f, 0.275f + 0.05f * static_cast<float>(i)}, {}, 0);
        for (int step = 0; step < 300; ++step) f.Step(1.0f / 60.0f);
        float highest = 0;
        for (int i = 0; i < f.Count(); ++i) highest = std::max(highest, f.Position(i).y);
        // The pool's surface settles near 0.3; two diameters above it is 0.5.
        EXPECT_EQ(highest > 0.5f, c.stands) << "roughness " << c.roughness << ", highest particle " << highest;
    }
}

TEST_F(FluidTest, ParticleAtRestOnGroundReportsContactEveryStep) {
    FluidSolver* s = MakeSolver();
    FluidEmitter* e = MakeEmitter(s, 10, "One", {2.0f, 0.3f});
    // One second lets the particle drop from 0.3 and come to rest. The listener is added only
    // afterwards, so the fall isn't counted.
    Steps(50, kStep);
    int index = e->solverIndices()[0];
    int steps = 0, touching = 0;
    s->onCollision.Add([&](FluidSolver* sender, const std::vector<FluidContact>& list) {
        EXPECT_EQ(sender, s);
        ++steps;
        // The comparison is made in double, where 0.01f lies just below 0.01 and so still counts
        // as touching.
        for (const FluidContact& c : list)
            if (c.particle == index && static_cast<double>(c.distance) < 0.01) {
                ++touching;
                EXPECT_NEAR(c.point.y, 0.0f, 1e-4f);
                EXPECT_LT(c.other, static_cast<int>(sender->colliderHandles().size()));
            }
    });
    Steps(20, kStep);
    EXPECT_EQ(steps, 20);
    // Equal to the number of steps: the contact may neither flicker out for a step nor be listed
    // twice in one.
    EXPECT_EQ(touching, 20);
}

TEST_F(FluidTest, TriggerShapeReportsContactsAndDoesNotPush) {
    auto run = [&](bool withTrigger, int* contacts) {
        // Both runs start from an empty world, so the trigger is their only difference. The reset
        // comes before the new solver is made, and the run returns a position rather than a
        // pointer into that world.
        World::Reset();
        FluidSolver* s = MakeSolver();
        if (withTrigger) {
            FluidShape t = FluidShape::Box({2.0f, 1.0f}, {0.5f, 0.3f});
            t.solid = false;
            t.layer = 7;
            s->AddBoundary(t);
        }
        FluidEmitter* e = MakeEmitter(s, 10, "One", {2.0f, 2.0f});
        int hits = 0;
        s->onCollision.Add([&](FluidSolver*, const std::vector<FluidContact>& list) {
            for (const FluidContact& c : list)
                if (c.layer == 7) ++hits;
        });
        // In 0.8 seconds a free fall covers about 3.1 units, enough to take the particle from y 2
        // right through the trigger, which spans 1.3 down to 0.7, to the floor.
        Steps(40, kStep);
        if (contacts) *contacts = hits;
        return s->GetPosition(e->solverIndices()[0]);
    };
    int hits = 0;
    Vec3 with = run(true, &hits);
    Vec3 without = run(false, nullptr);
    // The particle crosses the 0.6 high trigger at roughly 4 to 5 units a second, or 0.08 to 0.1 a
    // step, which takes about seven steps.
    EXPECT_GT(hits, 3);
    // Compared exactly, since even the smallest push from the trigger would change the result.
    EXPECT_EQ(with.x, without.x);
    EXPECT_EQ(with.y, without.y);
}

TEST_F(FluidTest, KillingSlotThreeKeepsLiveParticlesInFrontAndTheTableTrue) {
    FluidSolver* s = MakeSolver();
    FluidEmitter* e = MakeEmitter(s, 10, "Five", {2.0f, 0.5f});
    ASSERT_EQ(e->liveCount(), 5);
    // A copy, because the emitter reorders its own table when the particle dies.
    std::vector<int> before = e->solverIndices();
    int killedSlot = -1, killedIndex = -1, notices = 0;
    e->onParticleKilled.Add([&](FluidEmitter*, int slot, int index) {
        killedSlot = slot;
        killedIndex = index;
        ++notices;
    });
    // Writing zero to a slot's life is how a test kills its particle; the emitter acts on it in
    // the next frame.
    e->life[3] = 0;
    Step(kStep);
    EXPECT_EQ(e->liveCount(), 4);
    EXPECT_EQ(notices, 1);
    // The notice names the slot the particle held when it died, not slot 4, where the checks below
    // find it afterwards.
    EXPECT_EQ(killedSlot, 3);
    EXPECT_EQ(killedIndex, before[3]);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_GT(e->life[static_cast<size_t>(slot)], 0.0f);
        EXPECT_TRUE(s->IsAlive(e->solverIndices()[static_cast<size_t>(slot)]));
    }
    EXPECT_EQ(e->life[4], 0.0f);
    // The dead particle's index moves behind the live ones, so slots 0 to 3 stay live without a
    // gap and its index is kept for reuse.
    EXPECT_EQ(e->solverIndices()[4], before[3]);
    EXPECT_FALSE(s->IsAlive(before[3]));
    // particleToActor must be the exact inverse of solverIndices after the reorder, for the dead
    // particle in slot 4 as well.
    for (int slot = 0; slot < 5; ++slot) {
        ParticleInActor pa = s->particleToActor(e->solverIndices()[static_cast<size_t>(slot)]);
        EXPECT_EQ(pa.actor, e);
        EXPECT_EQ(pa.indexInActor, slot);
    }
}

TEST_F(FluidTest, RevivedSlotReappearsWhereItDied) {
    FluidSolver* s = MakeSolver();
    FluidEmitter* e = MakeEmitter(s, 10, "Five", {2.0f, 0.5f});
    Steps(30, kStep);
    // The solver index follows the particle while its slot changes from 1 to 4, so all later
    // checks go by the index.
    int index = e->solverIndices()[1];
    e->life[1] = 0;
    Step(kStep);
    ASSERT_EQ(e->liveCount(), 4);
    Vec3 last = s->GetPosition(index);
    Steps(30, kStep);  // the others move on; the dead one stays
    EXPECT_EQ(s->GetPosition(index).x, last.x);
    e->life[4] = 1000;  // the dead particle sits in the last slot now
    Step(0.001f);       // a frame without a physics step applies the write
    EXPECT_EQ(e->liveCount(), 5);
    EXPECT_TRUE(s->IsAlive(index));
    // Exact equality holds only because no physics step has run since the revival; one step of
    // gravity would already move the particle.
    EXPECT_EQ(s->GetPosition(index).x, last.x);
    EXPECT_EQ(s->GetPosition(index).y, last.y);
    EXPECT_EQ(s->particleToActor(index).indexInActor, 4);
}

TEST_F(FluidTest, TouchingWaterAndLavaBlendTowardsTheMiddle) {
    FluidSolver* s = MakeSolver(4.0f, 2.0f);
    FluidEmitter* water = MakeEmitter(s, 10, "Block 120", {1.0f, 0.4f});
    FluidEmitter* lava = MakeEmitter(s, 9, "Block 120", {3.0f, 0.4f});
    water->material.SetPath("Fluid/Materials/Water");
    lava->material.SetPath("Fluid/Materials/Lava");
    auto mean = [&](FluidEmitter* e) {
        double sum = 0;
        for (int i : e->solverIndices()) sum += s->GetUserData(i).x;
        return sum / e->slotCount();
    };
    // Checked before the first step: each particle must carry its own material's code, or the
    // later drift towards the middle would prove nothing.
    EXPECT_DOUBLE_EQ(mean(water), 1.0);
    EXPECT_DOUBLE_EQ(mean(lava), 9.0);
    Steps(100, kStep);
    double w1 = mean(water), l1 = mean(lava);
    Steps(150, kStep);
    double w2 = mean(water), l2 = mean(lava);
    EXPECT_GT(w1, 1.0);
    EXPECT_LT(l1, 9.0);
    EXPECT_GT(w2, w1);
    EXPECT_LT(l2, l1);
    // What one side gains the other loses.
    EXPECT_NEAR(w2 + l2, 10.0, 1e-3);
    int between = 0;
    for (int i : water->solverIndices()) {
        float x = s->GetUserData(i).x;
        // Blending may only average, so no value may leave the starting range of 1 to 9; the small
        // margin is for rounding.
        EXPECT_GE(x, 1.0f - 1e-4f);
        EXPECT_LE(x, 9.0f + 1e-4f);
        if (x > 3 && x < 7) ++between;
    }
    EXPECT_GT(between, 0) << "no water particle reached the middle codes";
}

TEST_F(FluidTest, ParticlesTeleportedToOnePointSpreadWithoutNaN) {
    FluidSolver* s = MakeSolver(4.0f, 4.0f);
    FluidEmitter* e = MakeEmitter(s, 10, "Water 140", {-100.0f, -100.0f});
    Step(kStep);
    // All 140 particles now share one exact position, so no pair has a direction to be pushed
    // apart in, and normalizing the zero offset would give NaN.
    e->TeleportAll({2.0f, 1.0f, 0});
    Vec3 centre = s->GetPosition(e->solverIndices()[0]);
    EXPECT_EQ(centre.x, 2.0f);
    EXPECT_EQ(centre.y, 1.0f);
    float maxSpeed = 0;
    for (int step = 0; step < 150; ++step) {
        Step(kStep);
        for (int i : e->solverIndices()) {
            Vec4 v = s->GetVelocity(i);
            // The peak is taken over every step, since a burst right after the teleport could have
            // died down by the end.
            maxSpeed = std::max(maxSpeed, std::sqrt(v.x * v.x + v.y * v.y));
        }
    }
    EXPECT_LT(maxSpeed, 10.0f);
    float minX = 1e9f, maxX = -1e9f;
    for (int i : e->solverIndices()) {
        Vec3 p = s->GetPosition(i);
        ASSERT_TRUE(Finite(p));
        EXPECT_GE(p.y, 0.0f);
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 4.0f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 0.8f) << "the pile did not spread";
}

TEST_F(FluidTest, SameRunTwiceGivesIdenticalPositions) {
    auto run = [&]() {
        World::Reset();
        FluidSolver* s = MakeSolver(3.0f, 3.0f);
        MakeEmitter(s, 10, "Block 120", {0.8f, 1.0f});
        MakeEmitter(s, 9, "Block 120", {2.2f, 1.5f});
        FluidEmitter* poured = MakeEmitter(s, 10, "Empty 200", {1.5f, 2.5f}, 2.0f);
        poured->transform().SetRotation(Quat::EulerZ(180));
        Steps(120, kStep);
        std::vector<float> out;
        for (int i = 0; i < s->particleCount(); ++i) {
            Vec3 p = s->GetPosition(i);
            out.push_back(p.x);
            out.push_back(p.y);
        }
        return out;
    };
    std::vector<float> a = run(), b = run();
    // The sizes must match first, because memcmp reads a.size() floats from both. It compares
    // bits, so a difference in the last digit fails too.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(FluidTest, SwitchedOffSolverNeitherMovesNorReports) {
    FluidSolver* s = MakeSolver();
    FluidEmitter* e = MakeEmitter(s, 10, "Five", {2.0f, 1.0f});
    int reports = 0;
    s->onCollision.Add([&](FluidSolver*, const std::vector<FluidContact>&) { ++reports; });
    Step(kStep);
    // The particles are still in the air, so the event comes once for each physics step and
    // doesn't wait for a contact.
    EXPECT_EQ(reports, 1);
    s->SetEnabled(false);
    Vec3 p = s->GetPosition(e->solverIndices()[0]);
    Steps(10, kStep);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(s->GetPosition(e->solverIndices()[0]).y, p.y);
    s->SetEnabled(true);
    Step(kStep);
    EXPECT_EQ(reports, 2);
    // Switched on again, the particle goes on falling in the very next step.
    EXPECT_LT(s->GetPosition(e->solverIndices()[0]).y, p.y);
}

TEST_F(FluidTest, EmitterWithSpeedRefillsFreedSlots) {
    FluidSolver* s = MakeSolver(4.0f, 4.0f);
    FluidEmitter* e = MakeEmitter(s, 10, "Five", {2.0f, 1.0f});
    ASSERT_EQ(e->slotCount(), 5);
    for (float& l : e->life) l = 0;
    // At speed 0 freed slots stay empty, so the refill further down can only come from setting the
    // speed.
    Step(kStep);
    EXPECT_EQ(e->liveCount(), 0);
    e->speed = 2.0f;
    Steps(10, kStep);
    EXPECT_EQ(e->liveCount(), 5);
    for (float l : e->life) EXPECT_GT(l, 0.0f);
}

}  // namespace

namespace {
TEST_F(FluidTest, AParticleThatLeavesTheWorldBoundEndsThatStepAndIsCounted) {
    FluidSolver* s = MakeSolver(4.0f, 4.0f);
    FluidEmitter* e = MakeEmitter(s, 10, "Water 140", {1.0f, 1.0f});
    s->SetWorldBound(Rect::MinMax({-5, -5}, {5, 5}));
    Step(kStep);
    const int live = e->liveCount();
    // Slots 0 to 2 are moved below, so at least one more particle must stay untouched.
    ASSERT_GT(live, 3);
    EXPECT_EQ(s->removedOutsideBound(), 0);
    // Two particles thrown out of the bound (one far below, one beside it), one left at its edge.
    e->TeleportSlot(0, {0, -40, 0});
    e->TeleportSlot(1, {7, 1, 0});
    e->TeleportSlot(2, {4.9f, 1, 0});
    // The count follows the positions at once, while removal waits for the step: it reads 2 here
    // and 0 after the step, when removedOutsideBound has taken over the 2.
    EXPECT_EQ(s->ParticlesOutsideBound(), 2);
    Step(kStep);
    EXPECT_EQ(s->ParticlesOutsideBound(), 0);
    EXPECT_EQ(s->removedOutsideBound(), 2);
    EXPECT_EQ(e->liveCount(), live - 2);
    // The contacts of that same step must already leave out the removed particles, so that a
    // reader of the list never follows an index to a dead one.
    for (const FluidContact& c : s->contacts()) EXPECT_TRUE(s->IsAlive(c.particle)) << "no contact of a removed particle";
}
}  // namespace
