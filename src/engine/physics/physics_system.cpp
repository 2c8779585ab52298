/*
 * Keeps a Box2D world in step with the engine's components and turns its contacts into callbacks.
 * FixedStep first pulls changed transforms, layers and pending rebuilds into Box2D through Sync,
 * then steps the world, repairs the velocities it borrowed for moves, and writes the simulated
 * poses back. AfterFixedStep must follow it, because it reads the contact list and the impact
 * speeds that BeginContact stored during that step. Pairs are kept by collider id rather than by
 * Box2D contact, so several contacts between two colliders become one pair. Change stamps on
 * transforms tell moves made by game code from those the physics wrote itself. The registries hold
 * plain pointers, so a component has to be taken out before it dies.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/kernel/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"

namespace engine {

LF_REGISTER_COMPONENT(Rigidbody2D)
LF_REGISTER_COMPONENT(BoxCollider2D)
LF_REGISTER_COMPONENT(CircleCollider2D)
LF_REGISTER_COMPONENT(PolygonCollider2D)
LF_REGISTER_COMPONENT(EdgeCollider2D)
LF_REGISTER_COMPONENT(CapsuleCollider2D)
LF_REGISTER_COMPONENT(HingeJoint2D)

namespace {
constexpr Vec2 kDefaultGravity{0, -9.81f};

// Fills the hole with the last element instead of shifting the rest, so the order of the list is
// not kept. A pointer that is not in the list changes nothing.
template <class T>
void EraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

// Counts the ancestors: a root gives 0, its grandchild 2. WriteBack sorts by this.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// The tolerance is absolute up to a magnitude of 1 and relative above it: 1000 and 1000.005 are
// near (limit 0.01), while 0 and 0.00002 are not (limit 0.00001).
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem* instance = new PhysicsSystem();
    if (!instance->registered_) {
        // Set before AddSystem, so that a call back into Get from there would not register a
        // second time.
        instance->registered_ = true;
        World::AddSystem(instance);
        // The static initializer adds the scene hook a single time; the comma expression only
        // serves to give it a value.
        static const bool hooked = (SceneManager::oldSceneGone.push_back([] { Get().NewWorldIfEmptied(); }), true);
        (void)hooked;
    }
    return *instance;
}

PhysicsSystem::PhysicsSystem() {
    // The masks have no initial value of their own. All bits set means every layer collides with
    // every other until a setting says otherwise.
    layerMasks.fill(0xFFFFFFFFu);
    NewWorld();
}

// Replacing the pointer deletes the previous world along with its bodies, fixtures and joints.
// Callers must make sure that no component still points into it, and the cached ground body has to
// be forgotten for the same reason.
void PhysicsSystem::NewWorld() {
    world_ = std::make_unique<b2World>(ToB2(kDefaultGravity));
    world_->SetContactFilter(this);
    world_->SetContactListener(this);
    world_->SetDestructionListener(this);
    ground_ = nullptr;
}

// Made on first request and kept until the world is replaced. It has no fixtures, so it collides
// with nothing and can serve as a fixed anchor.
b2Body* PhysicsSystem::groundBody() {
    if (!ground_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

void PhysicsSystem::Reset() {
    // Every object is gone by now; anything still registered is cut loose from the old world.
    for (Collider2D* c : colliders_) {
        // Box2D does not call the destruction listener when a whole world is deleted, so the
        // SayGoodbye methods would not clear these pointers.
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->ownBody_ = false;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    for (HingeJoint2D* j : joints_) j->joint_ = nullptr;
    colliders_.clear();
    bodies_.clear();
    joints_.clear();
    ForgetContacts();
    layerMasks.fill(0xFFFFFFFFu);
    gravity3D = {0, -9.81f, 0};
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
    Physics2D::autoSyncTransforms = true;
    Physics2D::velocityIterations = 8;
    Physics2D::positionIterations = 3;
    step_ = 0;
    NewWorld();
}

void PhysicsSystem::NewWorldIfEmptied() {
    if (!bodies_.empty() || !colliders_.empty() || !joints_.empty()) return;
    // Only a world that holds nothing any more (switched-off parts keep theirs) is replaced.
    const int groundOnly = ground_ && !ground_->GetFixtureList() ? 1 : 0;
    // The ground body alone does not count as content: with it the body count is 1 and groundOnly
    // is 1, so the world is replaced. One further body makes 2 > 1 and the world stays.
    if (world_->GetBodyCount() > groundOnly || world_->GetJointCount() > 0) return;
    ForgetContacts();
    NewWorld();
}

// No exit callbacks are sent for the pairs dropped here. The impact speeds must go too, since
// their keys are contacts of the world being given up.
void PhysicsSystem::ForgetContacts() {
    dirty_.clear();
    pairs_.clear();
    enterVelocity_.clear();
    ignored_.clear();
    touched_.clear();
    exits_.clear();
}

// ---------------------------------------------------------------- registration
void PhysicsSystem::AddBody(Rigidbody2D* rb) {
    // Adding twice is harmless; a second entry would make Sync and WriteBack handle the body
    // twice.
    if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
}
// Only ends the registration; the Box2D body itself is not touched here.
void PhysicsSystem::RemoveBody(Rigidbody2D* rb) { EraseOne(bodies_, rb); }
void PhysicsSystem::AddCollider(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
// The joint is not made at once. The flag lets the next FlushDirty try it, after pending colliders
// have been built.
void PhysicsSystem::AddJoint(HingeJoint2D* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
    jointsPending_ = true;
}
void PhysicsSystem::RemoveJoint(HingeJoint2D* j) { EraseOne(joints_, j); }
// The same collider may be queued more than once: FlushDirty skips an entry whose collider already
// has a body.
void PhysicsSystem::MarkDirty(Collider2D* c) { dirty_.emplace_back(c); }

void PhysicsSystem::BodyCreated(Rigidbody2D*) { jointsPending_ = true; }

void PhysicsSystem::FindNewContactsNow() {
    // Box2D looks for pairs of touched proxies only at the end of a step; look now instead, so a
    // re-enabled pair is touching (and reported) after the very next step.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

// Callbacks run inside this call, so the collider and its object must still be alive when it is
// made. It leaves the registry first, then its pairs are ended one by one.
void PhysicsSystem::RemoveCollider(Collider2D* c) {
    EraseOne(colliders_, c);
    // Its pairs end now, while both sides can still be read.
    const std::uint64_t id = c->GetInstanceID();
    // Keys are gathered before anything is delivered, because a handler may change pairs_ and
    // invalidate an iterator into it.
    std::vector<PairKey> keys;
    for (auto& [k, p] : pairs_)
        if (k.a == id || k.b == id) keys.push_back(k);
    if (keys.empty()) return;
    // The hash map has no dependable order; sorting by id makes the callbacks come in a repeatable
    // one.
    std::sort(keys.begin(), keys.end(), [](const PairKey& x, const PairKey& y) {
        return std::tie(x.a, x.b, x.trigger) < std::tie(y.a, y.b, y.trigger);
    });
    // Its own side hears of it only when just the component was switched off.
    GameObject* g = c->gameObject();
    // Read once, before a handler can change the object's state.
    const bool ownSide = g && g->activeInHierarchy() && !g->IsDestroyPending();
    for (const PairKey& k : keys) {
        auto it = pairs_.find(k);
        if (it == pairs_.end()) continue;
        // Copied and erased before delivery, so Touching already says no inside the handlers, and
        // a nested removal cannot report the same exit again.
        Pair p = it->second;
        pairs_.erase(it);
        Collider2D* a = p.a.get();
        Collider2D* b = p.b.get();
        if (!a || !b) continue;
        const bool cIsA = a == c;
        Collider2D* other = cIsA ? b : a;
        // The other side hears first. Its handler may destroy either collider, which is why both
        // references are tested again before this side is told.
        DeliverSide(other, c, p, !cIsA, EventKind::Exit);
        if (ownSide && p.a && p.b) DeliverSide(c, other, p, cIsA, EventKind::Exit);
    }
}

// ---------------------------------------------------------------- filtering
bool PhysicsSystem::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = Collider2D::FromFixture(fa);
    Collider2D* b = Collider2D::FromFixture(fb);
    // A fixture without a collider behind it is not filtered by layers or ignores.
    if (!a || !b) return true;
    // One collider may own several fixtures; they must not collide with each other.
    if (a == b) return false;
    // LayersCollide reads only the row of its first argument: layers 3 and 5 test bit 5 of
    // layerMasks[3]. Both rows must therefore agree, or the answer would hang on which fixture
    // Box2D names first.
    if (!LayersCollide(a->gameObject()->layer(), b->gameObject()->layer())) return false;
    if (!ignored_.empty() && IsIgnored(a, b)) return false;
    return true;
}

// Makes existing contacts ask ShouldCollide again after a mask change. Box2D does not update
// contacts between sleeping bodies, so movable bodies are woken, and for a static one its
// surroundings are.
void PhysicsSystem::RefilterLayers(int la, int lb) {
    for (Collider2D* c : colliders_) {
        int l = c->gameObject()->layer();
        if (l != la && l != lb) continue;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
        if (c->body_ && c->body_->GetType() != b2_staticBody) c->body_->SetAwake(true);
        else if (!c->fixtures_.empty()) WakeArea(shape_util::FixtureBounds(c->fixtures_));
    }
    FindNewContactsNow();
}

// Puts the smaller id first, so (7, 3) and (3, 7) share the entry (3, 7) and an ignore works both
// ways round.
static std::pair<std::uint64_t, std::uint64_t> IdPair(const Collider2D* a, const Collider2D* b) {
    std::uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

void PhysicsSystem::SetIgnored(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto key = IdPair(a, b);
    // insert and erase both tell whether the set really changed; repeating the current setting
    // costs no refiltering and wakes nothing.
    bool changed = ignore ? ignored_.insert(key).second : ignored_.erase(key) > 0;
    if (!changed) return;
    for (Collider2D* c : {a, b}) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
        if (c->body_ && c->body_->GetType() != b2_staticBody) c->body_->SetAwake(true);
        else if (!c->fixtures_.empty()) WakeArea(shape_util::FixtureBounds(c->fixtures_));
    }
    FindNewContactsNow();
}

bool PhysicsSystem::IsIgnored(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    return ignored_.count(IdPair(a, b)) > 0;
}

// Drops every ignore entry that names this collider on either side. erase returns the next
// iterator, so the loop advances by itself only when it keeps an entry.
void PhysicsSystem::ForgetIgnores(const Collider2D* c) {
    if (ignored_.empty()) return;
    const std::uint64_t id = c->GetInstanceID();
    for (auto it = ignored_.begin(); it != ignored_.end();)
        it = (it->first == id || it->second == id) ? ignored_.erase(it) : std::next(it);
}

void PhysicsSystem::WakeArea(const b2AABB& box) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
            // Returning true carries the query on to the next fixture; false would stop after the
            // first.
            return true;
        }
    } waker;
    // The margin also reaches bodies that rest next to the area with a small gap instead of
    // overlapping it.
    b2AABB fat = box;
    fat.lowerBound -= b2Vec2(b2_aabbExtension, b2_aabbExtension);
    fat.upperBound += b2Vec2(b2_aabbExtension, b2_aabbExtension);
    world_->QueryAABB(&waker, fat);
}

// ---------------------------------------------------------------- transform sync
void PhysicsSystem::FlushDirty() {
    if (!dirty_.empty()) {
        // The list is taken out first, so a collider marked dirty while another is building lands
        // in a new list and waits for the next flush.
        auto list = std::move(dirty_);
        dirty_.clear();
        for (auto& r : list)
            if (Collider2D* c = r.get(); c && c->live_ && !c->body_) c->Build();
    }
    if (jointsPending_) {
        // Cleared before the attempts, so a request raised during them is kept for the next flush.
        // The joints are walked in a copy because the list may change meanwhile.
        jointsPending_ = false;
        auto joints = joints_;
        for (HingeJoint2D* j : joints)
            if (j->live_ && !j->joint_) j->TryCreate();
    }
}

// With forStep false, bodies are only placed where their transforms are, as queries need. With
// forStep true, pending moves also become velocities for the coming step, and the caller must step
// right afterwards and undo them, as FixedStep does.
void PhysicsSystem::Sync(bool forStep, float dt) {
    FlushDirty();
    // Box2D cuts off motion beyond its limit per step. Staying 1% under the squared limit keeps
    // rounding from triggering that; with the default limit of 2 units, moves up to about 1.99
    // pass.
    const float maxMove2 = b2_maxTranslationSquared * 0.99f;

    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body) continue;
        Transform& t = rb->transform();
        const std::uint64_t stamp = t.changeStamp();
        const bool kinematic = body->GetType() == b2_kinematicBody;
        if (stamp != rb->syncedStamp_) {
            rb->syncedStamp_ = stamp;
            b2Vec2 p = ToB2(t.position().xy());
            float a = shape_util::AngleOf(t);
            if (kinematic && body->IsEnabled()) {
                // Carried riders need the move as a velocity over the step; until the step,
                // queries see the body where the transform is.
                if (!rb->driveFromSet_) {
                    // Only the first move since the last step records the start. If a query syncs
                    // at x = 1 and the transform then goes on to 1.5, the step still drives from 0
                    // to 1.5, not from 1.
                    rb->driveFromSet_ = true;
                    rb->driveFrom_ = FromB2(body->GetPosition());
                    rb->driveFromAngle_ = body->GetAngle();
                }
                if (!forStep) body->SetTransform(p, a);
            } else if (body->GetPosition() != p || !Near(body->GetAngle(), a)) {
                body->SetTransform(p, a);
                if (body->GetType() != b2_staticBody) body->SetAwake(true);
                else
                    for (Collider2D* c : rb->colliders_)
                        if (!c->fixtures_.empty()) WakeArea(shape_util::FixtureBounds(c->fixtures_));
            }
        }
        if (!forStep) continue;

        // Turns the distance since the last step into a velocity: 0.5 units with dt 0.02 gives 25
        // units per second. Contacts then see a moving body and can carry what rests on it.
        if (kinematic && rb->driveFromSet_) {
            rb->driveFromSet_ = false;
            b2Vec2 target = ToB2(t.position().xy());
            float targetAngle = shape_util::AngleOf(t);
            b2Vec2 from = ToB2(rb->driveFrom_);
            b2Vec2 d = target - from;
            float da = shape_util::WrapAngle(targetAngle - rb->driveFromAngle_);
            if (d.LengthSquared() > maxMove2 || std::fabs(da) > 0.99f * b2_maxRotation || dt <= 0) {
                body->SetTransform(target, targetAngle);  // too far for one step: a jump
            } else {
                // A sync for queries may have put the body at its target already; it has to go
                // back to the start, or the step would carry it past.
                if (body->GetPosition() != from || body->GetAngle() != rb->driveFromAngle_)
                    body->SetTransform(from, rb->driveFromAngle_);
                // The velocities game code had set are put aside here and restored by FixedStep
                // after the step.
                rb->userVelocity_ = FromB2(body->GetLinearVelocity());
                rb->userAngular_ = body->GetAngularVelocity();
                body->SetLinearVelocity((1.0f / dt) * d);
                body->SetAngularVelocity(da / dt);
                body->SetAwake(true);
                rb->drivenThisStep_ = true;
            }
        }

        // A requested move is used up by one step, even when the body is disabled or static and
        // the request has no effect.
        if (rb->hasMoveTarget_) {
            rb->hasMoveTarget_ = false;
            if (body->IsEnabled() && body->GetType() != b2_staticBody && dt > 0) {
                b2Vec2 d = ToB2(rb->moveTarget_) - body->GetPosition();
                if (d.LengthSquared() > maxMove2) {
                    // Further than Box2D moves a body in one step: jump, then hold still there.
                    body->SetTransform(ToB2(rb->moveTarget_), body->GetAngle());
                    // With no distance left, the desired velocity below is zero.
                    d.SetZero();
                }
                const bool keep = rb->moveMode == MoveMode2D::KeepVelocity;
                Vec2 desired = FromB2(d) / dt;
                rb->savedVelocity_ = FromB2(body->GetLinearVelocity());
                rb->moveVelocity_ = desired;
                Vec2 v0 = keep ? rb->savedVelocity_ + desired : desired;
                if (body->GetType() == b2_dynamicBody) {
                    // Undo what the step itself adds (gravity, then drag), so the body lands on
                    // the target when nothing is in the way.
                    Vec2 g = FromB2(world_->GetGravity()) * body->GetGravityScale();
                    // Box2D adds gravity and then divides by 1 + dt * damping. For a desired 10
                    // with dt 0.02 and damping 5, the start is 11, and 11 / 1.1 gives 10 again.
                    // When the body keeps its velocity, gravity is left in as part of its own
                    // motion.
                    v0 = (keep ? rb->savedVelocity_ : Vec2{}) + desired * (1.0f + dt * body->GetLinearDamping());
                    if (!keep) v0 -= g * dt;
                }
                body->SetLinearVelocity(ToB2(v0));
                body->SetAwake(true);
                rb->moving_ = true;
            }
        }
        if (rb->hasMoveRotation_) {
            rb->hasMoveRotation_ = false;
            if (body->IsEnabled() && body->GetType() != b2_staticBody && dt > 0) {
                // The target is in degrees and Box2D works in radians. The wrapped difference is
                // spread over this one step.
                float da = shape_util::WrapAngle(rb->moveRotation_ * kDeg2Rad - body->GetAngle());
                rb->savedAngular_ = body->GetAngularVelocity();
                body->SetAngularVelocity(da / dt);
                body->SetAwake(true);
                rb->rotating_ = true;
            }
        }
    }

    // Colliders come after the bodies, since their shapes are compared relative to a body that
    // must already be in place.
    for (Collider2D* c : colliders_) {
        if (!c->body_) continue;
        GameObject* g = c->gameObject();
        if (g->layer() != c->builtLayer_) {
            c->builtLayer_ = g->layer();
            for (b2Fixture* f : c->fixtures_) f->Refilter();
            if (c->body_->GetType() != b2_staticBody) c->body_->SetAwake(true);
            else if (!c->fixtures_.empty()) WakeArea(shape_util::FixtureBounds(c->fixtures_));
            FindNewContactsNow();
        }
        const std::uint64_t stamp = c->transform().changeStamp();
        // An unchanged stamp skips the matrix work, which leaves colliders at rest cheap.
        if (stamp == c->syncedStamp_) continue;
        c->syncedStamp_ = stamp;
        Collider2D::Affine m = c->LocalToBody();
        const Collider2D::Affine& b = c->built_;
        // The stamp also changes when the collider moves together with its body. Then the relative
        // matrix is the same as at the last build and the fixtures can stay.
        if (!Near(m.a, b.a) || !Near(m.b, b.b) || !Near(m.c, b.c) || !Near(m.d, b.d) || !Near(m.tx, b.tx) ||
            !Near(m.ty, b.ty)) {
            c->Build();  // moved, turned or scaled relative to its body
            continue;
        }
        // Such a collider has a body of its own that the loop over rigidbodies does not place, so
        // it is moved here.
        if (c->ownBody_) {
            b2Vec2 p = ToB2(c->transform().position().xy());
            float a = shape_util::AngleOf(c->transform());
            if (c->body_->GetPosition() != p || !Near(c->body_->GetAngle(), a)) {
                c->body_->SetTransform(p, a);
                WakeArea(shape_util::FixtureBounds(c->fixtures_));
            }
        }
    }
}

// The order matters: Sync lends bodies velocities for their moves, Step uses them, and they are
// taken back before WriteBack and before game code can read them. A dt of zero or less does
// nothing, as velocities are distances divided by it.
void PhysicsSystem::FixedStep(float dt) {
    if (dt <= 0) return;
    Sync(true, dt);
    world_->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);

    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body) continue;
        if (rb->drivenThisStep_) {
            body->SetLinearVelocity(ToB2(rb->userVelocity_));
            body->SetAngularVelocity(rb->userAngular_);
        }
        if (rb->moving_) {
            rb->moving_ = false;
            if (rb->moveMode == MoveMode2D::ResetVelocity) {
                body->SetLinearVelocity({0, 0});
            } else {
                // Take the move's share out again: on each axis the move used, the body keeps what
                // the solver left of its own motion, never more than it would have had without
                // the move and never turned back (a wall that stopped the move stops it too).
                Vec2 g = FromB2(world_->GetGravity()) * body->GetGravityScale();
                // What the body's own velocity would be after gravity and drag if no move had been
                // asked for, following Box2D's own formula.
                Vec2 would = (rb->savedVelocity_ + g * dt) / (1.0f + dt * body->GetLinearDamping());
                Vec2 after = FromB2(body->GetLinearVelocity());
                Vec2 moved = rb->moveVelocity_ / (1.0f + dt * body->GetLinearDamping());
                auto axis = [](float after, float move, float would) {
                    // For example, own speed 3 and move 5, without gravity or drag: a free step
                    // ends at 8, so r is 3 and stays. If a wall stops the body at 0, r is -5,
                    // which is against 3, and the result is 0. An r of 4 would be cut to 3.
                    if (move == 0) return after;
                    float r = after - move;
                    if (r * would <= 0) return 0.0f;
                    return std::fabs(r) > std::fabs(would) ? would : r;
                };
                body->SetLinearVelocity({axis(after.x, moved.x, would.x), axis(after.y, moved.y, would.y)});
            }
        }
        if (rb->rotating_) {
            rb->rotating_ = false;
            body->SetAngularVelocity(rb->moveMode == MoveMode2D::ResetVelocity ? 0.0f : rb->savedAngular_);
        }
    }
    WriteBack();
    // Cleared only now because WriteBack still needs the flag to leave driven transforms alone.
    for (Rigidbody2D* rb : bodies_) rb->drivenThisStep_ = false;
}

void PhysicsSystem::WriteBack() {
    std::vector<std::pair<int, Rigidbody2D*>> moved;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // A sleeping body has not moved, so its transform still holds.
        if (!body || !body->IsEnabled() || !body->IsAwake() || body->GetType() == b2_staticBody) continue;
        if (rb->drivenThisStep_) continue;  // its transform is the truth
        moved.emplace_back(Depth(rb->transform()), rb);
    }
    // Parents first, so a child's world pose is not shifted after it was written.
    std::stable_sort(moved.begin(), moved.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : moved) {
        Transform& t = rb->transform();
        b2Vec2 p = rb->body_->GetPosition();
        Vec3 cur = t.position();
        // Written only on a real difference, so the change stamp does not move for nothing. Box2D
        // knows no depth, so z is kept.
        if (cur.x != p.x || cur.y != p.y) t.SetPosition({p.x, p.y, cur.z});
        // Only the difference about z is applied, on top of the present rotation, so a tilt about
        // the other axes survives.
        float delta = shape_util::WrapAngle(rb->body_->GetAngle() - shape_util::AngleOf(t));
        if (std::fabs(delta) > 1e-6f) t.SetRotation((Quat::EulerZ(delta * kRad2Deg) * t.rotation()).Normalized());
    }
    // These writes are the physics' own: not game-code moves.
    for (auto& [depth, rb] : moved) {
        // Without the new stamps, the next Sync would take a kinematic body's written pose for a
        // move by game code and start driving it.
        rb->syncedStamp_ = rb->transform().changeStamp();
        for (Collider2D* c : rb->colliders_) c->syncedStamp_ = c->transform().changeStamp();
    }
}

// ---------------------------------------------------------------- contacts
void PhysicsSystem::BeginContact(b2Contact* contact) {
    // Before the solver runs: the speed of the impact.
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    b2Vec2 va = a->GetLinearVelocity(), vb = b->GetLinearVelocity();
    // Sensor contacts have no manifold points and use the plain body velocities. With a point, the
    // speed is taken there, so spin counts too.
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        va = a->GetLinearVelocityFromWorldPoint(wm.points[0]);
        vb = b->GetLinearVelocityFromWorldPoint(wm.points[0]);
    }
    // Stored in Box2D's fixture order, A minus B; AfterFixedStep flips it when the pair is ordered
    // the other way.
    enterVelocity_[contact] = FromB2(va - vb);
}

// Box2D calls this when a joint goes because one of its bodies was destroyed. Clearing the pointer
// keeps the component from using freed memory.
void PhysicsSystem::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

// Called when fixtures go along with their body, so the collider's list holds no dead pointers.
void PhysicsSystem::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = Collider2D::FromFixture(fixture)) {
        auto& v = c->fixtures_;
        v.erase(std::remove(v.begin(), v.end(), fixture), v.end());
    }
}

void PhysicsSystem::AfterFixedStep() {
    // Counted up first, so the step is at least 1 and a new pair, whose seenStep is 0, counts as
    // not yet seen.
    ++step_;
    touched_.clear();
    exits_.clear();
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = Collider2D::FromFixture(fa);
        Collider2D* cb = Collider2D::FromFixture(fb);
        if (!ca || !cb || ca == cb) continue;
        const bool trigger = fa->IsSensor() || fb->IsSensor();
        const bool swap = ca->GetInstanceID() > cb->GetInstanceID();
        if (swap) std::swap(ca, cb);
        // The trigger flag is part of the key: two colliders can have a sensor pair and a solid
        // pair at once, each with its own callbacks.
        PairKey key{ca->GetInstanceID(), cb->GetInstanceID(), trigger};
        auto [it, inserted] = pairs_.try_emplace(key);
        Pair& p = it->second;
        if (inserted) {
            p.a = ca;
            p.b = cb;
            p.trigger = trigger;
        }
        // The first contact of a pair in this step resets its points; further contacts between
        // other fixtures of the same two colliders add theirs.
        if (p.seenStep != step_) {
            p.seenStep = step_;
            p.count = 0;
            touched_.push_back(key);
        }
        if (p.fresh && !p.hasEnterVelocity) {
            auto ev = enterVelocity_.find(contact);
            if (ev != enterVelocity_.end()) {
                p.enterVelocity = swap ? -ev->second : ev->second;
                p.hasEnterVelocity = true;
            }
        }
        if (trigger) continue;
        const b2Manifold* m = contact->GetManifold();
        if (m->pointCount == 0) continue;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to B; the pair keeps it from b towards a.
        Vec2 n = FromB2(wm.normal);
        // Unswapped, a is fixture A, so A to B must be turned round. Swapped, a is fixture B and
        // the normal already points towards it.
        if (!swap) n = -n;
        b2Body* bodyA = fa->GetBody();
        b2Body* bodyB = fb->GetBody();
        // Points beyond the fixed array are dropped; the pair itself still counts as touching.
        for (int32 i = 0; i < m->pointCount && p.count < Collision2D::kMaxContacts; ++i) {
            ContactPoint2D& cp = p.points[p.count++];
            cp.point = FromB2(wm.points[i]);
            cp.normal = n;
            cp.separation = wm.separations[i];
            cp.normalImpulse = m->points[i].normalImpulse;
            cp.tangentImpulse = m->points[i].tangentImpulse;
            Vec2 va = FromB2(bodyA->GetLinearVelocityFromWorldPoint(wm.points[i]));
            Vec2 vb = FromB2(bodyB->GetLinearVelocityFromWorldPoint(wm.points[i]));
            cp.relativeVelocity = swap ? vb - va : va - vb;
        }
    }
    // The keys are contacts Box2D may free and reuse, so the speeds must not outlast this step.
    enterVelocity_.clear();

    // A known pair that no contact refreshed in this step has ended.
    for (auto& [k, p] : pairs_)
        if (p.seenStep != step_) exits_.push_back(k);
    std::sort(exits_.begin(), exits_.end(), [](const PairKey& x, const PairKey& y) {
        return std::tie(x.a, x.b, x.trigger) < std::tie(y.a, y.b, y.trigger);
    });

    // Game code runs from here on; it may end pairs (disabling colliders), so every pair is
    // looked up again before each delivery.
    auto exits = exits_;
    // Local copies, because a handler could reach code that clears or refills the member lists.
    auto touched = touched_;
    for (const PairKey& k : exits) {
        auto it = pairs_.find(k);
        if (it == pairs_.end()) continue;
        Pair p = it->second;
        pairs_.erase(it);
        Deliver(p, EventKind::Exit);
    }
    for (const PairKey& k : touched) {
        auto it = pairs_.find(k);
        if (it == pairs_.end()) continue;
        // A new pair gets its enter and, in the same step, its first stay. The lookup is repeated
        // after the enter, since its handlers may have removed the pair.
        if (it->second.fresh) {
            Deliver(it->second, EventKind::Enter);
            it = pairs_.find(k);
            if (it == pairs_.end()) continue;
            it->second.fresh = false;
        }
        Deliver(it->second, EventKind::Stay);
    }
}

namespace {
// Whether comp is sent the touching notice of a trigger or collision pair.
bool TakesStay(const Component* comp, bool trigger) {
    return trigger ? comp->TakesTriggerStay() : comp->TakesCollisionStay();
}

// Whether a component of c's object (or of its body's object) would be sent a touching notice.
bool AnyTakesStay(const Collider2D* c, bool trigger) {
    const GameObject* objects[2] = {c->gameObject(), nullptr};
    // The body's object is added only when it differs, so a collider sitting next to its rigidbody
    // is not visited twice.
    if (const Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
    for (const GameObject* obj : objects) {
        if (!obj) continue;
        for (const auto& comp : obj->components())
            if (comp && TakesStay(comp.get(), trigger) && !comp->IsDestroyPending() && comp->isActiveAndEnabled())
                return true;
    }
    return false;
}
}  // namespace

void PhysicsSystem::Deliver(Pair& pair, EventKind kind) {
    // Most touching pairs go to no component every step: those are passed over without a copy.
    if (kind == EventKind::Stay) {
        const Collider2D* a = pair.a.get();
        const Collider2D* b = pair.b.get();
        if (!a || !b || (!AnyTakesStay(a, pair.trigger) && !AnyTakesStay(b, pair.trigger))) return;
    }
    // The pair may go away inside the first side's callbacks: keep what the second side needs.
    Pair copy = pair;
    PairKey key{copy.a.id(), copy.b.id(), copy.trigger};
    Collider2D* a = copy.a.get();
    Collider2D* b = copy.b.get();
    if (!a || !b) return;
    DeliverSide(a, b, copy, true, kind);
    // An exit pair was erased before delivery, so its absence means nothing. For the other kinds
    // it means the first side ended the contact, and the second side has then already had its exit
    // or must not be told.
    if (kind != EventKind::Exit && pairs_.find(key) == pairs_.end()) return;  // ended meanwhile
    a = copy.a.get();
    b = copy.b.get();
    if (!a || !b) return;
    DeliverSide(b, a, copy, false, kind);
}

// Sends one event to the components of self's object, then to those of its body's object if that
// is another. The stored pair is from a's view, so for b the velocities and normals change sign: a
// normal of (0, 1) becomes (0, -1).
void PhysicsSystem::DeliverSide(Collider2D* self, Collider2D* other, const Pair& p, bool selfIsA, EventKind kind) {
    // The collision as self sees it, made for the first component that takes it.
    std::optional<Collision2D> made;
    auto collision = [&]() -> const Collision2D& {
        if (made) return *made;
        Collision2D& col = made.emplace();
        const float sign = selfIsA ? 1.0f : -1.0f;
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other->attachedRigidbody();
        col.otherRigidbody = self->attachedRigidbody();
        // The speed at impact is used for an enter, because the solver has already changed the
        // bodies' velocities by now.
        if (kind == EventKind::Enter && p.hasEnterVelocity) {
            col.relativeVelocity = p.enterVelocity * sign;
        } else {
            Vec2 vs = self->body_ ? FromB2(self->body_->GetLinearVelocity()) : Vec2{};
            Vec2 vo = other->body_ ? FromB2(other->body_->GetLinearVelocity()) : Vec2{};
            col.relativeVelocity = vs - vo;
        }
        // An exit carries no points: the colliders no longer touch, and those in the pair are from
        // an earlier step.
        if (kind != EventKind::Exit) {
            col.count = p.count;
            for (int i = 0; i < p.count; ++i) {
                col.points[i] = p.points[i];
                col.points[i].normal = p.points[i].normal * sign;
                col.points[i].relativeVelocity = p.points[i].relativeVelocity * sign;
            }
        }
        return col;
    };
    Ref<Collider2D> otherRef(other);
    GameObject* objects[2] = {self->gameObject(), nullptr};
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
    for (GameObject* obj : objects) {
        if (!obj) continue;
        Ref<GameObject> objRef(obj);
        // Only a handler can destroy either object, so the two are looked up again only around one.
        if (!objRef) continue;
        // Walked by index with the size read anew each time, because a handler may add components
        // and make the list reallocate.
        for (size_t i = 0; i < obj->components().size(); ++i) {
            Component* comp = obj->components()[i].get();
            if (!comp || comp->IsDestroyPending() || !comp->isActiveAndEnabled()) continue;
            if (kind == EventKind::Stay && !TakesStay(comp, p.trigger)) continue;
            // An earlier handler may have destroyed the other collider; then there is nothing left
            // to report to the rest.
            if (!otherRef) return;
            if (p.trigger) {
                switch (kind) {
                case EventKind::Enter: comp->OnTriggerEnter2D(other); break;
                case EventKind::Stay: comp->OnTriggerStay2D(other); break;
                case EventKind::Exit: comp->OnTriggerExit2D(other); break;
                }
            } else {
                switch (kind) {
                case EventKind::Enter: comp->OnCollisionEnter2D(collision()); break;
                case EventKind::Stay: comp->OnCollisionStay2D(collision()); break;
                case EventKind::Exit: comp->OnCollisionExit2D(collision()); break;
                }
            }
            // The object itself may be gone after a handler, and its component list with it.
            if (!objRef) break;
        }
    }
}

bool PhysicsSystem::Touching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    std::uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    if (x > y) std::swap(x, y);
    // Solid and trigger pairs both count as touching.
    return pairs_.count({x, y, false}) || pairs_.count({x, y, true});
}

bool PhysicsSystem::TouchingLayers(const Collider2D* c, std::uint32_t mask) const {
    if (!c) return false;
    const std::uint64_t id = c->GetInstanceID();
    for (auto& [k, p] : pairs_) {
        if (k.a != id && k.b != id) continue;
        // The pair's a belongs to the key's smaller id, so the other collider is on whichever side
        // does not match id.
        const Collider2D* other = (k.a == id ? p.b : p.a).get();
        if (other && ((mask >> other->gameObject()->layer()) & 1u)) return true;
    }
    return false;
}

}  // namespace engine
