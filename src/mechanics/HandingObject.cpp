/*
 * Switches a damage trigger on and off by how the object moves, and hurts what enters it. A
 * FirePit is judged by its fall speed in FixedUpdate, the Stoppable and Unstoppable types by their
 * contact normals in Touching, and both routes end in DamageTrigger. OnTriggerEnter2D then applies
 * damage by eFallingType and may start FadeOut. Separately, a liquid stopper tracks its contacts
 * in listColliders and runs LiquidStop while there are some.
 */
#include "mechanics/HandingObject.h"

#include <algorithm>
#include <string>

#include "actors/Health.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Chain.h"
#include "mechanics/Chest.h"
#include "mechanics/ISlisable.h"

LF_REGISTER_COMPONENT(HandingObject)

void HandingObject::Serialize(engine::Archive& ar) {
    ar("isGround", isGround);
    ar("isSuspension", isSuspension);
    ar("handlerChain", handlerChain);
    ar("eFallingType", eFallingType);
    ar("eType", eType);
    ar("dmgCollider", dmgCollider);
    ar("body", body);
    ar("bodyVelocityDmgLimit", bodyVelocityDmgLimit);
    ar("isLiquidStopper", isLiquidStopper);
    ar("liquidStopCollider", liquidStopCollider);
}

void HandingObject::Awake() {
    // Zero counts as not set, so a limit of exactly 0 cannot be chosen in the data.
    if (bodyVelocityDmgLimit == 0) bodyVelocityDmgLimit = -1.5f;
    if (!isSuspension && !handlerChain) eType = EType::Static;
    // This must follow the Static rule above: a chest with no chain or suspension would otherwise
    // stay Static, and Touching would ignore it.
    if (Chest* c = GetComponent<Chest>()) {
        eType = EType::Stoppable;
        chest = c;
    }
    if (!dmgCollider) engine::Log::Warning("HandingObject " + name() + ": no damage trigger, it hurts nothing");
}

void HandingObject::Start() {
    if (!body) body = GetComponent<engine::Rigidbody2D>();
}

void HandingObject::DamageTrigger(bool on) {
    engine::Collider2D* d = dmgCollider.get();
    if (!d) return;
    if (on) {
        // Made a trigger before it is enabled, so it does not become active as a solid collider.
        d->SetIsTrigger(true);
        d->SetEnabled(true);
    } else {
        d->SetIsTrigger(false);
        d->SetEnabled(false);
    }
}

void HandingObject::FixedUpdate() {
    if (eType != EType::FirePit) return;
    engine::Rigidbody2D* rb = body.get();
    // Falling at 1 unit per second or faster arms the trigger: -1.2 does, -0.5 does not. A missing
    // body counts as grounded.
    if (rb && rb->velocity().y <= -1) {
        isGround = false;
        DamageTrigger(true);
    } else {
        isGround = true;
        DamageTrigger(false);
    }
}

void HandingObject::Touching(const engine::Collision2D& c) {
    if (eType != EType::Unstoppable && eType != EType::Stoppable) return;
    for (const engine::ContactPoint2D& p : c.contacts()) {
        // A floor gives a normal near y 1 and passes, a wall gives about 0 and does not. Contacts
        // are handled in turn, so the last one sets the final state.
        if (p.normal.y > 0.5f) {
            isGround = true;
            // An AlwaysDamage object keeps its trigger as it was when it lands.
            if (eFallingType == EFallingType::DamageOnFall) DamageTrigger(false);
        } else {
            isGround = false;
            // An opened chest is not armed again.
            if (!(chest && chest->opened)) DamageTrigger(true);
        }
    }
}

void HandingObject::OnCollisionEnter2D(const engine::Collision2D& c) {
    Touching(c);
    if (isLiquidStopper && (c.layer() == 0 || c.layer() == 15)) {
        if (std::find(listColliders.begin(), listColliders.end(), engine::Ref<engine::Collider2D>(c.collider)) ==
            listColliders.end())
            listColliders.emplace_back(c.collider);
        if (!liquidStopRoutine) liquidStopRoutine = StartCoroutine(LiquidStop());
    }
}

