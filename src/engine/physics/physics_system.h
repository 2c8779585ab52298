#pragma once
// The frame-loop side of the 2D physics: owns the Box2D world, syncs transforms, steps, tracks
// contact pairs and delivers their callbacks, and draws the debug view. Game code uses the
// components and Physics2D; this header is for the physics files themselves.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/physics2d.h"
#include "engine/physics/shape_util.h"
#include "engine/kernel/world.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;


class PhysicsSystem final : public System, b2ContactFilter, b2ContactListener, b2DestructionListener {
public:
    // The one instance, registered with the World on first use. Never destroyed (components may
    // outlive static destruction order at exit).
    static PhysicsSystem& Get();

    b2World* world() { return world_.get(); }

    // --- System ---
    void FixedStep(float dt) override;
    void AfterFixedStep() override;
    void Render() override;
    void Reset() override;

    // --- registration ---
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);  // reports its exits at once and drops its pairs
    void AddJoint(HingeJoint2D* j);
    void RemoveJoint(HingeJoint2D* j);
    void MarkDirty(Collider2D* c);
    void BodyCreated(Rigidbody2D* rb);   // joints waiting for it are made
    const std::vector<HingeJoint2D*>& joints() const { return joints_; }
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // --- settings ---
    Vec3 gravity3D{0, -9.81f, 0};
    std::array<std::uint32_t, 32> layerMasks;
    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (layerMasks[static_cast<size_t>(a)] >> b) & 1u;
    }
    void RefilterLayers(int a, int b);
    void SetIgnored(Collider2D* a, Collider2D* b, bool ignore);
    bool IsIgnored(const Collider2D* a, const Collider2D* b) const;
    void ForgetIgnores(const Collider2D* c);

    // Brings Box2D up to date with game-code changes (rebuilds and moved transforms).
    void Sync(bool forStep, float dt);
    void FlushDirty();
    // Wakes the bodies whose fixtures overlap an area (after a static fixture appears or moves).
    void WakeArea(const b2AABB& box);
    std::uint32_t NextQueryStamp() { return ++queryStamp_; }
    b2Body* groundBody();

    // Whether two colliders touched at the last step (either way round).
    bool Touching(const Collider2D* a, const Collider2D* b) const;
    bool TouchingLayers(const Collider2D* a, std::uint32_t mask) const;

private:
    PhysicsSystem();
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
    void NewWorld();
    // At a scene switch that left no body, collider or joint, the new scene gets a new world, so
    // that its bodies, proxies and contacts come in the same order as at a fresh start.
    void NewWorldIfEmptied();
    // Drops the pending rebuilds, pairs, ignores and contact lists.
    void ForgetContacts();
    void WriteBack();
    // Finds the pairs that re-filtered or moved fixtures make now, so the next step updates them.
    void FindNewContactsNow();

    struct PairKey {
        std::uint64_t a, b;
        bool trigger;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const noexcept {
            std::uint64_t h = k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (h_shift(k.a)));
            return static_cast<size_t>(h ^ (k.trigger ? 0x5bd1e995u : 0u));
        }
        static std::uint64_t h_shift(std::uint64_t x) { return (x << 6) + (x >> 2); }
    };
    struct Pair {
        Ref<Collider2D> a, b;  // a has the smaller id
        bool trigger = false;
        std::uint64_t seenStep = 0;
        bool fresh = true;
        Vec2 enterVelocity;    // a's velocity minus b's, before the solver of the first step
        bool hasEnterVelocity = false;
        int count = 0;         // points this step, normals from b towards a
        ContactPoint2D points[Collision2D::kMaxContacts];
    };
    enum class EventKind { Enter, Stay, Exit };
    void Deliver(Pair& p, EventKind kind);
    void DeliverSide(Collider2D* self, Collider2D* other, const Pair& p, bool selfIsA, EventKind kind);

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    std::vector<Ref<Collider2D>> dirty_;
    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    std::vector<PairKey> touched_, exits_;
    std::unordered_map<b2Contact*, Vec2> enterVelocity_;
    struct IdPairHash {
        size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const noexcept {
            return static_cast<size_t>(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, IdPairHash> ignored_;
    std::uint64_t step_ = 0;
    std::uint32_t queryStamp_ = 0;
    bool registered_ = false;
    bool jointsPending_ = false;
};

}  // namespace engine
