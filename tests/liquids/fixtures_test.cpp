// A fixture scene per reaction on the running solver, built from the shipped templates (a stone
// basin or tank, placeholders, the liquid rig): water poured onto lava, acid onto water, water
// against oil, oil onto lava, and a flask's hidden liquid revived over lava. Each writes headless
// screenshots at the start and two seconds into its reaction (<name>_start.png, <name>_2s.png in
// the test's working folder).
#include <algorithm>

#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "liquids_fixture.h"

using namespace engine;
using namespace liquids_test;

namespace {

class FixtureTest : public LiquidsTest {
protected:
    // Runs until `done`, drawing the first frame and the frame two seconds after `begun` first holds.
    // `begun` is asked every frame.
    template <class Begun, class Done>
    void Run(const std::string& name, Begun begun, Done done, int maxFrames = 1500) {
        Frames(1);
        EXPECT_TRUE(Screenshot(name + "_start.png"));
        int since = -1;
        for (int f = 0; f < maxFrames; ++f) {
            const bool now = begun();
            if (since < 0 && now) since = 0;
            if (since >= 0 && since++ == 100) {
                EXPECT_TRUE(Screenshot(name + "_2s.png"));
            }
            if (since > 100 && done()) return;
            Frames(1);
        }
        ADD_FAILURE() << name << ": the reaction did not finish within " << maxFrames << " frames";
    }
    static bool AllDead(FluidEmitter* e) {
        return e->liveCount() == 0 && std::all_of(e->life.begin(), e->life.end(), [](float l) { return l == 0; });
    }
    static int Active(const PoolGrid<PollRockOrVapor>& grid) {
        int n = 0;
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.columns(); ++c)
                if (PollRockOrVapor* p = grid.At(r, c)) n += p->gameObject()->activeSelf();
        return n;
    }
};

TEST_F(FixtureTest, WaterPouredOntoLavaTurnsToRockAndVapour) {
    StartDrawing({0, -0.2f}, 1.6f);
    Spawn("Templates/Stone Basin", {0, -1});
    EmitFromTemplate* lava = Place("Lava", {0, -0.5f});
    EmitFromTemplate* water = Place("Water", {0, 0.6f});
    FluidInteraction* hub = Rig();
    FluidEmitter* l = lava->Emmiter();
    FluidEmitter* w = water->Emmiter();
    std::vector<std::pair<FluidEmitter*, int>> zero;
    FluidInteraction::changeEmitterCount.Add([&](FluidEmitter* e, int n) {
        if (n == 0) zero.emplace_back(e, n);
    });
    int vapour = 0;
    Vapor::VaporPlayEvent.Add([&] { ++vapour; });
    Run("water_onto_lava", [this] { return Logged("Lava in WaterOrAcid"); },
        [&] { return zero.size() == 2 && AllDead(l) && AllDead(w) && Active(hub->RocksWater) == 15; });
    EXPECT_TRUE(Logged("WaterOrAcid in Lava"));
    EXPECT_EQ(zero.size(), 2u);
    EXPECT_GE(vapour, 1);
    // The rocks fell as bodies from where they were put and lie on the basin.
    int fallen = 0;
    for (int c = 0; c < 15; ++c) {
        PollRockOrVapor* rock = hub->RocksWater.At(0, c);
        EXPECT_FALSE(rock->GetComponent<Rigidbody2D>()->isKinematic());
        Vec3 p = rock->transform().position();
        fallen += p.y < -0.3f && p.y > -1.2f && std::abs(p.x) < 1.0f;
    }
    EXPECT_GE(fallen, 10);
}

TEST_F(FixtureTest, AcidPouredOntoWaterLeavesAGasCloud) {
    StartDrawing({0, 0}, 1.6f);
    Spawn("Templates/Stone Tank", {0, -1});
    EmitFromTemplate* water = Place("Water", {0, -0.5f});
    EmitFromTemplate* acid = Place("Acid", {0, 0.7f});
    FluidInteraction* hub = Rig();
    FluidEmitter* w = water->Emmiter();
    FluidEmitter* a = acid->Emmiter();
    GameObject* cloud = hub->gazRTList[0].get();
    double reacted = -1, appeared = -1;
    Run("acid_onto_water",
        [&] {
            if (reacted < 0 && !hub->tempAcidTemp.empty()) reacted = Time::time;
            if (appeared < 0 && cloud->activeSelf()) appeared = Time::time;
            return reacted >= 0;
        },
        [&] { return AllDead(a) && AllDead(w); });
    EXPECT_TRUE(Logged("Water or acid in water in oil"));
    ASSERT_GE(appeared, 0);
    EXPECT_NEAR(appeared - reacted, 0.5, 0.05);
    EXPECT_TRUE(cloud->activeSelf());
    Vec3 at = cloud->transform().position();
    EXPECT_TRUE(std::abs(at.x) < 0.7f && at.y > -1 && at.y < 0.8f) << at.x << ", " << at.y;
    EXPECT_FLOAT_EQ(at.z, 0);
}

