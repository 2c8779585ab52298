/*
 * Changes how liquids look, in two ways. The drop components find their particle effect or sprite
 * in Awake and act on it when a conversion method is called; with no target found, the call does
 * nothing. The other components work on live state: one switches a particle renderer between
 * surface and spheres, one varies bubble lifetimes, and two read solver contacts or per-particle
 * codes to react when liquids meet.
 */
#include "liquids/LiquidVisuals.h"

#include "core/rig/Core.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_particle_renderer.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(WaterVfx)
LF_REGISTER_COMPONENT(OilVfx)
LF_REGISTER_COMPONENT(GoldVfx)
LF_REGISTER_COMPONENT(WaterSR)
LF_REGISTER_COMPONENT(AcidSR)
LF_REGISTER_COMPONENT(AddWaterVfxScriptToChilds)
LF_REGISTER_COMPONENT(AddOilVfxScriptToChilds)
LF_REGISTER_COMPONENT(AddVfxToChilds)
LF_REGISTER_COMPONENT(SpheresColor)
LF_REGISTER_COMPONENT(WaterBubbles)
LF_REGISTER_COMPONENT(WaterWithLava)
LF_REGISTER_COMPONENT(FluidEmitterTrigger)

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;

namespace {
// Looks at child 0 only, and gives null when there is no child or that child carries no particle
// system; PlayOnce accepts the null.
engine::ParticleSystem* FirstChildEffect(engine::Transform& t) {
    return t.childCount() > 0 ? t.GetChild(0)->gameObject()->GetComponent<ParticleSystem>() : nullptr;
}
// An effect that is already running is left alone, so repeated conversion calls don't restart it.
void PlayOnce(ParticleSystem* ps) {
    if (ps && !ps->isPlaying()) ps->Play();
}
void Tint(engine::SpriteRenderer* sr, Color c) {
    if (sr) sr->color = c;
}
}  // namespace

void WaterVfx::Serialize(engine::Archive& ar) { ar("particleSystem", particleSystem); }
void WaterVfx::Awake() {
    // A reference set in the serialized data wins over the first child's effect.
    if (!particleSystem) particleSystem = FirstChildEffect(transform());
}
void WaterVfx::Convertation() { PlayOnce(particleSystem.get()); }
void WaterVfx::StopConvertation() {
    if (ParticleSystem* ps = particleSystem.get(); ps && ps->isPlaying()) ps->Stop();
}

void OilVfx::Serialize(engine::Archive& ar) { ar("particleSystem", particleSystem); }
void OilVfx::Awake() {
    // An assigned effect is stopped so that it waits for Convertation; one found on the first
    // child is only remembered, not stopped.
    if (ParticleSystem* ps = particleSystem.get()) ps->Stop();
    else particleSystem = FirstChildEffect(transform());
}
void OilVfx::Convertation() { PlayOnce(particleSystem.get()); }

void GoldVfx::Serialize(engine::Archive& ar) { ar("PS", PS); }
void GoldVfx::Awake() {
    if (ParticleSystem* ps = PS.get()) ps->Stop();
}
void GoldVfx::Convertation() { PlayOnce(PS.get()); }

void WaterSR::Serialize(engine::Archive& ar) { ar("spriteRenderer", spriteRenderer); }
void WaterSR::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}
void WaterSR::Convertation() { Tint(spriteRenderer.get(), Color::Black()); }

void AcidSR::Serialize(engine::Archive& ar) { ar("spriteRenderer", spriteRenderer); }
void AcidSR::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}
void AcidSR::ConvertationToWater() { Tint(spriteRenderer.get(), Color{0.2795924f, 0.5819335f, 0.9716981f, 0.7215686f}); }
void AcidSR::ConvertationToOil() { Tint(spriteRenderer.get(), Color::Black()); }

