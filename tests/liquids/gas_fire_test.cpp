// Gas clouds (damage per kind, one explosion at a fire source, puffs on the live particles), the
// burning-oil cloud's delayed burn, fire colliders and the dragon fire's ways.
#include "actors/Health.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/physics/colliders.h"
#include "liquids/CreatureHarm.h"
#include "liquids/FireHazards.h"
#include "liquids/GazInteraction.h"
#include "liquids_fixture.h"

using namespace engine;
using namespace liquids_test;

namespace {

// Checks what gas and fire do to nearby things by building small scenes from boxes and particle
// systems and stepping them 0.02 s at a time. Box supplies the things struck, told apart by layer,
// and Cloud supplies a complete emitter around one cloud component. A test steps until particles
// reach a box, then reads the outcome from the recorded hits, the log and the component's public
// fields. The last tests need no cloud: they place fires on a collider's bounds or along a
// dragon's ways and compare positions and order.
class GasFireTest : public LiquidsTest {
protected:
    // Hits are recorded from the start of every test; a test that resets the world has to call
    // RecordHits again.
    void SetUp() override {
        LiquidsTest::SetUp();
        RecordHits();
    }
    // The layer decides how a box is treated in these tests: 21 is hurt, 24 sets off an explosion,
    // 8 blocks the dragon's fire and 0 does none of these. The default size is tall and thin so
    // that particles leaving at many angles still strike it.
    GameObject* Box(const std::string& name, Vec2 at, int layer, Vec2 size = {0.3f, 6}) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    // A cloud at `at` whose particles fly out 1.5 units a second, with an explosion effect and a
    // death sub-emitter, holding the cloud component T.
    template <class T>
    T* Cloud(Vec2 at, int countBoom = 3, bool explosion = true) {
        GameObject* g = GameObject::Create("Cloud");
        g->transform().SetPosition({at.x, at.y, 0});
        // Inactive while it is put together, so that activation at the end meets a cloud with its
        // particle system, sub-emitter, puff count and effect already set.
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->startSpeed = 1.5f;
        ps->startLifetime = 3;
        // Particles start up to 0.2 from the centre, so one flying straight at a box centred 0.8
        // away, whose near face is at 0.65, needs about 0.3 to 0.43 s.
        ps->shapeRadius = 0.2f;
        ps->emissionRate = 20;
        ps->burstCount = 20;
        ps->collision = true;
        ps->sendCollisionMessages = true;
        GameObject* sub = GameObject::Create("Trail", &g->transform());
        // Emits nothing of its own accord; it is there so that a test can see the sub-emitter
        // taken off by the explosion and put back later.
        sub->AddComponent<ParticleSystem>()->emissionRate = 0;
        ps->AddSubEmitter(sub->GetComponent<ParticleSystem>(), ParticleSubEmitterType::Death, InheritNothing, 1);
        T* cloud = g->AddComponent<T>();
        cloud->CountBoom = countBoom;
        if (explosion) {
            GameObject* boom = GameObject::Create("Boom effect");
            auto* b = boom->AddComponent<ParticleSystem>();
            b->emissionRate = 0;
            cloud->subSubParticleSystem = b;
        }
        g->SetActive(true);
        return cloud;
    }
};

TEST_F(GasFireTest, CloudsHurtByKindEveryHalfSecond) {
    struct Case {
        const char* kind;
        float points;
        int type;
    };
    for (Case c : {Case{"green", 2.5f, Health::ACID}, Case{"frozen", 2.5f, Health::COLD}, Case{"empty", 20, Health::HOT}}) {
        // Each kind gets a fresh world and an empty hit list, or the creature and hits of the kind
        // before would be counted again.
        World::Reset();
        RecordHits();
        hits.clear();
        Box("Creature", {0.8f, 0}, 21);
        Box("Wall", {-0.8f, 0}, 0);  // not killable
        const std::string kind = c.kind;
        if (kind == "green") Cloud<GreenGaz>({0, 0});
        else if (kind == "frozen") Cloud<FrozenGaz>({0, 0});
        else Cloud<EmptyGaz>({0, 0});
        // First contact comes after roughly 0.3 to 0.45 s and the next hit half a second later, so
        // 1.2 s leaves room for at least two.
        Steps(60, 0.02f);  // 1.2 s
        SCOPED_TRACE(c.kind);
        ASSERT_GE(hits.size(), 2u);
        for (const Hit& h : hits) {
            EXPECT_EQ(h.target, "Creature");
            EXPECT_FLOAT_EQ(h.points, c.points);
            EXPECT_EQ(h.type, c.type);
        }
        // The small allowance covers rounding in the summed step times.
        EXPECT_GE(hits[1].at - hits[0].at, 0.5 - 1e-6);
        EXPECT_TRUE(Logged("[Gas] damage to Creature -> "));
    }
}

TEST_F(GasFireTest, FrozenCloudSparesEveryListedObject) {
    GameObject* a = Box("Creature A", {0.8f, 0}, 21);
    GameObject* b = Box("Creature B", {-0.8f, 0}, 21);
    GameObject* g = GameObject::Create("Spared cloud");
    (void)g;
    auto* cloud = Cloud<FrozenGaz>({0, 0});
    // One creature on each side, both listed, so a cloud that honoured only the first entry would
    // still record a hit. The list is filled before the first step, ahead of any contact.
    cloud->EnemyToIgnor = {a, b};
    Steps(60, 0.02f);
    EXPECT_TRUE(hits.empty());
}

TEST_F(GasFireTest, GreenCloudExplodesOnceAtAFireSourcePuffsOnItsLiveParticles) {
    // The scene lies away from the origin on purpose: a puff left at (0, 0) would be about 11.2
    // units from the cloud and fail the distance check of 4 below.
    Box("Torch", {10.8f, 5}, 24);
    auto* cloud = Cloud<GreenGaz>({10, 5});
    StepUntil([&] { return cloud->isBoom; }, 100, 0.02f);
    ASSERT_TRUE(cloud->isBoom);
    EXPECT_FALSE(cloud->partSystem->looping);
    EXPECT_EQ(cloud->partSystem->subEmittersCount(), 0);
    EXPECT_TRUE(cloud->subSubParticleSystem->gameObject()->activeSelf());
    ASSERT_EQ(cloud->PoolListGaz.size(), 3u);
    // Puffs from the innermost (2) out, 0.1 s apart; then the cloud is cleared.
    Steps(5, 0.02f);
    // After 0.1 s puff 2 is showing, while puff 0, the last in turn, is due about 0.2 s after the
    // first. The 12 further steps bring the total to 0.34 s, enough for all three.
    EXPECT_TRUE(cloud->PoolListGaz[2]->activeSelf());
    EXPECT_FALSE(cloud->PoolListGaz[0]->activeSelf());
    Steps(12, 0.02f);
    for (const Ref<GameObject>& puff : cloud->PoolListGaz) {
        ASSERT_TRUE(puff->activeSelf());
        // On the cloud's particles, never at the world origin.
        EXPECT_LT((puff->transform().position().xy() - Vec2{10, 5}).Length(), 4.0f);
    }
    EXPECT_EQ(cloud->partSystem->particleCount(), 0);
    EXPECT_FALSE(cloud->partSystem->isPlaying());
    // Another touch of a fire source does nothing more.
    cloud->partSystem->Play();
    // 0.8 s is long enough for new particles to reach the torch again, so a second explosion would
    // show up in the log count.
    Steps(40, 0.02f);
    EXPECT_EQ(Count("Boom"), 1);
    // Put back later: the saved sub-emitter returns and the puffs hide.
    cloud->StartCoroutine(cloud->EnableParticles());
    Steps(80, 0.02f);
    EXPECT_EQ(cloud->partSystem->subEmittersCount(), 1);
    EXPECT_FALSE(cloud->PoolListGaz[1]->activeSelf());
}

TEST_F(GasFireTest, NoPuffsOrNoExplosionEffectStillClearTheCloud) {
    Box("Torch", {0.8f, 0}, 24);
    auto* bare = Cloud<GreenGaz>({0, 0}, 0);
    // The two clouds stand 30 units apart, and a particle flies at most 1.5 * 3 = 4.5 units, so
    // neither can set off the other.
    Box("Torch 2", {30.8f, 0}, 24);
    auto* noEffect = Cloud<GreenGaz>({30, 0}, 3, false);
    EXPECT_TRUE(Logged("Gas cloud Cloud has no explosion effect"));
    StepUntil([&] { return bare->isBoom && noEffect->isBoom; }, 100, 0.02f);
    // With no puffs to space out, the bare cloud is cleared within a step. The other still waits
    // for its three puffs, about 0.3 s, and gets 21 steps, 0.42 s.
    Steps(1, 0.02f);
    EXPECT_EQ(bare->partSystem->particleCount(), 0);
    Steps(20, 0.02f);
    EXPECT_EQ(noEffect->partSystem->particleCount(), 0);
}

TEST_F(GasFireTest, BurningOilCloudBurnsOnceAfterSevenTenthsOfASecond) {
    Place("Water", {0, 40});
    FluidInteraction* hub = Rig();
    ASSERT_NE(hub, nullptr);
    Box("Creature", {0.8f, 0}, 21);
    auto* cloud = Cloud<ExplodeOil>({0, 0});
    // Cloud ends by activating the object, so finding it inactive here means the component
    // switched it off itself.
    EXPECT_FALSE(cloud->gameObject()->activeSelf());  // waits for the level to light it
    cloud->gameObject()->SetActive(true);
    cloud->partSystem->Play();
    StepUntil([&] { return !hits.empty(); }, 100, 0.02f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].points, 250);
    EXPECT_EQ(hits[0].type, Health::HOT);
    // The window leaves room for two steps past the delay: 0.72 or 0.74 passes, 0.76 would not.
    EXPECT_GT(cloud->timer, 0.7f);
    EXPECT_LT(cloud->timer, 0.75f);
    EXPECT_TRUE(Logged("[OilFire] damage to Creature -> HOT"));
    EXPECT_TRUE(cloud->IsParticleDeath);
}

