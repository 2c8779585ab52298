#pragma once
// The 2D physics facade: global settings (gravity, the 32-layer collision matrix, per-pair ignores)
// and the world queries (ray, line and circle casts, overlaps, point picks). Bodies, colliders and
// joints are components: see rigidbody2d.h, collider2d.h, colliders.h and hinge_joint2d.h.
//
// Box2D 2.4 runs underneath. What the layer adds on top of it:
//   - 32 layers: Box2D's 16 filter bits are not used; a contact filter reads the collision matrix
//     and the per-pair ignores, and a switch re-filters the contacts that exist already.
//   - Contacts are read from Box2D's contact list after each step and delivered as enter / stay /
//     exit (collision) and enter / stay / exit (trigger) to the components of the collider's object
//     and of its body's object. Stay fires on every step the pair touches, the first one included
//     (after the enter). Game code therefore never runs inside the solver, and what a callback does
//     acts in the next step.
//   - A collider that is disabled, deactivated or destroyed while touching reports its exits at
//     once, from its disable, while both colliders are still valid to read. The other side always
//     gets them; its own side only when its object stays active (only the component was switched
//     off). A collider enabled or activated inside a trigger gets a fresh enter on the next step.
//
// Queries see the world as it is now: fixtures are built as soon as a collider is enabled, and
// with `autoSyncTransforms` (on by default) objects that game code moved since the last step are
// pushed into Box2D before the query runs (a pass over the bodies and colliders; switch it off
// and call SyncTransforms() where many queries run in a row). A cast that starts inside a
// collider reports it at distance 0 (`queriesStartInColliders`); leave the caller's own colliders
// out with QueryFilter2D::ignore.
//
// Not covered: Box2D reports no contacts between a kinematic body and static or kinematic ones, so
// a kinematic body passing a static trigger gives no trigger callbacks (use a dynamic body with
// gravity scale 0, as walkers do).
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/kernel/object.h"

class b2World;
class b2Fixture;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;

// One point of a collision.
struct ContactPoint2D {
    Vec2 point;              // world space
    Vec2 normal;             // unit, from the other collider towards this one
    float separation = 0;    // negative when overlapping
    float normalImpulse = 0;
    float tangentImpulse = 0;
    Vec2 relativeVelocity;   // this body's velocity at the point minus the other's
};

// What a collision callback receives. `collider` is the other collider, `otherCollider` this
// object's own collider of the pair (the naming the engine convention uses).
struct Collision2D {
    static constexpr int kMaxContacts = 8;

    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // this object's collider
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null for a body-less collider
    Rigidbody2D* otherRigidbody = nullptr; // this collider's body
    // This body's velocity minus the other's. On enter it is taken before the solver ran, so it is
    // the speed of the impact; on stay and exit it is the current one.
    Vec2 relativeVelocity;

    // The other collider's object, its transform, layer and root.
    GameObject* gameObject() const;
    Transform* transform() const;
    int layer() const;
    Transform* root() const;

    // Contact points in Box2D's manifold order (at most two per fixture pair). Empty on exit.
    int contactCount() const { return count; }
    const ContactPoint2D& GetContact(int i) const { return points[static_cast<size_t>(i)]; }
    std::span<const ContactPoint2D> contacts() const { return {points, static_cast<size_t>(count)}; }

    ContactPoint2D points[kMaxContacts];
    int count = 0;
};

// Result of a cast. Reads false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;          // where the cast touched the collider's surface
    Vec2 normal;         // the surface normal there
    Vec2 centroid;       // ray: the point; circle cast: the circle's centre at the hit
    float distance = 0;  // travelled along the cast
    float fraction = 0;  // distance / the cast's length

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
    int layer() const;
};

// Which colliders a query considers. Built implicitly from a layer mask, so
// `Physics2D::Raycast(o, d, 5, mask)` reads as expected.
struct QueryFilter2D {
    std::uint32_t layerMask = 0xFFFFFFFFu & ~(1u << 2);  // all but "Ignore Raycast"
    std::optional<bool> hitTriggers;                     // unset: Physics2D::queriesHitTriggers
    // The caller's own colliders are left out: those on this object or below it, and those joined
    // to a body on this object.
    const GameObject* ignore = nullptr;

    QueryFilter2D() = default;
    QueryFilter2D(std::uint32_t mask) : layerMask(mask) {}
    QueryFilter2D(std::uint32_t mask, const GameObject* ignoreObject) : layerMask(mask), ignore(ignoreObject) {}
    QueryFilter2D& Triggers(bool on) { hitTriggers = on; return *this; }
    QueryFilter2D& Ignore(const GameObject* g) { ignore = g; return *this; }

    bool Accepts(const Collider2D* c) const;
};

class Physics2D {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDefaultRaycastLayers = 0xFFFFFFFFu & ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // --- settings (World::Reset puts them back to these defaults, all but debugDraw) ---
    static inline bool queriesHitTriggers = true;
    // A cast that starts inside a collider reports it at distance 0 (normal against the cast).
    static inline bool queriesStartInColliders = true;
    static inline bool autoSyncTransforms = true;
    // Draws colliders and joints through the renderer (the application sets it with --dev).
    static inline bool debugDraw = false;
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    // The stored gravity of the 3D physics; nothing here simulates with it.
    static Vec3 gravity3D();
    static void SetGravity3D(Vec3 g);

    // --- the layer collision matrix (symmetric; everything collides by default) ---
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static std::uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, std::uint32_t mask);
    // Two colliders that never touch each other (until called again with false).
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    // --- casts: hits on colliders whose layer is in the mask ---
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                const QueryFilter2D& filter = {});
    // Every collider the ray crosses (one hit each, the nearest), sorted by distance.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                                const QueryFilter2D& filter = {});
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, const QueryFilter2D& filter = {});
    static std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, const QueryFilter2D& filter = {});
    // A circle swept from origin along direction. Box2D 2.4 has no world shape cast: an area query
    // over the swept box finds candidates, and a shape cast per candidate finds the first touch.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                   const QueryFilter2D& filter = {});
    static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance = kInfinity, const QueryFilter2D& filter = {});

    // --- overlaps ---
    static Collider2D* OverlapCircle(Vec2 center, float radius, const QueryFilter2D& filter = {});
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, const QueryFilter2D& filter = {});
    // A box of `size` centred on `center`, turned by `angleDeg`.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDeg = 0, const QueryFilter2D& filter = {});
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg = 0,
                                                  const QueryFilter2D& filter = {});
    // The collider under a point; among several, the one nearest to the camera (smallest z).
    static Collider2D* OverlapPoint(Vec2 point, const QueryFilter2D& filter = {});
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, const QueryFilter2D& filter = {});
    // The point of `collider` nearest to `point` (the point itself when inside).
    static Vec2 ClosestPoint(Vec2 point, const Collider2D* collider);

    // Every enabled collider whose fixture bounds overlap `area`, once each; return false to stop.
    // No layer or trigger filter: the caller decides (the fluid solver uses it for candidates).
    static void QueryAABB(const Rect& area, const std::function<bool(Collider2D*)>& callback);

    // Pushes transforms that game code changed into Box2D now (the step does it by itself).
    static void SyncTransforms();
    // The Box2D world, for layers that talk to Box2D directly (fluid). Fixture and body user data
    // map back to components: see Collider2D::FromFixture and Rigidbody2D::FromBody.
    static b2World* World();
};

}  // namespace engine