void AddWaterVfxScriptToChilds::Awake() {
    // Loops over a copy of the child list, so nothing that runs while components are added can
    // disturb the iteration. Each new WaterVfx has no assigned effect and therefore looks for one
    // on the first child of the object it was added to.
    for (engine::Transform* c : std::vector<engine::Transform*>(transform().children())) c->gameObject()->AddComponent<WaterVfx>();
}
void AddOilVfxScriptToChilds::Awake() {
    for (engine::Transform* c : std::vector<engine::Transform*>(transform().children())) c->gameObject()->AddComponent<OilVfx>();
}

void AddVfxToChilds::Serialize(engine::Archive& ar) { ar("ParticleGO", ParticleGO); }
void AddVfxToChilds::Awake() {
    if (ParticleGO.empty()) return;
    for (engine::Transform* c : std::vector<engine::Transform*>(transform().children())) {
        GameObject* copy = engine::Instantiate(ParticleGO, c);
        if (!copy) continue;
        // Position and scale are relative to the child, so the copy sits exactly on it and follows
        // its size. After the loop, temp holds the last copy made.
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->transform().SetLocalScale({1, 1, 1});
        temp = copy;
    }
}

// ---------------------------------------------------------------- spheres

void SpheresColor::Serialize(engine::Archive& ar) { ar("color", color); }

void SpheresColor::Awake() {
    particleRenderer = GetComponent<engine::FluidParticleRenderer>();
    fluidRenderer = engine::World::FindObjectOfType<engine::FluidRenderer>();
    // The starting colour is kept here because SwitchColor needs it to come back from the spheres.
    if (engine::FluidParticleRenderer* r = particleRenderer.get()) oldColor = r->color;
}

void SpheresColor::SwitchColor(bool set) {
    // Set before the renderer check, so spheres() reports the requested mode even when this object
    // has no particle renderer.
    spheres_ = !set;
    engine::FluidParticleRenderer* r = particleRenderer.get();
    if (!r) return;
    if (set) {
        r->RestoreColor();
        // Assigned after RestoreColor so that the colour saved in Awake has the last word.
        r->color = oldColor;
    } else {
        r->SetDrawAsSpheres(true, color);
    }
}

// ---------------------------------------------------------------- bubbles

void WaterBubbles::Awake() {
    // Both lists are filled in step: entry i of mainVfxes is the start lifetime of effect i, or 0
    // when that component has no particle system.
    waterVfxes.clear();
    mainVfxes.clear();
    for (WaterVfx* w : engine::World::FindObjectsOfType<WaterVfx>()) {
        waterVfxes.emplace_back(w);
        ParticleSystem* ps = w->particleSystem.get();
        mainVfxes.push_back(ps ? ps->startLifetime : 0.0f);
    }
}

void WaterBubbles::Update() {
    // Draws a new lifetime between 3 and 8 for each effect every frame, so bubbles born in
    // different frames last differently. Effects created after Awake are not in the list, and
    // destroyed ones are skipped.
    for (const engine::Ref<WaterVfx>& w : waterVfxes)
        if (WaterVfx* v = w.get())
            if (ParticleSystem* ps = v->particleSystem.get()) ps->startLifetime = engine::Random::Global().Range(3.0f, 8.0f);
}

// ---------------------------------------------------------------- water trigger against lava and acid

void WaterWithLava::Serialize(engine::Archive& ar) {
    ar("Solver", Solver);
    ar("Lava", Lava);
    ar("Water", Water);
    ar("Acid", Acid);
    ar("Rocks", Rocks);
    ar("WaterAcid", WaterAcid);
    ar("WaterTriggers", WaterTriggers);
}

void WaterWithLava::OnEnable() {
    if (engine::FluidSolver* s = Solver.get()) {
        token_ = s->onCollision.Add(this, &WaterWithLava::OnContacts);
        // The token belongs to this particular solver, so the solver is remembered apart from
        // Solver, and OnDisable unsubscribes from the right one even if Solver has been changed
        // since.
        joined_ = s;
    }
}

void WaterWithLava::OnDisable() {
    if (engine::FluidSolver* s = joined_.get()) s->onCollision.Remove(token_);
    joined_.reset();
}

