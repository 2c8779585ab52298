// Physics2D: settings and world queries.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_distance.h>

#include "engine/kernel/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// ---------------------------------------------------------------- small accessors
GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? &collider->transform() : nullptr; }
// Layer 0 is also a real layer, so a result of 0 does not show that there was a collider; test
// `collider` first.
int Collision2D::layer() const { return collider ? collider->gameObject()->layer() : 0; }
Transform* Collision2D::root() const { return collider ? collider->transform().root() : nullptr; }

// Null has two meanings here: nothing was hit, or the collider that was hit has no body.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }
int RaycastHit2D::layer() const { return collider ? collider->gameObject()->layer() : 0; }

// Runs the tests in the order layer, trigger, ignored object; the first that fails refuses the
// collider. Null is refused too, so the queries can pass the result of FromFixture straight in and
// read the collider only after this returned true.
bool QueryFilter2D::Accepts(const Collider2D* c) const {
    if (!c || !c->gameObject()) return false;
    const int layer = c->gameObject()->layer();
    // The range test has to come before the shift, because shifting a 32-bit value by a negative
    // amount or by 32 and more is undefined. With the default mask 0xFFFFFFFB and layer 2 the
    // shift gives 0x3FFFFFFE, whose lowest bit is 0, so the collider is refused.
    if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) return false;
    // A value set on the filter wins over the global setting in both directions; the global one
    // counts only while the filter's is unset. Solid colliders are not affected.
    if (c->isTrigger() && !hitTriggers.value_or(Physics2D::queriesHitTriggers)) return false;
    if (ignore) {
        if (c->transform().IsChildOf(&ignore->transform())) return false;
        // A collider may be joined to the ignored object's body without passing the hierarchy test
        // above, so the body's object is compared as well.
        if (Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->gameObject() == ignore) return false;
    }
    return true;
}

// ---------------------------------------------------------------- settings
Vec2 Physics2D::gravity() { return FromB2(PhysicsSystem::Get().world()->GetGravity()); }
void Physics2D::SetGravity(Vec2 g) {
    b2World* w = PhysicsSystem::Get().world();
    w->SetGravity(ToB2(g));
    // Box2D does not integrate sleeping bodies, so without this a resting body would stay where it
    // is under the new gravity. Static and kinematic bodies do not react to gravity and are left
    // alone.
    for (b2Body* b = w->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}
Vec3 Physics2D::gravity3D() { return PhysicsSystem::Get().gravity3D; }
void Physics2D::SetGravity3D(Vec3 g) { PhysicsSystem::Get().gravity3D = g; }

// Keeps the matrix symmetric by writing each pair twice: ignoring 3 and 5 clears bit 5 in
// layerMasks[3] and bit 3 in layerMasks[5]. With a equal to b both writes touch the same bit.
// Other code that changes layerMasks has to keep both halves equal.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    PhysicsSystem& s = PhysicsSystem::Get();
    // Read before the masks change, so that the comparison at the end can tell a real switch from
    // a repeated call.
    const bool was = s.LayersCollide(a, b);
    auto& m = s.layerMasks;
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
    // Contacts that exist already are filtered again only if the answer for this pair changed.
    // SetLayerCollisionMask relies on this, as it comes through here 32 times per call.
    if (was != s.LayersCollide(a, b)) s.RefilterLayers(a, b);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !PhysicsSystem::Get().LayersCollide(a, b); }

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    // An unknown layer reads as colliding with nothing, without a log entry.
    if (layer < 0 || layer > 31) return 0;
    return PhysicsSystem::Get().layerMasks[static_cast<size_t>(layer)];
}

void Physics2D::SetLayerCollisionMask(int layer, std::uint32_t mask) {
    if (layer < 0 || layer > 31) return;
    // Goes pair by pair instead of storing the mask, because the other layers' masks must change
    // with it. Mask 1 for layer 4 leaves it colliding with layer 0 alone: bit 4 is set in
    // layerMasks[0] and cleared in the masks of layers 1 to 31.
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, !((mask >> other) & 1u));
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) { PhysicsSystem::Get().SetIgnored(a, b, ignore); }
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) { return PhysicsSystem::Get().IsIgnored(a, b); }

b2World* Physics2D::World() { return PhysicsSystem::Get().world(); }

