#pragma once
// The particle fluid core: every particle of every liquid in packed arrays, stepped with a
// weight-based pressure scheme: each pair of particles closer than one diameter has a weight
// 1 - d/diameter, and a particle whose summed weight exceeds the rest value (it is compressed)
// pushes its neighbours apart in proportion. Pair damping takes out approach speed, viscosity pulls
// touching velocities together, user data diffuses between touching particles, and solid boundary
// shapes push particles out and stop their motion into the shape.
//
// Each step:
//   gather the live particles into working arrays (solver order -> working order)
//   per substep: counting sort by grid cell (cell = one diameter), pairs in a fixed order, boundary
//   candidates through the grid, gravity and settling, pressure + damping + viscosity (their shares
//   bounded for crowded particles), speed cap, move, solve boundaries; the last substep also
//   diffuses user data and records the boundary contacts
//   scatter back.
// Fixed orders, float math: the same input gives the same result bit for bit. Pair finding and the
// per-particle loops can be spread over a few worker threads (Settings::threads), split so that
// every particle gets its sums in the one-thread order, so the result is the same bit for bit for
// every thread count. The pair exchanges stay on one thread: each pair reads the velocities the
// pairs before it left, and keeping that order across threads (row by row, each a few cells behind
// the one below) cost more in waiting than it saved. Working buffers keep their capacity, so a step
// allocates nothing once the particle count has been seen.
//
// This file knows nothing of game objects or the physics layer: the owner fills the boundary list
// (FluidShape) before each step and reads the contacts and the per-shape push after it.
#include <cstdint>
#include <vector>

#include "engine/fluid/fluid_workers.h"
#include "engine/math.h"

namespace engine {

// Per-kind numbers. Several particles share one material by index.
struct FluidMaterialParams {
    float density = 1.0f;       // relative mass of a particle; heavier kinds sink below lighter ones
    float viscosity = 0.02f;    // initial per-particle viscosity (0 none .. 1 very thick)
    float gravityScale = 1.0f;  // negative: the kind rises (gas)
    float diffusion = 1.0f;     // user-data exchange rate between touching particles, per second
    Color color{0.2f, 0.45f, 0.9f, 1};
    Vec4 userData;              // initial user data of a new particle (kind code in x)
};

// A solid (or sensing) shape particles meet: a circle, a convex polygon or a capsule segment, in
// world space, with the velocity of the body that carries it.
struct FluidShape {
    enum class Type : std::uint8_t { Circle, Polygon, Segment };
    static constexpr int kMaxVertices = 8;
    Type type = Type::Circle;
    int count = 0;                      // polygon vertices (counter-clockwise) or 2 for a segment
    Vec2 vertices[kMaxVertices];
    Vec2 normals[kMaxVertices];         // polygon edge normals, filled by Finish()
    Vec2 center;                        // circle centre
    float radius = 0;                   // circle radius, or skin around a polygon or segment
    // Motion of the carrying body: velocity at p = linearVelocity + angularVelocity x (p - bodyCenter).
    Vec2 linearVelocity;
    float angularVelocity = 0;          // radians per second
    Vec2 bodyCenter;
    bool solid = true;                  // false: a sensor, contacts are reported but nothing is pushed
    bool pushBody = false;              // the particles' reaction is accumulated into `push`
    int handle = -1;                    // the owner's index (collider handle), copied into contacts
    int layer = 0;                      // the collider's layer, copied into contacts

