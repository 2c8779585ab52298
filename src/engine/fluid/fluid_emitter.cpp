/*
 * Ties an emitter to a range of particles in a solver and keeps them in step with its life array.
 * Binding is lazy: the accessors go through EnsureBound, which finds a solver, reserves the range
 * and lays out the starting block. From then on slots below live_ are the live ones, and SwapSlots
 * keeps them packed while each particle keeps its solver index. StepEmitter ages and emits,
 * ApplyLife turns life values into deaths and revivals, and SyncActive passes the enabled state on
 * to the particles.
 */
#include "engine/fluid/fluid_emitter.h"

#include <cmath>
#include <string>

#include "engine/kernel/archive.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"

namespace engine {

FluidMaterial* FluidMaterial::ForLayer(int layer) {
    // Layer 10 needs no case, since Water is the starting name.
    const char* name = "Water";
    switch (layer) {
    case 9: name = "Lava"; break;
    case 13: name = "Acid"; break;
    case 14: name = "Oil"; break;
    case 19: name = "Gas"; break;
    default: break;
    }
    return Resources::Load<FluidMaterial>(std::string("Fluid/Materials/") + name);
}

void FluidEmitter::Serialize(Archive& ar) {
    ar("blueprint", blueprint);
    ar("material", material);
    ar("solver", solver);
    ar("speed", speed);
}

// Sizes the life array without binding, so life can be edited first; EnsureBound then starts the
// slots from those values.
void FluidEmitter::Awake() {
    FluidSystem::Get().AddEmitter(this);
    EnsureLifeArray();
}

// Before binding SyncActive does nothing, and EnsureBound reads the enabled state afresh.
void FluidEmitter::OnEnable() {
    simActive_ = true;
    SyncActive();
}

void FluidEmitter::OnDisable() {
    simActive_ = false;
    SyncActive();
}

void FluidEmitter::OnDestroy() {
    if (solver_) {
        solver_->FreeRange(first_, capacity_);
        std::erase(solver_->emitters_, this);
    }
    solver_ = nullptr;
    FluidSystem::Get().RemoveEmitter(this);
}

// Unlike OnDestroy, this neither frees the range nor leaves the solver's list, so that is up to
// the caller. The life array stays, and a later binding starts from it.
void FluidEmitter::Unbind() {
    solver_ = nullptr;
    first_ = -1;
    live_ = 0;
    indices_.clear();
}

int FluidEmitter::kind() const { return gameObject() ? gameObject()->layer() : 0; }

// Does not bind: an unbound emitter reports the size its life array would bind with.
int FluidEmitter::slotCount() {
    EnsureLifeArray();
    return solver_ ? capacity_ : static_cast<int>(life.size());
}

int FluidEmitter::liveCount() {
    EnsureBound();
    return live_;
}

const std::vector<int>& FluidEmitter::solverIndices() {
    EnsureBound();
    return indices_;
}

FluidSolver* FluidEmitter::boundSolver() {
    EnsureBound();
    return solver_;
}

Vec3 FluidEmitter::GetSlotPosition(int slot) {
    // EnsureBound has to run before the range test, because it sets capacity_ and indices_.
    if (!EnsureBound() || slot < 0 || slot >= capacity_) return {};
    return solver_->GetPosition(indices_[static_cast<size_t>(slot)]);
}

void FluidEmitter::TeleportSlot(int slot, Vec3 position) {
    if (!EnsureBound() || slot < 0 || slot >= capacity_) return;
    solver_->Teleport(indices_[static_cast<size_t>(slot)], position);
}

void FluidEmitter::TeleportAll(Vec3 position) {
    if (!EnsureBound()) return;
    // Dropped on one point the particles would start fully crowded and burst apart. They are laid
    // out instead as a disc at the rest spacing around the point (a sunflower spiral, slot 0 at the
    // centre), which is the same body of liquid appearing where it was put.
    const float sp = 1.5f * solver_->particleRadius;
    const float golden = 2.39996323f;
    for (int slot = 0; slot < capacity_; ++slot) {
        // The radius grows with the square root of the slot, giving each particle the same area:
        // pi * 0.56^2, about 0.985 of one spacing squared. Turning by the golden angle keeps the
        // arms from lining up.
        float r = sp * 0.56f * std::sqrt(static_cast<float>(slot));
        float a = golden * static_cast<float>(slot);
        Vec3 p{position.x + r * std::cos(a), position.y + r * std::sin(a), position.z};
        solver_->Teleport(indices_[static_cast<size_t>(slot)], p);
    }
}

void FluidEmitter::SetBlueprint(FluidBlueprint* bp) {
    if (solver_) {
        Log::Warning("FluidEmitter " + name() + ": blueprint changed after binding; kept the old capacity");
        return;
    }
    blueprint = AssetRef<FluidBlueprint>(bp);
    // EnsureLifeArray refills only when the size differs, so without this a new blueprint of equal
    // capacity would keep the old lives.
    life.clear();
    EnsureLifeArray();
}

const FluidMaterial* FluidEmitter::resolvedMaterial() {
    if (FluidMaterial* m = material.get()) return m;
    return FluidMaterial::ForLayer(kind());
}

// Once bound, the size is fixed by the reserved range and this does nothing. Before that, edited
// lives survive as long as their count matches the blueprint's capacity.
void FluidEmitter::EnsureLifeArray() {
    if (solver_) return;
    const FluidBlueprint* bp = blueprint.get();
    int cap = bp ? std::max(0, bp->capacity) : 0;
    if (static_cast<int>(life.size()) != cap) life.assign(static_cast<size_t>(cap), bp && bp->startFilled ? bp->lifetime : 0.0f);
}

// Returns true at once when bound. Otherwise the solver is the assigned one, else one found in the
// parents, else the system's default. An object being destroyed is refused, so a late accessor
// call cannot reserve a new range.
bool FluidEmitter::EnsureBound() {
    if (solver_) return true;
    if (!gameObject() || IsDestroyPending()) return false;
    FluidSolver* s = solver.get();
    if (!s) s = GetComponentInParent<FluidSolver>();
    if (!s) s = FluidSystem::Get().DefaultSolver();
    if (!s) return false;
    EnsureLifeArray();
    capacity_ = static_cast<int>(life.size());
    // Binding goes on with an empty range, so the error appears once per binding and not on each
    // access.
    if (capacity_ == 0) {
        Log::Error("FluidEmitter " + name() + ": no blueprint capacity ('" + blueprint.path() + "'); it holds no particles");
    }
    solver_ = s;
    first_ = s->AllocateRange(this, capacity_);
    indices_.resize(static_cast<size_t>(capacity_));
    for (int i = 0; i < capacity_; ++i) indices_[static_cast<size_t>(i)] = first_ + i;
    material_ = s->MaterialIndex(resolvedMaterial());
    s->emitters_.push_back(this);
    SpawnBlock();
    // With no live slots, ApplyLife treats those with positive life as revived and packs them to
    // the front. Lives {0, 5, 5} become {5, 5, 0}, with the indices moved along.
    live_ = 0;
    simActive_ = isActiveAndEnabled();
    ApplyLife();
    SyncActive();
    return true;
}

// Centres a grid on the emitter and turns it by the emitter's angle. A capacity of 120 without set
// columns gives 11 columns and 11 rows, with columns from -5 to +5 spacings. Dead slots are placed
// too, since a revival reuses the particle's position; all start inactive until ApplyLife picks
// the live ones.
void FluidEmitter::SpawnBlock() {
    const FluidBlueprint* bp = blueprint.get();
    ParticleFluid& core = solver_->core_;
    const float sp = 1.5f * solver_->particleRadius;  // the rest spacing: 0.75 diameter
    int cols = bp && bp->columns > 0 ? bp->columns : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(capacity_))));
    // Keeps the division below valid when the capacity is 0.
    cols = std::max(1, cols);
    int rows = (capacity_ + cols - 1) / cols;
    Vec3 origin = transform().position();
    float angle = transform().eulerAngles().z;
    for (int i = 0; i < capacity_; ++i) {
        int c = i % cols, r = i / cols;
        Vec2 local{(static_cast<float>(c) - 0.5f * static_cast<float>(cols - 1)) * sp,
                   (static_cast<float>(r) - 0.5f * static_cast<float>(rows - 1)) * sp};
        int idx = indices_[static_cast<size_t>(i)];
        core.Spawn(idx, origin.xy() + Vec2::Rotate(local, angle), {}, material_);
        core.SetActive(idx, false);
    }
}

