// The kill trigger, the simple path saw, the spikes and the small movers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/physics/physics2d.h"
#include "hazards_fixture.h"
#include "mechanics/hazards/DeathSpikeWithButton.h"
#include "mechanics/hazards/EnvironmentOnTrigerKill.h"
#include "mechanics/hazards/EnvironmentSawSimple.h"
#include "mechanics/hazards/Mover.h"
#include "mechanics/hazards/Moverator.h"

namespace hazards {
namespace {

using D = Health::DamageType;

class KillTest : public HazardTest {
protected:
    // The zone is 2 by 2, so it reaches one unit to each side of its centre.
    EnvironmentOnTrigerKill* Trigger(engine::Vec2 at) {
        return Box("KillZone", "Default", at, {2, 2}, true)->AddComponent<EnvironmentOnTrigerKill>();
    }
};

// The three bodies differ in one thing each. Knight has a Health and a killable layer, Stone has a
// Health but stands on the Default layer, and Bare has a killable layer but no Health. Only Knight
// dies, and the others each leave their own message.
TEST_F(KillTest, AKillableCreatureDiesAtEntryAndOthersAreOnlyLogged) {
    Health* knight = Creature("Knight", "Player", {0, 0});
    Creature("Stone", "Default", {0.2f, 0});
    engine::GameObject* bare = Box("Bare", "Enemy", {-0.3f, 0}, {0.4f, 0.4f}, false, true);
    Trigger({0, 0});
    Frame();
    Frame();
    EXPECT_TRUE(Logged("Killable kill: Knight"));
    EXPECT_TRUE(knight->IsDead());
    EXPECT_TRUE(Logged("Stone not killable, layer: 0"));
    EXPECT_TRUE(Logged("Cant kill Bare , has no (Health) component"));
    (void)bare;
}

TEST_F(KillTest, ARepeatedHitFollowsTheFreeRunningTimerAndStopsWhenTheCreatureLeaves) {
    // The trigger's timer has run 0.3 s when a mechanic-proof creature walks in: hit at entry, then
    // again when the timer passes 0.5 s (about 0.2 s later), then every 0.5 s.
    EnvironmentOnTrigerKill* kill = Trigger({0, 0});
    // 15 frames of 0.02 s bring the timer to 0.3 s before the creature exists.
    Frames(15);
    Health* golem = Creature("Golem", "Enemy", {0, 0}, 100, {D::MECHANIC});
    auto* dummy = golem->GetComponent<Dummy>();
    Frame();
    Frame();
    const int atEntry = Count("Golem recive damage");
    EXPECT_EQ(atEntry, 1);
    EXPECT_EQ(kill->catchedObjects.size(), 1u);
    // With the two frames above, the timer is now at about 0.58 s and has passed 0.5 s once. The
    // 26 frames after the next check bring it to about 1.1 s, past 1.0 s, for the third hit.
    Frames(12);
    EXPECT_EQ(Count("Golem recive damage"), 2) << "the second hit comes with the free-running timer";
    Frames(26);
    EXPECT_EQ(Count("Golem recive damage"), 3);
    // The dummy counts calls to GetDamage, so a resisted hit is logged by Health but does not
    // reach the creature.
    EXPECT_EQ(dummy->hits, 0) << "resisted hits change nothing";
    EXPECT_FALSE(golem->IsDead());

    golem->GetComponent<engine::Rigidbody2D>()->SetPosition({10, 0});
    Frames(2);
    EXPECT_TRUE(kill->catchedObjects.empty());
    // 1.2 s is long enough for two more repeats, so an unchanged count shows that leaving has
    // ended them.
    Frames(60);
    EXPECT_EQ(Count("Golem recive damage"), 3);
}

class SawTest : public HazardTest {
protected:
    // A saw at home (0, 0) on paths: 0 from (0, 0) up 4; 1 from (2, 0) up 4.
    EnvironmentSawSimple* Saw(float speed = 5) {
        engine::GameObject* g = Box("Saw", "Default", {0, 0}, {0.5f, 0.5f}, true);
        auto* saw = g->AddComponent<EnvironmentSawSimple>();
        saw->motionSpeed = speed;
        saw->goToB = true;
        // Path 0 keeps its default start point, which is the saw's home. Only path 1 needs one
        // set.
        saw->AddPath().pathDistance = 4;
        SawPath& second = saw->AddPath();
        second.pathPoint = {2, 0, 0};
        second.pathDistance = 4;
        return saw;
    }
};

TEST_F(SawTest, TheSawRunsBetweenTheEndsFiringTheirEventsAndSpinsWhileStopped) {
    EnvironmentSawSimple* saw = Saw();
    int atA = 0, atB = 0;
    saw->sawPoints[0]->onA.AddListener([&] { ++atA; });
    saw->sawPoints[0]->onB.AddListener([&] { ++atB; });
    // 45 frames are 0.9 s, so the saw has turned at B and is about 0.1 s into its way back. After
    // 45 more, at 1.8 s, it has also passed A, which it reaches at about 1.6 s.
    Frames(45);  // 4 units at 5 units/s: 0.8 s to B
    EXPECT_EQ(atB, 1);
    EXPECT_EQ(atA, 0);
    EXPECT_FALSE(saw->goToB);
    Frames(45);
    EXPECT_EQ(atA, 1);

    // Stopping holds the position only. The spin goes on, so the angle is compared with its value
    // before the frame.
    saw->SetSawStopped(true);
    const engine::Vec3 at = saw->transform().position();
    const float before = saw->transform().eulerAngles().z;
    Frame();
    EXPECT_EQ(saw->transform().position().x, at.x);
    EXPECT_EQ(saw->transform().position().y, at.y);
    EXPECT_NE(saw->transform().eulerAngles().z, before) << "it spins whether stopped or not";
}

TEST_F(SawTest, ARequestedPathIsTakenOnlyNearOneOfItsEnds) {
    EnvironmentSawSimple* saw = Saw();
    saw->SetPathAtIndex(1);
    // In 0.4 s the saw climbs about 2 units, to the middle of path 0. Path 1's ends at (2, 0) and
    // (2, 4) are then about 2.8 away, far more than one step.
    Frames(20);
    EXPECT_EQ(saw->currentPath, saw->sawPoints[0].get()) << "far from path 1's ends it keeps running path 0";
    EXPECT_NEAR(saw->transform().position().x, 0, 1e-4);
    // Put it within one step (0.1) of path 1's A end: it takes path 1 and heads for B.
    saw->transform().SetPosition({2.05f, 0, 0});
    // Set against the expected result, so that the change to true can only come from taking path 1
    // at its A end.
    saw->goToB = false;
    Frame();
    EXPECT_EQ(saw->currentPath, saw->sawPoints[1].get());
    EXPECT_EQ(saw->nextPath, nullptr);
    EXPECT_TRUE(saw->goToB);

    // This call does not wait for an end to come near: the path changes before another frame runs,
    // although path 0 is about 2 units away.
    saw->SetPathAtIndexAndGoA(0);
    EXPECT_EQ(saw->currentPath, saw->sawPoints[0].get());
    EXPECT_FALSE(saw->goToB);
}

TEST_F(SawTest, SetFinishPastIndexSwitchesAtThePreviousPathsBEnd) {
    EnvironmentSawSimple* saw = Saw();
    int earlier = 0;
    saw->sawPoints[0]->onB.AddListener([&] { ++earlier; });
    // The call replaces the run-time listeners on path 0's B event with one of its own, which
    // requests path 1. A listener that must survive has to be added afterwards.
    saw->SetFinishPastIndex(1);
    EXPECT_EQ(saw->sawPoints[0]->onB.runtimeCount(), 1u) << "the run-time listeners before it are dropped";
    Frames(45);
    EXPECT_EQ(earlier, 0);
    // The request is still pending here, because at path 0's B end the saw is 2 units from path
    // 1's.
    EXPECT_EQ(saw->nextPath, saw->sawPoints[1].get());
}

TEST_F(SawTest, BadPathsAreLoggedAndChangeNothing) {
    EnvironmentSawSimple* saw = Saw();
    // With two paths the valid indexes are 0 and 1, so -1 and 2 lie just outside on either side.
    // Two calls for each make four messages.
    for (int bad : {-1, 2}) {
        saw->SetPathAtIndex(bad);
        saw->SetPathAtIndexAndGoB(bad);
    }
    // Index 0 is refused here although the path exists, as there is no path before it whose B end
    // could trigger the switch. Together with index 3 this makes six messages.
    saw->SetFinishPastIndex(0);
    saw->SetFinishPastIndex(3);
    EXPECT_EQ(Count("; ignored"), 6);
    EXPECT_EQ(saw->currentPath, saw->sawPoints[0].get());
    EXPECT_EQ(saw->nextPath, nullptr);

    // No paths at all: an error, and the saw stays where it is.
    engine::GameObject* g = Box("EmptySaw", "Default", {5, 5}, {0.5f, 0.5f}, true);
    auto* empty = g->AddComponent<EnvironmentSawSimple>();
    // The error comes as soon as the component is added, before any frame. Setting a speed
    // afterwards does not make the saw move.
    EXPECT_TRUE(Logged("EnvironmentSawSimple EmptySaw: no saw paths"));
    empty->motionSpeed = 5;
    Frames(10);
    EXPECT_EQ(g->transform().position().x, 5);
}

// Both boxes are half a unit wide, so they overlap while the saw passes from y 2.5 to 3.5, about
// ten frames at 0.1 each. That whole passage costs 15 points once, giving 85 on the way up and 70
// on the way down.
TEST_F(SawTest, ItHurtsAKillableCreatureOncePerTouch) {
    Health* knight = Creature("Knight", "Player", {0, 3});
    Saw(5);
    Frames(40);  // up through the creature and on to B
    EXPECT_FLOAT_EQ(knight->GetCurrentHealth(), 85);
    Frames(40);  // back down through it: a second touch
    EXPECT_FLOAT_EQ(knight->GetCurrentHealth(), 70);
}

TEST_F(HazardTest, SpikesFlipOnEachPressAndArriveAtOnce) {
    engine::GameObject* holder = engine::GameObject::Create("SpikeHolder");
    holder->transform().SetPosition({1, 2, 0});
    engine::GameObject* spikes = engine::GameObject::Create("Spikes", &holder->transform());
    auto* spike = holder->AddComponent<DeathSpikeWithButton>();
    spike->Spikes = spikes;
    // The offset points downwards: the spikes rest at the holder's height of 2, and a press sends
    // them to 2 - 1.5 = 0.5. At speed 100 a frame covers up to 2 units, more than the 1.5 needed.
    spike->EndPosition = 1.5f;
    Frame();
    EXPECT_NEAR(spikes->transform().position().y, 2, 1e-4);
    spike->ButtonPressed();
    Frame();
    EXPECT_NEAR(spikes->transform().position().y, 0.5f, 1e-4) << "speed 100: there in one frame";
    spike->ButtonPressed();
    Frame();
    EXPECT_NEAR(spikes->transform().position().y, 2, 1e-4);
}

TEST_F(HazardTest, TheMoverDriftsOnlyOnceToldAndThePartStaysUpright) {
    engine::GameObject* g = Box("Drifter", "Floor", {0, 0}, {1, 0.2f}, false, true);
    auto* mover = g->AddComponent<Mover>();
    mover->ShiftVector = {1, 0, 0};
    // A kinematic body is not pushed by forces, so any drift comes from the mover itself. After
    // Move, 50 frames are one second, and a shift of 1 brings it to x 1.
    mover->RB->SetBodyType(engine::RigidbodyType2D::Kinematic);
    Frames(10);
    EXPECT_NEAR(g->transform().position().x, 0, 1e-4);
    mover->Move();
    Frames(50);
    EXPECT_NEAR(g->transform().position().x, 1, 0.05f);

    engine::GameObject* parent = engine::GameObject::Create("Turner");
    engine::GameObject* part = engine::GameObject::Create("Part", &parent->transform());
    parent->AddComponent<StableRotator>()->tr = part;
    // The parent's turn would carry its child along, so the part's world rotation stays at
    // identity only if the rotator undoes the 40 degrees.
    parent->transform().SetRotation(engine::Quat::EulerZ(40));
    Frame();
    EXPECT_NEAR(engine::Quat::Angle(part->transform().rotation(), engine::Quat::Identity()), 0, 1e-3);
}

TEST_F(HazardTest, TheChainMoverSwingsBetweenItsOffsetsStartingTowardsTheEnd) {
    // Position, speed and end offset are set inside the batch. Right after EndBatch, before any
    // frame, StartPos already holds the place where the object stands.
    engine::World::BeginBatch();
    engine::GameObject* g = engine::GameObject::Create("Swinger");
    g->transform().SetPosition({1, 1, 0});
    auto* m = g->AddComponent<Moverator>();
    m->Speed = 5;
    // The end is an offset from the start, so from x 1 the swing reaches out to x 3, not 2.
    m->endPosition = {2, 0, 0};
    engine::World::EndBatch();
    EXPECT_EQ(m->StartPos.x, 1);
    float maxX = 1, minXAfter = 10;
    for (int i = 0; i < 200; ++i) {
        Frame();
        const float x = g->transform().position().x;
        maxX = std::max(maxX, x);
        if (m->forward) minXAfter = std::min(minXAfter, x);
    }
    EXPECT_GT(maxX, 2.9f) << "out to the end offset";
    EXPECT_LT(minXAfter, 1.1f) << "and back to the start offset";
}

}  // namespace
}  // namespace hazards
