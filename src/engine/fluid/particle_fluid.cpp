#include "engine/fluid/particle_fluid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <experimental/simd>
#include <thread>
#include <type_traits>

#include <sched.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// ---------------------------------------------------------------------------------------------
// Shapes

FluidShape FluidShape::Circle(Vec2 c, float r) {
    FluidShape s;
    s.type = Type::Circle;
    s.center = c;
    s.radius = r;
    s.bodyCenter = c;
    return s;
}

FluidShape FluidShape::Box(Vec2 c, Vec2 h, float angleDeg) {
    Vec2 pts[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (Vec2& p : pts) p = c + Vec2::Rotate(p, angleDeg);
    FluidShape s = Polygon(pts, 4);
    s.bodyCenter = c;
    return s;
}

FluidShape FluidShape::Polygon(const Vec2* pts, int n, float skin) {
    FluidShape s;
    s.type = Type::Polygon;
    s.count = std::clamp(n, 0, kMaxVertices);
    for (int i = 0; i < s.count; ++i) s.vertices[i] = pts[i];
    s.radius = skin;
    s.Finish();
    Vec2 c;
    for (int i = 0; i < s.count; ++i) c += s.vertices[i];
    if (s.count > 0) s.bodyCenter = c / static_cast<float>(s.count);
    return s;
}

FluidShape FluidShape::Segment(Vec2 a, Vec2 b, float r) {
    FluidShape s;
    s.type = Type::Segment;
    s.count = 2;
    s.vertices[0] = a;
    s.vertices[1] = b;
    s.radius = r;
    s.bodyCenter = (a + b) * 0.5f;
    return s;
}

void FluidShape::Finish() {
    if (type != Type::Polygon || count < 3) return;
    float area2 = 0;
    for (int i = 0; i < count; ++i) area2 += Vec2::Cross(vertices[i], vertices[(i + 1) % count]);
    if (area2 < 0) std::reverse(vertices, vertices + count);
    for (int i = 0; i < count; ++i) {
        Vec2 e = vertices[(i + 1) % count] - vertices[i];
        normals[i] = Vec2{e.y, -e.x}.Normalized();
    }
}

namespace {
// Closest point on segment ab to p.
inline Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}
}  // namespace

namespace {
// The largest edge separation of p from a convex polygon, and the first edge that has it.
inline float PolygonSeparation(const FluidShape& s, Vec2 p, int& best) {
    float maxSep = -1e30f;
    best = 0;
    for (int i = 0; i < s.count; ++i) {
        float d = Vec2::Dot(s.normals[i], p - s.vertices[i]);
        if (d > maxSep) { maxSep = d; best = i; }
    }
    return maxSep;
}
// A polygon's edges laid out for measuring four at a time: per edge its start a, its vector b - a,
// that vector's squared length and the edge normal, each in a row of eight; edges past the last
// repeat it.
constexpr int kEdgeRow = FluidShape::kMaxVertices;
constexpr int kEdgeTable = 7 * kEdgeRow;
void FillEdgeTable(const FluidShape& s, float* t) {
    const int n = std::max(s.count, 1);
    for (int i = 0; i < kEdgeRow; ++i) {
        const int a = std::min(i, n - 1);
        const int b = a + 1 < s.count ? a + 1 : 0;
        const Vec2 va = s.vertices[a], ab = s.vertices[b] - va;
        t[i] = va.x;
        t[kEdgeRow + i] = va.y;
        t[2 * kEdgeRow + i] = ab.x;
        t[3 * kEdgeRow + i] = ab.y;
        t[4 * kEdgeRow + i] = ab.SqrLength();
        t[5 * kEdgeRow + i] = s.normals[a].x;
        t[6 * kEdgeRow + i] = s.normals[a].y;
    }
}

// PolygonSeparation from the edge table: the same separations, four at a time where SSE2 is there.
inline float TableSeparation(const FluidShape& s, const float* edges, Vec2 p, int& best) {
#if defined(__SSE2__)
    float maxSep = -1e30f;
    best = 0;
    const __m128 vpx = _mm_set1_ps(p.x), vpy = _mm_set1_ps(p.y), low = _mm_set1_ps(-1e30f);
    for (int i0 = 0; i0 < s.count; i0 += 4) {
        const float* e = edges + i0;
        const __m128 d = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(e + 5 * kEdgeRow), _mm_sub_ps(vpx, _mm_loadu_ps(e))),
                                    _mm_mul_ps(_mm_loadu_ps(e + 6 * kEdgeRow),
                                               _mm_sub_ps(vpy, _mm_loadu_ps(e + kEdgeRow))));
        // The plain loop takes an edge only above the best so far, so never NaN: the largest lane, the
        // first of equals (lanes past the last edge repeat it, so they never come first).
        const __m128 keep = _mm_cmpgt_ps(d, low);
        const __m128 v = _mm_or_ps(_mm_and_ps(keep, d), _mm_andnot_ps(keep, low));
        __m128 m = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
        m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
        if (!(_mm_cvtss_f32(m) > maxSep)) continue;
        // The lane's own value: of +0 and -0 the maximum may be either.
        const int i = __builtin_ctz(static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(v, m))));
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        maxSep = lanes[i];
        best = i0 + i;
    }
    return maxSep;
#else
    (void)edges;
    return PolygonSeparation(s, p, best);
#endif
}

