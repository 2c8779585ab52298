/*
 * Prepares a blast at level start and carries it out once. Start collects the level's bodies,
 * creatures, breakables and plates and creates the effects in a stopped state; Explode then walks
 * those lists, skipping whatever has been destroyed since. Objects created after Start are not in
 * the lists and stay unaffected by its loops. A collision and ExplodeNow both lead to Explode,
 * which ends by destroying the pit.
 */
#include "mechanics/FirePit.h"

#include "actors/CameraController.h"
#include "actors/CreatureBase.h"
#include "actors/Health.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Destructable.h"
#include "mechanics/PressablePlate.h"

LF_REGISTER_COMPONENT(FirePit)
LF_REGISTER_METHOD(FirePit, ExplodeNow)

namespace {
constexpr int kRopeLayer = 22;
// Depth is ignored, and distances run between object positions, not collider edges, so a large
// object is in reach only when its origin is.
float Distance2D(engine::Vec3 a, engine::Vec3 b) { return engine::Vec2::Distance(a.xy(), b.xy()); }
}  // namespace

void FirePit::Serialize(engine::Archive& ar) {
    ar("ExplodeRadius", ExplodeRadius);
    ar("ExplodePower", ExplodePower);
    ar("AffectDesctructables", AffectDesctructables);
    ar("AffectPlateButtons", AffectPlateButtons);
    ar("VFXExplodeTemplate", VFXExplodeTemplate);
    ar("VFXFIreTemplate", VFXFIreTemplate);
}

// Gathered once, on the first frame, when every object of the level has been created.
void FirePit::Start() {
    if (!VFXExplodeTemplate.empty())
        if (engine::GameObject* fx = engine::Instantiate(VFXExplodeTemplate, transform().position()))
            if ((PSExplode = fx->GetComponent<engine::ParticleSystem>())) PSExplode->Stop();
    for (auto* b : engine::World::FindObjectsOfType<engine::Rigidbody2D>()) bodyes.emplace_back(b);
    for (auto* c : engine::World::FindObjectsOfType<CreatureBase>()) Creatures.emplace_back(c);
    for (auto* d : engine::World::FindObjectsOfType<Destructable>()) {
        Destructables.emplace_back(d);
        if (VFXFIreTemplate.empty()) continue;
        for (auto& part : d->removableParts) {
            // Flames are prepared two levels down: for the removable parts of a breakable that is
            // itself a removable part of another one.
            Destructable* inner = part ? part->GetComponent<Destructable>() : nullptr;
            if (!inner) continue;
            for (auto& innerPart : inner->removableParts) {
                if (!innerPart) continue;
                engine::GameObject* fx = engine::Instantiate(VFXFIreTemplate, innerPart->transform().position(),
                                                             engine::Quat::Identity(), &innerPart->transform());
                auto* ps = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr;
                if (!ps) continue;
                // The flame hangs on the part and so follows it when it flies off; it is stopped
                // here and waits for the blast to play it.
                ps->Stop();
                fx->transform().SetLocalScale({1, 1, 1});
                PSFire.emplace_back(ps);
                // Sprites grows in step with PSFire, so one index means the same part in both;
                // Explode relies on that pairing.
                Sprites.emplace_back(innerPart->GetComponent<engine::SpriteRenderer>());
            }
        }
    }
    for (auto* p : engine::World::FindObjectsOfType<PressablePlate>()) Buttons.emplace_back(p);
}

void FirePit::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (c.layer() == kRopeLayer) return;
    Explode(&c);
}

void FirePit::Explode(const engine::Collision2D* collision) {
    if (exploded_) return;
    // The flag is set before any effect, so a call back into Explode from something the blast
    // touches does nothing.
    exploded_ = true;
    const engine::Vec3 at = transform().position();
    if (engine::ParticleSystem* ps = PSExplode.get()) {
        // The effect was placed in Start, and the pit may have moved since. It has no parent, so
        // it can go on playing after the pit is destroyed.
        ps->transform().SetPosition(at);
        ps->shapeRadius = ExplodeRadius;
        ps->startSizeMultiplier *= ExplodeRadius;
        ps->Play();
    }
    // ExplodePower goes into the camera shake alone; the force on breakables and bodies below uses
    // fixed numbers.
    if (CameraController* cam = CameraController::Get()) cam->ShakeCamera(3, ExplodePower);
    if (AffectDesctructables) {
        for (auto& r : Destructables) {
            Destructable* d = r.get();
            // A breakable exactly at ExplodeRadius is still hit, as are plates, flames and
            // creatures by their own tests.
            if (!d || Distance2D(d->transform().position(), at) > ExplodeRadius) continue;
            d->explosionPower = 100;
            // Without a contact (a laser blast) the parts fly away from the pit.
            d->Explode(collision, &at);
        }
        for (size_t i = 0; i < PSFire.size(); ++i) {
            engine::ParticleSystem* ps = PSFire[i].get();
            if (ps && Distance2D(ps->transform().position(), at) <= ExplodeRadius) ps->Play();
            if (i < Sprites.size())
                if (engine::SpriteRenderer* s = Sprites[i].get()) s->color = {0.3f, 0.3f, 0.3f, 1};
        }
    }
    if (AffectPlateButtons)
        for (auto& r : Buttons)
            if (PressablePlate* p = r.get(); p && Distance2D(p->transform().position(), at) <= ExplodeRadius) p->OnPress();
    for (auto& r : bodyes) {
        engine::Rigidbody2D* b = r.get();
        if (!b) continue;
        const engine::Vec3 dir = engine::Random::Global().OnUnitSphere();
        // There is no radius test here, so bodies are pushed at any distance. The push is a random
        // part of length 10 at most plus the offset from the pit: a body 3 to the right with a
        // random direction of (0, 1, 0) gets (3, 10).
        const engine::Vec2 push = engine::Vec2{dir.x, dir.y} * 10 + (b->transform().position() - at).xy();
        b->AddForce(push, engine::ForceMode2D::Impulse);
    }
    for (auto& r : Creatures) {
        CreatureBase* c = r.get();
        if (!c || Distance2D(c->transform().position(), at) > ExplodeRadius) continue;
        c->GetDamage(Health::HOT);
        // Die follows the damage call directly, so the creature's death does not hinge on how much
        // that damage takes away.
        c->Die();
    }
    Destroy(gameObject());
}
