// The liquid hub's contact handler: damage by kind, collider layer, distance and burning; the shared
// throttle; gold and chest melting; oil set alight by a fire source; the drowning clock.
#include "actors/CameraController.h"
#include "actors/Health.h"
#include "actors/Hero.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "liquids/CreatureHarm.h"
#include "liquids/WaterKillKnight.h"
#include "liquids_fixture.h"
#include "mechanics/Chest.h"
#include "mechanics/Coin.h"

using namespace engine;
using namespace liquids_test;

namespace {

class DamageTest : public LiquidsTest {
protected:
    void SetUp() override {
        LiquidsTest::SetUp();
        RecordHits();
        CreatureHarm::health().slice = [this](GameObject* g, float damage) { slices.push_back(damage); };
        for (const char* kind : {"Lava", "Water", "Acid", "Oil", "Gas"}) Place(kind, {0, 40.0f + 10.0f * static_cast<float>(kinds++)});
        hub = Rig();
        solver = FluidInteraction::instance.get();
        solver->SetEnabled(false);  // contacts come only from the tests
    }

    // The first solver index of the emitter of a layer.
    int ParticleOf(int layer) {
        for (FluidEmitter* e : World::FindObjectsOfType<FluidEmitter>())
            if (e->gameObject()->layer() == layer) return e->solverIndices()[0];
        return -1;
    }
    // A collider object on `layer` at (x, 0).
    Collider2D* Body(const std::string& name, int layer, float x) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition({x, 0, 0});
        return g->AddComponent<CircleCollider2D>();
    }
    // One contact at the origin with `collider`, of the liquid on `liquidLayer`.
    void Touch(int liquidLayer, Collider2D* collider, float distance = 0) {
        handles = {collider};
        FluidContact c;
        c.point = {0, 0, 0, 0};
        c.distance = distance;
        c.particle = ParticleOf(liquidLayer);
        c.other = 0;
        hub->HandleContacts(*solver, {c}, handles);
    }

    int kinds = 0;
    FluidInteraction* hub = nullptr;
    FluidSolver* solver = nullptr;
    std::vector<Collider2D*> handles;
    std::vector<float> slices;
};

TEST_F(DamageTest, ContactRecordsHurtByKindLayerDistanceAndBurning) {
    struct Case {
        int liquid, layer;
        float at, distance;
        bool burning;
        float points;  // 0: no hit
        int type;
    };
    const Case cases[] = {
        {9, 21, 0.5f, 0, false, 5, Health::HOT},       // lava: 0.5 x 10
        {9, 12, 0.99f, -0.2f, false, 5, Health::HOT},
        {9, 21, 1.0f, 0, false, 0, 0},                 // 1.0 away: no harm
        {9, 0, 0.5f, 0, false, 0, 0},                  // not a creature's layer
        {9, 21, 0.5f, 0.02f, false, 0, 0},             // not touching
        {13, 16, 0.5f, 0, false, 2.5f, Health::ACID},  // acid: 0.5 x 5
        {13, 21, 1.5f, 0, false, 0, 0},
        {19, 26, 5.0f, 0, false, 2.5f, Health::HOT},   // gas: any distance
        {14, 21, 5.0f, 0, false, 0, 0},                // oil before it burns
        {14, 21, 5.0f, 0, true, 5, Health::HOT},       // burning oil: any distance
        {10, 21, 0.1f, 0, false, 0, 0},                // water hurts nobody
    };
    int n = 0;
    for (const Case& c : cases) {
        hits.clear();
        hub->isOilDamage.assign(hub->Oil.size(), c.burning);
        Touch(c.liquid, Body("Creature" + std::to_string(n++), c.layer, c.at), c.distance);
        SCOPED_TRACE(testing::Message() << "liquid " << c.liquid << " layer " << c.layer << " at " << c.at);
        if (c.points == 0) {
            EXPECT_TRUE(hits.empty());
        } else {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_FLOAT_EQ(hits[0].points, c.points);
            EXPECT_EQ(hits[0].type, c.type);
        }
    }
    EXPECT_TRUE(Logged("[Lava] damage to Creature0 -> HOT"));
    EXPECT_TRUE(Logged("[Acid] damage to Creature5 -> ACID"));
    EXPECT_TRUE(Logged("[Gas] damage to Creature7 -> HOT"));
    EXPECT_TRUE(Logged("[Oil] damage to Creature9 -> HOT"));
}