TEST_F(GasFireTest, FireColliderLightsThreeFiresOnItsBounds) {
    GameObject* g = Box("Brazier", {2, 1}, 0, {2, 1});
    auto* fc = g->AddComponent<FireCollider>();
    fc->collider = g->GetComponent<BoxCollider2D>();
    fc->particle = TemplateRef("Templates/Fire");
    fc->PoolParticles();
    ASSERT_EQ(fc->particles.size(), 3u);
    // A 2 by 1 box centred on (2, 1) spans (1, 0.5) to (3, 1.5): the fires go to its centre, its
    // lowest corner and its highest corner, in that order.
    EXPECT_EQ(fc->particles[0]->transform().position().xy(), (Vec2{2, 1}));
    EXPECT_EQ(fc->particles[1]->transform().position().xy(), (Vec2{1, 0.5f}));
    EXPECT_EQ(fc->particles[2]->transform().position().xy(), (Vec2{3, 1.5f}));
    EXPECT_FALSE(fc->particles[0]->isPlaying());
    fc->StartParticleFire();
    for (const auto& p : fc->particles) EXPECT_TRUE(p->isPlaying());
}

TEST_F(GasFireTest, DragonFireStopsAtButtonsObstaclesAndSharesPoints) {
    GameObject* root = GameObject::Create("Dragon");
    root->SetActive(false);
    auto point = [&](const std::string& name, Vec2 at, int weight) {
        GameObject* g = GameObject::Create(name, &root->transform());
        g->transform().SetPosition({at.x, at.y, 0});
        PointDragonFire* p = g->AddComponent<PointDragonFire>();
        p->weight = weight;
        return p;
    };
    // Stands first in both ways, so the controller meets it twice: 4 + 3 entries make 6 distinct
    // points.
    PointDragonFire* shared = point("Shared", {0, 0}, 0);
    std::vector<PointDragonFire*> a{shared, point("A1", {2, 0}, 3), point("A2", {4, 0}, 1), point("A3", {6, 0}, 2)};
    std::vector<PointDragonFire*> b{shared, point("B1", {0, 2}, 1), point("B2", {0, 4}, 2)};
    for (const auto* way : {&a, &b}) {
        GameObject* w = GameObject::Create("Way", &root->transform());
        WayDragonFire* wf = w->AddComponent<WayDragonFire>();
        for (PointDragonFire* p : *way) wf->wayFire.emplace_back(p);
    }
    auto* dragon = root->AddComponent<DragonFireController>();
    dragon->fire = TemplateRef("Templates/Fire");
    dragon->timeToBurn = 0.5f;
    Box("Gate", {5, 0}, 8, {0.2f, 1});    // way A: blocked on its third segment
    Box("Shield", {0, 1}, 8, {1, 0.2f});  // way B: blocked on its first segment
    root->SetActive(true);
    EXPECT_EQ(dragon->pointDragonFires.size(), 6u);
    EXPECT_EQ(dragon->particleFire.size(), 6u);  // one copy for the shared point
    Steps(2, 0.02f);
    std::vector<std::string> burning;
    for (const auto& p : dragon->pointsToBurn) burning.push_back(p->name());
    // The gate at x = 5 lies between A2 and A3, so way A gives up only A3. The shield cuts way B
    // right after the shared point, which is listed once.
    EXPECT_EQ(burning, (std::vector<std::string>{"Shared", "A1", "A2"}));
    // By weight (equal weights keep their order), 0.15 s apart.
    Steps(50, 0.02f);
    ASSERT_EQ(dragon->sortedList.size(), 3u);
    // Weights 0, 3 and 1 sort to Shared, A2, A1. Fire copies follow that order and not the order
    // of the way: copy 2 stands at (2, 0), on A1.
    EXPECT_EQ(dragon->sortedList[1]->name(), "A2");
    EXPECT_TRUE(dragon->particleFire[0]->isPlaying());
    EXPECT_EQ(dragon->particleFire[2]->transform().position().xy(), (Vec2{2, 0}));
    EXPECT_TRUE(Logged("Points weight3"));
}

TEST_F(GasFireTest, DragonFireWithoutFireTemplateIsLogged) {
    GameObject* root = GameObject::Create("Dragon");
    // Added to an active object with no template set, so the message is due before any step; the
    // steps after it check that the controller keeps running without one.
    root->AddComponent<DragonFireController>();
    EXPECT_TRUE(Logged("DragonFireController Dragon has no fire template"));
    Steps(5, 0.02f);
}

}  // namespace