// The same call Prepare makes before a query. With autoSyncTransforms off, game code has to call
// this after moving objects if the next query should see them there.
void Physics2D::SyncTransforms() { PhysicsSystem::Get().Sync(false, 0); }

// ---------------------------------------------------------------- queries
namespace {
// Stands in for the infinite default distance. Infinity times a direction component of 0 is NaN,
// which would spoil the end point of the cast. Hit fractions are relative to the clamped length: a
// hit at 50 on an unlimited cast has fraction 0.0005.
constexpr float kMaxCast = 1e5f;

// Every query goes through this before it reads the world. It belongs before the Box2D traversal,
// not inside a visitor, since syncing can change what is being walked.
PhysicsSystem& Prepare() {
    PhysicsSystem& s = PhysicsSystem::Get();
    if (Physics2D::autoSyncTransforms) s.Sync(false, 0);
    else s.FlushDirty();
    return s;
}

float CastLength(float distance) {
    // Written as a negated comparison because every comparison with NaN is false. Length 0 does
    // not end the query: colliders around the start can still be reported.
    if (!(distance >= 0)) return 0;  // negative or NaN
    return std::min(distance, kMaxCast);
}

// Visits each fixture child whose tight bounds overlap `box`.
template <class F>
void ForEachChild(b2World* w, const b2AABB& box, F&& fn) {
    // Box2D calls ReportFixture once per overlapping proxy, and a chain has one proxy for each
    // edge. The loop below visits all children each time, so the same child can reach `fn` more
    // than once: three edges in the box can give nine calls. Visitors must therefore tolerate
    // repeats, through query stamps or NearestPerCollider.
    struct CB : b2QueryCallback {
        const b2AABB* box;
        F* fn;
        bool stop = false;
        bool ReportFixture(b2Fixture* f) override {
            for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c) {
                // The broad phase works with enlarged boxes, so a reported fixture may lie
                // slightly outside the area; the child's own bounds decide.
                b2AABB tight = shape_util::ChildBounds(f, c);
                if (!b2TestOverlap(tight, *box)) continue;
                if (!(*fn)(f, c)) { stop = true; return false; }
            }
            return true;
        }
    } cb;
    cb.box = &box;
    cb.fn = &fn;
    w->QueryAABB(&cb, box);
}

// Hits keep only the nearest per collider, then sort by distance (ties by collider id).
void NearestPerCollider(std::vector<RaycastHit2D>& hits) {
    // std::unique removes only neighbours and keeps the first of them, so hits are grouped by
    // collider with the nearest in front. For ids A < B, the hits A 5, B 3, A 2 become A 2, A 5, B
    // 3 and then A 2, B 3. The collider is read without a null test, so only accepted hits may
    // come in.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.collider != b.collider) return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        return a.distance < b.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.collider == b.collider; }),
               hits.end());
    // The id decides between equal distances, so the result does not depend on the order in which
    // Box2D reported the fixtures.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Colliders whose shapes contain `p`, as hits at distance 0 against `dir`.
void StartInside(b2World* w, Vec2 p, Vec2 dir, float length, const QueryFilter2D& filter, std::vector<RaycastHit2D>& out) {
    // Needed because a Box2D ray that begins inside a circle or polygon does not report that
    // shape.
    if (!Physics2D::queriesStartInColliders) return;
    b2AABB box;
    box.lowerBound = ToB2(p) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(p) + b2Vec2(1e-4f, 1e-4f);
    ForEachChild(w, box, [&](b2Fixture* f, int32) {
        Collider2D* c = Collider2D::FromFixture(f);
        // TestPoint makes the exact decision; the tiny box only finds candidates. Edge and chain
        // shapes have no inside, so TestPoint is false for them. Returning true means go on with
        // the next child.
        if (!filter.Accepts(c) || !f->TestPoint(ToB2(p))) return true;
        RaycastHit2D h;
        h.collider = c;
        h.point = h.centroid = p;
        h.normal = -dir;
        h.distance = 0;
        h.fraction = 0;
        out.push_back(h);
        (void)length;
        return true;
    });
}