TEST_F(DamageTest, OneThrottleForAllLiquidsOverrideDelayAndSlicing) {
    Collider2D* c = Body("Creature", 21, 0.2f);
    Touch(9, c);
    Touch(13, c);  // acid in the same half second: throttled
    ASSERT_EQ(hits.size(), 1u);
    Steps(26, 0.02f);  // 0.52 s
    Touch(13, c);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FLOAT_EQ(hits[1].points, 2.5f);

    // An override delay of 1.0 gives 1.0 x DPS, still every 0.5 s.
    Collider2D* slow = Body("Creature slow", 21, 0.2f);
    slow->gameObject()->AddComponent<Health>()->fluidOverrideDamageDelay = 1.0f;
    Touch(9, slow);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_FLOAT_EQ(hits[2].points, 10);
    Steps(26, 0.02f);
    Touch(9, slow);
    EXPECT_EQ(hits.size(), 4u);

    // A creature hurt by slicing gets 2 / 0.5 = 4 through its slicing interface.
    Collider2D* rat = Body("Creature rat", 26, 0.2f);
    rat->gameObject()->AddComponent<Health>()->damageBySlisable = true;
    Touch(9, rat);
    EXPECT_EQ(hits.size(), 4u);
    EXPECT_EQ(slices, std::vector<float>{4});
    // Neither health nor slicing: only the record.
    CreatureHarm::health().slice = nullptr;
    Touch(9, Body("Rock", 21, 0.2f));
    EXPECT_EQ(hub->killables.size(), 4u);
}

TEST_F(DamageTest, BadContactsAreSkippedAndTheRestHandled) {
    Collider2D* c = Body("Creature", 21, 0.2f);
    handles = {nullptr, c};
    std::vector<FluidContact> list(4);
    for (FluidContact& k : list) k.particle = ParticleOf(9), k.other = 1;
    list[0].particle = -5;
    list[1].particle = solver->particleCount() + 3;
    list[2].other = 0;  // no owner
    list[3].other = 7;  // out of range
    FluidContact good;
    good.particle = ParticleOf(9);
    good.other = 1;
    list.push_back(good);
    hub->HandleContacts(*solver, list, handles);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(DamageTest, LavaMeltsCoinsOnceAndTheSixthAsksTheCamera) {
    int melted = 0, looks = 0;
    EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) {
        if (c == WinLooseCondition::Condition::GOLD_MELTED) ++melted;
    });
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<CameraController>();
    CameraController::LookAtTemporaryTarget.Add([&] { ++looks; });
    std::vector<Collider2D*> coins;
    for (int i = 0; i < 6; ++i) {
        coins.push_back(Body("Coin", engine::Layers::NameToLayer("Gold"), 0.2f));
        coins.back()->gameObject()->AddComponent<Coin>();
    }
    for (int i = 0; i < 5; ++i) Touch(9, coins[static_cast<size_t>(i)]);
    EXPECT_EQ(melted, 5);
    EXPECT_EQ(looks, 0);
    Touch(9, coins[0]);  // already melted
    EXPECT_EQ(melted, 5);
    Touch(9, coins[5]);
    EXPECT_EQ(melted, 6);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(hub->goldMelted, 6);

    // While coins are sucked into the counter, lava melts none but still hurts creatures.
    GameObject* flow = GameObject::Create("Flow");
    flow->AddComponent<GameplayController>()->suckingCoins = true;
    Collider2D* another = Body("Coin", engine::Layers::NameToLayer("Gold"), 0.2f);
    Touch(9, another);
    EXPECT_EQ(melted, 6);
    Touch(9, Body("Creature", 21, 0.2f));
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(DamageTest, ClosedChestMeltsOnceWithinHalfAUnitAnOpenedOneNever) {
    int melted = 0;
    EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) {
        if (c == WinLooseCondition::Condition::GOLD_MELTED) ++melted;
    });
    const int pickable = engine::Layers::NameToLayer("Pickable");
    Collider2D* far = Body("Chest", pickable, 0.6f);
    Chest* chest = far->gameObject()->AddComponent<Chest>();
    hub->chest = chest;
    Touch(9, far);
    EXPECT_EQ(melted, 0);
    Collider2D* near = Body("Chest part", pickable, 0.3f);
    Touch(9, near);
    Touch(9, near);
    EXPECT_EQ(melted, 21);  // once by the liquid, 20 times by the chest's own melting
    EXPECT_TRUE(Logged("Chest melted"));
    chest->opened = true;
    Touch(9, Body("Chest lid", pickable, 0.1f));
    EXPECT_EQ(melted, 21);
    hub->chest = nullptr;  // no chest in the level: the step is skipped
    Touch(9, Body("Chest lid", pickable, 0.1f));
    EXPECT_EQ(melted, 21);
}

