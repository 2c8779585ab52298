// The moving family: the wheel of platforms, the path saw, the point platform, the side-swap
// platform, the swinging axe and the carrying of bodies.
#include <gtest/gtest.h>

#include "engine/kernel/world.h"
#include "engine/physics/physics2d.h"
#include "hazards_fixture.h"
#include "mechanics/hazards/EnvironmentAxeSwaying.h"
#include "mechanics/hazards/EnvironmentSaw.h"
#include "mechanics/hazards/EnvirontmentMoveOnPointPlatform.h"
#include "mechanics/hazards/EnvirontmentRotareOnYPlatform.h"
#include "mechanics/hazards/EnvirontmentRotareOnZPlatform.h"

namespace hazards {
namespace {

using Wheel = EnvirontmentRotareOnZPlatform;

// A bare object that marks a place on a path. The saw and the platforms take such objects as their
// path points, in the order listed.
engine::GameObject* Point(const std::string& name, engine::Vec2 at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform().SetPosition({at.x, at.y, 0});
    return g;
}

// Builds the wheel and keeps its two platforms, so the tests can check who is attached to them.
// `right` and `left` name the sides before a turn: each MakeWheel sets them anew, and they don't
// change as the wheel goes round.
class WheelTest : public HazardTest {
protected:
    // A two-platform wheel at the origin: platforms 2 units left and right, two spokes; 90 degrees
    // per second; riders on "Player", obstacles on "Rock".
    Wheel* MakeWheel(float checkObstacleTime = 0.1f) {
        // The wheel is built and wired inside a batch, so its parts and settings are all in place
        // when the batch ends.
        engine::World::BeginBatch();
        engine::GameObject* g = engine::GameObject::Create("Wheel");
        for (const char* spoke : {"Palki01", "Palki02"})
            engine::GameObject::Create(spoke, &g->transform());
        right = Box("Platform 1", "Floor", {2, 0}, {1, 0.2f});
        left = Box("Platform 2", "Floor", {-2, 0}, {1, 0.2f});
        // The boxes are placed first and then hung on the wheel. As it stands unturned at the
        // origin, their places in the world and under the wheel are the same.
        right->transform().SetParent(&g->transform());
        left->transform().SetParent(&g->transform());
        auto* w = g->AddComponent<Wheel>();
        // The turning rate is ten times this value: 9 gives 90 degrees per second, so a quarter
        // turn lasts one second.
        w->speed = 9;
        w->clearPlatformTransform = {right, left};
        w->overlapSize = {1, 0.8f};
        w->overlapMask = engine::Layers::GetMask({"Player", "Pickable"});
        w->obstaclesMask = engine::Layers::GetMask({"Rock"});
        w->checkObstacleTime = checkObstacleTime;
        engine::World::EndBatch();
        return w;
    }
    // The angle is read in the range 0 to 360, so a quarter turn clockwise shows as 270 and not as
    // -90.
    static float Z(engine::GameObject* g) { return g->transform().eulerAngles().z; }
    engine::GameObject* right = nullptr;
    engine::GameObject* left = nullptr;
};

TEST_F(WheelTest, ATurnIs90DegreesAtTenTimesSpeedWithPlatformsLevelAndSpokesTurning) {
    Flow();
    Wheel* w = MakeWheel();
    // The platform's top is at 0.1. The knight's box, 0.6 high around 0.4, has its underside
    // there, and so has the crate's, 0.4 high around 0.3: both stand exactly on their platforms.
    engine::GameObject* knight = Box("Knight", "Player", {2, 0.4f}, {0.4f, 0.6f}, false, true);
    engine::GameObject* crate = Box("Crate", "Pickable", {-2, 0.3f}, {0.4f, 0.4f}, false, true);
    w->Action();
    // The riders are attached within the call to Action, before the first frame of the turn.
    EXPECT_EQ(knight->transform().parent(), &right->transform());
    EXPECT_EQ(crate->transform().parent(), &left->transform()) << "a pickable body is carried by its own transform";
    Frames(25);  // half a second at 90 degrees per second
    EXPECT_NEAR(Z(w->gameObject()), 315, 1.5f);
    // The platform is a child of the turning wheel yet keeps level in the world, so the wheel must
    // undo its own turn on it. The spokes are left to turn along.
    EXPECT_NEAR(engine::Quat::Angle(right->transform().rotation(), engine::Quat::Identity()), 0, 0.01f);
    EXPECT_NEAR(Z(w->gameObject()->transform().Find("Palki01")->gameObject()), 315, 1.5f);
    EXPECT_TRUE(w->isMoving);
    // With the 25 frames before, this makes 1.1 seconds, a little more than the turn needs.
    Frames(30);
    EXPECT_NEAR(Z(w->gameObject()), 270, 0.01f);
    // The turn is clockwise: the platform that began at (2, 0) ends at (0, -2).
    EXPECT_NEAR(right->transform().position().y, -2, 1e-3);
    EXPECT_EQ(knight->transform().parent(), nullptr) << "every rider is let go at the end of the turn";
    EXPECT_EQ(crate->transform().parent(), nullptr);
    EXPECT_FALSE(w->isMoving);
    // The end of the turn is reported to the level flow once, not once per rider.
    EXPECT_EQ(HeroMovementReports(), 1);
    EXPECT_EQ(Count("OBSTACLED"), 0);
}

TEST_F(WheelTest, AnObstacleSendsItBackWithTheRiderAttachedUnlessIgnoredOrUntested) {
    struct Row {
        const char* what;
        // The interval between obstacle tests; 0 turns them off.
        float check;
        bool ignore;
        bool returns;
    } rows[] = {{"tested", 0.1f, false, true}, {"ignored", 0.1f, true, false}, {"never tested", 0, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty world and its own log, so no wheel, crate or message of
        // the row before can count in it.
        engine::World::Reset();
        engine::Physics2D::SetGravity({0, 0});
        engine::Log::StartCapture();
        Wheel* w = MakeWheel(row.check);
        engine::GameObject* knight = Box("Knight", "Player", {2, 0.4f}, {0.4f, 0.6f}, false, true);
        // In the way of the left platform about 45 degrees into the turn.
        engine::GameObject* crate = Box("Crate", "Rock", {-1.41f, 1.41f}, {0.4f, 0.4f});
        if (row.ignore) w->ignoreColliders = {crate->GetComponent<engine::Collider2D>()};
        w->Action();
        Frames(80);
        // A blocked turn ends back at 0, a completed one at 270.
        EXPECT_NEAR(Z(w->gameObject()), row.returns ? 0 : 270, 0.5f);
        // After a return the knight stays on his platform's transform; only a completed turn lets
        // him go.
        EXPECT_EQ(knight->transform().parent() == &right->transform(), row.returns);
        // The ignored crate is logged as well: the ignore list stops the return, not the message.
        // Only the row that never tests stays silent.
        EXPECT_EQ(Count("OBSTACLED") > 0, row.check > 0);
    }
}

class SawPathTest : public HazardTest {};

TEST_F(SawPathTest, SwitchingTwiceRunsTheDeathPathOnceWithoutTellingTheLevelFlow) {
    Flow();
    engine::World::BeginBatch();
    engine::GameObject* g = engine::GameObject::Create("Saw");
    auto* saw = g->AddComponent<EnvironmentSaw>();
    saw->speed = 10;
    saw->pointPathDeath = {Point("D0", {0, 0}), Point("D1", {2, 0})};
    saw->pointPathSave = {Point("S0", {0, 3}), Point("S1", {2, 3})};
    engine::World::EndBatch();
    // The death path is 2 units long, so in 120 frames the saw has had time to go over it more
    // than once and would have stopped by now if it were going to.
    Frames(120);
    EXPECT_TRUE(saw->isSawSpin);
    EXPECT_FALSE(saw->isStopAndDontMove) << "the death path runs back and forth";

    saw->SwitchSawPath();
    Frames(100);
    // After the first switch the saw ends on the last save point, (2, 3), and stays there.
    EXPECT_NEAR(g->transform().position().x, 2, 0.03f);
    EXPECT_NEAR(g->transform().position().y, 3, 0.03f);
    EXPECT_TRUE(saw->isStopAndDontMove);
    // A saw at rest on the save path refuses a new action through CheckActionBegin, yet
    // SwitchSawPath below still moves it.
    EXPECT_FALSE(saw->CheckActionBegin());
    // The report to the level flow is checked two frames after the saw is seen to have stopped.
    Frames(2);
    EXPECT_EQ(HeroMovementReports(), 1);

    saw->SwitchSawPath();
    EXPECT_EQ(saw->m_SawPath, EnvironmentSaw::SawPath::DeathPath);
    // A second's wait, then straight to the death path's first point, and on to its end.
    EXPECT_TRUE(StepUntil([&] { return engine::Vec3::Distance(g->transform().position(), {0, 0, 0}) < 0.03f; }, 80, kDt));
    Frames(60);
    EXPECT_NEAR(g->transform().position().x, 2, 0.03f);
    EXPECT_NEAR(g->transform().position().y, 0, 0.03f);
    // Before the switches the saw would have turned back within this time. The same place after 60
    // more frames shows that the path is now run once only.
    Frames(60);
    EXPECT_NEAR(g->transform().position().x, 2, 0.03f) << "it stops at the end";
    // Still the single report of the save path: the run back along the death path adds none.
    EXPECT_EQ(HeroMovementReports(), 1);
}

TEST_F(HazardTest, ThePointPlatformsFourEndActions) {
    using P = EnvirontmentMoveOnPointPlatform;
    struct Row {
        P::ActionOnEnd end;
        // Moving back and moving to the start look alike at first, both on the way left from 2, so
        // the range is shared and `later` tells them apart: one rests at the middle point, the
        // other goes on to 0. The teleport is at 0 at once, and the stopped platform stays at 2.
        float soonLo, soonHi;  // x two frames after leaving the last point
        float later;           // x twelve frames after
    } rows[] = {
        {P::ActionOnEnd::OnEndPathMoveBack, 1.1f, 1.9f, 1},
        {P::ActionOnEnd::OnEndPathMoveOnStartPoint, 1.1f, 1.9f, 0},
        {P::ActionOnEnd::OnEndPathTeleportOnStartPoint, 0, 0, 0},
        {P::ActionOnEnd::OnEndPathStopAndDontMove, 2, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.end));
        engine::World::BeginBatch();
        engine::GameObject* g = engine::GameObject::Create("Platform");
        auto* p = g->AddComponent<P>();
        p->speed = 10;
        // Half a second is 25 frames, longer than the twelve after which `later` is read. The
        // platform is therefore still waiting at the point it reached.
        p->delayOnPointPath = 0.5f;
        p->m_ActionOnEnd = row.end;
        p->pointPath = {Point("P0", {0, 0}), Point("P1", {1, 0}), Point("P2", {2, 0})};
        engine::World::EndBatch();
        // Two waits are needed: the first sees the platform take the last point as its current
        // one, the second catches the frame in which it gives that up. The row's frames are
        // counted from there.
        ASSERT_TRUE(StepUntil([&] { return p->numberPointPathNow == 2; }, 500, kDt));
        ASSERT_TRUE(StepUntil([&] { return p->numberPointPathNow != 2; }, 500, kDt));
        Frames(2);
        const float x = g->transform().position().x;
        EXPECT_GE(x, row.soonLo - 1e-3f);
        EXPECT_LE(x, row.soonHi + 1e-3f);
        Frames(10);
        EXPECT_NEAR(g->transform().position().x, row.later, 1e-3f);
        // Only the stopping platform refuses a further action; the other three remain ready.
        EXPECT_EQ(p->CheckActionBegin(), row.end != P::ActionOnEnd::OnEndPathStopAndDontMove);
        engine::Object::DestroyImmediate(g);
    }
}

TEST_F(HazardTest, TwoBodiesOnACarrierEachGetTheirOwnParentBack) {
    engine::World::BeginBatch();
    engine::GameObject* g = Box("Platform", "Floor", {0, 0}, {4, 0.2f});
    auto* rb = g->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // The platform is set to start on an outside event that never comes and has no path, so the
    // bodies' parents change through contact alone.
    g->AddComponent<EnvirontmentMoveOnPointPlatform>()->m_StartMovePlatform =
        EnvirontmentMoveOnPointPlatform::StartMovePlatform::OtherEventStart;
    engine::World::EndBatch();
    engine::GameObject* holderA = engine::GameObject::Create("HolderA");
    engine::GameObject* a = Box("A", "Player", {-1, 0.3f}, {0.4f, 0.4f}, false, true);
    // The two bodies start with different parents, one a holder and one none. A carrier that
    // remembered a single parent for all its riders would hand one of them back wrongly.
    a->transform().SetParent(&holderA->transform());
    engine::GameObject* b = Box("B", "Player", {1, 0.3f}, {0.4f, 0.4f}, false, true);
    Frames(3);
    EXPECT_EQ(a->transform().parent(), &g->transform());
    EXPECT_EQ(b->transform().parent(), &g->transform());
    // The bodies are lifted through their rigidbodies to y 5, clear of the platform, which ends
    // the contact and gives each its former parent back.
    a->GetComponent<engine::Rigidbody2D>()->SetPosition({-1, 5});
    b->GetComponent<engine::Rigidbody2D>()->SetPosition({1, 5});
    Frames(3);
    EXPECT_EQ(a->transform().parent(), &holderA->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(HazardTest, TheSideSwapPlatformMirrorsTheBodyAndTheObjectAcrossItsCentre) {
    Flow();
    engine::World::BeginBatch();
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->transform().SetPosition({2, 1, 0});
    auto* cap = stone->AddComponent<engine::CapsuleCollider2D>();
    engine::GameObject* g = Box("Swap", "Floor", {0, 0}, {6, 0.2f});
    auto* swap = g->AddComponent<EnvirontmentRotareOnYPlatform>();
    swap->environtGO = stone;
    swap->speed = 5;
    engine::World::EndBatch();
    // With nobody on the platform there is nothing to swap, so it refuses to begin until the
    // knight stands on it.
    EXPECT_FALSE(swap->CheckActionBegin());
    engine::GameObject* knight = Box("Knight", "Player", {-1, 0.3f}, {0.4f, 0.4f}, false, true);
    Frames(2);
    ASSERT_TRUE(swap->CheckActionBegin());
    swap->Action();
    // The stone's collider is off while it crosses and must be on again at the end, checked below;
    // otherwise it would stay without collision after the swap.
    EXPECT_FALSE(cap->enabled());
    // The report to the level flow marks the end of the swap; the positions are read only after
    // it.
    EXPECT_TRUE(StepUntil([&] { return HeroMovementReports() == 1; }, 300, kDt));
    // The knight goes from -1 to 1, two units, and the stone from 2 to -2, four units. The stone's
    // tolerance is therefore twice the knight's.
    EXPECT_NEAR(knight->transform().position().x, 1, 0.1f);
    EXPECT_NEAR(stone->transform().position().x, -2, 0.2f) << "it moves by the same blend from farther away";
    EXPECT_TRUE(cap->enabled());
}

TEST_F(HazardTest, TheAxeEdgeWindows) {
    using A = EnvironmentAxeSwaying;
    struct Row {
        // The angle as the transform gives it, 0 to 360, so the left edge of -90 is met at 270.
        // Each window opens 0.3 before the edge, as the axe comes to it, and runs 10 degrees
        // beyond, so a frame that oversteps the edge still counts. The rows stand on both sides of
        // each limit: 89.7 is in, 100 is out.
        float z;
        bool left, right;
    } rows[] = {
        // left edge -90: (260, 270.3]; right edge 90: [89.7, 100)
        {259.9f, false, false}, {260.1f, true, false}, {270.3f, true, false}, {270.4f, false, false},
        {89.6f, false, false},  {89.7f, false, true},  {99.9f, false, true},  {100, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(A::LeftEdgeReached(r.z, -90), r.left) << r.z;
        EXPECT_EQ(A::RightEdgeReached(r.z, 90), r.right) << r.z;
    }
}

TEST_F(HazardTest, TheAxeSwingsBetweenItsEdgesAndRestsAtTheNextOneWhenStopped) {
    engine::World::BeginBatch();
    engine::GameObject* g = engine::GameObject::Create("Axe");
    auto* axe = g->AddComponent<EnvironmentAxeSwaying>();
    axe->axeAngleSwying = 120;
    axe->speed = 4;
    axe->delayOnEdge = 0.2f;
    engine::World::EndBatch();
    // The full swing of 120 is split evenly about the rest position, and both edges are known when
    // the batch ends, before a frame has run.
    EXPECT_FLOAT_EQ(axe->leftAngleEdge, -60);
    EXPECT_FLOAT_EQ(axe->rightAngleEdge, 60);
    bool sawLeft = false, sawRight = false;
    // 400 frames are 8 seconds, enough for the axe to visit both sides with its pause of 0.2 s on
    // each edge.
    for (int i = 0; i < 400; ++i) {
        Frame();
        const float z = g->transform().eulerAngles().z;
        // The left edge of -60 reads as 300, so this band covers it with some overshoot; the right
        // one does the same about 60. The results are gathered with |=, as the axe is at either
        // edge only in some of the frames.
        sawLeft |= z > 290 && z < 301;
        sawRight |= z > 59 && z < 70;
    }
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(sawRight);
    axe->StopAction();
    // Read right after the stop, while the axe is still on its way: the direction it has now tells
    // which edge it must come to rest at.
    const bool headingLeft = axe->isReverseNow;
    Frames(300);
    const float z = g->transform().eulerAngles().z;
    if (headingLeft) EXPECT_TRUE(EnvironmentAxeSwaying::LeftEdgeReached(z, -60)) << z;
    else EXPECT_TRUE(EnvironmentAxeSwaying::RightEdgeReached(z, 60)) << z;
    Frames(50);
    // Fifty more frames must not change the angle at all, which tells an axe at rest from one that
    // is only pausing on the edge.
    EXPECT_FLOAT_EQ(g->transform().eulerAngles().z, z) << "it rests there";
}

}  // namespace
}  // namespace hazards