void HandingObject::OnCollisionStay2D(const engine::Collision2D& c) { Touching(c); }

void HandingObject::OnCollisionExit2D(const engine::Collision2D& c) {
    if (!isLiquidStopper) return;
    // Colliders that no longer exist are dropped too, so they cannot keep the list from becoming
    // empty and the wait from being stopped.
    std::erase_if(listColliders, [&c](const engine::Ref<engine::Collider2D>& r) { return !r || r.get() == c.collider; });
    if (listColliders.empty()) liquidStopRoutine.Stop();
}

void HandingObject::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::Collider2D* d = dmgCollider.get();
    // The event does not say which collider of this object was entered, so the damage collider is
    // asked itself.
    if (!other || !d || !d->enabled() || !d->IsTouching(other)) return;
    engine::GameObject* target = other->gameObject();
    Health* health = target->GetComponent<Health>();
    // The collider may belong to a part of a body whose Health sits on the rigidbody's object.
    if (!health)
        if (engine::Rigidbody2D* rb = other->attachedRigidbody()) health = rb->GetComponent<Health>();
    const float vy = body ? body->velocity().y : 0.0f;
    switch (eFallingType) {
        case EFallingType::AlwaysDamage:
            if (health) health->GetDamage(1000, Health::MECHANIC);
            break;
        case EFallingType::DamageOnFall: {
            const std::string ground = isGround ? "True" : "False";
            engine::Log::Info("<color=red> TARGET </color>" + ground);
            // Downward speed is negative: with the limit -1.5, a fall at -2 hurts and one at -1
            // does not.
            if (vy <= bodyVelocityDmgLimit) {
                engine::Log::Info(isGround ? "<color=red>DAMAGE TARGET, isGround?: </color>" + ground
                                           : "<color=red>DAMAGE TARGET </color>");
                if (health) health->GetDamage(1000, Health::MECHANIC);
            }
            break;
        }
        case EFallingType::NotDamage: break;
    }
    // Once the fade runs, sliceable targets take no more hits; the Health damage above is not held
    // back by it.
    if (fadeOutRoutine.IsRunning()) return;
    // ISlisable is not a component type, so it is found by casting each component; the first match
    // takes the hit.
    for (engine::Component* comp : target->GetComponents<engine::Component>())
        if (auto* s = dynamic_cast<ISlisable*>(comp)) {
            s->OnRockDamage(10);
            fadeOutRoutine = StartCoroutine(FadeOut());
            return;
        }
}

engine::Sequence HandingObject::FadeOut() {
    auto sprites = GetComponentsInChildren<engine::SpriteRenderer>(true);
    float a = 1;
    while (a > 0) {
        // The fade takes about one second, and the last step may go below zero, hence the clamp.
        a -= engine::Time::deltaTime;
        for (engine::SpriteRenderer* s : sprites) s->color.a = std::max(0.0f, a);
        co_await engine::NextFrame();
    }
    gameObject()->SetActive(false);
}

engine::Sequence HandingObject::LiquidStop() {
    engine::Vec3 pos = transform().position();
    // Rest means half a second within 0.5 units of a reference point. A larger move sets a new
    // point and a new deadline: started at 10.0 and moved 0.6 by 10.3, it waits until 10.8.
    double deadline = engine::Time::time + 0.5;
    while (engine::Time::time < deadline) {
        co_await engine::WaitForEndOfFrame();
        if (engine::Vec3::Distance(transform().position(), pos) > 0.5f) {
            pos = transform().position();
            deadline = engine::Time::time + 0.5;
        }
    }
    if (engine::Collider2D* c = liquidStopCollider.get(); c && !c->enabled()) c->SetEnabled(true);
    if (engine::Rigidbody2D* rb = body.get()) {
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        // A kinematic body keeps its velocity, so both speeds are zeroed or it would drift on.
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
}
