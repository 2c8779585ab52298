/*
 * Turns a collider's local shapes into Box2D fixtures and keeps them in step with its settings.
 * Build attaches them to the nearest usable Rigidbody2D at or above the object, or else to a
 * static body the collider owns, and DestroyFixtures undoes either case. The members body_,
 * ownBody_, rigidbody_ and fixtures_ describe that attachment and must change together. Trigger,
 * density and material settings are pushed into existing fixtures, whereas an offset change
 * rebuilds them. Queries read the fixtures, and bounds falls back to the local shapes when there
 * are none.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_util.h"

namespace engine {

// ---------------------------------------------------------------- local shapes
void Collider2D::LocalShapes::Circle(Vec2 c, float r) {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Circle;
    s.center = c;
    s.radius = r;
    pieces.push_back(std::move(s));
}

// The outline should be convex, because a fan from the first vertex covers exactly the same area
// only then. Fewer than three points add nothing.
void Collider2D::LocalShapes::Polygon(std::vector<Vec2> pts) {
    const size_t n = pts.size();
    if (n < 3) return;
    auto add = [&](std::vector<Vec2> p) {
        ColliderShape2D s;
        s.kind = ColliderShape2D::Kind::Polygon;
        s.points = std::move(p);
        pieces.push_back(std::move(s));
    };
    if (n <= static_cast<size_t>(b2_maxPolygonVertices)) {
        add(std::move(pts));
        return;
    }
    // A fan of pieces that share the first vertex, each within Box2D's vertex limit.
    for (size_t start = 1; start + 1 < n; start += b2_maxPolygonVertices - 2) {
        // The step is two less than the limit because each piece repeats vertex 0 and the last
        // vertex of the piece before. With a limit of 8, ten points give 0 to 7 and then 0, 7, 8,
        // 9, which meet along the edge from 0 to 7.
        std::vector<Vec2> piece{pts[0]};
        for (size_t i = start; i < n && piece.size() < static_cast<size_t>(b2_maxPolygonVertices); ++i) piece.push_back(pts[i]);
        if (piece.size() >= 3) add(std::move(piece));
    }
}

void Collider2D::LocalShapes::Box(Vec2 c, Vec2 size) {
    // Taking absolute values keeps the corners counterclockwise even if a size is negative.
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    Polygon({{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}});
}

// ---------------------------------------------------------------- lifecycle
Collider2D::~Collider2D() {
    // OnDisable leaves body_ null, so this acts when the collider is destroyed while still
    // attached; its fixtures would otherwise keep a dangling pointer to it.
    if (body_) DestroyFixtures();
}

void Collider2D::Serialize(Archive& ar) {
    ar("isTrigger", isTrigger_);
    ar("offset", offset_);
    ar("density", density_);
    ar("friction", friction_);
    ar("bounciness", bounciness_);
    ar("fluidCollider", fluidCollider);
    ar("fluidPushesBody", fluidPushesBody);
    // Reading writes the fields directly and bypasses the setters, so live fixtures must be made
    // again to pick up the new values.
    if (ar.reading() && live_) Rebuild();
}

void Collider2D::OnEnable() {
    // Must come before Build, which makes nothing while live_ is false.
    live_ = true;
    PhysicsSystem::Get().AddCollider(this);
    Build();
}

void Collider2D::OnDisable() {
    live_ = false;
    PhysicsSystem::Get().RemoveCollider(this);
    DestroyFixtures();
}

void Collider2D::OnDestroy() {
    PhysicsSystem::Get().ForgetIgnores(this);
}

// Null while the collider stands on its own static body, because Build resets rigidbody_ in that
// case.
Rigidbody2D* Collider2D::attachedRigidbody() const { return rigidbody_.get(); }

Collider2D* Collider2D::FromFixture(const b2Fixture* f) {
    if (!f) return nullptr;
    // Reads back the pointer that Build puts in the fixture definition, so a fixture passed here
    // must carry a Collider2D or zero in its user data.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// ---------------------------------------------------------------- settings
void Collider2D::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    for (b2Fixture* f : fixtures_) f->SetSensor(on);
    if (body_) {
        // Sleeping bodies do not update their contacts. A static body cannot be woken itself, so
        // the bodies around its fixtures are woken instead.
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
        else if (!fixtures_.empty()) PhysicsSystem::Get().WakeArea(shape_util::FixtureBounds(fixtures_));
    }
}

void Collider2D::SetOffset(Vec2 o) {
    if (offset_ == o) return;
    // The offset is baked into the fixture geometry, which Box2D offers no way to shift in place,
    // hence the rebuild.
    offset_ = o;
    Rebuild();
}

void Collider2D::SetDensity(float d) {
    density_ = d;
    // Box2D does not recompute a body's mass when a fixture's density changes, so the rigidbody
    // has to apply its mass afterwards.
    for (b2Fixture* f : fixtures_) f->SetDensity(d);
    if (Rigidbody2D* rb = attachedRigidbody()) rb->ApplyMass();
}

void Collider2D::SetFriction(float f) {
    friction_ = f;
    ApplyMaterial();
}

void Collider2D::SetBounciness(float b) {
    bounciness_ = b;
    ApplyMaterial();
}

void Collider2D::ApplyMaterial() {
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(friction_);
        f->SetRestitution(bounciness_);
    }
    // Existing contacts keep their mixed values; Box2D recomputes them only for new contacts.
    if (body_)
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
}

void Collider2D::Rebuild() {
    // While disabled nothing is built; the changed values are read by the Build in the next
    // OnEnable.
    if (live_) Build();
}

// ---------------------------------------------------------------- building
Rigidbody2D* Collider2D::FindBody() const {
    // Starts at the collider's own object, so the nearest body wins. A Rigidbody2D without a Box2D
    // body yet, or one about to be destroyed, is passed over and the search continues upward.
    for (Transform* t = &gameObject()->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_ && !rb->IsDestroyPending()) return rb;
    return nullptr;
}

Collider2D::Affine Collider2D::LocalToBody() const {
    const Transform& own = transform();
    // Depends on ownBody_ and rigidbody_, so Build must settle the body before calling this.
    Rigidbody2D* rb = ownBody_ ? nullptr : rigidbody_.get();
    const Transform& bodyT = rb ? rb->transform() : own;
    Vec2 bp = bodyT.position().xy();
    float ba = shape_util::AngleOf(bodyT);
    // Transforming the origin and the two unit points yields the full linear part, including scale
    // and shear from parents. A Box2D body has just a position and an angle, so these are removed
    // and the rest goes into the vertices. For a body at (10, 0) turned 90 degrees and a collider
    // at (10, 3) with the same angle and scale 2, the result is {2, 0, 0, 2, 3, 0}.
    Vec2 o = own.TransformPoint({0, 0, 0}).xy();
    Vec2 ex = own.TransformPoint({1, 0, 0}).xy() - o;
    Vec2 ey = own.TransformPoint({0, 1, 0}).xy() - o;
    float c = std::cos(-ba), s = std::sin(-ba);
    auto rot = [&](Vec2 v) { return Vec2{v.x * c - v.y * s, v.x * s + v.y * c}; };
    Vec2 rx = rot(ex), ry = rot(ey), t = rot(o - bp);
    return {rx.x, rx.y, ry.x, ry.y, t.x, t.y};
}

void Collider2D::Build() {
    // Runs before the live check, so a rebuild never leaves old fixtures beside new ones.
    DestroyFixtures();
    if (!live_ || !gameObject()) return;
    PhysicsSystem& sys = PhysicsSystem::Get();
    b2World* world = sys.world();
    Rigidbody2D* rb = FindBody();
    if (rb) {
        body_ = rb->body_;
        ownBody_ = false;
        rigidbody_ = rb;
        // The search keeps the collider from being listed twice on the same rigidbody.
        if (std::find(rb->colliders_.begin(), rb->colliders_.end(), this) == rb->colliders_.end())
            rb->colliders_.push_back(this);
    } else {
        b2BodyDef def;
        // The static body takes over the position and angle, leaving scale and shear to the
        // mapping computed below.
        def.type = b2_staticBody;
        def.position = ToB2(transform().position().xy());
        def.angle = shape_util::AngleOf(transform());
        body_ = world->CreateBody(&def);
        ownBody_ = true;
        rigidbody_.reset();
    }
    built_ = LocalToBody();
    builtLayer_ = gameObject()->layer();
    syncedStamp_ = transform().changeStamp();

    LocalShapes local;
    BuildLocal(local);
    const Affine& m = built_;
    auto map = [&](Vec2 p) { return b2Vec2{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}; };
    // Negative when the transform mirrors, for example -1 for a scale of (-1, 1). Mirroring turns
    // counterclockwise points clockwise, so the polygon branch reverses them.
    const float det = m.a * m.d - m.b * m.c;
    // A circle cannot become an ellipse, so its radius follows the longer mapped axis: a scale of
    // (2, 3) multiplies it by 3.
    const float radiusScale = std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));

    b2FixtureDef fd;
    fd.density = density_;
    fd.friction = friction_;
    fd.restitution = bounciness_;
    fd.isSensor = isTrigger_;
    // This is what FromFixture reads to get from a fixture back to its collider.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    auto finite = [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };

    for (const ColliderShape2D& piece : local.pieces) {
        if (piece.kind == ColliderShape2D::Kind::Circle) {
            float r = piece.radius * radiusScale;
            // Written as a negated comparison so that a NaN radius is skipped along with zero and
            // negative ones.
            if (!(r > 0) || !finite(piece.center) || !std::isfinite(r)) continue;
            b2CircleShape circle;
            circle.m_p = map(piece.center);
            circle.m_radius = r;
            // CreateFixture clones the shape, so pointing the definition at a local is fine.
            fd.shape = &circle;
            fixtures_.push_back(body_->CreateFixture(&fd));
        } else if (piece.kind == ColliderShape2D::Kind::Polygon) {
            std::vector<b2Vec2> pts;
            pts.reserve(piece.points.size());
            for (Vec2 p : piece.points) {
                // One bad point discards the whole polygon, since the remaining points would form
                // a different shape. The chain below merely skips such points.
                if (!finite(p)) { pts.clear(); break; }
                pts.push_back(map(p));
            }
            if (det < 0) std::reverse(pts.begin(), pts.end());
            if (!shape_util::UsablePolygon(pts)) continue;  // degenerate (zero size): no fixture
            b2PolygonShape poly;
            poly.Set(pts.data(), static_cast<int32>(pts.size()));
            fd.shape = &poly;
            fixtures_.push_back(body_->CreateFixture(&fd));
        }
    }
    if (local.chain.size() >= 2) {
        std::vector<b2Vec2> pts;
        for (Vec2 p : local.chain) {
            if (!finite(p)) continue;
            // Mapped before the spacing test, because the limit of twice b2_linearSlop applies to
            // the scaled distance.
            b2Vec2 q = map(p);
            // Box2D requires neighbouring chain vertices to be apart.
            if (!pts.empty() && b2DistanceSquared(pts.back(), q) <= 4 * b2_linearSlop * b2_linearSlop) continue;
            pts.push_back(q);
        }
        // An outline that repeats its first point at the end would get a closing link of almost no
        // length, so the repeat is dropped.
        if (local.chainLoop && pts.size() >= 3 &&
            b2DistanceSquared(pts.front(), pts.back()) <= 4 * b2_linearSlop * b2_linearSlop)
            pts.pop_back();
        // Each link is its own two-sided edge: Box2D 2.4's chain shapes collide from one side only.
        const size_t links = local.chainLoop && pts.size() >= 3 ? pts.size() : pts.size() - 1;
        // Four points make four links as a loop and three when open; two points make one link even
        // for a loop. The size test in the condition also covers an empty list, where size() - 1
        // wraps around to a huge count.
        for (size_t i = 0; i < links && pts.size() >= 2; ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided(pts[i], pts[(i + 1) % pts.size()]);
            fd.shape = &edge;
            fixtures_.push_back(body_->CreateFixture(&fd));
        }
    }

    if (rb) {
        // Applied once all fixtures exist, so the mass accounts for the complete collider.
        rb->ApplyMass();
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
        else if (!fixtures_.empty()) sys.WakeArea(shape_util::FixtureBounds(fixtures_));
    } else if (!fixtures_.empty()) {
        // A static fixture appearing next to sleeping bodies: wake them so the contact is seen.
        sys.WakeArea(shape_util::FixtureBounds(fixtures_));
    }
}

void Collider2D::DestroyFixtures() {
    if (!body_) {
        fixtures_.clear();
        return;
    }
    PhysicsSystem& sys = PhysicsSystem::Get();
    if (ownBody_) {
        // Destroying the body destroys its fixtures too, so the list is simply cleared. Without a
        // world the body pointer is not touched.
        fixtures_.clear();
        if (sys.world()) sys.world()->DestroyBody(body_);
    } else {
        // Other colliders may share this body, so just this collider's own fixtures are removed.
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
        fixtures_.clear();
        if (Rigidbody2D* rb = rigidbody_.get()) {
            auto& list = rb->colliders_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            rb->ApplyMass();
            if (rb->body_ && rb->body_->GetType() != b2_staticBody) rb->body_->SetAwake(true);
        }
    }
    // Clearing the attachment makes a second call harmless, as the early return at the top then
    // applies.
    body_ = nullptr;
    ownBody_ = false;
    rigidbody_.reset();
}

// ---------------------------------------------------------------- read back
Bounds Collider2D::bounds() const {
    if (!fixtures_.empty()) {
        b2AABB box = shape_util::FixtureBounds(fixtures_);
        Vec2 c = FromB2(box.GetCenter()), e = FromB2(box.GetExtents());
        // Box2D is flat, so z comes from the transform and the depth is zero.
        return {{c.x, c.y, transform().position().z}, {e.x, e.y, 0}};
    }
    // Not built: the shape as it would be, through the collider's own transform.
    LocalShapes local;
    BuildLocal(local);
    const Transform& t = transform();
    bool any = false;
    // Starts inverted, so the first point added sets both corners.
    Vec2 mn{FLT_MAX, FLT_MAX}, mx{-FLT_MAX, -FLT_MAX};
    auto add = [&](Vec2 p, float r) {
        Vec2 w = t.TransformPoint({p.x, p.y, 0}).xy();
        mn = {std::min(mn.x, w.x - r), std::min(mn.y, w.y - r)};
        mx = {std::max(mx.x, w.x + r), std::max(mx.y, w.y + r)};
        any = true;
    };
    Vec3 s = t.lossyScale();
    // Uses the larger axis scale, in line with the radius rule in Build: a radius of 0.5 at scale
    // (2, 3) becomes 1.5.
    float rs = std::max(std::fabs(s.x), std::fabs(s.y));
    for (auto& p : local.pieces) {
        if (p.kind == ColliderShape2D::Kind::Circle) add(p.center, p.radius * rs);
        else for (Vec2 v : p.points) add(v, 0);
    }
    for (Vec2 v : local.chain) add(v, 0);
    // Without any shape the result is a box of zero size at the object's position.
    if (!any) return {t.position(), {}};
    Vec2 c = (mn + mx) * 0.5f, e = (mx - mn) * 0.5f;
    return {{c.x, c.y, t.position().z}, {e.x, e.y, 0}};
}

Vec2 Collider2D::VelocityAtPoint(Vec2 p) const {
    if (!body_ || body_->GetType() == b2_staticBody) return {};
    // Includes the spin: a body turning at 2 radians per second with no linear velocity moves at
    // (0, 6) three units to the right of its centre of mass.
    return FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(p)));
}

float Collider2D::Distance(Vec2 point, Vec2* closest, Vec2* normal) const {
    float best = FLT_MAX;
    // These values are returned when there are no fixtures: the point itself, an upward normal and
    // a distance of FLT_MAX.
    Vec2 bestPoint = point, bestNormal{0, 1};
    for (b2Fixture* f : fixtures_) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            Vec2 q, n;
            float d = shape_util::SignedDistance(shape, child, xf, point, &q, &n);
            // Each child of each fixture is measured and the smallest signed value wins, so a
            // shape containing the point beats one merely near it.
            if (d < best) {
                best = d;
                bestPoint = q;
                bestNormal = n;
            }
        }
    }
    if (closest) *closest = bestPoint;
    if (normal) *normal = bestNormal;
    return best;
}

Vec2 Collider2D::ClosestPoint(Vec2 point) const {
    Vec2 q;
    float d = Distance(point, &q, nullptr);
    // A point inside or on the collider is its own closest point, so the surface point from
    // Distance is used just for points outside.
    return d <= 0 ? point : q;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    // Box2D's edge shapes never contain a point, so the links of a chain do not count here, even
    // when they form a closed loop.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(point))) return true;
    return false;
}

void Collider2D::GetWorldShapes(std::vector<ColliderShape2D>& out) const {
    for (b2Fixture* f : fixtures_) shape_util::AppendWorldShapes(f, out);
}

bool Collider2D::IsTouching(const Collider2D* other) const { return PhysicsSystem::Get().Touching(this, other); }
bool Collider2D::IsTouchingLayers(std::uint32_t mask) const { return PhysicsSystem::Get().TouchingLayers(this, mask); }

}  // namespace engine
