// The knight path graph: targets, fall-backs, start points, line of sight and per-walker marks; and a
// walker's path walk over the CreatureYard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actors/KnightPathPoint.h"
#include "engine/kernel/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "yard_fixture.h"

using engine::Vec2;
using P = KnightPathPoint::EPointType;

namespace {

// Builds small path graphs by name and asks them for a walker's next target. The tests call the
// graph directly, so walkers here are bare objects with nothing but a position.
class PathTest : public testing_support::EngineTest {
protected:
    // Points are made in one batch, so that each one's links are set before its creation step.
    struct Spec {
        const char* name;
        Vec2 at;
        P type;
        // Naming a link on one side is enough, because creation adds the reverse link.
        std::vector<const char*> links;
    };
    // Works in two passes because a point may link to one further down the list, as S does to A.
    // Link names must appear in the list: looking up an unknown one would add a null entry to the
    // map.
    void Points(const std::vector<Spec>& specs) {
        engine::World::BeginBatch();
        for (const Spec& s : specs) {
            engine::GameObject* g = engine::GameObject::Create(s.name);
            g->transform().SetPosition({s.at.x, s.at.y, 0});
            auto* p = g->AddComponent<KnightPathPoint>();
            p->pointType = s.type;
            made[s.name] = p;
        }
        for (const Spec& s : specs)
            for (const char* l : s.links) made[s.name]->linkedPoints.emplace_back(made[l]);
        engine::World::EndBatch();
    }
    engine::Transform* Walker(const char* name, Vec2 at) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform().SetPosition({at.x, at.y, 0});
        return &g->transform();
    }
    // A wall 0.3 wide and 4 high, reaching 2 units above and below its centre, so it crosses the
    // nearly level sight lines used here. The layer becomes part of the name, which the sight log
    // then reports.
    engine::BoxCollider2D* Blocker(Vec2 at, const char* layer, bool trigger = false) {
        engine::GameObject* g = engine::GameObject::Create(std::string("Blocker_") + layer);
        g->SetLayer(engine::Layers::NameToLayer(layer));
        g->transform().SetPosition({at.x, at.y, 0});
        auto* b = g->AddComponent<engine::BoxCollider2D>();
        b->SetSize({0.3f, 4});
        b->SetIsTrigger(trigger);
        return b;
    }
    // Turns a missing point into "none", so a failed search shows up as a readable mismatch
    // instead of a null dereference.
    static std::string Name(KnightPathPoint* p) { return p ? p->gameObject()->name() : std::string("none"); }
    KnightPathPoint* Next(engine::Transform* w) { return KnightPathPoint::GetNextAwailablePoint(w, true); }
    // Raw pointers that do not notice destruction, so the map must be emptied whenever the world
    // is reset.
    std::map<std::string, KnightPathPoint*> made;
};

TEST_F(PathTest, AStartPointIsNeverATarget) {
    Points({{"S", {0, 0}, P::StartPoint, {"S2", "A"}}, {"S2", {1, 0}, P::StartPoint, {}}, {"A", {2, 0}, P::PathPoint, {}}});
    engine::Transform* w = Walker("Walker", {0, -1});
    EXPECT_EQ(Name(Next(w)), "A");
    // S2 was not marked by anyone; being a start point is enough to count as passed. That is why
    // the farther A is chosen.
    EXPECT_TRUE(made["S2"]->isPointPassedFor(w));
    // Links were made symmetric at creation.
    ASSERT_EQ(made["A"]->linkedPoints.size(), 1u);
    // A was declared without links, so this one is the reverse of S's link.
    EXPECT_EQ(made["A"]->linkedPoints[0].get(), made["S"]);
    EXPECT_EQ(KnightPathPoint::GetStartPoint(), made["S"]);
    // Unavailable points count as passed for everyone.
    made["A"]->pointUnawailable = true;
    // Forgets the walker's stored target, so the next call searches from the start point again
    // instead of continuing from A.
    KnightPathPoint::curAwailableFor.clear();
    EXPECT_EQ(Next(w), nullptr);
    EXPECT_TRUE(Logged("Cant find next path point for: Walker, стартовая: S"));
}

