// Navigation meshes built from authored polygons, and paths over them.
#include "engine/nav/navmesh.h"

#include <cmath>

#include "engine/kernel/object.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Sums the straight pieces between neighbouring corners. The test is written i + 1 < size because
// size() - 1 would wrap round for an empty list; no corner or a single one gives 0.
float Length3D(const std::vector<Vec3>& c) {
    float l = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i) l += (c[i + 1] - c[i]).Length();
    return l;
}
// The same sum with the height y left out, as the path looks from above.
float LengthXZ(const std::vector<Vec3>& c) {
    float l = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i) l += std::hypot(c[i + 1].x - c[i].x, c[i + 1].z - c[i].z);
    return l;
}

class NavMeshTest : public testing_support::EngineTest {
protected:
    // The object stays inactive while the polygons are filled in, so the surface is first enabled
    // with its whole list. Activation builds the mesh at once: callers read built() and ask for
    // paths without running a frame.
    NavMeshSurface* Surface(std::vector<std::vector<Vec3>> polys) {
        auto* go = GameObject::Create("Ground");
        go->SetActive(false);
        auto* s = go->AddComponent<NavMeshSurface>();
        for (auto& p : polys) s->polygons.push_back(NavPolygon{std::move(p)});
        go->SetActive(true);
        return s;
    }
    // An L: a 4 x 1 strip along x, then a 1 x 4 strip up z at its far end.
    NavMeshSurface* L() {
        // Neighbours repeat both corners of the edge they share: (3,0,0)-(3,0,1) joins the first
        // two polygons, (3,0,1)-(4,0,1) the last two.
        return Surface({{{0, 0, 0}, {3, 0, 0}, {3, 0, 1}, {0, 0, 1}},
                        {{3, 0, 0}, {4, 0, 0}, {4, 0, 1}, {3, 0, 1}},
                        {{3, 0, 1}, {4, 0, 1}, {4, 0, 4}, {3, 0, 4}}});
    }
};

TEST_F(NavMeshTest, LShapedMeshTurnsAtTheInnerCorner) {
    auto* s = L();
    ASSERT_TRUE(s->built());
    EXPECT_EQ(s->builtPolygonCount(), 3);
    NavMeshPath path;
    // The straight line between these ends leaves the mesh, for instance at (2, 0, 2), so the path
    // has to bend.
    ASSERT_TRUE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {3.5f, 0, 3.5f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_EQ(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners[0].x, 0.5f, 1e-3f);  // start first
    EXPECT_NEAR(path.corners[0].z, 0.5f, 1e-3f);
    EXPECT_NEAR(path.corners[1].x, 3.0f, 1e-3f);  // the inner corner of the L
    EXPECT_NEAR(path.corners[1].z, 1.0f, 1e-3f);
    EXPECT_NEAR(path.corners[2].x, 3.5f, 1e-3f);
    EXPECT_NEAR(path.corners[2].z, 3.5f, 1e-3f);
    // Both legs, from (0.5, 0.5) to (3, 1) and on to (3.5, 3.5), are about 2.55 long, 5.10
    // together.
    const float expected = std::hypot(2.5f, 0.5f) + std::hypot(0.5f, 2.5f);
    EXPECT_NEAR(Length3D(path.corners), expected, 1e-3f);

    // Straight along one strip: just the two ends.
    ASSERT_TRUE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {2.5f, 0, 0.5f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, HillPathIsLongerInThreeDimensionsThanSeenFromAbove) {
    // Flat, up a slope to a hill top of height 2, and down again.
    Surface({{{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}},
             {{2, 0, 0}, {4, 2, 0}, {4, 2, 1}, {2, 0, 1}},
             {{4, 2, 0}, {6, 0, 0}, {6, 0, 1}, {4, 2, 1}}});
    NavMeshPath path;
    // The end lies on the downward slope: height falls from 2 at x = 4 to 0 at x = 6, which is 0.5
    // at x = 5.5.
    ASSERT_TRUE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {5.5f, 0.5f, 0.5f}, NavMesh::AllAreas, path));
    // From above the way is a straight line. The corners in between come from the folds in the
    // ground, and without them the heights would be lost.
    ASSERT_GE(path.corners.size(), 3u);
    float top = 0;
    for (const Vec3& c : path.corners) top = std::max(top, c.y);
    EXPECT_NEAR(top, 2.0f, 0.02f);  // the path goes over the top
    // Along the ground 1.5 + 2.83 + 2.12 = 6.45, from above 5. The margin of 0.5 sits well inside
    // that difference.
    EXPECT_GT(Length3D(path.corners), LengthXZ(path.corners) + 0.5f);
}

