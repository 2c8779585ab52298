// The reaction tests of each physics step, on particles placed by hand in a switched-off solver:
// the stride schedule, the code windows and distances of the three pair tests, the reaction counter,
// what each test starts, and the tests reading the second list through its own table.
#include "engine/kernel/log.h"
#include "liquids/LiquidKinds.h"
#include "liquids_fixture.h"

using namespace engine;
using namespace liquids_test;

namespace {

class ReactionsTest : public LiquidsTest {
protected:
    // A level of the given placeholders (60 particles each), its first frame run and every particle
    // parked; the hub is switched off so that the test steps it by hand.
    FluidInteraction* Level(const std::vector<std::pair<std::string, Vec2>>& kinds, float threshold = 1.5f) {
        for (const auto& [kind, at] : kinds) Place(kind, at, 0);
        FluidInteraction* hub = Rig([threshold](FluidInteraction& h) { h.percentToInteract = threshold; });
        Frames(1);
        HandPlaced(*hub);
        hub->SetEnabled(false);
        return hub;
    }
    static std::vector<int> DeadSlots(FluidEmitter* e, int below) {
        std::vector<int> out;
        for (int s = 0; s < below; ++s)
            if (Life(e, s) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(ReactionsTest, StrideVisitsEveryThirdSlotFromOneThenTwo) {
    // Water slot i beside lava slot i for i = 0..11, pairs 2 apart; no emitter-level reaction.
    FluidInteraction* hub = Level({{"Water", {0, 0}}, {"Lava", {0, 3}}}, 1000);
    FluidEmitter* water = hub->Water[0].get();
    FluidEmitter* lava = hub->Lava[0].get();
    for (int i = 0; i < 12; ++i) {
        Put(water, i, {2.0f * i, 0}, 1.2f);
        Put(lava, i, {2.0f * i, 0.5f}, 6.9f);
    }
    EXPECT_EQ(hub->skipFrames, 0);
    hub->ReactionStep();
    EXPECT_EQ(DeadSlots(water, 12), (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(DeadSlots(lava, 12), (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(hub->skipFrames, 1);
    hub->ReactionStep();
    EXPECT_EQ(DeadSlots(water, 12), (std::vector<int>{1, 2, 4, 5, 7, 8, 10, 11}));
    EXPECT_EQ(hub->skipFrames, 0);
    hub->ReactionStep();  // the first again: slots 0, 3, 6, 9 are never examined
    EXPECT_EQ(DeadSlots(water, 12), (std::vector<int>{1, 2, 4, 5, 7, 8, 10, 11}));
    EXPECT_FALSE(Logged("Lava in WaterOrAcid"));
}

// One pair of particles of two kinds, at slot 1 of each (the first step examines it).
struct PairCase {
    const char* name;
    const char* first;
    float firstCode;
    const char* second;
    float secondCode;
    float distance;
    bool firstDies, secondDies;
};

FluidEmitter* Emitter(FluidInteraction& hub, const std::string& kind, int index = 0) {
    auto& list = kind == "Water" ? hub.Water : kind == "Lava" ? hub.Lava : kind == "Acid" ? hub.Acid : hub.Oil;
    return list[static_cast<size_t>(index)].get();
}

TEST_F(ReactionsTest, PairTestsKillByCodeWindowAndDistance) {
    const PairCase cases[] = {
        {"pure water next to lava", "Water", 1.0f, "Lava", 8.0f, 0.5f, false, false},
        {"mixed water and lava", "Water", 1.2f, "Lava", 6.9f, 0.5f, true, true},
        {"mixed water and lava too far", "Water", 1.2f, "Lava", 6.9f, 0.7f, false, false},
        {"lava with acid", "Acid", 4.5f, "Lava", 9.0f - 0.5f, 0.6f, true, true},
        {"acid and water near", "Acid", 3.5f, "Water", 1.5f, 0.3f, true, true},
        {"acid and water too far", "Acid", 3.5f, "Water", 1.5f, 0.45f, false, false},
        {"water and oil", "Water", 4.0f, "Oil", 4.9f, 0.2f, true, false},
        {"acid and oil", "Acid", 3.5f, "Oil", 4.5f, 0.2f, true, false},
        {"acid in pure water", "Acid", 3.5f, "Water", 1.0f, 0.2f, false, false},
        {"oil and lava never kill", "Oil", 7.0f, "Lava", 8.5f, 0.35f, false, false},
    };
    for (const PairCase& c : cases) {
        World::Reset();
        Log::StartCapture();
        FluidInteraction* hub = Level({{c.first, {0, 0}}, {c.second, {0, 3}}}, 1000);
        FluidEmitter* a = Emitter(*hub, c.first);
        FluidEmitter* b = Emitter(*hub, c.second);
        Put(a, 1, {0, 0}, c.firstCode);
        Put(b, 1, {c.distance, 0}, c.secondCode);
        hub->ReactionStep();
        EXPECT_EQ(Life(a, 1) == 0, c.firstDies) << c.name;
        EXPECT_EQ(Life(b, 1) == 0, c.secondDies) << c.name;
    }
}

TEST_F(ReactionsTest, SecondMeetingStartsTheEmitterReactionOnce) {
    FluidInteraction* hub = Level({{"Water", {0, 0}}, {"Lava", {0, 3}}});
    FluidEmitter* water = hub->Water[0].get();
    FluidEmitter* lava = hub->Lava[0].get();
    water->speed = lava->speed = 1;
    // Two water particles meet two lava particles (slots 1 and 4).
    Put(water, 1, {0, 0}, 1.2f);
    Put(lava, 1, {0.5f, 0}, 6.9f);
    Put(water, 4, {5, 0}, 1.2f);
    Put(lava, 4, {5.5f, 0}, 6.9f);
    int dissolved = 0;
    FluidInteraction::OnDissolutionEmitter.Add([&](FluidEmitter*) { ++dissolved; });
    hub->ReactionStep();
    EXPECT_EQ(Count("Lava in WaterOrAcid"), 1);
    EXPECT_EQ(Count("WaterOrAcid in Lava"), 1);
    EXPECT_EQ(hub->tempLavaTemp.size(), 1u);
    EXPECT_EQ(hub->tempWaterTemp.size(), 1u);
    EXPECT_EQ(water->speed, 0);
    EXPECT_EQ(lava->speed, 0);
    EXPECT_EQ(dissolved, 2);
    EXPECT_TRUE(hub->percentToInteractLava.empty());  // the counter clears when it passes
}

TEST_F(ReactionsTest, OilMeetingLavaCountsTowardsLightingIt) {
    struct Case {
        float oil, lava, distance;
        bool counts;
    };
    for (Case c : {Case{7.0f, 8.5f, 0.35f, true}, Case{6.0f, 7.2f, 0.35f, true}, Case{6.0f, 8.0f, 0.35f, false},
                   Case{7.0f, 8.5f, 0.45f, false}, Case{5.0f, 7.0f, 0.1f, false}, Case{7.0f, 9.0f, 0.1f, false}}) {
        World::Reset();
        FluidInteraction* hub = Level({{"Oil", {0, 0}}, {"Lava", {0, 3}}});
        Put(hub->Oil[0].get(), 1, {0, 0}, c.oil);
        Put(hub->Lava[0].get(), 1, {c.distance, 0}, c.lava);
        hub->ReactionStep();
        EXPECT_EQ(hub->percentToInteractGas.size(), c.counts ? 1u : 0u) << c.oil << " / " << c.lava;
    }
}

TEST_F(ReactionsTest, OilCatchesFireOnceAndTheLavaFades) {
    FluidInteraction* hub = Level({{"Oil", {0, 0}}, {"Lava", {0, 3}}});
    FluidEmitter* oil = hub->Oil[0].get();
    Put(oil, 1, {0, 0}, 7.0f);
    Put(hub->Lava[0].get(), 1, {0.2f, 0}, 8.5f);
    Put(oil, 4, {5, 0}, 7.0f);
    Put(hub->Lava[0].get(), 4, {5.2f, 0}, 8.5f);
    int fires = 0;
    FluidInteraction::oilFire.Add([&] { ++fires; });
    hub->ReactionStep();
    EXPECT_EQ(Count("Oil With Lava"), 1);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(hub->isStartSequenceOil[0]);
    EXPECT_TRUE(hub->isOilDamage[0]);
    EXPECT_EQ(hub->tempOilTemp.size(), 1u);
    EXPECT_EQ(hub->tempLavaTemp.size(), 1u);
    EXPECT_EQ(oil->speed, 0);
    EXPECT_NE(Life(oil, 1), 0);  // nothing dies in this test
    // A burning oil emitter takes no further part.
    hub->skipFrames = 0;
    hub->ReactionStep();
    EXPECT_EQ(Count("Oil With Lava"), 1);
}

TEST_F(ReactionsTest, WaterAgainstOilDissolvesTheWaterAndPurifiesTheOil) {
    FluidInteraction* hub = Level({{"Water", {0, 0}}, {"Oil", {0, 3}}});
    FluidEmitter* water = hub->Water[0].get();
    FluidEmitter* oil = hub->Oil[0].get();
    Put(water, 1, {0, 0}, 4.0f);
    Put(oil, 1, {0.2f, 0}, 4.9f);
    hub->ReactionStep();
    EXPECT_EQ(Life(water, 1), 0);
    EXPECT_NE(Life(oil, 1), 0);
    EXPECT_FLOAT_EQ(Code(oil, 1), 4.9f);  // the counter has not passed yet
    Put(water, 4, {5, 0}, 4.0f);
    Put(oil, 4, {5.2f, 0}, 4.9f);
    hub->skipFrames = 0;
    hub->ReactionStep();
    EXPECT_EQ(Count("Water or acid in water in oil"), 1);
    EXPECT_EQ(oil->boundSolver()->GetUserData(oil->solverIndices()[4]), (Vec4{5, 5, 5, 5}));
    EXPECT_EQ(hub->tempWaterTemp.size(), 1u);
    EXPECT_EQ(oil->speed, 0.0f);
}

TEST_F(ReactionsTest, AcidMeetingWaterFadesBothAndPreparesTheGas) {
    FluidInteraction* hub = Level({{"Acid", {0, 0}}, {"Water", {0, 3}}});
    FluidEmitter* acid = hub->Acid[0].get();
    FluidEmitter* water = hub->Water[0].get();
    water->speed = 2;
    Put(acid, 1, {0, 0}, 3.5f);
    Put(water, 1, {0.3f, 0}, 1.5f);
    Put(acid, 4, {5, 0}, 3.5f);
    Put(water, 4, {5.3f, 0}, 1.5f);
    std::vector<FluidEmitter*> dissolved;
    FluidInteraction::OnDissolutionEmitter.Add([&](FluidEmitter* e) { dissolved.push_back(e); });
    hub->ReactionStep();
    EXPECT_EQ(hub->tempAcidTemp.size(), 1u);
    EXPECT_TRUE(hub->tempWaterTemp.empty());  // the water is not recorded: it may fade again later
    EXPECT_EQ(water->speed, 0);
    EXPECT_EQ(dissolved, (std::vector<FluidEmitter*>{acid, water}));
}

// The water-or-acid test reads the second list through that list's own table: acid meets oil in a
// level without water, and the second of two oil emitters meets water in a level with one water.
TEST_F(ReactionsTest, SecondListIsReadThroughItsOwnTable) {
    FluidInteraction* hub = Level({{"Acid", {0, 0}}, {"Oil", {0, 3}}});
    EXPECT_TRUE(hub->paWaterList.empty());
    Put(hub->Acid[0].get(), 1, {0, 0}, 3.5f);
    Put(hub->Oil[0].get(), 1, {0.2f, 0}, 4.5f);
    hub->ReactionStep();
    EXPECT_EQ(Life(hub->Acid[0].get(), 1), 0);

    World::Reset();
    hub = Level({{"Water", {0, 0}}, {"Oil", {0, 3}}, {"Oil", {3, 3}}});
    Put(hub->Water[0].get(), 1, {0, 0}, 4.0f);
    Put(hub->Oil[1].get(), 1, {0.2f, 0}, 4.9f);
    hub->ReactionStep();
    EXPECT_EQ(Life(hub->Water[0].get(), 1), 0);
}

TEST_F(ReactionsTest, LoweringTheStrideBelowTheCounterLeavesOnlyTheFiresMoving) {
    FluidInteraction* hub = Level({{"Water", {0, 0}}, {"Lava", {0, 3}}}, 1000);
    FluidEmitter* water = hub->Water[0].get();
    for (int i = 0; i < 6; ++i) {
        Put(water, i, {2.0f * i, 0}, 1.2f);
        Put(hub->Lava[0].get(), i, {2.0f * i, 0.5f}, 6.9f);
    }
    hub->ReactionStep();  // the counter now holds 1
    EXPECT_EQ(hub->DownStep(), 2);
    EXPECT_EQ(hub->DownStep(), 1);
    EXPECT_EQ(hub->DownStep(), 1);  // never below 1
    const std::vector<int> before = DeadSlots(water, 6);
    for (int i = 0; i < 3; ++i) hub->ReactionStep();
    EXPECT_EQ(DeadSlots(water, 6), before);
    EXPECT_EQ(hub->skipFrames, 1);
    EXPECT_EQ(hub->UpStep(), 2);
    hub->ReactionStep();  // counter 2: slots 2 and 4 (stride 2)
    EXPECT_EQ(DeadSlots(water, 6), (std::vector<int>{1, 2, 4}));
}

TEST_F(ReactionsTest, CounterPassesOnTheSecondDistinctParticleOfEitherSide) {
    FluidInteraction* hub = Level({{"Water", {0, 0}}, {"Lava", {0, 3}}});
    FluidEmitter* w = hub->Water[0].get();
    FluidEmitter* l = hub->Lava[0].get();
    std::vector<int> a, b;
    EXPECT_FALSE(hub->Is10Percent(a, b, 5, 7, w, l, 1.5f));
    EXPECT_FALSE(hub->Is10Percent(a, b, 5, 7, w, l, 1.5f));  // the same particles count once
    EXPECT_EQ(a.size(), 1u);
    EXPECT_TRUE(hub->Is10Percent(a, b, 5, 8, w, l, 1.5f));   // a second lava particle
    EXPECT_TRUE(a.empty() && b.empty());
    // Without slots the comparison never holds.
    EXPECT_FALSE(hub->Is10Percent(a, b, 1, 1, nullptr, nullptr, 0.5f));
}

}  // namespace