TEST_F(PathTest, TheCurrentTargetAgainWhileVisibleThenThePreviousPointsLinks) {
    Points({{"S", {0, 0}, P::StartPoint, {"A"}}, {"A", {3, 0}, P::PathPoint, {"B"}}, {"B", {6, 0}, P::PathPoint, {}},
            {"Prev", {-3, 0}, P::PathPoint, {"C"}}, {"C", {-6, 0}, P::PathPoint, {}}});
    engine::Transform* w = Walker("Walker", {0, -1});
    EXPECT_EQ(Name(Next(w)), "A");
    EXPECT_TRUE(Logged("Попал физикой в другую точку: A"));
    EXPECT_EQ(Name(Next(w)), "A") << "still visible: the same target";
    // The line from the walker at (0, -1) to A at (3, 0) crosses x = 1.5 at y = -0.5, well inside
    // the wall's span of -2 to 2.
    engine::BoxCollider2D* wall = Blocker({1.5f, 0}, "Default");
    EXPECT_EQ(Next(w), nullptr) << "blocked, and no previous point";
    EXPECT_TRUE(Logged("Linkcast result: 1"));
    EXPECT_TRUE(Logged("path hit at: Blocker_Default"));
    // Gives the walker a previous point to fall back on. Its link C lies to the left, away from
    // the wall, so C can be seen while A cannot.
    KnightPathPoint::SetKinghtPassedPoint(made["Prev"], w);
    EXPECT_EQ(Name(Next(w)), "C") << "the links of the walker's previous point";
    // A passed current target: the search goes on from its links.
    engine::Object::DestroyImmediate(wall->gameObject());
    made["A"]->Passed(w);
    // The fall-back above moved the stored target to C, so A is put back by hand to test a target
    // that is already passed.
    KnightPathPoint::curAwailableFor[w->gameObject()->GetInstanceID()] = made["A"];
    EXPECT_EQ(Name(Next(w)), "B");
}

TEST_F(PathTest, OfEquidistantStartPointsTheFirstMadeWinsAndSticks) {
    Points({{"Left", {-1, 0}, P::StartPoint, {}}, {"Right", {1, 0}, P::StartPoint, {}}});
    // Exactly 1 unit from both start points, so only the order of creation can decide.
    engine::Transform* w = Walker("Walker", {0, 0});
    EXPECT_EQ(KnightPathPoint::GetStartPointFor(w), made["Left"]);
    // Left is now 1.9 away and Right 0.1, yet the choice made for this walker holds. The late
    // walker at the same place gets Right, so the memory belongs to the walker and not to the
    // graph.
    w->SetPosition({0.9f, 0, 0});
    EXPECT_EQ(KnightPathPoint::GetStartPointFor(w), made["Left"]) << "kept although the other is nearer now";
    engine::Transform* late = Walker("Late", {0.9f, 0});
    EXPECT_EQ(KnightPathPoint::GetStartPointFor(late), made["Right"]);
}

TEST_F(PathTest, BlockersOnTheSightLayersHideAPointUnlessItIgnoresVisibility) {
    struct Row {
        const char* layer;
        bool trigger;
        bool ignoreVisibility;
        bool found;
    } rows[] = {
        {"Default", false, false, false}, {"IntoTexture", false, false, false}, {"Floor", false, false, false},
        {"Default", true, false, true},   // triggers never block
        {"Player", false, false, true},   {"Enemy", false, false, true},  // nor creatures
        {"Gold", false, false, true},     // other layers are not looked at
        {"Floor", false, true, true},     // a point that ignores sight
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Each row needs a world without the previous row's wall and points. The map is cleared
        // along with it because its pointers belong to the old world.
        engine::World::Reset();
        made.clear();
        Points({{"S", {0, 0}, P::StartPoint, {"A"}}, {"A", {3, 0}, P::PathPoint, {}}});
        made["A"]->ignoreVisibility = rows[i].ignoreVisibility;
        // The sight line passes x = 1.5 at y = -0.25, and the wall covers -1.5 to 2.5, so the rows
        // differ by layer, trigger flag and the point's own setting, not by geometry.
        Blocker({1.5f, 0.5f}, rows[i].layer, rows[i].trigger);
        EXPECT_EQ(Next(Walker("Walker", {0, -0.5f})) != nullptr, rows[i].found) << "row " << i << " " << rows[i].layer;
    }
}