std::vector<RaycastHit2D> RayCore(Vec2 origin, Vec2 direction, float distance, const QueryFilter2D& filter, bool all) {
    std::vector<RaycastHit2D> hits;
    PhysicsSystem& s = Prepare();
    Vec2 dir = direction.Normalized();
    // This comes before StartInside, so a direction without length gives no hits at all, not even
    // for colliders around the origin.
    if (dir.SqrLength() == 0) return hits;
    const float length = CastLength(distance);
    StartInside(s.world(), origin, dir, length, filter, hits);
    // Box2D asserts that a ray has a length greater than zero.
    if (length > 0) {
        struct CB : b2RayCastCallback {
            const QueryFilter2D* filter;
            std::vector<RaycastHit2D>* hits;
            float length;
            bool all;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
                Collider2D* c = Collider2D::FromFixture(f);
                if (!filter->Accepts(c)) return -1;  // not there: go on
                RaycastHit2D h;
                h.collider = c;
                h.point = h.centroid = FromB2(point);
                h.normal = FromB2(normal);
                // Box2D's fraction covers the whole segment: 0.25 on a cast of length 20 is
                // distance 5. The hit's own fraction is filled in after sorting.
                h.distance = fraction * length;
                hits->push_back(h);
                // Fixtures are not reported in order of distance. Clipping drops those farther
                // away, but earlier, farther hits are already in the list: 0.8 may be followed by
                // 0.3, and both are stored. The sort below is thus needed for a single hit too.
                return all ? 1.0f : fraction;  // all: keep going; first: clip to this hit
            }
        } cb;
        cb.filter = &filter;
        cb.hits = &hits;
        cb.length = length;
        cb.all = all;
        s.world()->RayCast(&cb, ToB2(origin), ToB2(origin + dir * length));
    }
    NearestPerCollider(hits);
    for (auto& h : hits) h.fraction = length > 0 ? h.distance / length : 0;
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

// A proxy for the cast circle whose Box2D skin makes the shape cast stop exactly at `radius` from
// the target's real surface (Box2D stops two slops inside the sum of the skins).
float CastProxyRadius(float radius, const b2Shape* target) {
    // Box2D raises a smaller skin to b2_polygonRadius, and the cast stops at the sum of both skins
    // minus two slops. Solving for the stop at `radius` plus the true radius gives the formula
    // below. With a slop of 0.005, a cast radius of 0.3 and a target whose skin and true radius
    // are both 0.5, the proxy gets 0.31, and 0.5 + 0.31 - 0.01 stops at 0.8.
    const float targetSkin = std::max(target->m_radius, b2_polygonRadius);
    return std::max(0.0f, radius + shape_util::TrueRadius(target) + 2 * b2_linearSlop - targetSkin);
}

