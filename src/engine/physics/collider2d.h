#pragma once
// The base of every 2D collider component.
//
// A collider joins the nearest enabled Rigidbody2D on its object or a parent; its shapes become
// fixtures of that body, placed by the collider's transform relative to the body's (so several
// colliders per body work, children's included). A collider without any body gets a static body of
// its own that follows its transform.
//
// The shape is built in the collider's local space (offset, size, radius, points), then taken
// through the collider's full transform (position, rotation, lossy scale, mirroring) and expressed
// in the body's frame. A change of size, radius, offset or of the collider's pose relative to its
// body rebuilds the fixtures; the trigger flag is switched in place.
//
// For the fluid layer: `fluidCollider` marks the collider as solid for particles (and a source of
// particle contacts, a trigger included); `fluidPushesBody` says whether particles push its body.
// World-space geometry comes from GetWorldShapes or the signed Distance query; bounds(),
// attachedRigidbody(), isTrigger() and VelocityAtPoint() give the rest. Fixtures carry this
// collider in their user data (FromFixture).
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/kernel/object.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;
class PhysicsSystem;

// One convex piece of a collider in world space.
struct ColliderShape2D {
    enum class Kind { Circle, Polygon, Segment };
    Kind kind = Kind::Polygon;
    Vec2 center;              // Circle
    float radius = 0;         // Circle
    std::vector<Vec2> points; // Polygon: counter-clockwise, convex; Segment: two points
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // --- data fields (also Serialize keys) ---
    bool fluidCollider = false;   // solid for fluid particles, and reports particle contacts
    bool fluidPushesBody = true;  // particles push the attached body (when it is dynamic)

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    float density() const { return density_; }
    void SetDensity(float d);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    // The body the shapes are joined to: the nearest enabled Rigidbody2D on this object or above.
    Rigidbody2D* attachedRigidbody() const;
    // World-space bounds of the fixtures (of the shape as it would be built, when disabled).
    Bounds bounds() const;
    // Velocity of the attached body at a world point; zero without a moving body.
    Vec2 VelocityAtPoint(Vec2 worldPoint) const;
    // Signed distance from `point` to the collider's surface: negative inside. Optionally the
    // nearest surface point and the outward normal there.
    float Distance(Vec2 point, Vec2* closest = nullptr, Vec2* normal = nullptr) const;
    Vec2 ClosestPoint(Vec2 point) const;  // the point itself when inside
    bool OverlapPoint(Vec2 point) const;
    // The built pieces in world space (chains give one segment per link).
    void GetWorldShapes(std::vector<ColliderShape2D>& out) const;
    // Touching another collider, or any collider on the layers of a mask, at the last step.
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(std::uint32_t layerMask = 0xFFFFFFFFu) const;

    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    b2Body* body() const { return body_; }
    static Collider2D* FromFixture(const b2Fixture* f);
    // Lets a query report each collider once although it has several fixtures.
    std::uint32_t queryStamp() const { return queryStamp_; }
    void SetQueryStamp(std::uint32_t s) { queryStamp_ = s; }

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The pieces in the collider's local space (before its transform). Subclasses add them.
    struct LocalShapes {
        std::vector<ColliderShape2D> pieces;
        std::vector<Vec2> chain;  // a chain of segments (edge colliders)
        bool chainLoop = false;
        void Circle(Vec2 c, float r);
        void Polygon(std::vector<Vec2> pts);  // convex; more than 8 points are split
        void Box(Vec2 center, Vec2 size);
    };
    virtual void BuildLocal(LocalShapes& out) const = 0;
    // Subclasses call this after a geometry change.
    void Rebuild();

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;
    void Build();           // attach to the right body and create fixtures
    void DestroyFixtures(); // also the own static body
    Rigidbody2D* FindBody() const;
    // Collider-local to body-local mapping as a 2x3 affine (a, b, c, d, tx, ty).
    struct Affine { float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0; };
    Affine LocalToBody() const;
    void ApplyMaterial();

    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    b2Body* body_ = nullptr;      // the attached body's, or own static body
    bool ownBody_ = false;
    Ref<Rigidbody2D> rigidbody_;
    std::vector<b2Fixture*> fixtures_;
    Affine built_;                // the mapping the fixtures were built with
    int builtLayer_ = 0;
    std::uint64_t syncedStamp_ = 0;
    std::uint32_t queryStamp_ = 0;  // de-duplicates fixtures of one collider within a query
    bool live_ = false;             // enabled and active: should have fixtures
};

}  // namespace engine
