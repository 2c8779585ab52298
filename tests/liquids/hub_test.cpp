// The liquid hub's set-up: kind lists and their events, flask liquids switched off and on, the rock,
// vapour, fire and gas pools, the first frame's particle tables, the quality tuner, the pooled rock,
// and the hub's bad-data paths.
#include <filesystem>
#include <fstream>

#include "engine/fluid/fluid_renderer.h"
#include "engine/fluid/foam_generator.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "liquids/CreatureHarm.h"
#include "liquids/EmittersInteraction.h"
#include "liquids/Optimaizor.h"
#include "liquids/ScreenToTexture.h"
#include "liquids/WaterKillKnight.h"
#include "liquids_fixture.h"

using namespace engine;
using namespace liquids_test;

namespace {

// Adds nothing to the fixture. The separate name only groups these tests, which share the shipped
// templates and the clock of one physics step per frame.
class HubTest : public LiquidsTest {};

TEST_F(HubTest, EmittersAreListedByKindAndAnnounced) {
    std::vector<std::pair<FluidEmitter*, int>> announced;
    // Listeners must be in place before Rig, because the hub announces its emitters while it is
    // being set up, not on the first frame.
    FluidInteraction::addWaterEmitter.Add([&](FluidEmitter* e, int n) { announced.emplace_back(e, n); });
    int lava = 0, acid = 0, oil = 0;
    FluidInteraction::addLavaEmitter.Add([&](FluidEmitter*, int) { ++lava; });
    FluidInteraction::addAcidEmitter.Add([&](FluidEmitter*, int) { ++acid; });
    FluidInteraction::addOilEmitter.Add([&](FluidEmitter*, int) { ++oil; });
    // An emitter standing in the scene on its own makes way.
    GameObject* stray = GameObject::Create("Stray");
    stray->SetLayer(10);
    stray->AddComponent<FluidEmitter>();
    Ref<GameObject> strayRef(stray);  // read after the stray is freed
    Place("Water", {-2, 0}, 0);
    // The capacity index picks the particle count. In these tests 0 gives 60 particles, the
    // default 3 gives 120 and 9 gives 240.
    Place("Water", {2, 0}, 9);
    Place("Lava", {0, 2});
    Place("Acid", {0, -2});
    Place("Oil", {0, 4});
    Place("Gas", {0, 6});
    FluidInteraction* hub = Rig();
    ASSERT_EQ(hub->Water.size(), 2u);
    EXPECT_EQ(hub->Lava.size(), 1u);
    EXPECT_EQ(hub->Acid.size(), 1u);
    EXPECT_EQ(hub->Oil.size(), 1u);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0], std::make_pair(hub->Water[0].get(), 60));
    EXPECT_EQ(announced[1], std::make_pair(hub->Water[1].get(), 240));
    EXPECT_EQ(lava + acid + oil, 3);
    EXPECT_EQ(hub->solver.get(), FluidInteraction::instance.get());
    EXPECT_EQ(hub->isStartSequenceOil.size(), 1u);
    // Listing an oil emitter also adds its entry to the burning and damage flags, so these lists
    // stay parallel to Oil and start out false.
    EXPECT_EQ(hub->isOilDamage, std::vector<bool>{false});
    // The particle tables are filled by this frame and not by Rig, and the stray emitter's object
    // is gone once it has run.
    Frames(1);
    EXPECT_EQ(strayRef.get(), nullptr);
    // First frame: one table row per emitter, one record per slot, naming that slot.
    ASSERT_EQ(hub->paWaterList.size(), 2u);
    ASSERT_EQ(hub->paWaterList[1].size(), 240u);
    // Samples the first, an inner and the last slot of the 240, which would show a table that is
    // shifted or cut short.
    for (int k : {0, 17, 239}) {
        EXPECT_EQ(hub->paWaterList[1][static_cast<size_t>(k)].actor, hub->Water[1].get());
        EXPECT_EQ(hub->paWaterList[1][static_cast<size_t>(k)].indexInActor, k);
    }
    EXPECT_EQ(hub->paLavaList.size(), 1u);
    EXPECT_EQ(hub->paOilList.size(), 1u);
    // The Gas placeholder placed above gets no row here, unlike the four liquids.
    EXPECT_TRUE(hub->paGasList.empty());
}

