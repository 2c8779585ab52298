/*
 * Connects the 2D particle core to the engine: FluidSolver owns the particles and steps them, and
 * FluidSystem keeps plain lists of solvers, emitters, renderers and foam and drives them. In a
 * fixed step emitters are bound first, then each enabled solver applies settings, lets its
 * emitters end and add particles, gathers collision shapes, steps the core and stores contacts.
 * Listeners get those contacts later, in AfterFixedStep. Emitters hold index ranges in the solver,
 * and table_ leads from a solver index back to the emitter and slot.
 */
#include "engine/fluid/fluid_solver.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/fluid/fluid_colliders.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/fluid/foam_generator.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// FluidSolver

void FluidSolver::Serialize(Archive& ar) {
    ar("particleRadius", particleRadius);
    ar("gravity", gravity);
    ar("useWorldGravity", useWorldGravity);
    ar("substeps", substeps);
    ar("pressureStrength", pressureStrength);
    ar("damping", damping);
    ar("wallFriction", wallFriction);
    ar("settleDamping", settleDamping);
}

void FluidSolver::Awake() {
    FluidSystem::Get().AddSolver(this);
}

void FluidSolver::OnDestroy() {
    // Walks a copy, so an emitter can be taken out of emitters_ during Unbind without upsetting
    // the loop.
    for (FluidEmitter* e : std::vector<FluidEmitter*>(emitters_)) e->Unbind();
    emitters_.clear();
    FluidSystem::Get().RemoveSolver(this);
}

// The core knows only x and y; z is the solver object's own depth.
Vec3 FluidSolver::GetPosition(int i) const {
    if (!Valid(i)) return {};
    Vec2 p = core_.Position(i);
    return {p.x, p.y, gameObject() ? transform().position().z : 0.0f};
}

Vec4 FluidSolver::GetVelocity(int i) const {
    if (!Valid(i)) return {};
    Vec2 v = core_.Velocity(i);
    return {v.x, v.y, 0, 0};
}

Vec4 FluidSolver::GetUserData(int i) const { return Valid(i) ? core_.UserData(i) : Vec4{}; }
void FluidSolver::SetUserData(int i, Vec4 v) {
    if (Valid(i)) core_.UserData(i) = v;
}
Color FluidSolver::GetColor(int i) const { return Valid(i) ? core_.ParticleColor(i) : Color{}; }
void FluidSolver::SetColor(int i, Color c) {
    if (Valid(i)) core_.ParticleColor(i) = c;
}
float FluidSolver::GetViscosity(int i) const { return Valid(i) ? core_.Viscosity(i) : 0.0f; }
void FluidSolver::SetViscosity(int i, float v) {
    if (Valid(i)) core_.SetViscosity(i, v);
}

// The velocity is cleared as well, so the particle does not carry its old motion to the new place.
void FluidSolver::Teleport(int i, Vec3 position) {
    if (!Valid(i)) return;
    core_.SetPosition(i, position.xy());
    core_.SetVelocity(i, {});
}

ParticleInActor FluidSolver::particleToActor(int i) const {
    return Valid(i) ? table_[static_cast<size_t>(i)] : ParticleInActor{};
}

// The index returned is also the handle that contacts report in other, because StepSolver puts
// these shapes first and in this order.
int FluidSolver::AddBoundary(const FluidShape& shape) {
    userShapes_.push_back(shape);
    return static_cast<int>(userShapes_.size()) - 1;
}

// Takes the first free range that is large enough, and grows the core only when none is. From a
// free range (10, 50) a request for 20 returns 10 and leaves (30, 30). The particles start
// inactive, with table_ naming the owner and the slots 0 to count - 1. Returns -1 when count is
// not positive.
int FluidSolver::AllocateRange(FluidEmitter* owner, int count) {
    if (count <= 0) return -1;
    int first = -1;
    for (size_t r = 0; r < freeRanges_.size(); ++r) {
        auto& [f, n] = freeRanges_[r];
        if (n < count) continue;
        first = f;
        f += count;
        n -= count;
        if (n == 0) freeRanges_.erase(freeRanges_.begin() + static_cast<std::ptrdiff_t>(r));
        break;
    }
    if (first < 0) {
        first = core_.Add(count);
        table_.resize(static_cast<size_t>(core_.Count()));
    }
    for (int i = 0; i < count; ++i) {
        core_.SetActive(first + i, false);
        table_[static_cast<size_t>(first + i)] = {owner, i};
    }
    return first;
}

// Gives a range back for reuse; the core does not shrink. Clearing the table_ entries stops
// particleToActor from naming an emitter that has let go of them.
void FluidSolver::FreeRange(int first, int count) {
    if (first < 0 || count <= 0 || first + count > core_.Count()) return;
    for (int i = first; i < first + count; ++i) {
        core_.SetActive(i, false);
        table_[static_cast<size_t>(i)] = {};
    }
    freeRanges_.emplace_back(first, count);
    std::sort(freeRanges_.begin(), freeRanges_.end());
    // Merge neighbours so freed blocks can hold a larger emitter later.
    std::vector<std::pair<int, int>> merged;
    // Needs the sorted order: (0, 10), (10, 5), (20, 5) becomes (0, 15), (20, 5).
    for (auto& r : freeRanges_) {
        if (!merged.empty() && merged.back().first + merged.back().second == r.first) merged.back().second += r.second;
        else merged.push_back(r);
    }
    freeRanges_ = std::move(merged);
}