TEST_F(PathTest, DeadEndsAndSeparateMarksPerWalker) {
    Points({{"S", {0, 0}, P::StartPoint, {"A"}}, {"A", {3, 0}, P::PathPoint, {"B"}}, {"B", {6, 0}, P::FinishPoint, {}},
            {"Alone", {0, 5}, P::PathPoint, {}}});
    engine::Transform* first = Walker("First", {0, -0.5f});
    engine::Transform* second = Walker("Second", {0, -0.5f});
    EXPECT_TRUE(made["Alone"]->IsDeadEnd(first)) << "no links at all";
    EXPECT_FALSE(made["A"]->IsDeadEnd(first));
    int raised = 0;
    // Adds one for each event that carries B and ignores other points.
    KnightPathPoint::OnPathPoint.Add([&](KnightPathPoint* p) { raised += p == made["B"]; });
    made["B"]->Passed(first);
    // Passing the same point again raises the event a second time but does not repeat the mark or
    // its log line, hence two events against one message.
    made["B"]->Passed(first);
    EXPECT_EQ(raised, 2);
    int logged = 0;
    for (const engine::LogEntry& e : engine::Log::Captured()) logged += e.message == "<color=green> Point B passed </color>";
    EXPECT_EQ(logged, 1) << "passed once per walker";
    EXPECT_TRUE(made["A"]->IsDeadEnd(first)) << "A's links: S (a start point) and B, both passed";
    EXPECT_FALSE(made["A"]->IsDeadEnd(second));
    // A dead end can still be a target: A's neighbours are all passed, but A itself is not.
    EXPECT_EQ(Name(Next(first)), "A");
    made["A"]->Passed(first);
    EXPECT_TRUE(made["A"]->isPointPassedFor(first));
    EXPECT_FALSE(made["A"]->isPointPassedFor(second)) << "another walker's marks are its own";
    EXPECT_EQ(Name(Next(second)), "A");
    // S counts as passed by its type, and A and B are marked, so nothing is left for this walker,
    // while the second one is still sent to A.
    EXPECT_EQ(Next(first), nullptr) << "everything passed for the first";
}

TEST_F(PathTest, ADestroyedWalkerOrPointReadsAsNone) {
    Points({{"S", {0, 0}, P::StartPoint, {"A", "B"}}, {"A", {3, 0}, P::PathPoint, {}}, {"B", {-3, 0}, P::PathPoint, {}}});
    engine::Transform* gone = Walker("Gone", {0, -0.5f});
    EXPECT_EQ(Name(Next(gone)), "A");
    made["A"]->Passed(gone);
    engine::Object::DestroyImmediate(gone->gameObject());
    // Made after the old walker is gone, to show that marks do not carry over to a newcomer.
    engine::Transform* fresh = Walker("Fresh", {0, -0.5f});
    EXPECT_FALSE(made["A"]->isPointPassedFor(fresh));
    EXPECT_EQ(Name(Next(fresh)), "A") << "a new walker starts clean";
    // A was this walker's stored target and is still named in S's links. Both uses must read as no
    // point, which leaves B.
    engine::Object::DestroyImmediate(made["A"]->gameObject());
    EXPECT_EQ(Name(Next(fresh)), "B") << "its target went away: the search starts again";
    EXPECT_EQ(KnightPathPoint::allPoints.size(), 2u);
}

TEST_F(PathTest, WithoutPointsOrStartPointsThereIsNoTarget) {
    engine::Transform* w = Walker("Walker", {0, 0});
    EXPECT_EQ(Next(w), nullptr);
    // With no points at all the search ends before the message about a missing target.
    EXPECT_FALSE(Logged("Cant find next path point"));
    // One ordinary point but no start point: there is nowhere to begin, so A is not offered
    // although it exists.
    Points({{"A", {3, 0}, P::PathPoint, {}}});
    EXPECT_EQ(KnightPathPoint::GetStartPointFor(w), nullptr);
    EXPECT_EQ(Next(w), nullptr);
}