TEST_F(HubTest, FlaskLiquidIsListedThenSwitchedOffUntilTurnedOn) {
    EmitFromTemplate* flask = Place("Lava", {0, 0}, 0);
    flask->isFlask = true;
    int announced = 0;
    FluidInteraction::addLavaEmitter.Add([&](FluidEmitter*, int) { ++announced; });
    FluidInteraction* hub = Rig();
    FluidEmitter* e = flask->Emmiter();
    // A flask is listed twice, in LavaFlask and in the ordinary Lava list, and is announced like
    // any other emitter. Only its particles and effects are held back.
    ASSERT_EQ(FluidInteraction::LavaFlask.size(), 1u);
    EXPECT_EQ(FluidInteraction::LavaFlask[0].get(), e);
    EXPECT_EQ(hub->Lava[0].get(), e);
    EXPECT_EQ(announced, 1);
    GameObject* effects = e->transform().Find("Effects")->gameObject();
    // Both pointers are taken before the frames run, while the flask is still as it was built. The
    // argument true lets the search reach inactive children as well.
    auto* foam = e->GetComponentInChildren<FoamGenerator>(true);
    Frames(2);
    EXPECT_EQ(e->liveCount(), 0);
    EXPECT_FALSE(effects->activeSelf());
    EXPECT_FALSE(foam->enabled());
    // Switching on takes effect with the next frame, which emits all 60 particles at once, each
    // with a life of 1000.
    hub->ChangeEmitterOn(e);
    Frames(1);
    EXPECT_EQ(e->liveCount(), 60);
    EXPECT_EQ(e->life, std::vector<float>(60, 1000.0f));
    EXPECT_TRUE(effects->activeSelf());
    EXPECT_TRUE(foam->enabled());
}

TEST_F(HubTest, RockAndVapourPoolsHoldEachEmittersCount) {
    auto* first = static_cast<EmitFromTemplateWater*>(Place("Water", {-2, 0}));
    auto* second = static_cast<EmitFromTemplateWater*>(Place("Water", {2, 0}));
    second->maxRocksCount = 10;
    second->maxVaporCount = 4;
    Place("Acid", {0, 3});
    (void)first;
    FluidInteraction* hub = Rig();
    // The first emitter keeps the template's 15 rocks and 30 vapours, the second uses its own 10
    // and 4. Order follows the emitter list, so index 1 is the second water.
    EXPECT_EQ(hub->MaxRocksCountWater, (std::vector<int>{15, 10}));
    EXPECT_EQ(hub->MaxVaporCountWater, (std::vector<int>{30, 4}));
    EXPECT_EQ(hub->MaxRocksCountAcid, (std::vector<int>{15}));
    EXPECT_EQ(hub->RocksWater.rows(), 2);
    // The grid is as wide as the largest count. With 15 and 10 rocks there are two rows of 15
    // columns, and the second row holds 10 rocks and 5 null cells, so code walking a row must
    // expect null.
    EXPECT_EQ(hub->RocksWater.columns(), 15);
    EXPECT_EQ(hub->VaporWater.columns(), 30);
    int secondRow = 0;
    for (int c = 0; c < 15; ++c) secondRow += hub->RocksWater.At(1, c) != nullptr;
    EXPECT_EQ(secondRow, 10);
    for (int c = 0; c < 15; ++c) {
        PollRockOrVapor* rock = hub->RocksWater.At(0, c);
        ASSERT_NE(rock, nullptr);
        EXPECT_NE(dynamic_cast<Rock*>(rock), nullptr);
        EXPECT_FALSE(rock->gameObject()->activeSelf());
        // Waiting rocks are inactive, kinematic and parked far to the left, so they neither fall
        // nor touch anything until Convertation places them.
        EXPECT_EQ(rock->transform().position(), (Vec3{-100, 0, 0}));
        EXPECT_EQ(rock->transform().parent()->gameObject()->name(), "RocksPool");
        EXPECT_TRUE(rock->GetComponent<Rigidbody2D>()->isKinematic());
        const float s = rock->transform().localScale().x;
        EXPECT_TRUE(s >= 0.8f && s <= 1.33f) << s;
    }
    // Column 29 is the last of the default 30, so the acid's vapour row is filled to its end.
    EXPECT_NE(dynamic_cast<Vapor*>(hub->VaporAcid.At(0, 29)), nullptr);
    EXPECT_EQ(hub->CurrentRockPoolWater, (std::vector<int>{0, 0}));
    EXPECT_EQ(hub->CurrentRockPoolWaterTemp, hub->CurrentRockPoolWater);
}