TEST_F(FixtureTest, WaterAgainstOilDissolvesAndLeavesTheOil) {
    StartDrawing({0, -0.2f}, 1.6f);
    Spawn("Templates/Stone Basin", {0, -1});
    EmitFromTemplate* oil = Place("Oil", {-0.4f, -0.65f}, 0);
    EmitFromTemplate* water = Place("Water", {0.2f, 0.5f}, 0);
    FluidInteraction* hub = Rig();
    FluidEmitter* o = oil->Emmiter();
    FluidEmitter* w = water->Emmiter();
    Run("water_against_oil", [this] { return Logged("Water or acid in water in oil"); }, [&] { return AllDead(w); });
    EXPECT_EQ(hub->tempWaterTemp.size(), 1u);
    EXPECT_EQ(o->liveCount(), 60);
    // Oil that met the water reads pure oil again; nothing of the oil blends towards water for good.
    int pure = 0;
    for (int s = 0; s < o->slotCount(); ++s) pure += Code(o, s) == 5.0f;
    EXPECT_GT(pure, 0);
}

TEST_F(FixtureTest, OilPouredOntoLavaBurnsAndBothFade) {
    StartDrawing({0, -0.2f}, 1.6f);
    Spawn("Templates/Stone Basin", {0, -1});
    EmitFromTemplate* lava = Place("Lava", {0, -0.5f});
    EmitFromTemplate* oil = Place("Oil", {0, 0.2f}, 0);
    FluidInteraction* hub = Rig();
    FluidEmitter* l = lava->Emmiter();
    FluidEmitter* o = oil->Emmiter();
    int fires = 0;
    FluidInteraction::oilFire.Add([&] { ++fires; });
    double lit = -1, burnEnded = -1;
    Run("oil_onto_lava",
        [&] {
            if (lit < 0 && Logged("Oil With Lava")) lit = Time::time;
            return lit >= 0;
        },
        [&] {
            if (burnEnded < 0 && lit >= 0 && !hub->isOilDamage[0]) burnEnded = Time::time;
            return AllDead(o) && AllDead(l);
        },
        2000);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(hub->CurrentFirePool[0], 30);  // 60 slots: one fire every second slot
    EXPECT_NEAR(burnEnded - lit, 5.0, 0.05);
    for (int j = 0; j < 30; ++j) EXPECT_EQ(hub->FireOils.At(0, j)->transform().parent(), &o->transform());
}

TEST_F(FixtureTest, FlaskLiquidIsDeadThenRevivedWhereItLands) {
    StartDrawing({0, -0.2f}, 1.6f);
    Spawn("Templates/Stone Basin", {0, -1});
    Place("Lava", {0, -0.5f});
    EmitFromTemplate* flask = Place("Water", {-100, -100}, 4);
    flask->isFlask = true;
    FluidInteraction* hub = Rig();
    FluidEmitter* w = flask->Emmiter();
    GameObject* effects = w->transform().Find("Effects")->gameObject();
    Frames(2);
    EXPECT_EQ(w->liveCount(), 0);
    EXPECT_FALSE(effects->activeSelf());
    // The flask lands: its liquid comes back and all of it is put at the landing point.
    hub->ChangeEmitterOn(w);
    w->TeleportAll({0, 0.4f, 0});
    std::erase(FluidInteraction::WaterFlask, Ref<FluidEmitter>(w));
    Frames(1);
    EXPECT_EQ(w->liveCount(), 140);
    EXPECT_TRUE(effects->activeSelf());
    float far = 0;
    for (int s = 0; s < w->slotCount(); ++s) far = std::max(far, (w->GetSlotPosition(s).xy() - Vec2{0, 0.4f}).Length());
    EXPECT_LT(far, 0.6f);
    Run("flask_over_lava", [this] { return Logged("Lava in WaterOrAcid"); }, [&] { return AllDead(w); });
    EXPECT_EQ(hub->tempWaterTemp.size(), 1u);
}

}  // namespace