// The polygon part of FluidShape::Distance, from the separation above and the shape's edge table.
float PolygonDistance(const FluidShape& s, const float* edges, Vec2 p, float maxSep, int best, Vec2& normal) {
    // Inside when every edge separation is negative; then the largest one is the distance.
    if (maxSep <= 0) {
        normal = s.normals[best];
        return maxSep - s.radius;
    }
    // Outside: distance to the closest edge, the first of the closest where they tie.
    float bestD2 = 1e30f;
    Vec2 bestQ;
#if defined(__SSE2__)
    // Four edges at a time: each lane does what ClosestOnSegment does, in the same order, so every
    // edge gets the bits it gets alone.
    const __m128 vpx = _mm_set1_ps(p.x), vpy = _mm_set1_ps(p.y);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), big = _mm_set1_ps(1e30f);
    const __m128 laneIndex = _mm_setr_ps(0, 1, 2, 3);
    for (int i0 = 0; i0 < s.count; i0 += 4) {
        const float* e = edges + i0;
        const __m128 ax = _mm_loadu_ps(e), ay = _mm_loadu_ps(e + kEdgeRow);
        const __m128 abx = _mm_loadu_ps(e + 2 * kEdgeRow), aby = _mm_loadu_ps(e + 3 * kEdgeRow);
        const __m128 len2 = _mm_loadu_ps(e + 4 * kEdgeRow);
        __m128 t = _mm_div_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(vpx, ax), abx), _mm_mul_ps(_mm_sub_ps(vpy, ay), aby)),
                              len2);
        // std::clamp(t, 0, 1), which keeps NaN; 0 for an edge of no length.
        t = _mm_andnot_ps(_mm_cmplt_ps(t, zero), t);
        const __m128 over = _mm_cmplt_ps(one, t);
        t = _mm_or_ps(_mm_and_ps(over, one), _mm_andnot_ps(over, t));
        t = _mm_and_ps(_mm_cmpgt_ps(len2, zero), t);
        const __m128 qx = _mm_add_ps(ax, _mm_mul_ps(abx, t)), qy = _mm_add_ps(ay, _mm_mul_ps(aby, t));
        const __m128 dx = _mm_sub_ps(vpx, qx), dy = _mm_sub_ps(vpy, qy);
        __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        // The plain loop takes a lane only below the best so far, so never NaN nor 1e30 or more: the
        // least such lane (the first of equals), and only if it beats the previous four.
        const __m128 keep = _mm_and_ps(_mm_cmplt_ps(d2, big),
                                       _mm_cmplt_ps(laneIndex, _mm_set1_ps(static_cast<float>(s.count - i0))));
        d2 = _mm_or_ps(_mm_and_ps(keep, d2), _mm_andnot_ps(keep, big));
        __m128 m = _mm_min_ps(d2, _mm_shuffle_ps(d2, d2, _MM_SHUFFLE(2, 3, 0, 1)));
        m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
        const float least = _mm_cvtss_f32(m);
        if (!(least < bestD2)) continue;
        const int i = __builtin_ctz(static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(d2, m))));
        alignas(16) float lx[4], ly[4];
        _mm_store_ps(lx, qx);
        _mm_store_ps(ly, qy);
        bestD2 = least;
        bestQ = {lx[i], ly[i]};
    }
#else
    for (int i = 0; i < s.count; ++i) {
        Vec2 q = ClosestOnSegment(p, s.vertices[i], s.vertices[(i + 1) % s.count]);
        float d2 = (p - q).SqrLength();
        if (d2 < bestD2) { bestD2 = d2; bestQ = q; }
    }
#endif
    float len = std::sqrt(bestD2);
    normal = len > 1e-7f ? (p - bestQ) / len : s.normals[best];
    return len - s.radius;
}
}  // namespace

float FluidShape::Distance(Vec2 p, Vec2& normal) const {
    switch (type) {
    case Type::Circle: {
        Vec2 d = p - center;
        float len = d.Length();
        normal = len > 1e-7f ? d / len : Vec2{0, 1};
        return len - radius;
    }
    case Type::Segment: {
        Vec2 q = ClosestOnSegment(p, vertices[0], vertices[1]);
        Vec2 d = p - q;
        float len = d.Length();
        if (len > 1e-7f) {
            normal = d / len;
        } else {
            Vec2 e = vertices[1] - vertices[0];
            normal = Vec2{-e.y, e.x}.Normalized();
            if (normal == Vec2{}) normal = {0, 1};
        }
        return len - radius;
    }
    case Type::Polygon: {
        if (count < 3) { normal = {0, 1}; return 1e30f; }
        int best = 0;
        alignas(16) float edges[kEdgeTable];
        FillEdgeTable(*this, edges);
        const float maxSep = TableSeparation(*this, edges, p, best);
        return PolygonDistance(*this, edges, p, maxSep, best, normal);
    }
    }
    normal = {0, 1};
    return 1e30f;
}