TEST_F(HubTest, EmptyFirstTemplateBuildsNoPoolButCountsAndAPoolNeedsItsSwitch) {
    Place("Water", {0, 0});
    // Only the first entry of the template list decides whether a pool is built. The valid second
    // entry does not help, yet the counts are still recorded and the vapour pool is untouched.
    FluidInteraction* hub = Rig([](FluidInteraction& h) { h.RocksTemplatesWater = {TemplateRef{}, TemplateRef{"Templates/Rock 1"}}; });
    EXPECT_EQ(hub->MaxRocksCountWater, (std::vector<int>{15}));
    EXPECT_EQ(hub->RocksWater.rows(), 0);
    EXPECT_EQ(hub->VaporWater.rows(), 1);

    // Clears the first rig and its emitter, so that the second half counts only its own. The old
    // hub pointer must not be used until Rig assigns it again.
    World::Reset();
    Place("Water", {0, 0});
    // With the switch off even the counts stay empty, unlike the case of the empty template above.
    hub = Rig([](FluidInteraction& h) { h.InitializeRocksPool = false; });
    EXPECT_TRUE(hub->MaxRocksCountWater.empty());
    EXPECT_EQ(hub->RocksWater.rows(), 0);
}

TEST_F(HubTest, OneInactiveGasCloudPerAcidAndFiresPerOil) {
    for (float x : {-2.0f, 0.0f, 2.0f}) Place("Acid", {x, 0});
    auto* oil = static_cast<EmitFromTemplateOil*>(Place("Oil", {0, 3}));
    oil->maxFireCount = 12;
    oil->timeToLifeOff = 4;
    FluidInteraction* hub = Rig();
    EXPECT_EQ(hub->GasEmitTemplate.path, "Templates/Acid Gas Cloud");
    // Clouds are made per acid emitter, three here, while fires are made per oil emitter from its
    // own maxFireCount, so one oil yields a row of 12.
    ASSERT_EQ(hub->gazRTList.size(), 3u);
    for (const Ref<GameObject>& cloud : hub->gazRTList) {
        ASSERT_NE(cloud.get(), nullptr);
        EXPECT_FALSE(cloud->activeSelf());
        EXPECT_EQ(cloud->transform().position(), (Vec3{100, 100, 100}));
    }
    EXPECT_EQ(hub->capacityRealtimeGas.size(), 3u);
    EXPECT_EQ(hub->FireEmitTemplate.path, "Templates/Oil Fire");
    EXPECT_EQ(hub->MaxFireCount, (std::vector<int>{12}));
    EXPECT_EQ(hub->TimeToLifeOff, (std::vector<float>{4}));
    EXPECT_EQ(hub->FireOils.columns(), 12);
    for (int c = 0; c < 12; ++c) {
        ::Oil* fire = hub->FireOils.At(0, c);
        ASSERT_NE(fire, nullptr);
        EXPECT_FALSE(fire->gameObject()->activeSelf());
        EXPECT_EQ(fire->transform().parent()->gameObject()->name(), "RocksPoolFire");
    }
    EXPECT_EQ(hub->CurrentFirePool, (std::vector<int>{0}));
}

TEST_F(HubTest, WithoutPlaceholdersTheHubGoesAndMakesNothing) {
    // No emitter is placed first, so the hub finds nothing to run. It stays readable until the
    // next frame frees it, which is why its fields are checked before Frames.
    FluidInteraction* hub = Rig();
    Ref<FluidInteraction> ref(hub);
    EXPECT_FALSE(hub->isSetUp());
    EXPECT_EQ(FluidInteraction::instance.get(), nullptr);
    EXPECT_EQ(GameObject::Find("Optimiazor"), nullptr);
    EXPECT_EQ(hub->screenToTexture.get(), nullptr);
    EXPECT_TRUE(hub->Water.empty());
    Frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    // A level without liquids is not an error, so the missing solver goes unmentioned.
    EXPECT_FALSE(Logged("No solver for"));
}

TEST_F(HubTest, QualityTunerIsMadeOnceAndKept) {
    Place("Water", {0, 0});
    Rig();
    GameObject* tuner = GameObject::Find("Optimiazor");
    ASSERT_NE(tuner, nullptr);
    EXPECT_NE(tuner->GetComponent<Optimzation::Optimaizor>(), nullptr);
    EXPECT_TRUE(tuner->dontDestroyOnLoad());
    // There is no World::Reset between the two rigs, because the second hub has to find the tuner
    // left by the first and make no other.
    Place("Water", {0, 0});
    Rig();
    EXPECT_EQ(World::FindObjectsOfType<Optimzation::Optimaizor>(true).size(), 1u);
}