// Adds each material once, by pointer; null stands for default parameters and gets an entry too. A
// repeat lookup returns the position in materials_, so that list and the core's materials must
// grow in step. Parameters are read only on the first request.
int FluidSolver::MaterialIndex(const FluidMaterial* m) {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == m) return static_cast<int>(i);
    FluidMaterialParams params = m ? m->Params() : FluidMaterialParams{};
    materials_.push_back(m);
    return core_.AddMaterial(params);
}

// Runs at the start of each step, so changed fields take effect without further calls. The radius
// is held at 0.001 or more.
void FluidSolver::ApplySettings() {
    ParticleFluid::Settings& s = core_.settings;
    s.radius = particleRadius > 0.001f ? particleRadius : 0.001f;
    Vec2 g = gravity;
    if (useWorldGravity) FluidColliders::WorldGravity(g);
    s.gravity = g;
    s.substeps = substeps;
    s.pressureStrength = pressureStrength;
    s.damping = damping;
    s.wallFriction = wallFriction;
    s.settleDamping = settleDamping;
}

void FluidSolver::StepSolver(float dt) {
    ApplySettings();
    for (size_t i = 0; i < emitters_.size(); ++i) {
        // Life writes go first, so slots they free can be refilled by emission in the same step.
        emitters_[i]->ApplyLife();
        emitters_[i]->StepEmitter(dt);
    }

    // Boundaries: own shapes first, then the fluid colliders around the particles.
    core_.shapes.clear();
    handles_.clear();
    for (const FluidShape& s : userShapes_) {
        core_.shapes.push_back(s);
        // Handles index handles_. Own shapes get a null entry there, which keeps the numbering in
        // line for the colliders Collect adds after them.
        core_.shapes.back().handle = static_cast<int>(handles_.size());
        handles_.push_back(nullptr);
    }
    const float* px = core_.PositionsX();
    const float* py = core_.PositionsY();
    float mnx = 1e30f, mny = 1e30f, mxx = -1e30f, mxy = -1e30f;
    for (int i = 0; i < core_.Count(); ++i) {
        if (!core_.IsActive(i)) continue;
        mnx = std::min(mnx, px[i]);
        mxx = std::max(mxx, px[i]);
        mny = std::min(mny, py[i]);
        mxy = std::max(mxy, py[i]);
    }
    // With no active particle the bounds stay inverted and no colliders are gathered.
    if (mnx <= mxx) {
        // For a radius of 0.1 the margin is 1.4 units on each side.
        float m = 4.0f * core_.settings.radius + 1.0f;  // what a particle can reach in one step
        Rect area = Rect::MinMax({mnx - m, mny - m}, {mxx + m, mxy + m});
        FluidColliders::Collect(area, core_.shapes, handles_);
    }

    core_.Step(dt);
    ++steps_;
    // Has to come before the contact loop, which skips particles made inactive here.
    if (hasBound_) RemoveOutsideBound();

    const float z = transform().position().z;
    contacts_.clear();
    for (const FluidShapeContact& c : core_.Contacts()) {
        if (!core_.IsActive(c.particle)) continue;  // removed outside the world bound
        // The contact refers to its shape by index, so core_.shapes must stay unchanged from
        // Collect until the pushes are applied.
        const FluidShape& s = core_.shapes[static_cast<size_t>(c.shape)];
        FluidContact fc;
        fc.point = {c.point.x, c.point.y, z, 0};
        fc.distance = c.separation;
        fc.particle = c.particle;
        fc.other = s.handle;
        fc.layer = s.layer;
        fc.normal = c.normal;
        contacts_.push_back(fc);
    }
    FluidColliders::ApplyPushes(core_.shapes, core_.Pushes(), handles_);
    // Only marked here; DeliverContacts hands them out. Another step before that would replace
    // this step's contacts.
    contactsPending_ = true;
}

void FluidSolver::SetWorldBound(Rect bound) {
    bound_ = bound;
    hasBound_ = true;
}

int FluidSolver::ParticlesOutsideBound() const {
    if (!hasBound_) return 0;
    const float* px = core_.PositionsX();
    const float* py = core_.PositionsY();
    int n = 0;
    for (int i = 0; i < core_.Count(); ++i) n += core_.IsActive(i) && !bound_.Contains(Vec2{px[i], py[i]});
    return n;
}