Rect FluidShape::Bounds() const {
    if (type == Type::Circle) return {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    Vec2 mn = vertices[0], mx = vertices[0];
    for (int i = 1; i < count; ++i) {
        mn = {std::min(mn.x, vertices[i].x), std::min(mn.y, vertices[i].y)};
        mx = {std::max(mx.x, vertices[i].x), std::max(mx.y, vertices[i].y)};
    }
    return Rect::MinMax(mn - Vec2{radius, radius}, mx + Vec2{radius, radius});
}

// ---------------------------------------------------------------------------------------------
// Storage

int ParticleFluid::Add(int count) {
    int first = Count();
    size_t n = static_cast<size_t>(first + std::max(0, count));
    x_.resize(n, 0.0f);
    y_.resize(n, 0.0f);
    vx_.resize(n, 0.0f);
    vy_.resize(n, 0.0f);
    visc_.resize(n, 0.0f);
    user_.resize(n);
    color_.resize(n);
    mat_.resize(n, 0);
    active_.resize(n, 0);
    return first;
}

int ParticleFluid::ActiveCount() const {
    int c = 0;
    for (std::uint8_t a : active_) c += a;
    return c;
}

void ParticleFluid::Spawn(int i, Vec2 p, Vec2 v, int material) {
    if (materials_.empty()) AddMaterial({});
    material = std::clamp(material, 0, MaterialCount() - 1);
    const FluidMaterialParams& m = materials_[material];
    x_[i] = p.x;
    y_[i] = p.y;
    vx_[i] = v.x;
    vy_[i] = v.y;
    visc_[i] = m.viscosity;
    user_[i] = m.userData;
    color_[i] = m.color;
    mat_[i] = static_cast<std::uint16_t>(material);
    active_[i] = 1;
}

void ParticleFluid::SetPosition(int i, Vec2 p) {
    x_[i] = p.x;
    y_[i] = p.y;
}

int ParticleFluid::AddMaterial(const FluidMaterialParams& m) {
    materials_.push_back(m);
    return MaterialCount() - 1;
}

void ParticleFluid::Clear() {
    *this = ParticleFluid{};
}

// ---------------------------------------------------------------------------------------------
// Stepping

namespace {
namespace stdx = std::experimental;
using FloatV = stdx::native_simd<float>;
constexpr int kLanes = static_cast<int>(FloatV::size());
// Candidate runs at least this long are tested a vector at a time first.
constexpr int kCrowdedRun = 32;

template <class V>
inline void Fit(V& v, size_t n) {
    if (v.size() < n) v.resize(n);
}
// Processors this process may run on (one when pinned to a core), at least 1.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
// A deterministic direction for two particles at the same point, from their solver indices.
inline Vec2 JitterDirection(int a, int b) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 0x9E3779B1u ^ (static_cast<std::uint32_t>(b) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    float ang = static_cast<float>(h & 0xFFFF) * (2.0f * kPi / 65536.0f);
    return {std::cos(ang), std::sin(ang)};
}
// A fixed value in [0, 1) per particle: how far off a solid surface the particle comes to rest, as a
// fraction of the wall roughness.
inline float RoughnessOf(int solverIndex) {
    std::uint32_t h = static_cast<std::uint32_t>(solverIndex) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFF) * (1.0f / 65536.0f);
}

// The distance from p to the surface of s, as FluidShape::Distance gives it, unless p is surely at
// least `limit` from it: then false, found without the full distance (outside a convex polygon the
// distance is at least the largest edge separation, which the full distance starts from). The margin
// covers rounding, so a point this passes over is one Distance also puts that far; where it cannot
// tell (near the limit, circles and segments, whose distance is cheap) it gives the distance.
inline bool DistanceWithin(const FluidShape& s, const float* edges, Vec2 p, float limit, float& distance,
                           Vec2& normal) {
    if (s.type != FluidShape::Type::Polygon || s.count < 3) {
        distance = s.Distance(p, normal);
        return true;
    }
    int best = 0;
    const float maxSep = TableSeparation(s, edges, p, best);
    const float slack = 1e-4f * (1.0f + std::fabs(p.x) + std::fabs(p.y));
    if (maxSep - s.radius >= limit + slack) return false;
    distance = PolygonDistance(s, edges, p, maxSep, best, normal);
    return true;
}

// Whether p is a boundary candidate of s: DistanceWithin(s, p, r + margin) gives a distance d with
// d - r < margin. Outside a convex polygon the distance is the least over its edges, so the edge of
// largest separation alone bounds it from above, with the same operations: where that bound already
// passes, so does the full distance (rounding is monotonic), and the other edges are not measured.
inline bool NearShape(const FluidShape& s, const float* edges, Vec2 p, float r, float margin) {
    Vec2 n;
    float dist;
    if (s.type != FluidShape::Type::Polygon || s.count < 3) {
        dist = s.Distance(p, n);
        return dist - r < margin;
    }
    int best = 0;
    const float maxSep = TableSeparation(s, edges, p, best);
    const float slack = 1e-4f * (1.0f + std::fabs(p.x) + std::fabs(p.y));
    if (maxSep - s.radius >= r + margin + slack) return false;
    if (maxSep > 0) {
        const Vec2 q = ClosestOnSegment(p, s.vertices[best], s.vertices[best + 1 < s.count ? best + 1 : 0]);
        const float upper = std::sqrt((p - q).SqrLength()) - s.radius;
        if (upper - r < margin) return true;
    }
    dist = PolygonDistance(s, edges, p, maxSep, best, n);
    return dist - r < margin;
}

// In place, v[i] becomes v[0] + ... + v[i]. Most cells of a grid are empty, and this runs over all of
// them every substep, so it goes four at a time where SSE2 is there.
void PrefixSum(int* v, int n) {
    int i = 0;
#if defined(__SSE2__)
    __m128i carry = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        x = _mm_add_epi32(x, _mm_slli_si128(x, 4));
        x = _mm_add_epi32(x, _mm_slli_si128(x, 8));
        x = _mm_add_epi32(x, carry);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), x);
        carry = _mm_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 3, 3));
    }
#endif
    for (; i < n; ++i)
        if (i > 0) v[i] += v[i - 1];
}
}  // namespace