void WaterWithLava::OnContacts(engine::FluidSolver* sender, const std::vector<engine::FluidContact>& contacts) {
    if (sender) HandleContacts(contacts, sender->colliderHandles());
}

// Filters the contacts down to particles touching the trigger, then acts on the first one owned by
// Lava or Acid and leaves. Nothing happens outside the Play state, or without a trigger or solver;
// of WaterTriggers, only the first entry is used.
void WaterWithLava::HandleContacts(const std::vector<engine::FluidContact>& contacts, const std::vector<engine::Collider2D*>& handles) {
    Core* core = Core::Get();
    if (!core || core->CurrentState() != Core::State::Play) return;
    engine::BoxCollider2D* trigger = WaterTriggers.empty() ? nullptr : WaterTriggers[0].get();
    engine::FluidSolver* s = Solver.get();
    if (!trigger || !s) return;
    for (const engine::FluidContact& c : contacts) {
        // Written as a negated test so that a NaN distance is rejected too. A distance of 0.0005
        // or any overlap passes, 0.001 does not.
        if (!(c.distance < 0.001f)) continue;
        if (c.other < 0 || c.other >= static_cast<int>(handles.size())) continue;
        engine::Collider2D* hit = handles[static_cast<size_t>(c.other)];
        // Compares objects instead of colliders, so a hit on another collider of the trigger's
        // object counts as well.
        if (!hit || hit->gameObject() != trigger->gameObject()) continue;
        if (c.particle < 0 || c.particle >= s->particleCount()) continue;
        const engine::ParticleInActor owner = s->particleToActor(c.particle);
        // Also what makes the comparisons below sound: an unset Lava or Acid is null and can't
        // match an owner that isn't, so Acid may be used without a further check.
        if (!owner.actor) continue;
        if (owner.actor == Lava.get()) {
            if (Lava) Lava->gameObject()->SetActive(false);
            if (Water) Water->gameObject()->SetActive(false);
            if (Rocks) Rocks->gameObject()->SetActive(true);
            // The swap happens once: with the trigger and both liquids switched off, the remaining
            // contacts of this step no longer matter.
            trigger->gameObject()->SetActive(false);
            return;
        }
        if (owner.actor == Acid.get()) {
            engine::FluidEmitter* acid = Acid.get();
            if (owner.indexInActor >= 0 && owner.indexInActor < static_cast<int>(acid->life.size()))
                acid->life[static_cast<size_t>(owner.indexInActor)] = 0;
            // The trigger stays active here, so later steps can end further acid particles, one
            // per call; setting the two speeds again changes nothing.
            acid->speed = 0;
            if (WaterAcid) WaterAcid->speed = 2;
            return;
        }
    }
}

// ---------------------------------------------------------------- acid mixed into water

void FluidEmitterTrigger::Serialize(engine::Archive& ar) { ar("Water", Water); }

void FluidEmitterTrigger::Update() {
    engine::FluidEmitter* w = Water.get();
    engine::FluidSolver* s = w ? w->boundSolver() : nullptr;
    if (!s) return;
    const int live = w->liveCount();
    const std::vector<int>& indices = w->solverIndices();
    // A slot is a position within the emitter, while the solver calls need the solver-wide index,
    // which solverIndices supplies. The second bound guards against a live count larger than that
    // table.
    for (int slot = 0; slot < live && slot < static_cast<int>(indices.size()); ++slot) {
        const int i = indices[static_cast<size_t>(slot)];
        const float code = s->GetUserData(i).x;
        // Pure water is 1 and pure acid 3, so an even blend is 2. The band takes particles with
        // roughly 35 to 65 percent acid; at 1.5, a quarter acid, a particle keeps its look.
        if (code > 1.7f && code < 2.3f) {
            s->SetViscosity(i, 0.1f);
            s->SetColor(i, Color::Black());
            w->speed = 0;
            engine::Log::Info("Acid in Water");
        }
    }
}