TEST_F(DamageTest, OilAlreadyBurningIsNotLitAgainByAFireSource) {
    int fires = 0;
    FluidInteraction::oilFire.Add([&] { ++fires; });
    hub->TimeToLifeOff.assign(hub->Oil.size(), 2.0f);
    hub->tempOilTemp.emplace_back(hub->Oil[0]);  // lit by lava before
    Touch(14, Body("Torch", 24, 3));
    EXPECT_EQ(fires, 0) << "no second fade, fire or sound";
    EXPECT_EQ(hub->tempOilTemp.size(), 1u);
}

TEST_F(DamageTest, FireSourceLightsOilOncePerEmitter) {
    int fires = 0;
    FluidInteraction::oilFire.Add([&] { ++fires; });
    hub->TimeToLifeOff.assign(hub->Oil.size(), 2.0f);
    Touch(14, Body("Torch", 24, 3));
    EXPECT_EQ(hub->isFirePit, std::vector<bool>{true});
    EXPECT_EQ(hub->isOilDamage, std::vector<bool>{true});
    EXPECT_EQ(hub->Oil[0]->speed, 0);
    Touch(14, Body("Torch 2", 24, 3));
    EXPECT_EQ(fires, 1);
    // The burn lasts its time, then the oil hurts no more.
    Touch(14, Body("Creature", 21, 3));
    EXPECT_EQ(hits.size(), 1u);
    Steps(110, 0.02f);
    EXPECT_EQ(hub->isOilDamage, std::vector<bool>{false});
    Touch(14, Body("Creature late", 21, 3));
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(DamageTest, DrowningClockTimeline) {
    GameObject* knight = Spawn("Templates/Knight", {0, 0});
    ASSERT_NE(knight, nullptr);
    Hero* hero = Hero::instance();
    ASSERT_NE(hero, nullptr);
    hub->hero = hero;
    Collider2D* drowning = Body("Drowning", 12, 0);
    hub->waterKillKnight = drowning->gameObject();
    Log::StartCapture();
    Touch(10, drowning);  // t = 0: the clock starts
    EXPECT_TRUE(hub->isTimer);
    Steps(240, 0.02f);    // 4.8 s, out of the water
    Touch(10, drowning);
    EXPECT_EQ(Count("Hero DIE!"), 0);
    Steps(15, 0.02f);     // 5.1 s
    EXPECT_EQ(Count("Hero DIE!"), 0);  // no contact, no death
    Touch(13, drowning);  // acid counts as well
    EXPECT_EQ(Count("Hero DIE!"), 1);
    EXPECT_FLOAT_EQ(hub->timer, 0);
    // A dead knight is never killed again; the clock runs on and resets.
    Steps(260, 0.02f);
    Touch(10, drowning);
    EXPECT_EQ(Count("Hero DIE!"), 1);
    EXPECT_FLOAT_EQ(hub->timer, 0);

    // No knight: the step only resets the clock.
    Object::DestroyImmediate(knight);
    hub->timer = 6;
    Touch(10, drowning);
    EXPECT_FLOAT_EQ(hub->timer, 0);
}

TEST_F(DamageTest, MarkersListenToTheirSolverOrElseTheLevelsOwn) {
    int announced = 0;
    WaterKillKnight::OnInitColl.Add([&] { ++announced; });
    const size_t before = solver->onCollision.Count();
    // A template's marker names no solver: it takes the level's.
    GameObject* g = GameObject::Create("Knight collider");
    WaterKillKnight* k = g->AddComponent<WaterKillKnight>();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(k->solver.get(), solver);
    EXPECT_EQ(solver->onCollision.Count(), before + 1);
    GameObject* gas = GameObject::Create("Gas marker", nullptr);
    gas->SetActive(false);
    GazKillKnight* m = gas->AddComponent<GazKillKnight>();
    m->solver = solver;
    gas->SetActive(true);
    EXPECT_EQ(solver->onCollision.Count(), before + 2);
    m->SetEnabled(false);
    k->SetEnabled(false);
    EXPECT_EQ(solver->onCollision.Count(), before);
    EXPECT_FALSE(Logged("Sovler not found"));
}

}  // namespace
