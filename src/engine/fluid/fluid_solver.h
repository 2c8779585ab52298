#pragma once
// The fluid solver component: one simulation holding every particle of every liquid of a level.
// Emitters (fluid_emitter.h) own fixed ranges of its solver indices. Each physics step the solver
// collects the fluid colliders of the physics world as boundary shapes, steps the particles and,
// after the step, raises `onCollision` with the step's contacts.
//
// Switched off (component disabled): no simulation and no contacts; particles stay where they are.
#include <memory>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/fluid/particle_fluid.h"
#include "engine/kernel/object.h"
#include "engine/kernel/world.h"

namespace engine {

class FluidEmitter;
class FluidMaterial;
class FluidRenderer;
class FoamGenerator;
class Collider2D;

// One particle against one collider after a solver step.
struct FluidContact {
    Vec4 point;          // world space, on the collider's surface (z: the solver's depth)
    float distance = 0;  // signed separation of the particle's surface from the collider's
    int particle = -1;   // solver index
    int other = -1;      // index into the solver's colliderHandles()
    int layer = 0;       // the collider's layer, for cheap filtering
    Vec2 normal;         // out of the collider
};

// Two touching particles after a solver step.
struct FluidParticleContact {
    int particleA = -1, particleB = -1;  // solver indices
    float distance = 0;                  // signed separation of their surfaces (negative: overlapping)
    Vec2 normal;                         // unit, from A to B
};

// Solver index -> the emitter that owns it and the slot inside that emitter.
struct ParticleInActor {
    FluidEmitter* actor = nullptr;
    int indexInActor = -1;
};

class FluidSolver : public Component {
public:
    // --- settings (data file fields) ---
    float particleRadius = 0.05f;
    Vec2 gravity{0, -9.81f};
    bool useWorldGravity = true;   // take the physics world's gravity when there is one
    int substeps = 0;              // 0: chosen from gravity, radius and step time
    float pressureStrength = 0.05f;
    float damping = 1.0f;
    float wallFriction = 0.05f;
    float settleDamping = 1.0f;    // per second, inside a body of liquid (see ParticleFluid)

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    // --- particles, by solver index ---
    int particleCount() const { return core_.Count(); }
    bool IsAlive(int i) const { return Valid(i) && core_.IsActive(i); }
    Vec3 GetPosition(int i) const;
    Vec4 GetVelocity(int i) const;   // (vx, vy, 0, 0)
    Vec4 GetUserData(int i) const;
    void SetUserData(int i, Vec4 v);
    Color GetColor(int i) const;
    void SetColor(int i, Color c);
    float GetViscosity(int i) const;
    void SetViscosity(int i, float v);
    // Moves one particle (at rest) to a point.
    void Teleport(int i, Vec3 position);
    ParticleInActor particleToActor(int i) const;
    const std::vector<ParticleInActor>& particleTable() const { return table_; }

    // --- contacts ---
    // Raised after each solver step with that step's contacts (one per particle and collider).
    Event<FluidSolver*, const std::vector<FluidContact>&> onCollision;
    const std::vector<FluidContact>& contacts() const { return contacts_; }
    // Raised after each solver step with the pairs of touching particles, built only while someone
    // listens.
    Event<FluidSolver*, const std::vector<FluidParticleContact>&> onParticleCollision;
    // The colliders of the last step; FluidContact::other indexes this list. Entries for shapes
    // added through AddBoundary are null.
    const std::vector<Collider2D*>& colliderHandles() const { return handles_; }

    // --- the world bound: a particle that leaves it is removed at the end of that step, and counted ---
    void SetWorldBound(Rect bound);
    bool hasWorldBound() const { return hasBound_; }
    Rect worldBound() const { return bound_; }
    int removedOutsideBound() const { return removedOutsideBound_; }
    // Live particles outside the bound now (0 without a bound).
    int ParticlesOutsideBound() const;

    // --- boundaries that are not physics colliders (tools, tests, benchmarks) ---
    int AddBoundary(const FluidShape& shape);
    void ClearBoundaries() { userShapes_.clear(); }

    // --- emitters and materials ---
    // A fixed range of `count` solver indices for an emitter; -1 when count is not positive.
    int AllocateRange(FluidEmitter* owner, int count);
    void FreeRange(int first, int count);
    void SetSlot(int solverIndex, FluidEmitter* owner, int slot) { table_[solverIndex] = {owner, slot}; }
    int MaterialIndex(const FluidMaterial* m);
    const std::vector<FluidEmitter*>& emitters() const { return emitters_; }

    // One simulation step (the fluid system calls it each physics step while the solver is on).
    void StepSolver(float dt);
    // Raises onCollision with the last step's contacts.
    void DeliverContacts();
    ParticleFluid& core() { return core_; }
    const ParticleFluid& core() const { return core_; }
    int stepCount() const { return steps_; }

private:
    friend class FluidEmitter;
    bool Valid(int i) const { return i >= 0 && i < core_.Count(); }
    void ApplySettings();
    void RemoveOutsideBound();

    ParticleFluid core_;
    std::vector<ParticleInActor> table_;
    std::vector<FluidEmitter*> emitters_;
    std::vector<std::pair<int, int>> freeRanges_;   // (first, count)
    std::vector<const FluidMaterial*> materials_;    // by core material index
    std::vector<FluidShape> userShapes_;
    std::vector<Collider2D*> handles_;
    std::vector<FluidContact> contacts_;
    std::vector<FluidParticleContact> pairContacts_;
    bool contactsPending_ = false;
    int steps_ = 0;
    bool hasBound_ = false;
    Rect bound_;
    int removedOutsideBound_ = 0;
    std::vector<FluidEmitter*> boundLosers_;
};

// Drives every solver from the frame loop, binds emitters, moves the foam and draws fluid renderers
// and foam.
class FluidSystem : public System {
public:
    static FluidSystem& Get();   // registers with the world on first use

    void FixedStep(float dt) override;
    void AfterFixedStep() override;
    void Frame() override;
    void Render() override;
    void Reset() override;

    void AddSolver(FluidSolver* s);
    void RemoveSolver(FluidSolver* s);
    void AddEmitter(FluidEmitter* e);
    void RemoveEmitter(FluidEmitter* e);
    void AddRenderer(FluidRenderer* r);
    void RemoveRenderer(FluidRenderer* r);
    void AddFoam(FoamGenerator* f);
    void RemoveFoam(FoamGenerator* f);
    const std::vector<FluidSolver*>& solvers() const { return solvers_; }
    // The first live solver (enabled or not), for emitters without their own.
    FluidSolver* DefaultSolver() const;

private:
    std::vector<FluidSolver*> solvers_;
    std::vector<FluidEmitter*> emitters_;
    std::vector<FluidRenderer*> renderers_;
    std::vector<FoamGenerator*> foam_;
    bool registered_ = false;
};

}  // namespace engine