// Writes life 0 during the scan and calls ApplyLife only afterwards, since that swaps slots and
// changes table_, which the scan is reading. Particles without a usable emitter slot are switched
// off directly. boundLosers_ lists an emitter once however many particles it lost.
void FluidSolver::RemoveOutsideBound() {
    const float* px = core_.PositionsX();
    const float* py = core_.PositionsY();
    boundLosers_.clear();
    for (int i = 0; i < core_.Count(); ++i) {
        if (!core_.IsActive(i) || bound_.Contains(Vec2{px[i], py[i]})) continue;
        ++removedOutsideBound_;
        const ParticleInActor& a = table_[static_cast<size_t>(i)];
        FluidEmitter* e = a.actor;
        if (!e || a.indexInActor < 0 || a.indexInActor >= static_cast<int>(e->life.size())) {
            core_.SetActive(i, false);
            continue;
        }
        e->life[static_cast<size_t>(a.indexInActor)] = 0;
        if (std::find(boundLosers_.begin(), boundLosers_.end(), e) == boundLosers_.end()) boundLosers_.push_back(e);
    }
    // Ended now, through their emitters, so no contact or reaction of this step sees them.
    for (FluidEmitter* e : boundLosers_) e->ApplyLife();
}

// The flag is cleared before the listeners run, so a step's contacts go out once. Finding particle
// pairs is extra work and is done only when someone listens for them.
void FluidSolver::DeliverContacts() {
    if (!contactsPending_) return;
    contactsPending_ = false;
    onCollision.Invoke(this, contacts_);
    if (onParticleCollision.Count() == 0) return;
    pairContacts_.clear();
    core_.ForEachPair([this](int a, int b, float d, Vec2 n) { pairContacts_.push_back({a, b, d, n}); });
    onParticleCollision.Invoke(this, pairContacts_);
}

// ---------------------------------------------------------------------------------------------
// FluidSystem

FluidSystem& FluidSystem::Get() {
    static FluidSystem s;
    // The flag is set before AddSystem, so a nested Get during registration would not register a
    // second time.
    if (!s.registered_) {
        s.registered_ = true;
        World::AddSystem(&s);
    }
    return s;
}

void FluidSystem::AddSolver(FluidSolver* s) {
    if (std::find(solvers_.begin(), solvers_.end(), s) == solvers_.end()) solvers_.push_back(s);
}
void FluidSystem::RemoveSolver(FluidSolver* s) { std::erase(solvers_, s); }
void FluidSystem::AddEmitter(FluidEmitter* e) {
    if (std::find(emitters_.begin(), emitters_.end(), e) == emitters_.end()) emitters_.push_back(e);
}
void FluidSystem::RemoveEmitter(FluidEmitter* e) { std::erase(emitters_, e); }
void FluidSystem::AddRenderer(FluidRenderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) renderers_.push_back(r);
}
void FluidSystem::RemoveRenderer(FluidRenderer* r) { std::erase(renderers_, r); }
void FluidSystem::AddFoam(FoamGenerator* f) {
    if (std::find(foam_.begin(), foam_.end(), f) == foam_.end()) foam_.push_back(f);
}
void FluidSystem::RemoveFoam(FoamGenerator* f) { std::erase(foam_, f); }

// The earliest registered solver wins; one already waiting to be destroyed is passed over.
FluidSolver* FluidSystem::DefaultSolver() const {
    for (FluidSolver* s : solvers_)
        if (s && !s->IsDestroyPending()) return s;
    return nullptr;
}

// Binding covers the whole list before any solver steps, so a newly bound emitter takes part in
// this very step. Looping by index tolerates lists that grow meanwhile.
void FluidSystem::FixedStep(float dt) {
    for (size_t i = 0; i < emitters_.size(); ++i) emitters_[i]->EnsureBound();
    for (size_t i = 0; i < solvers_.size(); ++i)
        if (solvers_[i]->isActiveAndEnabled()) solvers_[i]->StepSolver(dt);
}

// A separate pass, so listeners run after all enabled solvers have stepped and not between two of
// them.
void FluidSystem::AfterFixedStep() {
    for (size_t i = 0; i < solvers_.size(); ++i)
        if (solvers_[i]->isActiveAndEnabled()) solvers_[i]->DeliverContacts();
}

// Applies life writes here too, so they show in frames without a physics step.
void FluidSystem::Frame() {
    for (size_t i = 0; i < emitters_.size(); ++i) emitters_[i]->ApplyLife();
    for (size_t i = 0; i < foam_.size(); ++i)
        if (foam_[i]->isActiveAndEnabled()) foam_[i]->Simulate(Time::deltaTime);
}

void FluidSystem::Render() {
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (renderers_[i]->isActiveAndEnabled()) renderers_[i]->Draw();
    // Foam just in front of the liquid it rides on.
    float z = 0.09f;
    // Foam follows the first enabled renderer, or 0.09 when there is none. Smaller z is nearer the
    // viewer, so a drawZ of 0.09 puts foam at 0.089.
    for (FluidRenderer* r : renderers_)
        if (r->isActiveAndEnabled()) { z = r->drawZ; break; }
    for (size_t i = 0; i < foam_.size(); ++i)
        if (foam_[i]->isActiveAndEnabled()) foam_[i]->Draw(z - 0.001f);
}

// Forgets the objects without destroying them. registered_ stays set, so the system is not added
// to the world again.
void FluidSystem::Reset() {
    solvers_.clear();
    emitters_.clear();
    renderers_.clear();
    foam_.clear();
}

LF_REGISTER_COMPONENT(FluidSolver)

}  // namespace engine
