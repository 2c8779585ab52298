#pragma once
// Navigation meshes on Detour. A NavMeshSurface lists a map's walkable convex polygons as authored
// (three to six corners in x and z, each with its height y) and, when enabled, builds them into a
// Detour mesh as they stand: corners that coincide are joined, and polygons that share an edge are
// neighbours. Nothing is voxelised, so authored edges stay exact (to the mesh's 0.01 grid), and the
// walker has no radius. NavMesh::CalculatePath finds a path over the enabled surfaces.
#include <memory>
#include <vector>

#include "engine/kernel/object.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    std::vector<Vec3> corners;  // start first, destination last
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// One walkable polygon of a surface.
struct NavPolygon {
    std::vector<Vec3> corners;
    void Serialize(Archive& ar);
};

class NavMeshSurface : public Component {
public:
    std::vector<NavPolygon> polygons;

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshSurface() override;

    // Builds the listed polygons into a Detour mesh (again, replacing the last build). A polygon
    // with fewer than three or more than six corners, a corner far outside the others' range, or a
    // shape that is not convex in x and z is logged with its index and left out. False when nothing
    // walkable remains or Detour refuses the data (logged).
    bool Build();
    bool built() const { return impl_ != nullptr; }
    int builtPolygonCount() const { return builtPolys_; }

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::shared_ptr<Impl> impl_;
    int builtPolys_ = 0;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Ends snapped to the nearest polygon within a small box around each (half size 0.25 in x and
    // z, 2 in height). True and PathComplete with the corners (start first) when the whole way is
    // walkable; an end off the mesh or a corridor that stops short is no path (false, no corners).
    static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
};

}  // namespace engine