std::vector<RaycastHit2D> CircleCore(Vec2 origin, float radius, Vec2 direction, float distance,
                                     const QueryFilter2D& filter, bool all) {
    std::vector<RaycastHit2D> hits;
    PhysicsSystem& s = Prepare();
    // A zero, negative or NaN radius becomes a plain ray, with the centroid equal to the hit
    // point.
    if (!(radius > 0)) return RayCore(origin, direction, distance, filter, all);
    Vec2 dir = direction.Normalized();
    if (dir.SqrLength() == 0) return hits;
    const float length = CastLength(distance);
    const Vec2 end = origin + dir * length;
    b2AABB box;
    // Bounds of the whole sweep: from (0, 0) to (10, 0) with radius 1 they run from (-1, -1) to
    // (11, 1). On a diagonal cast they also cover corners the circle never reaches, which the
    // tests per child sort out.
    box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
    box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};

    b2Transform xfCircle;
    xfCircle.Set(ToB2(origin), 0);
    // The proxies keep a pointer to this point, so it must live until the query ends. It stays at
    // the local origin; the transform places the circle.
    b2Vec2 centre(0, 0);
    ForEachChild(s.world(), box, [&](b2Fixture* f, int32 child) {
        Collider2D* c = Collider2D::FromFixture(f);
        if (!filter.Accepts(c)) return true;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        const float trueR = shape_util::TrueRadius(shape);

        // Starting overlap first: the shape cast gives nothing for it.
        b2DistanceInput di;
        di.proxyA.Set(shape, child);
        di.proxyB.m_vertices = &centre;
        di.proxyB.m_count = 1;
        di.proxyB.m_radius = 0;
        di.transformA = xf;
        di.transformB = xfCircle;
        // Measures between the bare cores. The true radii are added by hand below, so Box2D's
        // polygon skin does not count as surface.
        di.useRadii = false;
        b2SimplexCache cache;
        // b2Distance reads the cache as a starting guess, so it has to be empty on the first call.
        cache.count = 0;
        b2DistanceOutput dout;
        b2Distance(&dout, &cache, &di);
        // The small margin lets a circle that merely touches the surface at the start go on to the
        // cast instead of counting as an overlap.
        if (dout.distance < trueR + radius - 1e-5f) {
            if (Physics2D::queriesStartInColliders) {
                RaycastHit2D h;
                h.collider = c;
                h.centroid = origin;
                Vec2 n = FromB2(dout.pointB - dout.pointA);
                // The normal points from the collider to the circle. When the centre lies within
                // the core both closest points coincide and give no direction, so the normal is
                // set against the cast.
                h.normal = n.SqrLength() > 1e-12f ? n.Normalized() : -dir;
                h.point = FromB2(dout.pointA) + h.normal * trueR;
                h.distance = 0;
                hits.push_back(h);
            }
            // Also reached with queriesStartInColliders off: a collider overlapped at the start is
            // then left out completely rather than cast against.
            return true;
        }
        if (length <= 0) return true;
        b2ShapeCastInput in;
        in.proxyA.Set(shape, child);
        in.proxyB.m_vertices = &centre;
        in.proxyB.m_count = 1;
        in.proxyB.m_radius = CastProxyRadius(radius, shape);
        in.transformA = xf;
        in.transformB = xfCircle;
        in.translationB = ToB2(dir * length);
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) return true;
        RaycastHit2D h;
        h.collider = c;
        // Lambda is the part of the translation travelled before the touch: 0.4 of a length of 10
        // is distance 4.
        h.distance = out.lambda * length;
        h.centroid = origin + dir * h.distance;
        // The normal and surface point from the exact distance at the stop.
        b2DistanceInput d2 = di;
        // Only the circle moves. For a chain child the copied proxy still points to the vertex
        // buffer inside `di`, so `di` has to outlive this call.
        d2.transformB.Set(ToB2(h.centroid), 0);
        // The cache now holds the simplex of the starting pose and must be emptied for the new
        // one.
        cache.count = 0;
        b2Distance(&dout, &cache, &d2);
        Vec2 n = FromB2(dout.pointB - dout.pointA);
        h.normal = n.SqrLength() > 1e-12f ? n.Normalized() : FromB2(out.normal);
        h.point = FromB2(dout.pointA) + h.normal * trueR;
        hits.push_back(h);
        return true;
    });
    NearestPerCollider(hits);
    for (auto& h : hits) h.fraction = length > 0 ? h.distance / length : 0;
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