void ParticleFluid::Gather() {
    if (materials_.empty()) AddMaterial({});
    int total = Count();
    n_ = 0;
    Fit(order_, static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        if (active_[i]) order_[n_++] = i;
    size_t n = static_cast<size_t>(n_);
    for (auto* v : {&wx_, &wy_, &wvx_, &wvy_, &wvisc_, &wmass_, &wgrav_, &wdiff_, &tx_, &ty_, &tvx_, &tvy_,
                    &tvisc_, &tmass_, &tgrav_, &tdiff_, &weight_})
        Fit(*v, n);
    Fit(wmat_, n);
    Fit(pairInput_, n);
    Fit(tmat_, n);
    Fit(torder_, static_cast<size_t>(total));
    Fit(cellOf_, n);
    Fit(perm_, n);
    // What each material gives its particles, looked up once per material.
    materialMass_.resize(materials_.size());
    for (size_t m = 0; m < materials_.size(); ++m)
        materialMass_[m] = materials_[m].density > 1e-4f ? materials_[m].density : 1e-4f;
    const int lastMaterial = MaterialCount() - 1;
    for (int k = 0; k < n_; ++k) {
        int i = order_[k];
        const int m = std::min<int>(mat_[i], lastMaterial);
        wx_[k] = x_[i];
        wy_[k] = y_[i];
        wvx_[k] = vx_[i];
        wvy_[k] = vy_[i];
        wvisc_[k] = visc_[i];
        wmat_[k] = mat_[i];
        wmass_[k] = materialMass_[static_cast<size_t>(m)];
        wgrav_[k] = materials_[static_cast<size_t>(m)].gravityScale;
        wdiff_[k] = materials_[static_cast<size_t>(m)].diffusion;
    }
    uniformMass_ = uniformMaterial_ = true;
    for (int k = 1; k < n_; ++k) {
        uniformMass_ &= wmass_[k] == wmass_[0];
        uniformMaterial_ &= wmat_[k] == wmat_[0];
    }
}

void ParticleFluid::Scatter() {
    for (int k = 0; k < n_; ++k) {
        int i = order_[k];
        x_[i] = wx_[k];
        y_[i] = wy_[k];
        vx_[i] = wvx_[k];
        vy_[i] = wvy_[k];
    }
}

void ParticleFluid::SortIntoCells() {
    const float cell = 2.0f * settings.radius;
    invCell_ = 1.0f / cell;
    float mnx = 1e30f, mny = 1e30f, mxx = -1e30f, mxy = -1e30f;
    for (int k = 0; k < n_; ++k) {
        mnx = std::min(mnx, wx_[k]);
        mxx = std::max(mxx, wx_[k]);
        mny = std::min(mny, wy_[k]);
        mxy = std::max(mxy, wy_[k]);
    }
    if (n_ == 0) mnx = mny = mxx = mxy = 0;
    // Non-finite positions (a caller wrote NaN) all land in one corner cell.
    if (!std::isfinite(mnx) || !std::isfinite(mxx)) { mnx = -1; mxx = 1; }
    if (!std::isfinite(mny) || !std::isfinite(mxy)) { mny = -1; mxy = 1; }
    double gw = std::floor((static_cast<double>(mxx) - mnx) * invCell_) + 1;
    double gh = std::floor((static_cast<double>(mxy) - mny) * invCell_) + 1;
    originX_ = mnx;
    originY_ = mny;
    // Strays far away must not blow up the grid: past a cap on the cell count the grid covers where
    // most particles are, and strays are clamped into its border cells, which keeps every neighbour
    // within one cell. Along each axis the window spans the particles without the outer 1/64 on
    // each side; if that is still too many cells, the longer side is cut first (a tall plume of gas
    // above a level must not squeeze the grid's width and clamp the liquid into a few columns), and
    // a cut side is centred on the median particle, clamped into that span.
    const double maxCells = std::max(16384.0, 4.0 * n_);
    if (gw * gh > maxCells) {
        struct Span {
            float lo = 0, mid = 0, hi = 0;
        };
        auto span = [&](const float* v) {
            Span sp;
            Fit(scratch_, static_cast<size_t>(n_));
            size_t m = 0;
            for (int k = 0; k < n_; ++k)
                if (std::isfinite(v[k])) scratch_[m++] = v[k];
            if (m == 0) return sp;
            auto at = [&](size_t rank, size_t from) {
                std::nth_element(scratch_.begin() + static_cast<long>(from), scratch_.begin() + static_cast<long>(rank),
                                 scratch_.begin() + static_cast<long>(m));
                return scratch_[rank];
            };
            const size_t cut = m / 64;
            sp.lo = at(cut, 0);
            sp.hi = at(m - 1 - cut, cut);
            sp.mid = at(m / 2, cut);
            return sp;
        };
        const Span sx = span(wx_.data()), sy = span(wy_.data());
        double cw = std::floor((static_cast<double>(sx.hi) - sx.lo) * invCell_) + 1;
        double ch = std::floor((static_cast<double>(sy.hi) - sy.lo) * invCell_) + 1;
        if (cw * ch > maxCells) {
            const double side = std::floor(std::sqrt(maxCells));
            double& longer = cw >= ch ? cw : ch;
            double& shorter = cw >= ch ? ch : cw;
            shorter = std::min(shorter, side);
            longer = std::max(1.0, std::floor(maxCells / shorter));
        }
        auto origin = [&](const Span& sp, double cells) {
            const double lo = sp.lo, hi = std::max(lo, static_cast<double>(sp.hi) - (cells - 1) * cell);
            return static_cast<float>(std::clamp(sp.mid - cells * cell * 0.5, lo, hi));
        };
        originX_ = origin(sx, cw);
        originY_ = origin(sy, ch);
        gw = cw;
        gh = ch;
    }
    gridW_ = static_cast<int>(gw);
    gridH_ = static_cast<int>(gh);
    const int cells = gridW_ * gridH_;
    Fit(cellStart_, static_cast<size_t>(cells) + 2);
    std::fill(cellStart_.begin(), cellStart_.begin() + cells + 2, 0);
    const float maxCx = static_cast<float>(gridW_ - 1), maxCy = static_cast<float>(gridH_ - 1);
    for (int k = 0; k < n_; ++k) {
        float fx = (wx_[k] - originX_) * invCell_;
        float fy = (wy_[k] - originY_) * invCell_;
        fx = fx > 0 ? (fx < maxCx ? fx : maxCx) : 0.0f;  // also maps NaN to 0
        fy = fy > 0 ? (fy < maxCy ? fy : maxCy) : 0.0f;
        int c = static_cast<int>(fy) * gridW_ + static_cast<int>(fx);
        cellOf_[k] = c;
        ++cellStart_[c + 2];
    }
    // cellStart_[c + 1] becomes the write cursor of cell c; after the scatter it is the cell's end,
    // so cellStart_[c] .. cellStart_[c + 1] is cell c.
    PrefixSum(cellStart_.data() + 1, cells + 1);
    for (int k = 0; k < n_; ++k) perm_[k] = cellStart_[cellOf_[k] + 1]++;
    for (int k = 0; k < n_; ++k) {
        int d = perm_[k];
        tx_[d] = wx_[k];
        ty_[d] = wy_[k];
        tvx_[d] = wvx_[k];
        tvy_[d] = wvy_[k];
        tvisc_[d] = wvisc_[k];
        torder_[d] = order_[k];
    }
    // With one material the per-material arrays hold one value throughout: nothing to reorder.
    if (!uniformMaterial_) {
        for (int k = 0; k < n_; ++k) {
            int d = perm_[k];
            tmass_[d] = wmass_[k];
            tgrav_[d] = wgrav_[k];
            tdiff_[d] = wdiff_[k];
            tmat_[d] = wmat_[k];
        }
        wmass_.swap(tmass_);
        wgrav_.swap(tgrav_);
        wdiff_.swap(tdiff_);
        wmat_.swap(tmat_);
    }
    wx_.swap(tx_);
    wy_.swap(ty_);
    wvx_.swap(tvx_);
    wvy_.swap(tvy_);
    wvisc_.swap(tvisc_);
    // order_ and torder_ both hold Count() entries; only the first n_ are the working order.
    order_.swap(torder_);
}

// Pass 1 of FindPairs over a long run of candidates j of particle k (a crowded cell, or strays clamped
// into a border cell): the same pairs in the same order as the plain loop, but the candidates are
// tested a vector at a time, four vectors at once first, and those with none in reach are passed over.
size_t ParticleFluid::ScanCrowdedRun(const float* px, const float* py, int k, int j, int end, float d2max,
                                     Pair* out, size_t used) {
    const float xk = px[k], yk = py[k];
    const FloatV vxk = xk, vyk = yk;
    auto far = [&](int at) {
        const FloatV dx = FloatV(px + at, stdx::element_aligned) - vxk;
        const FloatV dy = FloatV(py + at, stdx::element_aligned) - vyk;
        return dx * dx + dy * dy >= d2max;
    };
    auto one = [&](int i) {
        const float dx = px[i] - xk, dy = py[i] - yk;
        out[used].a = k;
        out[used].b = i;
        used += !(dx * dx + dy * dy >= d2max);
    };
    auto near = [&](int at) {
        for (int i = at; i < at + kLanes; ++i) one(i);
    };
    for (; j + 4 * kLanes <= end; j += 4 * kLanes) {
        const auto f0 = far(j), f1 = far(j + kLanes), f2 = far(j + 2 * kLanes), f3 = far(j + 3 * kLanes);
        if (stdx::all_of(f0 && f1 && f2 && f3)) continue;
        if (!stdx::all_of(f0)) near(j);
        if (!stdx::all_of(f1)) near(j + kLanes);
        if (!stdx::all_of(f2)) near(j + 2 * kLanes);
        if (!stdx::all_of(f3)) near(j + 3 * kLanes);
    }
    for (; j + kLanes <= end; j += kLanes)
        if (!stdx::all_of(far(j))) near(j);
    for (; j < end; ++j) one(j);
    return used;
}

// Pass 1 of pair finding over grid rows row0 .. row1 - 1, into buf from its start: every candidate
// of the forward half-neighbourhood is written, and the cursor advances only for those closer than
// one diameter (NaN distances are kept, as before). The order is cell by cell, particle by particle,
// the cell and its right neighbour first, then the row above. rowPairs gets each row's first pair
// (counted from the start of buf).
size_t ParticleFluid::FindPairsInRows(int row0, int row1, std::vector<Pair>& buf, int* rowPairs) {
    const float diameter = 2.0f * settings.radius;
    const float d2max = diameter * diameter;
    const int* start = cellStart_.data();
    const float* px = wx_.data();
    const float* py = wy_.data();
    const int W = gridW_, H = gridH_;
    size_t used = 0;
    for (int cy = row0; cy < row1; ++cy) {
        const int* row = start + static_cast<size_t>(cy) * W;
        rowPairs[cy] = static_cast<int>(used);
        const bool up = cy + 1 < H;
        const int rowEnd = row[W];
        for (int cx = 0; cx < W; ++cx) {
            int s = row[cx];
            if (s == rowEnd) break;  // the rest of the row is empty
            // Most cells are empty, and the cell starts never fall: an empty cell ends where it
            // starts, so the next cell holding particles is the last one starting at s.
            if (row[cx + 1] == s) {
                int c = cx + 1;
                const int stop = std::min(W, cx + 8);
                while (c < stop && row[c + 1] == s) ++c;
                if (c == stop) c = static_cast<int>(std::upper_bound(row + c, row + W + 1, s) - row) - 1;
                cx = c;
            }
            const int e = row[cx + 1];
            // This cell and the one to the right are contiguous in cell order, and so are the three
            // cells of the row above: two ranges cover the forward half of the neighbourhood.
            const int right = cx + 1 < W ? 2 : 1;
            const int end1 = row[cx + right];
            int s2 = 0, e2 = 0;
            if (up) {
                s2 = row[W + cx - (cx > 0 ? 1 : 0)];
                e2 = row[W + cx + right];
            }
            // Room for every candidate of this cell, so the inner loops write without checks.
            const size_t room = static_cast<size_t>((e - s) * ((end1 - s) + (e2 - s2)));
            if (buf.size() < used + room) buf.resize(std::max(buf.size() * 2, used + room));
            Pair* out = buf.data();
            for (int k = s; k < e; ++k) {
                const float xk = px[k], yk = py[k];
                if (end1 - (k + 1) >= kCrowdedRun) {
                    used = ScanCrowdedRun(px, py, k, k + 1, end1, d2max, out, used);
                } else {
                    for (int j = k + 1; j < end1; ++j) {
                        const float dx = px[j] - xk, dy = py[j] - yk;
                        const float dd = dx * dx + dy * dy;
                        out[used].a = k;
                        out[used].b = j;
                        used += !(dd >= d2max);
                    }
                }
                if (e2 - s2 >= kCrowdedRun) {
                    used = ScanCrowdedRun(px, py, k, s2, e2, d2max, out, used);
                } else {
                    for (int j = s2; j < e2; ++j) {
                        const float dx = px[j] - xk, dy = py[j] - yk;
                        const float dd = dx * dx + dy * dy;
                        out[used].a = k;
                        out[used].b = j;
                        used += !(dd >= d2max);
                    }
                }
            }
        }
    }
    return used;
}

// Pass 2 of pair finding: distance, normal and weight of the accepted pairs, and the summed weight
// per particle, accumulated in pair order; a pair's second particle gets its share only below
// `limit` (see FindPairs).
void ParticleFluid::ShapePairs(Pair* out, size_t used, float* weight, int limit) {
    const float invD = 1.0f / (2.0f * settings.radius);
    const float* px = wx_.data();
    const float* py = wy_.data();
    // One pair: its distance, normal and weight.
    auto one = [&](Pair& p) {
        const int k = p.a, j = p.b;
        const float dx = px[j] - px[k], dy = py[j] - py[k];
        const float dd = dx * dx + dy * dy;
        if (dd > 1e-12f) {
            const float d = std::sqrt(dd);
            const float id = 1.0f / d;
            p.nx = dx * id;
            p.ny = dy * id;
            p.w = 1.0f - d * invD;
        } else {
            Vec2 n = JitterDirection(order_[k], order_[j]);
            p.nx = n.x;
            p.ny = n.y;
            p.w = 1.0f;
        }
        weight[k] += p.w;
        if (j < limit) weight[j] += p.w;
    };
    // A vector of pairs at a time: square root and division are exact in every lane, so each pair
    // gets the bits it gets alone. A vector holding coincident particles, and the last few pairs,
    // go one by one.
    size_t q = 0;
    for (; q + kLanes <= used; q += kLanes) {
        Pair* g = out + q;
        const FloatV dx([&](auto i) { return px[g[i].b] - px[g[i].a]; });
        const FloatV dy([&](auto i) { return py[g[i].b] - py[g[i].a]; });
        const FloatV dd = dx * dx + dy * dy;
        if (!stdx::all_of(dd > 1e-12f)) {
            for (int i = 0; i < kLanes; ++i) one(g[i]);
            continue;
        }
        const FloatV d = stdx::sqrt(dd);
        const FloatV id = 1.0f / d;
        alignas(FloatV) float nx[kLanes], ny[kLanes], w[kLanes];
        (dx * id).copy_to(nx, stdx::vector_aligned);
        (dy * id).copy_to(ny, stdx::vector_aligned);
        (1.0f - d * invD).copy_to(w, stdx::vector_aligned);
        for (int i = 0; i < kLanes; ++i) {
            g[i].nx = nx[i];
            g[i].ny = ny[i];
            g[i].w = w[i];
        }
        for (int i = 0; i < kLanes; ++i) {
            weight[g[i].a] += w[i];
            if (g[i].b < limit) weight[g[i].b] += w[i];
        }
    }
    for (; q < used; ++q) one(out[q]);
}

// body(k0, k1) over the working particles split into one range per worker.
template <class F>
void ParticleFluid::ForParticles(F& body) {
    const int T = workerCount_;
    if (T <= 1) {
        body(0, n_);
        return;
    }
    auto work = [&](int w) {
        // Ranges start on multiples of 16, so no two workers write to one cache line.
        const int chunk = ((n_ + T - 1) / T + 15) & ~15;
        const int k0 = std::min(n_, w * chunk), k1 = std::min(n_, k0 + chunk);
        if (k0 < k1) body(k0, k1);
    };
    workers_.Run(T, work);
}

void ParticleFluid::FindPairs() {
    const int W = gridW_, H = gridH_;
    const int T = workerCount_;
    Fit(rowPairStart_, static_cast<size_t>(H) + 1);
    int* rowPairs = rowPairStart_.data();
    float* weight = weight_.data();
    const int* start = cellStart_.data();

    // Bands of rows holding about the same number of particles.
    bandRow_.resize(static_cast<size_t>(T) + 1);
    bandRow_[0] = 0;
    for (int b = 1; b < T; ++b) {
        const int target = static_cast<int>(static_cast<long long>(n_) * b / T);
        int r = bandRow_[static_cast<size_t>(b) - 1];
        while (r < H && start[static_cast<size_t>(r) * W] < target) ++r;
        bandRow_[static_cast<size_t>(b)] = r;
    }
    bandRow_[static_cast<size_t>(T)] = H;
    if (bands_.size() < static_cast<size_t>(T)) bands_.resize(static_cast<size_t>(T));

    // Each band finds and shapes its pairs and sums their weights in pair order, except for the
    // particles of the row after the band: those get pairs of both bands, and are summed below.
    auto rowsFirstParticle = [&](int row) { return start[static_cast<size_t>(std::min(row, H)) * W]; };
    auto find = [&](int b) {
        const int r0 = bandRow_[static_cast<size_t>(b)], r1 = bandRow_[static_cast<size_t>(b) + 1];
        const int z0 = rowsFirstParticle(r0), z1 = rowsFirstParticle(r1);
        std::fill(weight + z0, weight + z1, 0.0f);
        std::vector<Pair>& buf = b == 0 ? pairs_ : bands_[static_cast<size_t>(b)].pairs;
        const size_t used = FindPairsInRows(r0, r1, buf, rowPairs);
        ShapePairs(buf.data(), used, weight, z1);
        bands_[static_cast<size_t>(b)].count = used;
    };
    workers_.Run(T, find);
    size_t used = bands_[0].count;
    for (int b = 1; b < T; ++b) {
        bands_[static_cast<size_t>(b)].offset = used;
        used += bands_[static_cast<size_t>(b)].count;
    }
    pairCount_ = used;
    rowPairs[H] = static_cast<int>(used);
    if (T > 1) {
        if (pairs_.size() < used) pairs_.resize(used);
        auto append = [&](int b) {
            if (b == 0) return;
            const Band& band = bands_[static_cast<size_t>(b)];
            if (band.count > 0) std::memcpy(pairs_.data() + band.offset, band.pairs.data(), band.count * sizeof(Pair));
            const int off = static_cast<int>(band.offset);
            for (int r = bandRow_[static_cast<size_t>(b)]; r < bandRow_[static_cast<size_t>(b) + 1]; ++r)
                rowPairs[r] += off;
        };
        workers_.Run(T, append);
        // The first row of each band after the first: its particles' sums again from zero, over the
        // pairs of the row before it and its own, in pair order.
        const Pair* all = pairs_.data();
        for (int b = 1; b < T; ++b) {
            const int r = bandRow_[static_cast<size_t>(b)];
            if (r >= H || (b > 1 && r == bandRow_[static_cast<size_t>(b) - 1])) continue;
            const int k0 = rowsFirstParticle(r), k1 = rowsFirstParticle(r + 1);
            std::fill(weight + k0, weight + k1, 0.0f);
            const size_t q0 = static_cast<size_t>(rowPairs[std::max(r - 1, 0)]);
            const size_t q1 = static_cast<size_t>(rowPairs[r + 1]);
            for (size_t q = q0; q < q1; ++q) {
                const int a = all[q].a, j = all[q].b;
                if (a >= k0 && a < k1) weight[a] += all[q].w;
                if (j >= k0 && j < k1) weight[j] += all[q].w;
            }
        }
    }

    // Shares of a correction: lighter moves more. With one mass throughout both shares are 1 and the
    // pair loops skip them.
    if (!uniformMass_) {
        const Pair* out = pairs_.data();
        const float* mass = wmass_.data();
        Fit(pairShares_, used);
        PairShares* shares = pairShares_.data();
        for (size_t q = 0; q < used; ++q) {
            const float mk = mass[out[q].a], mj = mass[out[q].b];
            if (mj == mk) {
                shares[q] = {1.0f, 1.0f};
            } else {
                float inv = 2.0f / (mk + mj);
                shares[q] = {mj * inv, mk * inv};
            }
        }
    }
}

inline float* ParticleFluid::EdgeTable(int shape) { return shapeEdges_.data() + static_cast<size_t>(shape) * kEdgeTable; }

void ParticleFluid::FindBoundaryCandidates() {
    candidates_.clear();
    const float r = settings.radius;
    const float margin = r + 2.0f * r;
    const int* start = cellStart_.data();
    for (int s = 0; s < static_cast<int>(shapes.size()); ++s) {
        Rect b = shapeBounds_[s];
        float x0 = b.x - margin, y0 = b.y - margin, x1 = b.x + b.width + margin, y1 = b.y + b.height + margin;
        auto cellX = [&](float x) {
            float f = (x - originX_) * invCell_;
            return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(gridW_ - 1)));
        };
        auto cellY = [&](float y) {
            float f = (y - originY_) * invCell_;
            return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(gridH_ - 1)));
        };
        int cx0 = cellX(x0), cx1 = cellX(x1), cy0 = cellY(y0), cy1 = cellY(y1);
        const FluidShape& shape = shapes[s];
        const float* edges = EdgeTable(s);
        // An axis-aligned box: a point of the window that lies beside or above/below the box core
        // (not in a corner region) is at most `margin` from the surface, well inside the threshold
        // of margin + r, so it is a candidate without the distance test.
        float ix0 = 1, ix1 = 0, iy0 = 1, iy1 = 0;  // empty ranges: always test
        if (shape.type == FluidShape::Type::Polygon && shape.count == 4) {
            const Vec2* v = shape.vertices;
            const bool axisA = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
            const bool axisB = v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y;
            if (axisA || axisB) {
                ix0 = std::min(v[0].x, v[2].x);
                ix1 = std::max(v[0].x, v[2].x);
                iy0 = std::min(v[0].y, v[2].y);
                iy1 = std::max(v[0].y, v[2].y);
            }
        }
        for (int cy = cy0; cy <= cy1; ++cy) {
            // The cells of one row are contiguous in cell order.
            int ks = start[cy * gridW_ + cx0], ke = start[cy * gridW_ + cx1 + 1];
            for (int k = ks; k < ke; ++k) {
                float x = wx_[k], y = wy_[k];
                if (x < x0 || x > x1 || y < y0 || y > y1) continue;
                if ((x >= ix0 && x <= ix1) || (y >= iy0 && y <= iy1)) {
                    candidates_.push_back({k, s});
                    continue;
                }
                if (NearShape(shape, edges, {x, y}, r, margin)) candidates_.push_back({k, s});
            }
        }
    }
}