// Index and life must move together, and the solver must be told, or its record of which slot owns
// a particle would go stale. Solver indices themselves do not change.
void FluidEmitter::SwapSlots(int a, int b) {
    if (a == b) return;
    std::swap(indices_[static_cast<size_t>(a)], indices_[static_cast<size_t>(b)]);
    std::swap(life[static_cast<size_t>(a)], life[static_cast<size_t>(b)]);
    solver_->SetSlot(indices_[static_cast<size_t>(a)], this, a);
    solver_->SetSlot(indices_[static_cast<size_t>(b)], this, b);
}

void FluidEmitter::SyncActive() {
    if (!solver_) return;
    ParticleFluid& core = solver_->core_;
    for (int s = 0; s < capacity_; ++s) core.SetActive(indices_[static_cast<size_t>(s)], simActive_ && s < live_);
}

// Brings the live range in line with the life values: first deaths, then revivals, then events.
// The two life tests are exact opposites, so a NaN life counts as dead in both.
void FluidEmitter::ApplyLife() {
    if (!solver_) return;
    if (static_cast<int>(life.size()) != capacity_) {
        Log::Error("FluidEmitter " + name() + ": life array of " + std::to_string(life.size()) + " entries for " +
                   std::to_string(capacity_) + " slots; resized");
        life.resize(static_cast<size_t>(capacity_), 0.0f);
    }
    ParticleFluid& core = solver_->core_;
    // Ended particles: walk down, so the live slot swapped in from the end is already checked.
    struct Killed { int slot, index; };
    // The first 16 deaths are kept on the stack; the vector allocates only beyond that.
    Killed killed[16];
    int nKilled = 0;
    std::vector<Killed> more;
    for (int s = live_ - 1; s >= 0; --s) {
        if (life[static_cast<size_t>(s)] > 0) continue;
        // Read before the swap, after which slot s holds another particle. With lives {0, 3, 0,
        // 4}, slot 2 swaps with 3, then slot 0 with 2, leaving {4, 3, 0, 0} and two live.
        int idx = indices_[static_cast<size_t>(s)];
        SwapSlots(s, live_ - 1);
        --live_;
        core.SetActive(idx, false);
        core.SetVelocity(idx, {});
        if (nKilled < 16) killed[nKilled++] = {s, idx};
        else more.push_back({s, idx});
    }
    // Revived slots: walk up, moving each into the first dead slot.
    for (int s = live_; s < capacity_; ++s) {
        if (!(life[static_cast<size_t>(s)] > 0)) continue;
        int idx = indices_[static_cast<size_t>(s)];
        SwapSlots(s, live_);
        ++live_;
        // A revived particle starts at rest where it last was.
        core.Spawn(idx, core.Position(idx), {}, material_);
        core.SetActive(idx, simActive_);
    }
    // Raised last, when slots and counts are consistent again, so a handler can read the emitter.
    // The slot reported is the one held at death, which another particle may now occupy.
    for (int i = 0; i < nKilled; ++i) onParticleKilled.Invoke(this, killed[i].slot, killed[i].index);
    for (const Killed& k : more) onParticleKilled.Invoke(this, k.slot, k.index);
}

