/*
 * Counts `life` down while something touches the object and, once it is used up, swaps the whole
 * for its loose parts. Both collision callbacks feed Contact, which hands the collision to
 * Explode; Explode can also be called directly without one. `broken_` makes the break a one-time
 * event, and whatever has to outlive the object is detached from it during the break.
 */
#include "mechanics/Destructable.h"

#include <cstdio>

#include "actors/CameraController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(Destructable)
LF_REGISTER_METHOD(Destructable, SetLive)

void Destructable::Serialize(engine::Archive& ar) {
    ar("removableParts", removableParts);
    ar("destructSound", destructSound);
    ar("life", life);
    ar("hideOnDestroy", hideOnDestroy);
    ar("effects", effects);
    ar("shakePower", shakePower);
    ar("shakeTimer", shakeTimer);
    ar("explosionPower", explosionPower);
    ar("onDestroy", onDestroy);
    ar("depthDebug", depthDebug);
    ar("devidePartByTop", devidePartByTop);
}

void Destructable::Awake() {
    if (removableParts.empty()) engine::Log::Warning("Destructable " + name() + ": no loose parts");
    if (!depthDebug) return;
    for (auto& part : removableParts) {
        engine::SpriteRenderer* s = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!s) continue;
        // Two debug copies are placed at the part's position, under the same parent. With
        // devidePartByTop the first is tiled at half height, so a part with size.y 2 gets one copy
        // 1 high and one 2 high.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* copy = engine::GameObject::Create(s->name(), s->transform().parent());
            copy->transform().SetPosition(s->transform().position());
            auto* cs = copy->AddComponent<engine::SpriteRenderer>();
            cs->shape = s->shape;
            cs->sprite = s->sprite;
            cs->size = s->size;
            cs->color = s->color;
            if (i == 0 && devidePartByTop) {
                cs->drawMode = engine::SpriteDrawMode::Tiled;
                cs->size.y = s->size.y * 0.5f;
            }
        }
    }
}

void Destructable::Contact(const engine::Collision2D& c) {
    if (broken_) return;
    // Several contacts within one frame count once, so an object touched at many points does not
    // wear out faster. With life 0.2 and a fixed step of 0.02 it takes about ten counted frames of
    // contact.
    if (frame != engine::Time::frameCount) {
        frame = engine::Time::frameCount;
        life -= engine::Time::fixedDeltaTime;
    }
    if (life <= 0) Explode(&c);
}

void Destructable::Explode(const engine::Collision2D* collision, const engine::Vec3* blastOrigin) {
    if (broken_) return;
    broken_ = true;
    // Has to happen before the object is switched off below: a sound still parented to it would be
    // inactive along with it.
    if (engine::GameObject* s = destructSound.get()) {
        s->transform().SetParent(nullptr);
        s->SetActive(true);
        destructSound.reset();
    }
    gameObject()->SetActive(false);
    const engine::Vec3 own = transform().position();
    for (auto& r : removableParts) {
        engine::Rigidbody2D* part = r.get();
        if (!part) continue;
        part->transform().SetParent(nullptr);
        part->gameObject()->SetActive(true);
        // A body that is not dynamic would ignore the push that follows.
        part->SetBodyType(engine::RigidbodyType2D::Dynamic);
        const engine::Vec3 pp = part->transform().position();
        if (collision && collision->contactCount() > 0) {
            const engine::Vec2 at = collision->GetContact(0).point;
            // Points from the contact toward the object's centre and acts at the contact, so it
            // can also spin the part. A contact at (0, -1) on an object at (0, 0) with
            // explosionPower 2 gives (0, 2).
            const engine::Vec2 force = (own.xy() - at).Normalized() * explosionPower;
            char buf[96];
            std::snprintf(buf, sizeof buf, "Contacts more than 0, force: (%.2f, %.2f)", force.x, force.y);
            engine::Log::Info(buf);
            part->AddForceAtPosition(force, at);
        } else {
            engine::Vec3 from = own;
            if (collision && collision->gameObject()) from = collision->gameObject()->transform().position();
            else if (blastOrigin) from = *blastOrigin;
            // Without a contact point the direction differs from part to part. A part at (3, 4)
            // pushed from (0, 0) with explosionPower 2 gets (1.2, 1.6).
            part->AddForce((pp - from).xy().Normalized() * explosionPower);
        }
    }
    for (auto& h : hideOnDestroy)
        if (engine::GameObject* g = h.get()) g->SetActive(false);
    if (CameraController* cam = CameraController::Get()) cam->ShakeCamera(shakeTimer, shakePower);
    onDestroy.Invoke();
    for (auto& e : effects)
        if (engine::GameObject* g = e.get()) {
            // An effect parented to the switched-off object becomes active in the scene when the
            // next line detaches it.
            g->SetActive(true);
            g->transform().SetParent(nullptr);
        }
}