// Overlap of a query shape with the fixtures around it, by exact distance (no skins).
std::vector<Collider2D*> OverlapCore(const b2Shape& query, float queryRadius, const b2Transform& xfQ, const b2AABB& box,
                                     const QueryFilter2D& filter) {
    std::vector<Collider2D*> out;
    PhysicsSystem& s = Prepare();
    // A new stamp per query marks colliders already taken, so one with several fixtures or
    // children is returned once, without a set to keep or marks to clear.
    const std::uint32_t stamp = s.NextQueryStamp();
    ForEachChild(s.world(), box, [&](b2Fixture* f, int32 child) {
        Collider2D* c = Collider2D::FromFixture(f);
        if (!c || c->queryStamp() == stamp || !filter.Accepts(c)) return true;
        b2DistanceInput di;
        di.proxyA.Set(f->GetShape(), child);
        di.proxyB.Set(&query, 0);
        di.transformA = f->GetBody()->GetTransform();
        di.transformB = xfQ;
        di.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput dout;
        b2Distance(&dout, &cache, &di);
        // Touching counts as overlap, and a query shape inside a polygon has distance 0 and
        // passes.
        if (dout.distance <= shape_util::TrueRadius(f->GetShape()) + queryRadius + 1e-6f) {
            // Stamped only on success: a collider missed with one child must still be tested with
            // its others.
            c->SetQueryStamp(stamp);
            out.push_back(c);
        }
        return true;
    });
    return out;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter2D& filter) {
    auto hits = RayCore(origin, direction, distance, filter, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, const QueryFilter2D& filter) {
    return RayCore(origin, direction, distance, filter, true);
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, const QueryFilter2D& filter) {
    // The direction is normalised in the cast, so the length goes separately: (0, 0) to (3, 4)
    // becomes direction (0.6, 0.8) and distance 5. With equal ends there is no direction and
    // therefore no hit.
    return Raycast(start, end - start, Vec2::Distance(start, end), filter);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 start, Vec2 end, const QueryFilter2D& filter) {
    return RaycastAll(start, end - start, Vec2::Distance(start, end), filter);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, const QueryFilter2D& filter) {
    auto hits = CircleCore(origin, radius, direction, distance, filter, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   const QueryFilter2D& filter) {
    return CircleCore(origin, radius, direction, distance, filter, true);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, const QueryFilter2D& filter) {
    // Refuses negative and NaN radii; radius 0 is allowed and tests a single point.
    if (!(radius >= 0)) return {};
    b2CircleShape circle;
    circle.m_radius = 0;  // a point proxy; the radius is added to the distance test
    b2Transform xf;
    xf.Set(ToB2(center), 0);
    b2AABB box;
    box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
    box.upperBound = ToB2(center) + b2Vec2(radius, radius);
    return OverlapCore(circle, radius, xf, box, filter);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, const QueryFilter2D& filter) {
    auto all = OverlapCircleAll(center, radius, filter);
    // The first collider in the order Box2D reported them, which need not be the nearest to the
    // centre.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, const QueryFilter2D& filter) {
    // The sign of the size is dropped, so (2, -4) gives half extents 1 and 2. A box without area
    // gives an empty result, since it makes no valid polygon.
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    if (hx <= 0 || hy <= 0) return {};
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    b2Transform xf;
    xf.Set(ToB2(center), angleDeg * kDeg2Rad);
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    aabb.lowerBound += b2Vec2(box.m_radius, box.m_radius);  // drop the skin ComputeAABB adds
    aabb.upperBound -= b2Vec2(box.m_radius, box.m_radius);
    // The query radius is 0 because the box's corners already describe its full extent and the
    // distance test ignores skins.
    return OverlapCore(box, 0, xf, aabb, filter);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDeg, const QueryFilter2D& filter) {
    auto all = OverlapBoxAll(center, size, angleDeg, filter);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, const QueryFilter2D& filter) {
    std::vector<Collider2D*> out;
    PhysicsSystem& s = Prepare();
    const std::uint32_t stamp = s.NextQueryStamp();
    b2AABB box;
    box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    ForEachChild(s.world(), box, [&](b2Fixture* f, int32) {
        Collider2D* c = Collider2D::FromFixture(f);
        if (!c || c->queryStamp() == stamp || !filter.Accepts(c) || !f->TestPoint(ToB2(point))) return true;
        c->SetQueryStamp(stamp);
        out.push_back(c);
        return true;
    });
    // Nearest to the camera first (smaller z); the later-made one on a tie.
    std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
        // Depth comes from the transforms, since the Box2D world has no z. Ids sort downwards
        // here, opposite to the tie rule for casts.
        float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        return a->GetInstanceID() > b->GetInstanceID();
    });
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, const QueryFilter2D& filter) {
    auto all = OverlapPointAll(point, filter);
    return all.empty() ? nullptr : all.front();
}

Vec2 Physics2D::ClosestPoint(Vec2 point, const Collider2D* collider) {
    // Without a collider the query point comes back unchanged, which looks the same as a point
    // inside one.
    if (!collider) return point;
    Prepare();
    return collider->ClosestPoint(point);
}

void Physics2D::QueryAABB(const Rect& area, const std::function<bool(Collider2D*)>& callback) {
    // Calling an empty std::function would throw.
    if (!callback) return;
    PhysicsSystem& s = Prepare();
    const std::uint32_t stamp = s.NextQueryStamp();
    b2AABB box;
    box.lowerBound = ToB2(area.Min());
    box.upperBound = ToB2(area.Max());
    ForEachChild(s.world(), box, [&](b2Fixture* f, int32) {
        Collider2D* c = Collider2D::FromFixture(f);
        if (!c || c->queryStamp() == stamp) return true;
        // Stamped before the callback runs, so a collider with several children is passed on once
        // whatever the callback returns.
        c->SetQueryStamp(stamp);
        // The callback runs while Box2D walks its tree, so it should collect colliders and leave
        // creating, disabling or destroying them until the query has returned.
        return callback(c);
    });
}

}  // namespace engine
