// The reaction effects as timed sequences, on particles placed by hand in a switched-off solver:
// the fade and the chain fade, rocks and vapour between two bodies, the gas cloud, and the oil set
// on fire (fire placement, burn timer), with the mends for fire counts, missing pools and effects
// beyond the recorded five.
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "liquids/LiquidKinds.h"
#include "liquids_fixture.h"

using namespace engine;
using namespace liquids_test;

namespace {

// Starts single reaction sequences by hand, steps the clock a set number of frames and checks what
// has changed by then. Level lays out the bodies, lets the rig turn them into emitters and then
// switches the hub off, so no reaction joins in unless a test asks for it. The rock count and fire
// placement tests do those steps themselves, because they must set a placeholder field before the
// rig reads it. Timing is counted in frames of 0.02 s, and delays are checked from both sides: not
// yet just before the limit, done just after it.
class EffectsTest : public LiquidsTest {
protected:
    void SetUp() override {
        LiquidsTest::SetUp();
        Physics2D::SetGravity({0, 0});  // placed rocks stay where they were put
    }
    void TearDown() override {
        // Gravity is one static setting for the whole process, so without this the tests that run
        // later would have bodies that never fall.
        Physics2D::SetGravity({0, -9.81f});
        LiquidsTest::TearDown();
    }
    // Places one body per pair, 3 units apart so that they start well clear of each other, and
    // returns the hub. The number in a pair is a capacity index, not a particle count: 0 stands
    // for 60 slots in water and oil. The order matters: the bodies must exist before the rig, and
    // the particles are taken over by hand one frame later. Switching the hub off stops its own
    // stepping, but sequences started on it still run.
    FluidInteraction* Level(const std::vector<std::pair<std::string, int>>& kinds,
                            const std::function<void(FluidInteraction&)>& prepare = nullptr) {
        float x = 0;
        for (const auto& [kind, capacity] : kinds) {
            Place(kind, {x, 0}, capacity);
            x += 3;
        }
        FluidInteraction* hub = Rig(prepare);
        Frames(1);
        HandPlaced(*hub);
        hub->SetEnabled(false);
        return hub;
    }
};

TEST_F(EffectsTest, FadeRemovesOneParticleAPassAndReportsTheCount) {
    FluidInteraction* hub = Level({{"Water", 0}});
    FluidEmitter* e = hub->Water[0].get();
    std::vector<FluidEmitter*> dissolved;
    // Collects the count of each report in order, so a skipped, repeated or swapped value shows
    // up, which a final total would hide.
    std::vector<int> counts;
    FluidInteraction::OnDissolutionEmitter.Add([&](FluidEmitter* x) { dissolved.push_back(x); });
    FluidInteraction::changeEmitterCount.Add([&](FluidEmitter* x, int n) {
        EXPECT_EQ(x, e);
        counts.push_back(n);
    });
    GameObject* effects = e->transform().Find("Effects")->gameObject();
    hub->StartCoroutine(hub->ChangeEmitterLifeTimeOff(e, 0, 0.01f));
    EXPECT_EQ(dissolved, std::vector<FluidEmitter*>{e});  // at once
    const int frames = Time::frameCount;
    StepUntil([&] { return !counts.empty() && counts.back() == 0; }, 200, kStep);
    // The delay of 0.01 s is half a frame, yet a pass still takes at least one frame. Sixty
    // particles therefore need at least 60 frames; a fade that caught up on lost time with two
    // passes a frame would end in about 30 and fail here.
    EXPECT_GE(Time::frameCount - frames, 60);
    std::vector<int> expected;
    for (int n = 60; n >= 1; --n) expected.push_back(n);
    expected.push_back(0);
    EXPECT_EQ(counts, expected);
    Frames(1);
    EXPECT_EQ(e->liveCount(), 0);
    EXPECT_FALSE(effects->activeSelf());
    EXPECT_FLOAT_EQ(hub->lifePSWater[0], 1.0f);
}

TEST_F(EffectsTest, FadeTakesEveryEffectAndRecordsFive) {
    FluidInteraction* hub = Level({{"Lava", 0}, {"Oil", 0}});
    FluidEmitter* lava = hub->Lava[0].get();
    std::vector<ParticleSystem*> extra;
    for (int i = 0; i < 6; ++i) {
        GameObject* g = GameObject::Create("Extra", &lava->transform());
        auto* ps = g->AddComponent<ParticleSystem>();
        // Lifetimes 2, 3, 4, 5, 6 and 7 are all different, so a recorded value tells which effect
        // it came from.
        ps->startLifetimeMultiplier = 2.0f + static_cast<float>(i);
        extra.push_back(ps);
    }
    hub->StartCoroutine(hub->ChangeEmitterLifeTimeOff(lava, 0, 0.01f));
    Frames(3);
    for (ParticleSystem* ps : extra) EXPECT_LT(ps->startLifetimeMultiplier, 2.0f + 6.0f);
    EXPECT_LT(extra[5]->startLifetimeMultiplier, 7.0f);  // the seventh effect fades too
    // Index 0 belongs to the lava's own effect, so the extras start at index 1. The five records
    // end at index 4, which holds the fourth extra with 2 + 3 = 5; the last two extras fade
    // without a record.
    EXPECT_FLOAT_EQ(hub->lifePSLava[1], 2.0f);
    EXPECT_FLOAT_EQ(hub->lifePSLava[4], 5.0f);
    Frames(70);
    for (ParticleSystem* ps : extra) EXPECT_FALSE(ps->gameObject()->activeSelf());

    // Oil: its effects stop emitting and stay.
    FluidEmitter* oil = hub->Oil[0].get();
    auto* sheen = oil->GetComponentInChildren<ParticleSystem>();
    hub->StartCoroutine(hub->ChangeEmitterLifeTimeOff(oil, 0, 0.01f));
    // Oil of capacity 0 has 60 particles and loses one a pass, so 70 frames outlast the whole
    // fade.
    Frames(70);
    EXPECT_EQ(sheen->emissionRate, 0);
    EXPECT_TRUE(sheen->gameObject()->activeSelf());
    EXPECT_EQ(oil->liveCount(), 0);
}

TEST_F(EffectsTest, ChainFadePassesToOneTouchingEmitterOfTheKind) {
    FluidInteraction* hub = Level({{"Water", 0}, {"Water", 0}, {"Water", 0}});
    FluidEmitter* a = hub->Water[0].get();
    FluidEmitter* touching = hub->Water[1].get();
    FluidEmitter* apart = hub->Water[2].get();
    // The contact sits at the last slot of one body and a middle slot of the other, so a search
    // that stops early or compares only equal slot numbers would miss it. The gap of 0.09 counts
    // as touching. The third body is 0.2 from the first and 0.11 from the second, and must not be
    // picked.
    Put(a, 59, {0, 0}, 1);
    Put(touching, 30, {0.09f, 0}, 1);  // a dead slot would count as well
    Put(apart, 0, {0.2f, 0}, 1);
    touching->speed = 3;
    std::vector<FluidEmitter*> dissolved;
    FluidInteraction::OnDissolutionEmitter.Add([&](FluidEmitter* x) { dissolved.push_back(x); });
    hub->StartCoroutine(hub->ChangeEmitterLifeTimeOff(a, hub->Water, 0.1f, 0));
    // Four frames are 0.08 s, short of the 0.1 s delay; two more make 0.12 s. Only the neighbour
    // is reported then, not the emitter the sequence was started with.
    Frames(4);
    EXPECT_TRUE(dissolved.empty());
    Frames(2);
    EXPECT_EQ(dissolved, std::vector<FluidEmitter*>{touching});
    EXPECT_EQ(touching->speed, 0);
    EXPECT_EQ(Count("+++++++++++++++++++++++"), 1);
    // An emitter not in the list passes nothing on.
    hub->StartCoroutine(hub->ChangeEmitterLifeTimeOff(a, hub->Lava, 0, 0));
    Frames(2);
    EXPECT_EQ(Count("+++++++++++++++++++++++"), 1);
}

TEST_F(EffectsTest, RocksGoToLavaThenWaterPointsOrTheMidpoint) {
    FluidInteraction* hub = Level({{"Lava", 0}, {"Water", 0}});
    FluidEmitter* lava = hub->Lava[0].get();
    FluidEmitter* water = hub->Water[0].get();
    // Lava along x = 0, water along x = 0.5, both rising with the slot; slots 40 and up lie 5 higher.
    for (int k = 0; k < 60; ++k) {
        const float y = 0.01f * static_cast<float>(k) + (k >= 40 ? 5.0f : 0.0f);
        Put(lava, k, {0, y}, 9);
        Put(water, k, {0.5f, y}, 1);
    }
    // Taken from the hub's own function before any rock is placed, so the test checks which point
    // a rock chooses and not how the midpoint is worked out.
    const Vec2 mid = FluidInteraction::MidPosition(lava, water);
    hub->StartCoroutine(hub->SpawnRocks(lava, water, true));
    // Even with waits rounded up to whole frames this is enough: 0.1 s, then 7 waits of 0.02 s and
    // 8 of 0.06 s, make 0.72 s of the 0.8 s that pass here.
    Frames(40);  // 0.1 s, then 7 rocks 0.01 s apart and 8 rocks 0.05 s apart
    // The slot stride is 60 slots / 15 rocks = 4, and it is doubled because each body gets only
    // about half of the rocks. Rock 6 takes lava slot 2 * 6 * 4 = 48, and rock 14 takes water slot
    // 2 * 7 * 4 = 56, still inside the 60.
    const int s = 60 / 15;
    for (int j = 0; j < 15; ++j) {
        PollRockOrVapor* rock = hub->RocksWater.At(0, j);
        ASSERT_NE(rock, nullptr);
        ASSERT_TRUE(rock->gameObject()->activeSelf()) << "rock " << j;
        const bool onLava = j < 7;
        const int index = onLava ? 2 * j * s : 2 * (j - 7) * s;
        const float y = 0.01f * static_cast<float>(index) + (index >= 40 ? 5.0f : 0.0f);
        const Vec2 point{onLava ? 0.0f : 0.5f, y};
        // A slot 1 unit or more from the midpoint is not used and the rock goes to the midpoint
        // itself, which keeps stray particles from throwing rocks far away.
        const Vec2 expected = (point - mid).Length() < 1 ? point : mid;
        Vec3 at = rock->transform().position();
        EXPECT_NEAR(at.x, expected.x, 1e-4f) << "rock " << j;
        EXPECT_NEAR(at.y, expected.y, 1e-4f) << "rock " << j;
        EXPECT_FLOAT_EQ(at.z, 0);
    }
}

TEST_F(EffectsTest, OneRockGoesToTheFirstPointOfTheWater) {
    Place("Lava", {0, 0}, 0);
    // Half of one rock in whole numbers is 0, so the lava share is empty and the only rock belongs
    // to the water, at its slot 0. All the points lie within 1 unit of each other, so the midpoint
    // does not take over.
    static_cast<EmitFromTemplateWater*>(Place("Water", {3, 0}, 0))->maxRocksCount = 1;
    FluidInteraction* hub = Rig();
    Frames(1);
    HandPlaced(*hub);
    FluidEmitter* lava = hub->Lava[0].get();
    FluidEmitter* water = hub->Water[0].get();
    for (int k = 0; k < 60; ++k) {
        Put(lava, k, {0, 0.01f * k}, 9);
        Put(water, k, {0.5f, 0.2f + 0.01f * k}, 1);
    }
    hub->StartCoroutine(hub->SpawnRocks(lava, water, true));
    Frames(10);
    Vec3 at = hub->RocksWater.At(0, 0)->transform().position();
    EXPECT_NEAR(at.x, 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, 0.2f, 1e-4f);
}

TEST_F(EffectsTest, VapourPuffsPlayBetweenTheBodies) {
    FluidInteraction* hub = Level({{"Lava", 0}, {"Acid", 0}});
    int played = 0;
    Vapor::VaporPlayEvent.Add([&] { ++played; });
    // The last argument chooses the effect: true places rocks, false plays vapour.
    hub->StartCoroutine(hub->SpawnRocks(hub->Lava[0].get(), hub->Acid[0].get(), false));
    EXPECT_EQ(played, 0);
    Frames(1);  // a wait of 0 s lasts one frame
    EXPECT_EQ(played, 1);
    Frames(100);
    // The count stops at 30, the size of the puff row, and the last column, 29, has been used.
    EXPECT_EQ(played, 30);
    EXPECT_TRUE(hub->VaporAcid.At(0, 29)->gameObject()->activeSelf());
}

TEST_F(EffectsTest, GasCloudOfTheSecondAcidAppearsHalfASecondLater) {
    FluidInteraction* hub = Level({{"Acid", 0}, {"Acid", 0}, {"Water", 0}});
    FluidEmitter* acid = hub->Acid[1].get();
    FluidEmitter* water = hub->Water[0].get();
    for (int k = 0; k < 60; ++k) {
        Put(acid, k, {2, 1}, 3);
        Put(water, k, {4, 3}, 1);
    }
    hub->StartCoroutine(hub->CreatGasAtRealtime(water, acid));
    // Clouds share their index with the acid list, so the second acid must show cloud 1 and leave
    // cloud 0 hidden, although the water is passed first.
    GameObject* cloud = hub->gazRTList[1].get();
    Frames(24);  // 0.48 s
    EXPECT_FALSE(cloud->activeSelf());
    Frames(2);
    EXPECT_TRUE(cloud->activeSelf());
    EXPECT_FALSE(hub->gazRTList[0]->activeSelf());
    // With each body gathered on a single point, the midpoint of (2, 1) and (4, 3) is (3, 2).
    EXPECT_NEAR(cloud->transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(cloud->transform().position().y, 2, 1e-4f);
}

TEST_F(EffectsTest, FiresArePlacedAlongTheOilOnePerPass) {
    struct Case {
        int fires;
        std::vector<int> slots;  // where fires land
    };
    std::vector<int> every3, everySlot;
    for (int z = 0; z <= 87; z += 3) every3.push_back(z);
    for (int z = 0; z < 100; ++z) everySlot.push_back(z);
    // The stride is slots / fires in whole numbers: 100 / 30 = 3 gives slots 0, 3, up to 87. Zero
    // or negative counts place nothing and must still end. With 150 fires for 100 slots the stride
    // would be 0, so each slot gets one fire and the other 50 are dropped.
    for (const Case& c : {Case{30, every3}, Case{0, {}}, Case{-4, {}}, Case{150, everySlot}}) {
        World::Reset();
        Log::StartCapture();
        Physics2D::SetGravity({0, 0});
        static_cast<EmitFromTemplateOil*>(Place("Oil", {0, 0}, 2))->maxFireCount = c.fires;  // 100 slots
        FluidInteraction* hub = Rig();
        Frames(1);
        HandPlaced(*hub);
        FluidEmitter* oil = hub->Oil[0].get();
        int raised = 0;
        FluidInteraction::oilFire.Add([&] { ++raised; });
        SequenceHandle run = hub->StartCoroutine(hub->HelperSpawnOil(oil, 0.01f));
        // The event is raised as soon as the sequence starts, and once per oil rather than once
        // per fire, so it comes even when no fire will be placed.
        EXPECT_EQ(raised, 1);
        StepUntil([&] { return !run.IsRunning(); }, 400, kStep);
        EXPECT_FALSE(run.IsRunning()) << c.fires << " fires";
        ASSERT_EQ(hub->CurrentFirePool[0], static_cast<int>(c.slots.size())) << c.fires << " fires";
        for (size_t j = 0; j < c.slots.size(); ++j) {
            ::Oil* fire = hub->FireOils.At(0, static_cast<int>(j));
            // A fire hangs under its oil's transform, so it belongs to that emitter and not to the
            // pool's place in the scene.
            EXPECT_EQ(fire->transform().parent(), &oil->transform());
            Vec3 expected = oil->GetSlotPosition(c.slots[j]);
            EXPECT_NEAR(fire->transform().position().x, expected.x, 1e-4f);
            EXPECT_NEAR(fire->transform().position().y, expected.y, 1e-4f);
        }
    }
}

TEST_F(EffectsTest, BurningOilHurtsForItsBurnTime) {
    FluidInteraction* hub = Level({{"Oil", 0}});
    EXPECT_FLOAT_EQ(hub->TimeToLifeOff[0], 5);
    hub->StartCoroutine(hub->IsOilDamage(0));
    EXPECT_TRUE(hub->isOilDamage[0]);
    // The burn time of 5 s is 250 frames, so damage is still on after 249 and off after 251.
    Frames(249);
    EXPECT_TRUE(hub->isOilDamage[0]);
    Frames(2);
    EXPECT_FALSE(hub->isOilDamage[0]);
}

TEST_F(EffectsTest, MarkersAreSetOnceAndStay) {
    FluidInteraction* hub = Level({{"Oil", 0}});
    hub->StartCoroutine(hub->HelperOilStop(0));
    // Read without stepping a frame: a sequence runs up to its first wait inside StartCoroutine.
    EXPECT_TRUE(hub->isStartSequenceOil[0]);
    hub->StartCoroutine(hub->HelperGasStop(0));  // no gas markers exist: nothing to set
    EXPECT_TRUE(hub->isStartSequenceGas.empty());
    Frames(5);
    EXPECT_TRUE(hub->isStartSequenceOil[0]);
}

TEST_F(EffectsTest, ReactionsWithoutTheirPoolLogOnceAndGoOn) {
    // The flags are changed in the prepare hook, since switching them off after the rig has built
    // its pools would leave nothing to test.
    FluidInteraction* hub = Level({{"Lava", 0}, {"Water", 0}, {"Oil", 0}}, [](FluidInteraction& h) {
        h.InitializeRocksPool = false;
        h.InitializeFiresPool = false;
    });
    FluidEmitter* lava = hub->Lava[0].get();
    FluidEmitter* water = hub->Water[0].get();
    // The two pairs lie 15 units apart, at x = 5 and x = 20, with 0.5 between water and lava, and
    // still each message is expected once.
    for (int i : {1, 4}) {
        Put(water, i, {5.0f * i, 0}, 1.2f);
        Put(lava, i, {5.0f * i + 0.5f, 0}, 6.9f);
    }
    hub->ReactionStep();
    Frames(3);
    EXPECT_EQ(Count("FluidInteraction Liquid Rig: the rock pool was never built"), 1);
    EXPECT_EQ(Count("FluidInteraction Liquid Rig: the vapour pool was never built"), 1);
    EXPECT_EQ(Count("WaterOrAcid in Lava"), 1);
    // Oil lit without its fire pool: no fires, no burn timer, the oil still fades.
    FluidEmitter* oil = hub->Oil[0].get();
    Put(oil, 1, {-20, 0}, 7.0f);
    Put(lava, 1, {-20.2f, 0}, 8.5f);
    Put(oil, 4, {-30, 0}, 7.0f);
    Put(lava, 4, {-30.2f, 0}, 8.5f);
    hub->skipFrames = 0;
    hub->ReactionStep();
    Frames(80);
    EXPECT_EQ(Count("Oil With Lava"), 1);
    // Two separate messages: one from the burn timer and one from placing the fires. Neither text
    // contains the other, so the counts do not mix.
    EXPECT_EQ(Count("the fire pool (burn times) was never built"), 1);
    EXPECT_EQ(Count("the fire pool was never built"), 1);
    EXPECT_EQ(oil->liveCount(), 0);
}

}  // namespace