TEST_F(NavMeshTest, NoPathToAnIslandOrOffTheMesh) {
    Surface({{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}},
             {{5, 0, 0}, {7, 0, 0}, {7, 0, 2}, {5, 0, 2}}});  // the island
    struct Case {
        const char* name;
        Vec3 from, to;
    };
    // The point at x = 3.5 lies in the middle of the gap, 1.5 from either polygon, too far to be
    // snapped. The last case is above walkable ground in x and z and fails by its height alone.
    const Case cases[] = {
        {"to the island", {1, 0, 1}, {6, 0, 1}},
        {"destination off the mesh", {1, 0, 1}, {3.5f, 0, 1}},
        {"start off the mesh", {3.5f, 0, 1}, {1, 0, 1}},
        {"far below the ground", {1, 0, 1}, {1, -10, 1.5f}},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        // A made-up corner, so that the check for an empty list shows the failed call cleared it.
        path.corners = {{9, 9, 9}};
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path)) << c.name;
        EXPECT_TRUE(path.corners.empty()) << c.name;
        EXPECT_NE(path.status, NavMeshPathStatus::PathComplete) << c.name;
    }
    // An end a little outside the edge snaps onto the mesh.
    NavMeshPath path;
    // 0.1 outside the edge at x = 2 is accepted, where 1.5 was refused above.
    EXPECT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {2.1f, 0, 1}, NavMesh::AllAreas, path));
}

TEST_F(NavMeshTest, BadPolygonsAreLoggedAndLeftOut) {
    // Messages count polygons by their place in this list, from 0, so the rejected ones are 2 to
    // 5. The last one is convex, which leaves its seven corners as the reason to refuse it.
    auto* s = Surface({
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},        // good, counter-clockwise
        {{1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 0}},        // good, clockwise
        {{0, 0, 0}, {1, 0, 0}},                              // two corners
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0.5f}, {2, 0, 2}, {0, 0, 2}},  // not convex
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},                   // flat
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0.5f}, {2, 0, 1}, {1, 0, 2}, {0, 0, 2}, {-1, 0, 1}},  // seven
    });
    EXPECT_TRUE(s->built());
    EXPECT_EQ(s->builtPolygonCount(), 2);
    for (const char* i : {"polygon 2 left out", "polygon 3 left out", "polygon 4 left out", "polygon 5 left out"})
        EXPECT_TRUE(Logged(i)) << i;
    EXPECT_FALSE(Logged("polygon 0 left out"));
    NavMeshPath path;
    // The way crosses the edge at x = 1 between two polygons of opposite winding, so they must be
    // joined whatever the order of their corners.
    EXPECT_TRUE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}, NavMesh::AllAreas, path));

    // With its one polygon rejected, nothing is left to build from, and the surface reports that
    // as well.
    auto* empty = Surface({{{0, 0, 0}, {1, 0, 0}}});
    EXPECT_FALSE(empty->built());
    EXPECT_TRUE(Logged("no walkable polygon"));
}

TEST_F(NavMeshTest, DisabledSurfaceFindsNothing) {
    auto* s = L();
    s->gameObject()->SetActive(false);
    NavMeshPath path;
    // The same ends give a complete path while the surface is active.
    EXPECT_FALSE(NavMesh::CalculatePath({0.5f, 0, 0.5f}, {3.5f, 0, 3.5f}, NavMesh::AllAreas, path));
}

}  // namespace