// ---------------------------------------------------------------- walking the yard
using YardWalk = yard::YardTest;

TEST_F(YardWalk, TheWalkerGoesStartAFinishAndPlaysItsWinOnce) {
    MovableCreature* k = Knight();
    ASSERT_NE(k, nullptr);
    Frame();
    k->StartMoveToPoint();
    // The second request comes while the first walk is still running and is refused with a log
    // line, so one walk results.
    k->StartMoveToPoint();
    EXPECT_TRUE(Logged("Skip move to next point, still in movement"));
    ASSERT_TRUE(StepUntil([] { return engine::Log::Contains("Knight done move to next point []"); }, 400, yard::kDt));
    // Gathers just the four expected messages in the order they were logged. Comparing whole lists
    // catches a wrong order and also a point announced or passed twice.
    std::vector<std::string> order;
    for (const engine::LogEntry& e : engine::Log::Captured())
        for (const char* line : {"Next point: A", "<color=green> Point A passed </color>", "Next point: Finish",
                                 "<color=green> Point Finish passed </color>"})
            if (e.message == line) order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{"Next point: A", "<color=green> Point A passed </color>", "Next point: Finish",
                                               "<color=green> Point Finish passed </color>"}));
    EXPECT_NEAR(k->transform().position().x, 2.4f, 0.55f);
    // The animation chain must have ended before the wins are counted, or a second one could still
    // be to come.
    ASSERT_TRUE(StepUntil([] { return engine::Log::Contains("Done play chain animation, out of clips"); }, 300, yard::kDt));
    int wins = 0;
    for (const engine::LogEntry& e : engine::Log::Captured()) wins += e.message == "Visual play special animation: win";
    EXPECT_EQ(wins, 1);
    Frames(5);
    EXPECT_EQ(k->GetAnimator()->GetEntry()->AnimationName(), "idle") << "back to its motion animation";
    // Another walk finds nothing left.
    k->StartMoveToPoint();
    // Every point is passed by now, so the request leaves no walk running.
    EXPECT_FALSE(k->moveToNextPoint.IsRunning());
}

// A walk under another object's control (a door carrying the knight) waits without asking to move,
// and goes on once it is let go.
TEST_F(YardWalk, AWalkWaitsSilentlyWhileAnotherObjectOwnsTheMotion) {
    MovableCreature* k = Knight();
    engine::GameObject* door = engine::GameObject::Create("Door");
    Frame();
    // Ownership is taken before the walk starts, so the walk meets it from its first step.
    k->SetControllOwner(door);
    k->StartMoveToPoint();
    Frames(30);
    // The text says that movement cannot be set. Its absence after 30 frames shows that the walk
    // did not keep asking for motion it was not allowed to have.
    EXPECT_FALSE(Logged("не может установить движение"));
    EXPECT_TRUE(k->moveToNextPoint.IsRunning());
    // Ownership is given up by the same object that took it; the waiting walk then finishes
    // without a new request.
    k->RemoveOwner(door);
    EXPECT_TRUE(StepUntil([] { return engine::Log::Contains("Knight done move to next point []"); }, 400, yard::kDt));
}

TEST_F(YardWalk, AWalkToATargetStopsWithinHalfAUnit) {
    MovableCreature* k = Knight();
    engine::GameObject* flag = engine::GameObject::Create("Mark");
    // Half a unit above the walkway. The knight's own position is raised by the same 0.5 below, so
    // the measured gap is mainly the horizontal one.
    flag->transform().SetPosition({1.0f, yard::kWalkwayTop + 0.5f, 0});
    Frame();
    k->MoveToTransform(&flag->transform());
    ASSERT_TRUE(StepUntil([&] { return !k->moveToTransform.IsRunning(); }, 300, yard::kDt));
    // The walk has to clear its direction on ending, or the knight would keep moving past the
    // mark.
    EXPECT_EQ(k->motionDirrectionRaw, engine::Vec3{});
    engine::Vec3 own = k->transform().position() + engine::Vec3{0, 0.5f, 0};
    EXPECT_LE(engine::Vec2::Distance(own.xy(), flag->transform().position().xy()), 0.5f + 1e-4f);
}

}  // namespace
