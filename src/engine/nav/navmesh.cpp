/*
 * Turns each surface's authored polygons into a Detour mesh and searches those meshes for walkable
 * paths. OnEnable builds a surface and adds it to a shared list, which CalculatePath walks in the
 * order of enabling until one surface yields a complete path. Build drops the old mesh first and
 * stores the new one last, so a surface has either a ready mesh and query or neither, and the
 * search skips the latter. A path stays within one surface; separate surfaces are not linked, even
 * where they touch.
 */
#include "engine/nav/navmesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

namespace engine {
namespace {

constexpr float kCell = 0.01f;     // the grid corners are kept on, in x, z and height
// Matches Detour's DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses a larger count.
constexpr int kMaxCorners = 6;     // corners per polygon
// Fills both unused corner slots and edges without a neighbour in the table Build hands to Detour.
constexpr unsigned short kNone = 0xffff;
constexpr int kMaxPathPolys = 512;
constexpr float kSnap[3] = {0.25f, 2.0f, 0.25f};

// The list is created on first use, so it does not depend on the order of static initialisation.
// It holds plain pointers without ownership, which is why both OnDisable and the destructor take a
// surface out.
std::vector<NavMeshSurface*>& Surfaces() {
    static std::vector<NavMeshSurface*> s;
    return s;
}

// Twice the signed area of a polygon in x and z.
float AreaXZ(const std::vector<Vec3>& c) {
    float a = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec3& p = c[i];
        const Vec3& q = c[(i + 1) % c.size()];
        a += p.x * q.z - q.x * p.z;
    }
    return a;
}

// Convex with no corner on a straight line, turning one way throughout.
bool ConvexXZ(const std::vector<Vec3>& c) {
    int sign = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec3& a = c[i];
        const Vec3& b = c[(i + 1) % c.size()];
        const Vec3& d = c[(i + 2) % c.size()];
        const float cross = (b.x - a.x) * (d.z - b.z) - (b.z - a.z) * (d.x - b.x);
        // A repeated corner makes a zero-length edge and so a zero cross product, which means
        // duplicates are refused here along with straight corners.
        if (std::fabs(cross) < 1e-6f) return false;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

}  // namespace

// The nearest polygon within the snapping box. Detour clamps the box to the mesh's bounds, so a
// point far above or below would still find one: the snapped point is checked against the box.
static bool Snap(dtNavMeshQuery* q, const dtQueryFilter& filter, const float* at, dtPolyRef& ref, float* snapped) {
    // Zero is Detour's null reference. A search that finds nothing can still report success, so
    // the status and the reference are both tested.
    ref = 0;
    if (dtStatusFailed(q->findNearestPoly(at, kSnap, &filter, &ref, snapped)) || !ref) return false;
    // The small slack lets a distance that rounding pushes just past the limit still count.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(snapped[k] - at[k]) > kSnap[k] + 1e-4f) return false;
    return true;
}

// Owns both Detour objects. The query refers to the mesh, so it is freed first. Both free
// functions accept null, which matters when Build gives up with just the mesh made.
struct NavMeshSurface::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

void NavPolygon::Serialize(Archive& ar) { ar("corners", corners); }

// The authored polygons are stored, never the built mesh, so reading new ones into an enabled
// surface has no effect on paths until Build runs again.
void NavMeshSurface::Serialize(Archive& ar) { ar("polygons", polygons); }

// The surface is listed even if Build fails; CalculatePath passes over it, and a later successful
// Build brings it into use without listing it again.
void NavMeshSurface::OnEnable() {
    Build();
    Surfaces().push_back(this);
}

// The mesh is kept, so built() can stay true while disabled; being off the list is what hides the
// surface from CalculatePath.
void NavMeshSurface::OnDisable() {
    auto& s = Surfaces();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

// Repeats the removal in case the surface dies without being disabled, since a pointer left in the
// list would dangle. Removing an absent entry does nothing.
NavMeshSurface::~NavMeshSurface() {
    auto& s = Surfaces();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

bool NavMeshSurface::Build() {
    // Cleared before any check, so every early return leaves the surface unbuilt with a count of
    // zero.
    impl_.reset();
    builtPolys_ = 0;
    const std::string who = "NavMeshSurface " + gameObject()->name();
    // Keep the good polygons, wound one way.
    std::vector<std::vector<Vec3>> good;
    for (size_t i = 0; i < polygons.size(); ++i) {
        // A copy, because the winding may be reversed below and the authored order must survive
        // for serialization.
        std::vector<Vec3> c = polygons[i].corners;
        bool finite = true;
        for (const Vec3& p : c) finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        // ConvexXZ returns true for an empty list, so the count test is needed as well, and the
        // finite test keeps NaN and infinity out of its arithmetic.
        if (c.size() < 3 || c.size() > static_cast<size_t>(kMaxCorners) || !finite || !ConvexXZ(c)) {
            Log::Error(who + ": polygon " + std::to_string(i) + " left out: it needs 3 to 6 corners forming a convex shape in x and z");
            continue;
        }
        // Detour's polygons run clockwise seen from above (negative area in x, z).
        if (AreaXZ(c) > 0) std::reverse(c.begin(), c.end());
        good.push_back(std::move(c));
    }
    if (good.empty()) {
        Log::Error(who + ": no walkable polygon to build");
        return false;
    }
    // Seeding from the first corner relies on the check above that at least one polygon was kept.
    float bmin[3] = {good[0][0].x, good[0][0].y, good[0][0].z}, bmax[3] = {bmin[0], bmin[1], bmin[2]};
    for (const auto& c : good)
        for (const Vec3& p : c) {
            const float v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                bmin[k] = std::min(bmin[k], v[k]);
                bmax[k] = std::max(bmax[k], v[k]);
            }
        }
    // Grid coordinates are stored in 16 bits, so each axis, height included, must stay under 65536
    // cells; 65000 cells of 0.01 make the 650 units in the message.
    if ((bmax[0] - bmin[0]) / kCell > 65000 || (bmax[1] - bmin[1]) / kCell > 65000 || (bmax[2] - bmin[2]) / kCell > 65000) {
        Log::Error(who + ": the polygons span too far to build (at most 650 units)");
        return false;
    }
    // Corners on the grid, joined where they coincide.
    std::map<std::array<unsigned short, 3>, unsigned short> index;
    std::vector<unsigned short> verts;
    std::vector<std::vector<unsigned short>> polys;
    for (const auto& c : good) {
        std::vector<unsigned short> p;
        for (const Vec3& v : c) {
            const std::array<unsigned short, 3> q{static_cast<unsigned short>(std::lround((v.x - bmin[0]) / kCell)),
                                                  static_cast<unsigned short>(std::lround((v.y - bmin[1]) / kCell)),
                                                  static_cast<unsigned short>(std::lround((v.z - bmin[2]) / kCell))};
            // The candidate index is the next free vertex, at three numbers each. If the cell is
            // already known, emplace keeps the old entry and its index is used.
            auto [it, fresh] = index.emplace(q, static_cast<unsigned short>(verts.size() / 3));
            if (fresh) verts.insert(verts.end(), q.begin(), q.end());
            p.push_back(it->second);
        }
        polys.push_back(std::move(p));
    }
    // Neighbours across shared edges.
    std::map<std::pair<unsigned short, unsigned short>, std::pair<size_t, size_t>> edges;  // -> poly, edge
    for (size_t i = 0; i < polys.size(); ++i)
        for (size_t j = 0; j < polys[i].size(); ++j) {
            unsigned short a = polys[i][j], b = polys[i][(j + 1) % polys[i].size()];
            edges.emplace(std::make_pair(std::min(a, b), std::max(a, b)), std::make_pair(i, j));
        }
    // Each polygon takes 12 entries: six corner indices, then six neighbour indices, one for the
    // edge starting at each corner. Whatever is not filled in stays kNone.
    std::vector<unsigned short> data(polys.size() * 2 * kMaxCorners, kNone);
    for (size_t i = 0; i < polys.size(); ++i) {
        unsigned short* row = &data[i * 2 * kMaxCorners];
        for (size_t j = 0; j < polys[i].size(); ++j) {
            row[j] = polys[i][j];
            unsigned short a = polys[i][j], b = polys[i][(j + 1) % polys[i].size()];
            // The other polygon on this edge, when there is one.
            for (size_t k = 0; k < polys.size(); ++k) {
                if (k == i) continue;
                const auto& o = polys[k];
                // Because all polygons are wound the same way, a shared edge runs in opposite
                // directions: 3 to 7 in one is 7 to 3 in the other. If the winding were not
                // unified first, such pairs would be missed.
                for (size_t m = 0; m < o.size(); ++m)
                    if (o[m] == b && o[(m + 1) % o.size()] == a) row[kMaxCorners + j] = static_cast<unsigned short>(k);
            }
        }
    }
    // The query filter accepts a polygon when its flags share a bit with the include mask, so a
    // polygon with flags of 0 could never be walked.
    std::vector<unsigned short> flags(polys.size(), 1);
    std::vector<unsigned char> areas(polys.size(), 0);
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = data.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(polys.size());
    params.nvp = kMaxCorners;
    for (int k = 0; k < 3; ++k) {
        params.bmin[k] = bmin[k];
        params.bmax[k] = bmax[k];
    }
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = 1.0f;
    params.cs = kCell;
    params.ch = kCell;
    params.buildBvTree = true;
    unsigned char* out = nullptr;
    int outSize = 0;
    if (!dtCreateNavMeshData(&params, &out, &outSize)) {
        Log::Error(who + ": the navigation data could not be made");
        return false;
    }
    auto impl = std::make_shared<Impl>();
    impl->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh takes over the data once init succeeds; on failure it has
    // not, so the buffer is freed here.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(out, outSize, DT_TILE_FREE_DATA))) {
        dtFree(out);
        Log::Error(who + ": the navigation mesh could not be set up");
        return false;
    }
    impl->query = dtAllocNavMeshQuery();
    // The second argument caps the search nodes; a search that runs out before the goal returns a
    // partial result, which CalculatePath rejects. On failure the data is not freed here, since
    // the mesh owns it by now.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, 2048))) {
        Log::Error(who + ": the navigation query could not be set up");
        return false;
    }
    builtPolys_ = static_cast<int>(polys.size());
    impl_ = std::move(impl);
    return true;
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    // Done first, so any failure leaves no corners and the status PathInvalid.
    path.ClearCorners();
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    (void)areaMask;  // every polygon is of area 0, which every mask names
    const float start[3] = {from.x, from.y, from.z}, end[3] = {to.x, to.y, to.z};
    for (NavMeshSurface* s : Surfaces()) {
        NavMeshSurface::Impl* impl = s->impl();
        if (!impl) continue;
        dtNavMeshQuery* q = impl->query;
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        // Both ends must snap to this same surface; otherwise the next one is tried.
        if (!Snap(q, filter, start, a, pa) || !Snap(q, filter, end, b, pb)) continue;
        dtPolyRef corridor[kMaxPathPolys];
        int count = 0;
        // Detour reports success even for a route that stops at the closest reachable polygon, so
        // the partial flag and the last polygon are checked. A corridor cut off at kMaxPathPolys
        // fails the last check too.
        const dtStatus st = q->findPath(a, b, pa, pb, &filter, corridor, &count, kMaxPathPolys);
        if (dtStatusFailed(st) || dtStatusDetail(st, DT_PARTIAL_RESULT) || count == 0 || corridor[count - 1] != b)
            continue;
        float straight[kMaxPathPolys * 3];
        int n = 0;
        // Every polygon edge crossed adds a corner at the ground's height there, so a path over a
        // hill follows it up and down.
        if (dtStatusFailed(q->findStraightPath(pa, pb, corridor, count, straight, nullptr, nullptr, &n, kMaxPathPolys,
                                               DT_STRAIGHTPATH_ALL_CROSSINGS)) ||
            n == 0)
            continue;
        // Three floats per corner. The ends are the snapped points pa and pb, so they can differ
        // from the requested positions by up to the snapping box.
        for (int i = 0; i < n; ++i) path.corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
        path.status = NavMeshPathStatus::PathComplete;
        return true;
    }
    return false;
}

LF_REGISTER_COMPONENT(NavMeshSurface)

}  // namespace engine