// User data flows from the higher to the lower value of touching particles. It is kept by solver
// index, so it is brought into working order for the pass (the pairs then reach neighbouring memory)
// and put back after it. Where every particle holds the same data every exchange adds and takes
// exactly zero, so the pass is skipped: its values are finite and none is -0 (which adding zero
// would turn into +0), so the skip leaves every bit as the pass would.
void ParticleFluid::DiffuseUserData(float stepDt) {
    if (UniformUserData()) return;
    const Pair* pairs = pairs_.data();
    Fit(wuser_, static_cast<size_t>(n_));
    Vec4* user = wuser_.data();
    auto gather = [&](int k0, int k1) {
        for (int k = k0; k < k1; ++k) user[k] = user_[order_[k]];
    };
    ForParticles(gather);
    const size_t np = pairCount_;
    for (size_t q = 0; q < np; ++q) {
        const Pair& p = pairs[q];
        float rate = 0.5f * (wdiff_[p.a] + wdiff_[p.b]) * p.w * stepDt;
        rate = rate < 0.25f ? rate : 0.25f;
        if (rate <= 0) continue;
        Vec4& ua = user[p.a];
        Vec4& ub = user[p.b];
        float dx = (ub.x - ua.x) * rate, dy = (ub.y - ua.y) * rate, dz = (ub.z - ua.z) * rate,
              dw = (ub.w - ua.w) * rate;
        ua.x += dx; ua.y += dy; ua.z += dz; ua.w += dw;
        ub.x -= dx; ub.y -= dy; ub.z -= dz; ub.w -= dw;
    }
    auto scatter = [&](int k0, int k1) {
        for (int k = k0; k < k1; ++k) user_[order_[k]] = user[k];
    };
    ForParticles(scatter);
}