void FluidEmitter::StepEmitter(float dt) {
    if (!solver_) return;
    const FluidBlueprint* bp = blueprint.get();
    // Comes before the speed test so that an emitter that has stopped emitting still ages. Life is
    // only lowered here; the death itself waits for ApplyLife.
    if (bp && bp->ages)
        for (int s = 0; s < live_; ++s) life[static_cast<size_t>(s)] -= dt;
    if (speed <= 0 || !simActive_) return;
    // Only dead slots whose life is still 0 are free; a slot given a positive life is revived instead.
    ParticleFluid& core = solver_->core_;
    const float sp = 1.5f * solver_->particleRadius;
    // Counts distance travelled by the stream, one row per spacing. With speed 3, dt 0.02 and
    // spacing 0.1, the second step reaches 0.12, emits a row and carries 0.02 over.
    emitAccum_ += speed * dt;
    const int width = std::max(1, bp ? bp->emitWidth : 3);
    const float lifetime = bp ? bp->lifetime : 1000.0f;
    Vec3 origin = transform().position();
    Vec3 up3 = transform().up(), right3 = transform().right();
    Vec2 up = up3.xy().Normalized(), right = right3.xy().Normalized();
    // An axis pointing along z has no direction in the plane, so a default one stands in.
    if (up == Vec2{}) up = {0, 1};
    if (right == Vec2{}) right = {1, 0};
    while (emitAccum_ >= sp) {
        // Subtracted before placing the row, so that the remainder is how far the row has already
        // moved along up. This keeps rows evenly spaced whatever the step length.
        emitAccum_ -= sp;
        if (live_ >= capacity_) break;
        for (int j = 0; j < width && live_ < capacity_; ++j) {
            // The first dead slot is taken without a look at its life, so slots given life by hand
            // need ApplyLife to run before this.
            int s = live_;
            int idx = indices_[static_cast<size_t>(s)];
            Vec2 p = origin.xy() + right * ((static_cast<float>(j) - 0.5f * static_cast<float>(width - 1)) * sp) +
                     up * emitAccum_;
            life[static_cast<size_t>(s)] = lifetime;
            core.Spawn(idx, p, up * speed, material_);
            ++live_;
        }
    }
    // A full emitter drops its carry, so freed slots do not release a burst of saved-up rows.
    if (live_ >= capacity_) emitAccum_ = 0;
}

LF_REGISTER_COMPONENT(FluidEmitter)
LF_REGISTER_ASSET(FluidMaterial)
LF_REGISTER_ASSET(FluidBlueprint)

}  // namespace engine