    static FluidShape Circle(Vec2 c, float r);
    static FluidShape Box(Vec2 c, Vec2 halfSize, float angleDeg = 0);
    static FluidShape Polygon(const Vec2* pts, int n, float skin = 0);  // convex, any winding
    static FluidShape Segment(Vec2 a, Vec2 b, float r);
    // Computes normals and winding; call after editing vertices by hand.
    void Finish();
    // Signed distance from p to the surface (negative inside) and the outward normal there.
    float Distance(Vec2 p, Vec2& normal) const;
    Rect Bounds() const;
    Vec2 VelocityAt(Vec2 p) const {
        Vec2 r = p - bodyCenter;
        return linearVelocity + Vec2{-angularVelocity * r.y, angularVelocity * r.x};
    }
};

// One particle against one shape after a step.
struct FluidShapeContact {
    int particle;      // solver index
    int shape;         // index into the boundary list
    float separation;  // signed distance from the particle's surface to the shape's surface
    Vec2 point;        // on the shape's surface
    Vec2 normal;       // out of the shape
};

// What the particles did to a shape with pushBody during the last step, as a force and a torque
// about its bodyCenter (average over the step).
struct FluidShapePush {
    Vec2 force;
    float torque = 0;
};

class ParticleFluid {
public:
    struct Settings {
        float radius = 0.05f;          // particle radius; interaction reaches one diameter
        Vec2 gravity{0, -10};
        int substeps = 0;              // 0: chosen from gravity, radius and step time
        int maxSubsteps = 8;
        float pressureStrength = 0.05f;
        float maxPressure = 0.25f;     // pressure cap, keeps piles of coincident particles sane
        float restWeight = 1.0f;       // summed pair weight at rest (a square lattice at 0.75 diameter)
        float damping = 1.0f;          // removal of approaching normal velocity between pairs
        float viscosity = 0.0f;        // velocity smoothing between touching particles, on top of their own
        float wallFriction = 0.05f;    // tangential slowdown against solid shapes
        // Solid shapes are not perfectly smooth: a particle pushed out of one comes to rest up to this
        // many radii further off, by a fixed amount of its own. On a perfectly smooth wall every
        // particle touching it would stand at exactly one radius, and a single-file column of them,
        // pressed together from below, would stand up the wall for good; offset from each other the
        // column buckles and runs down, as water does.
        float wallRoughness = 0.02f;
        // Per second, on particles inside a body of liquid (summed weight at or above the rest
        // value): sloshing and the jitter of deep, squeezed liquid die out within seconds instead of
        // lasting for tens of seconds, while drops and thin streams in the air fall freely.
        float settleDamping = 1.0f;
        float maxMoveFraction = 0.75f; // cap of the distance moved per substep, in diameters
        // Threads for pair finding and the particle loops (the caller's included), at most the
        // processors the process may use; 0 is one. Every count gives the same result bit for bit.
        // More than one pays only with processors to spare: the loops hand over work several times a
        // substep, and a worker that waits for a processor holds up the rest.
        int threads = 0;
    };

    Settings settings;

    // --- particle storage ---
    // Adds `count` inactive particles at the end; returns the first index.
    int Add(int count);
    int Count() const { return static_cast<int>(x_.size()); }
    int ActiveCount() const;
    // A fresh particle: active, at rest at p, with the material's user data, colour and viscosity.
    void Spawn(int i, Vec2 p, Vec2 v, int material);
    void SetActive(int i, bool on) { active_[i] = on ? 1 : 0; }
    bool IsActive(int i) const { return active_[i] != 0; }

    Vec2 Position(int i) const { return {x_[i], y_[i]}; }
    void SetPosition(int i, Vec2 p);
    Vec2 Velocity(int i) const { return {vx_[i], vy_[i]}; }
    void SetVelocity(int i, Vec2 v) { vx_[i] = v.x; vy_[i] = v.y; }
    Vec4& UserData(int i) { return user_[i]; }
    const Vec4& UserData(int i) const { return user_[i]; }
    Color& ParticleColor(int i) { return color_[i]; }
    const Color& ParticleColor(int i) const { return color_[i]; }
    float Viscosity(int i) const { return visc_[i]; }
    void SetViscosity(int i, float v) { visc_[i] = v; }
    int Material(int i) const { return mat_[i]; }
    void SetMaterial(int i, int m) { mat_[i] = static_cast<std::uint16_t>(m); }
    // Packed views (by solver index) for readers that sweep many particles.
    const float* PositionsX() const { return x_.data(); }
    const float* PositionsY() const { return y_.data(); }

    // --- materials ---
    int AddMaterial(const FluidMaterialParams& m);
    FluidMaterialParams& MaterialParams(int m) { return materials_[m]; }
    int MaterialCount() const { return static_cast<int>(materials_.size()); }

    // --- boundaries: filled by the owner before each step ---
    std::vector<FluidShape> shapes;

    // --- stepping ---
    void Step(float dt);
    int LastSubsteps() const { return lastSubsteps_; }
    // The boundary contacts of the last step (particle within one radius of a shape's surface).
    const std::vector<FluidShapeContact>& Contacts() const { return contacts_; }
    // Per shape of `shapes`, the push of the last step (zero for shapes without pushBody).
    const std::vector<FluidShapePush>& Pushes() const { return pushes_; }
    // Pairs of touching particles in the last substep (solver indices), for readers that want them.
    int PairCount() const { return static_cast<int>(pairCount_); }
    // Calls fn(a, b, distance, normal) for every touching pair of the last substep: solver indices,
    // the signed separation of their surfaces (negative: overlapping) and the unit vector from a to b.
    template <class F>
    void ForEachPair(F&& fn) const {
        const float diameter = 2.0f * settings.radius;
        for (size_t i = 0; i < pairCount_; ++i) {
            const Pair& p = pairs_[i];
            fn(order_[static_cast<size_t>(p.a)], order_[static_cast<size_t>(p.b)], -diameter * p.w, Vec2{p.nx, p.ny});
        }
    }