bool ParticleFluid::UniformUserData() const {
    const Vec4& u0 = user_[static_cast<size_t>(order_[0])];
    const float c0[4] = {u0.x, u0.y, u0.z, u0.w};
    for (float c : c0)
        if (!std::isfinite(c) || (c == 0.0f && std::signbit(c))) return false;
    for (int k = 1; k < n_; ++k) {
        const Vec4& u = user_[static_cast<size_t>(order_[k])];
        if (std::memcmp(&u, &u0, sizeof(Vec4)) != 0) return false;
    }
    return true;
}

void ParticleFluid::Substep(float dt, bool last, float stepDt) {
    SortIntoCells();
    FindPairs();
    FindBoundaryCandidates();

    const float diameter = 2.0f * settings.radius;
    float* vx = wvx_.data();
    float* vy = wvy_.data();
    const Pair* pairs = pairs_.data();

    // Gravity, and the settling of particles inside the liquid (the summed weight was accumulated by
    // FindPairs).
    const float* weight = weight_.data();
    const float w0 = settings.restWeight;
    const float gx = settings.gravity.x * dt, gy = settings.gravity.y * dt;
    const float keep = std::clamp(1.0f - settings.settleDamping * dt, 0.0f, 1.0f);

    // What the pair loop needs of each particle, packed so a neighbour costs one load:
    // - pressure as a velocity per unit weight;
    // - the crowd factor: a crowd far denser than any packing (particles dropped on one point) would
    //   get one full push per neighbour and fly apart, so above a summed weight of 4 the push falls
    //   off with the square of the crowding;
    // - the share: damping and viscosity exchange a share of the relative velocity with every
    //   neighbour in turn, and a squeezed particle has many; shares summing past its own velocity
    //   over-correct and make deep liquid jitter, so they are scaled by 1 / (2W - 1) (1 up to the rest
    //   weight), which bounds a particle's total however crowded it is;
    // - half its viscosity plus half the solver's.
    // A pair takes the smaller crowd factor and share of its two particles: those of the more crowded.
    const float velScale = diameter / dt;
    const float pmax = settings.maxPressure;
    const float strength = settings.pressureStrength;
    const float base = settings.viscosity;
    const float* visc = wvisc_.data();
    PairInput* in = pairInput_.data();
    const float* grav = wgrav_.data();
    auto perParticle = [&](int k0, int k1) {
        for (int k = k0; k < k1; ++k) {
            const float s = weight[k] >= w0 ? keep : 1.0f;
            vx[k] = vx[k] * s + gx * grav[k];
            vy[k] = vy[k] * s + gy * grav[k];
        }
        for (int k = k0; k < k1; ++k) {
            const float wk = weight[k];
            float h = strength * (wk - w0);
            h = h > 0 ? (h < pmax ? h : pmax) : 0.0f;
            const float crowd = wk * (1.0f / 4.0f);
            in[k] = {h * velScale, crowd > 1.0f ? 1.0f / (crowd * crowd) : 1.0f,
                     wk > 1.0f ? 0.5f / (2.0f * wk - 1.0f) : 0.5f, 0.5f * (visc[k] + base)};
        }
    };
    ForParticles(perParticle);

    // Pressure, damping and viscosity, pair by pair in the fixed pair order. Each exchange conserves
    // momentum: the lighter particle takes the larger share.
    const float damping = settings.damping;
    // One flat loop: a's velocity goes through memory from pair to pair (the store is forwarded to
    // the next load), which costs less than a branch at the end of each particle's run of pairs. It is
    // made twice, with and without mass shares, so neither tests for them pair by pair.
    const size_t np = pairCount_;
    auto pairLoop = [&](auto uniformMass) {
        for (size_t q = 0; q < np; ++q) {
            const Pair& p = pairs[q];
            const int a = p.a, b = p.b;
            float vax = vx[a], vay = vy[a];
            const PairInput ia = in[a];
            const PairInput ib = in[b];
            float f = p.w * (ia.pressure + ib.pressure) * (ia.crowd < ib.crowd ? ia.crowd : ib.crowd);
            const float halfShare = ia.halfShare < ib.halfShare ? ia.halfShare : ib.halfShare;
            float dvx = vx[b] - vax, dvy = vy[b] - vay;
            float vn = dvx * p.nx + dvy * p.ny;
            // Approaching pairs lose part of their approach speed.
            // The sign of vn is unpredictable: a zero factor for the others instead of a branch
            // (for those f - 0 * vn is f, and a NaN vn already makes this pair's result NaN).
            float d = damping * p.w;
            d = d < 0.5f ? d : 0.5f;
            d = vn < 0 ? d : 0.0f;
            f -= d * vn * halfShare;
            float fx = f * p.nx, fy = f * p.ny;
            // Viscosity pulls the two velocities together (at most half the pair's share).
            float mu = (ia.halfVisc + ib.halfVisc) * p.w;
            mu = (mu < 0.5f ? mu : 0.5f) * halfShare;
            fx -= mu * dvx;
            fy -= mu * dvy;
            if constexpr (decltype(uniformMass)::value) {
                vax -= fx;
                vay -= fy;
                vx[b] += fx;
                vy[b] += fy;
            } else {
                const PairShares& s = pairShares_[q];
                vax -= fx * s.sa;
                vay -= fy * s.sa;
                vx[b] += fx * s.sb;
                vy[b] += fy * s.sb;
            }
            vx[a] = vax;
            vy[a] = vay;
        }
    };
    if (uniformMass_)
        pairLoop(std::true_type{});
    else
        pairLoop(std::false_type{});

    // Speed cap, then move. Particles crowded beyond any packing (W above 4) are held to a walking
    // pace while they come apart, so a pile dropped on one point spreads instead of bursting.
    const float vmax = settings.maxMoveFraction * diameter / dt;
    const float vmax2 = vmax * vmax;
    const float vcrowd = 0.1f * diameter / dt;
    const float vcrowd2 = vcrowd * vcrowd;
    float* px = wx_.data();
    float* py = wy_.data();
    auto move = [&](int k0, int k1) {
        for (int k = k0; k < k1; ++k) {
            float v2 = vx[k] * vx[k] + vy[k] * vy[k];
            if (weight[k] > 4.0f && v2 > vcrowd2) {
                float s = vcrowd / std::sqrt(v2);
                vx[k] *= s;
                vy[k] *= s;
                v2 = vcrowd2;
            }
            if (!(v2 <= vmax2)) {  // also catches NaN
                if (std::isfinite(v2)) {
                    float s = vmax / std::sqrt(v2);
                    vx[k] *= s;
                    vy[k] *= s;
                } else {
                    vx[k] = vy[k] = 0;
                }
            }
            px[k] += vx[k] * dt;
            py[k] += vy[k] * dt;
        }
    };
    ForParticles(move);

    // Solid shapes: push penetrating particles out and take away their approach speed relative to
    // the shape. Sensors only report (below).
    const float r = settings.radius;
    const float partMass = 0.5625f * diameter * diameter;  // a lattice cell at 0.75 diameter
    const float roughness = settings.wallRoughness * r;
    const float friction = settings.wallFriction;
    for (const Candidate& c : candidates_) {
        const FluidShape& s = shapes[c.shape];
        if (!s.solid) continue;
        Vec2 p{px[c.k], py[c.k]};
        Vec2 nrm;
        float dist;
        if (!DistanceWithin(s, EdgeTable(c.shape), p, r, dist, nrm)) continue;
        float sep = dist - r;
        if (sep >= 0) continue;
        // Out to the surface plus this particle's own bit of roughness (see Settings::wallRoughness).
        sep -= roughness * RoughnessOf(order_[c.k]);
        p -= nrm * sep;
        px[c.k] = p.x;
        py[c.k] = p.y;
        Vec2 vw = s.VelocityAt(p);
        Vec2 vr{vx[c.k] - vw.x, vy[c.k] - vw.y};
        float vn = Vec2::Dot(vr, nrm);
        if (vn >= 0) continue;
        Vec2 vt = vr - nrm * vn;
        Vec2 dv = nrm * (-vn) - vt * friction;
        vx[c.k] += dv.x;
        vy[c.k] += dv.y;
        if (s.pushBody) {
            Vec2 impulse = dv * (-wmass_[c.k] * partMass);
            FluidShapePush& push = pushes_[c.shape];
            push.force += impulse;
            push.torque += Vec2::Cross(p - s.bodyCenter, impulse);
        }
    }

    if (!last) return;

    DiffuseUserData(stepDt);

    // Contacts of the step: every particle within one radius of a shape's surface.
    for (const Candidate& c : candidates_) {
        const FluidShape& s = shapes[c.shape];
        Vec2 p{px[c.k], py[c.k]};
        Vec2 nrm;
        float d;
        if (!DistanceWithin(s, EdgeTable(c.shape), p, 2.0f * r, d, nrm)) continue;
        float sep = d - r;
        if (sep >= r) continue;
        contacts_.push_back({order_[c.k], c.shape, sep, p - nrm * d, nrm});
    }
}