TEST_F(HubTest, ParticleRenderersAreHandedToTheFluidRendererOrTheLackIsLogged) {
    Place("Water", {0, 0});
    Place("Lava", {2, 0});
    FluidInteraction* hub = Rig();
    // Each emitter logs one such line during set-up, so water and lava give two.
    EXPECT_EQ(Count("Zhizhi dobavleni---"), 2);
    EXPECT_EQ(Count("True"), 2);
    auto* fluidRenderer = hub->GetComponent<FluidRenderer>();
    EXPECT_EQ(fluidRenderer->particleRenderers().size(), 2u);

    World::Reset();
    // Capture has to run before Rig, since both messages looked for below are logged while the hub
    // is set up.
    Log::StartCapture();
    Place("Water", {0, 0});
    // The renderer must be gone at once, before the rig is activated. A delayed destroy would
    // leave it there for the hub to find.
    Rig([](FluidInteraction& h) { Object::DestroyImmediate(h.GetComponent<FluidRenderer>()); });
    EXPECT_TRUE(Logged("False"));
    EXPECT_TRUE(Logged("FluidInteraction Liquid Rig: the level has no fluid renderer; its liquids are not drawn"));
}

TEST_F(HubTest, ContactsAreHeardWhileEnabledAndTheDrowningColliderOnTheFirstFrame) {
    Place("Water", {0, 0});
    FluidInteraction* hub = Rig();
    FluidSolver* s = FluidInteraction::instance.get();
    // The hub listens to the solver's contacts as soon as it is set up, but subscribes to
    // OnInitColl only on the first frame.
    EXPECT_EQ(s->onCollision.Count(), 1u);
    EXPECT_EQ(WaterKillKnight::OnInitColl.Count(), 0u);
    GameObject* knight = GameObject::Create("Drowning");
    knight->AddComponent<WaterKillKnight>();
    Frames(1);
    ASSERT_EQ(WaterKillKnight::OnInitColl.Count(), 1u);
    // Raising the event by hand makes the hub look up the marker and keep its object.
    WaterKillKnight::OnInitColl.Invoke();
    EXPECT_EQ(hub->waterKillKnight.get(), knight);
    EXPECT_EQ(s->onCollision.Count(), 2u) << "the marker listens to the level's solver too";
    hub->SetEnabled(false);
    // Disabling removes the hub's own listener and leaves the marker's, so the count goes from 2
    // to 1 and not to 0.
    EXPECT_EQ(s->onCollision.Count(), 1u);
    EXPECT_EQ(WaterKillKnight::OnInitColl.Count(), 0u);

    World::Reset();
    Log::StartCapture();
    EmitFromTemplate* p = Place("Water", {0, 0});
    // Clearing the placeholder's solver before Rig leads the hub into its logged bad-data path.
    p->FluidSolv = {};
    Rig();
    EXPECT_TRUE(Logged("No solver for : Liquid Rig"));
}

TEST_F(HubTest, CastleSceneGetsNoFirstFrameWork) {
    // A build list whose castle entry (the rig's castleScene) is an empty scene of this test.
    const std::string file = std::filesystem::temp_directory_path() / "lornfield-liquids-castle.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(file) << R"({"name": "Castle", "objects": []})";
    std::vector<SceneInfo> list;
    for (int i = 0; i < 3; ++i) list.push_back({i, file, "Scene" + std::to_string(i)});
    SceneManager::SetBuildList(list);
    // The scene is loaded before anything is placed, so the flask and the rig are created inside
    // the castle.
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(2));
    EmitFromTemplate* flask = Place("Water", {0, 0});
    flask->isFlask = true;
    FluidInteraction* hub = Rig();
    Frames(2);
    EXPECT_TRUE(hub->paWaterList.empty());
    // The flask keeps its 120 particles, because switching flasks off belongs to the first-frame
    // work that this scene skips.
    EXPECT_EQ(flask->Emmiter()->liveCount(), 120);
    EXPECT_EQ(WaterKillKnight::OnInitColl.Count(), 0u);
    std::filesystem::remove(file);
}

// ---------------------------------------------------------------- pooled rock