    void Clear();

private:
    struct Pair {
        int a, b;       // working indices
        float w;        // 1 - d / diameter
        float nx, ny;   // unit vector from a to b
    };
    // Shares of a pair's correction taken by a and b (the lighter moves more); filled only when the
    // particles differ in mass, which keeps the pair list small for the common case of one liquid.
    struct PairShares {
        float sa, sb;
    };
    struct PairInput {
        float pressure, crowd, halfShare, halfVisc;
    };
    struct Candidate {
        int k;          // working index
        int shape;
    };

    void Gather();
    void Scatter();
    void SortIntoCells();
    void FindPairs();
    size_t FindPairsInRows(int row0, int row1, std::vector<Pair>& buf, int* rowPairs);
    void ShapePairs(Pair* out, size_t used, float* weight, int limit);
    template <class F>
    void ForParticles(F& body);
    static size_t ScanCrowdedRun(const float* px, const float* py, int k, int j, int end, float d2max, Pair* out,
                                 size_t used);
    void FindBoundaryCandidates();
    void Substep(float dt, bool last, float stepDt);
    void DiffuseUserData(float stepDt);
    bool UniformUserData() const;  // every working particle holds the same finite user data, no -0

    // Persistent, by solver index.
    std::vector<float> x_, y_, vx_, vy_, visc_;
    std::vector<Vec4> user_;
    std::vector<Color> color_;
    std::vector<std::uint16_t> mat_;
    std::vector<std::uint8_t> active_;
    std::vector<FluidMaterialParams> materials_;
    std::vector<float> materialMass_;  // by material, the density as a particle mass (Gather)

    // Working arrays, in cell order (two sets, swapped by the sort). User data stays in user_ and is
    // brought into working order only for its diffusion (wuser_).
    std::vector<float> wx_, wy_, wvx_, wvy_, wvisc_, wmass_, wgrav_, wdiff_;
    std::vector<std::uint16_t> wmat_;
    std::vector<int> order_;          // working index -> solver index
    std::vector<float> tx_, ty_, tvx_, tvy_, tvisc_, tmass_, tgrav_, tdiff_;
    std::vector<std::uint16_t> tmat_;
    std::vector<int> torder_;
    std::vector<Vec4> wuser_;
    std::vector<int> cellOf_, cellStart_, perm_;
    std::vector<float> scratch_;      // the grid's window when its cell count is capped
    std::vector<float> weight_;
    std::vector<Pair> pairs_;       // the first pairCount_ are this substep's
    std::vector<PairShares> pairShares_;  // by pair, when !uniformMass_
    std::vector<PairInput> pairInput_;    // by working index
    size_t pairCount_ = 0;
    std::vector<Candidate> candidates_;
    std::vector<FluidShapeContact> contacts_;
    std::vector<FluidShapePush> pushes_;
    std::vector<Rect> shapeBounds_;
    std::vector<float> shapeEdges_;  // per shape, its polygon edges laid out for the distance code
    float* EdgeTable(int shape);
    int n_ = 0;                       // working count
    bool uniformMaterial_ = true;     // every working particle has the same material
    bool uniformMass_ = true;         // every working particle has the same mass (pair shares are 1)
    float originX_ = 0, originY_ = 0, invCell_ = 10;
    int gridW_ = 1, gridH_ = 1;
    int lastSubsteps_ = 0;

    // Threads: the rows of the grid are split into one band per worker for pair finding; bands after
    // the first write their pairs apart and are appended in band order.
    struct Band {
        std::vector<Pair> pairs;
        size_t count = 0;
        size_t offset = 0;
    };
    int workerCount_ = 1;             // workers of this step
    std::vector<int> rowPairStart_;   // by grid row, its first pair; the last entry is pairCount_
    std::vector<int> bandRow_;        // by band, its first row; the last entry is gridH_
    std::vector<Band> bands_;
    FluidWorkers workers_;
};

}  // namespace engine