void ParticleFluid::Step(float dt) {
    contacts_.clear();
    pushes_.assign(shapes.size(), FluidShapePush{});
    shapeBounds_.resize(shapes.size());
    for (size_t s = 0; s < shapes.size(); ++s) shapeBounds_[s] = shapes[s].Bounds();
    shapeEdges_.resize(shapes.size() * kEdgeTable);
    for (size_t s = 0; s < shapes.size(); ++s)
        if (shapes[s].type == FluidShape::Type::Polygon) FillEdgeTable(shapes[s], EdgeTable(static_cast<int>(s)));
    if (dt <= 0) return;
    int sub = settings.substeps;
    if (sub <= 0) {
        float g = settings.gravity.Length();
        sub = static_cast<int>(std::ceil(std::sqrt(g / (0.01f * settings.radius)) * dt));
    }
    sub = std::clamp(sub, 1, std::max(1, settings.maxSubsteps));
    lastSubsteps_ = sub;
    Gather();
    if (n_ == 0) return;
    int threads = settings.threads;
    if (threads <= 0) threads = 1;
    threads = std::min(threads, UsableCores());
    workerCount_ = std::clamp(threads, 1, 64);
    const float h = dt / static_cast<float>(sub);
    for (int i = 0; i < sub; ++i) Substep(h, i == sub - 1, dt);
    Scatter();
    for (FluidShapePush& p : pushes_) {
        p.force = p.force / dt;
        p.torque /= dt;
    }
}

}  // namespace engine