TEST_F(HubTest, RockHurtsKillableCreaturesByItsSpeed) {
    // Hides the fixture's member of the same name. Here a hit is just a pair of points and damage
    // type.
    std::vector<std::pair<float, int>> hits;
    CreatureHarm::health().has = [](GameObject* g) { return g->name() == "Creature"; };
    CreatureHarm::health().getDamage = [&](GameObject*, float points, int type) {
        hits.emplace_back(points, type);
        return true;
    };
    std::vector<float> bumps;
    Rock::RockBumpEvent.Add([&](float v) { bumps.push_back(v); });
    struct Case {
        float speed;
        int layer;
        float damage;  // expected, 0: no hit
    };
    const float rockHitDamage = 40;  // the shipped settings
    // Speed and layer are varied separately. At speed 10, layers 12 and 21 take 2 * 40 = 80 points
    // and layer 0 takes none, while 1.9 is too slow to hurt even on layer 12.
    for (Case c : {Case{1.9f, 12, 0}, Case{10, 12, 2 * rockHitDamage}, Case{10, 0, 0}, Case{10, 21, 2 * rockHitDamage}}) {
        hits.clear();
        bumps.clear();
        GameObject* wall = GameObject::Create("Creature");
        wall->SetLayer(c.layer);
        wall->transform().SetPosition({1.0f, 0, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({0.2f, 2});
        GameObject* rockObject = Spawn("Templates/Rock 1", {-100, 0});
        Rock* rock = rockObject->GetComponent<Rock>();
        rock->RB->SetGravityScale(0);
        // Convertation moves the parked rock to the origin and makes its body dynamic, so the
        // velocity is set only afterwards.
        rock->Convertation({0, 0, 0});
        EXPECT_FALSE(rock->RB->isKinematic());
        rock->RB->SetVelocity({c.speed, 0});
        // Waits for the bump and not for a hit, since the harmless cases must end too. At 1.9 the
        // rock moves 0.038 a step and reaches the wall's near face at 0.9 within 24 steps.
        StepUntil([&] { return !bumps.empty(); }, 200, kStep);
        ASSERT_FALSE(bumps.empty()) << c.speed;
        if (c.damage == 0) {
            EXPECT_TRUE(hits.empty()) << c.speed << " on " << c.layer;
        } else {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_NEAR(hits[0].first, c.damage, 0.5f);
            EXPECT_EQ(hits[0].second, CreatureHarm::MECHANIC);
            EXPECT_TRUE(Logged("Скорость камня: 10.00 vel: (0.20, 0.00, 0.00) dif: 0.2"));
        }
        // Removed at once, so that the next case's rock cannot strike this wall.
        Object::DestroyImmediate(wall);
        Object::DestroyImmediate(rockObject);
    }
}

TEST_F(HubTest, RockLeavesDustWhenRemoved) {
    GameObject* g = Spawn("Templates/Rock 2", {0, 0});
    Ref<GameObject> rock(g);
    // The dust appears during this call, while the rock itself goes with the next frame.
    g->GetComponent<Rock>()->DestrotRock();
    GameObject* dust = GameObject::Find("Rock Dust");
    ASSERT_NE(dust, nullptr);
    Ref<GameObject> dustRef(dust);
    Frames(1);
    EXPECT_EQ(rock.get(), nullptr);
    EXPECT_NE(dustRef.get(), nullptr);
    Frames(40);  // 0.8 s
    EXPECT_EQ(dustRef.get(), nullptr);
}

TEST_F(HubTest, VapourPlaysWhenPlacedAndPooledObjectsParkAgain) {
    GameObject* g = Spawn("Templates/Vapor", {-100, 0});
    Vapor* vapor = g->GetComponent<Vapor>();
    EXPECT_FALSE(vapor->PS->isPlaying());
    int played = 0;
    Vapor::VaporPlayEvent.Add([&] { ++played; });
    vapor->Convertation({1, 2, 0});
    EXPECT_TRUE(vapor->PS->isPlaying());
    EXPECT_EQ(played, 1);
    EXPECT_EQ(g->transform().position(), (Vec3{1, 2, 0}));
    vapor->ConvertationOff();
    EXPECT_FALSE(g->activeSelf());
    // ConvertationOff parks at (100, 100, 100), not at the spot where the object was before it was
    // placed.
    EXPECT_EQ(g->transform().position(), (Vec3{100, 100, 100}));
}

}  // namespace
