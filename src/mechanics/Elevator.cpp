/*
 * Rides a platform between two points by a progress value from 0 to 1, with positionState naming
 * the end it is heading for. ElevatorStart chooses the end and the progress, and Update then moves
 * the platform, looks for obstacles and finishes the ride with Bounce. Collisions keep a list of
 * riders parented to the platform, which ReleaseRiders prunes by the time of their last touch. A
 * turn back is an ElevatorStart made during a ride with moveBack set first.
 */
#include "mechanics/Elevator.h"

#include <cmath>

#include "actors/LayerController.h"
#include "core/audio/RandomPlaySound.h"
#include "core/flow/ActionsController.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(Elevator)
LF_REGISTER_METHOD(Elevator, ElevatorStart)

using engine::Vec2;
using engine::Vec3;

void Elevator::Serialize(engine::Archive& ar) {
    InteractableObject::Serialize(ar);
    ar("MoweEffectTemplate", MoweEffectTemplate);
    ar("CollisionEffectTemplate", CollisionEffectTemplate);
    ar("MoweSound", MoweSound);
    ar("CollisionSound", CollisionSound);
    ar("ElevatorSprite", ElevatorSprite);
    ar("ingnorePassenger", ingnorePassenger);
    ar("elevatorSpeed", elevatorSpeed);
    ar("pathPosition", pathPosition);
    ar("endRotation", endRotation);
    ar("m_collider", m_collider);
    ar("t_motionDelay", t_motionDelay);
    ar("moveByCollision", moveByCollision);
    ar("rail", rail);
    ar("tip", tip);
}

void Elevator::Awake() {
    InitIntObject();
    startPosition = transform().position();
    // The path is an offset from the place where the lift stands at creation, not a point in the
    // world. LayOutRail needs startPosition, so it comes after this.
    endPosition = startPosition + Vec3{pathPosition.x, pathPosition.y, 0};
    startRotation = transform().rotation();
    positionState = EElevState::Start;
    if (engine::GameObject* s = ElevatorSprite.get()) ElevatorSprite_StartLocalPos = s->transform().localPosition();
    LayOutRail();
    auto make = [this](const engine::TemplateRef& t, const char* effectName) -> engine::ParticleSystem* {
        if (t.empty()) return nullptr;
        engine::GameObject* fx = engine::Instantiate(t, &transform());
        if (!fx) return nullptr;
        fx->transform().SetLocalPosition({});
        fx->SetName(effectName);
        auto* ps = fx->GetComponent<engine::ParticleSystem>();
        // The effects are made once and stopped at once, then replayed for each start, stop or
        // ride.
        if (ps) ps->Stop();
        return ps;
    };
    CollisionPS = make(CollisionEffectTemplate, "ParticleSystemForCollision");
    MowePS = make(MoweEffectTemplate, "ParticleSystemForMowe");
}

void Elevator::LayOutRail() {
    engine::SpriteRenderer* r = rail.get();
    if (!r) return;
    // The rail is drawn along the path and stays there: a rail under the moving lift would ride up
    // with it past the path's end.
    if (r->transform().parent() == &transform()) r->transform().SetParent(transform().parent());
    const Vec3 mid = startPosition + Vec3{pathPosition.x, pathPosition.y, 0} * 0.5f;
    r->transform().SetPosition({mid.x, mid.y, r->transform().position().z});
    // A path straight down gives 0 degrees and one straight up gives 180. A zero path has no
    // direction, so the angle is set to 0.
    const float angle = pathPosition.SqrLength() > 0 ? Vec2::Angle({0, -1}, pathPosition) : 0.0f;
    r->transform().SetRotation(engine::Quat::EulerZ(angle));
    const float sy = r->transform().localScale().y;
    // The sprite's size is multiplied by its scale when drawn, so the scale is divided out: a path
    // 6 long with a local scale of 2 needs size.y 3.
    if (sy != 0) r->size.y = pathPosition.Length() / sy;
}

void Elevator::Highlight() {
    if (engine::GameObject* t = tip.get()) {
        t->transform().SetRotation(engine::Quat::Euler((transform().rotation().Inverse()).EulerAngles() + Vec3{0, 0, 90}));
        t->SetActive(true);
    }
}

// The blocked and busy checks live here alone. ElevatorStart does not make them, so a rider's step
// or a turn back starts the lift regardless.
bool Elevator::TryToUse() {
    ActionsController* actions = ActionsController::Get();
    if (!actions || blocked || actions->IsBusy()) return false;
    ElevatorStart();
    return true;
}

void Elevator::StopStartEffect() {
    if (RandomPlaySound* s = CollisionSound.get()) s->RandomPlay();
    if (engine::ParticleSystem* ps = CollisionPS.get()) ps->Restart();
}

void Elevator::ElevatorStart() {
    if (engine::GameObject* t = tip.get()) t->SetActive(false);
    if (positionState == EElevState::Transition) return;
    float targetY;
    // The state switches to the new end as the ride begins, not on arrival, which is what lets a
    // second call during the ride turn it round.
    if (positionState == EElevState::End) {
        positionState = EElevState::Start;
        targetY = startPosition.y;
    } else {
        positionState = EElevState::End;
        targetY = endPosition.y;
    }
    // Equal heights count as UP, so a level path keeps that direction both ways.
    direction = transform().position().y > targetY ? Direction::DOWN : Direction::UP;
    engine::Log::Info("Elevator start");
    isInTransition = true;
    t_currentDelay = t_motionDelay;
    // Progress is measured from the end being left, so turning round mirrors it. At 0.3 of the way
    // out it becomes 0.7 of the way home, which is the same spot; a finished ride at 1 becomes 0.
    transationProgress = transationProgress > 0 ? 1 - transationProgress : 0;
    StopStartEffect();
    // A turn back belongs to the same use: the ride's sound and effect are already running and the
    // use is not reported again.
    if (!moveBack) {
        OnObjectUsed();
        if (RandomPlaySound* s = MoweSound.get()) s->RandomPlay();
        if (engine::ParticleSystem* ps = MowePS.get()) ps->Play();
    }
}

void Elevator::Update() {
    // Runs before the early return below, so riders who step off a standing lift are let go as
    // well.
    ReleaseRiders();
    if (!isInTransition) return;
    const float dt = engine::Time::deltaTime;
    // Set anew by each ElevatorStart, so a turn back also pauses before it moves.
    if (t_currentDelay > 0) {
        t_currentDelay -= dt;
        return;
    }
    const engine::Quat endRot = engine::Quat::EulerZ(endRotation);
    auto place = [&](float p) {
        const float q = engine::mathf::Clamp01(p);
        if (positionState == EElevState::End) {
            transform().SetPosition(startPosition + (endPosition - startPosition) * q);
            transform().SetRotation(engine::Quat::Slerp(startRotation, endRot, q));
        } else if (positionState == EElevState::Start) {
            transform().SetPosition(endPosition + (startPosition - endPosition) * q);
            transform().SetRotation(engine::Quat::Slerp(endRot, startRotation, q));
        }
    };
    place(transationProgress);
    // Bounce uses this small offset after arrival. It points along the ride: speed 3 on an upward
    // path gives about 0.1 up toward the end point and 0.1 down toward the start.
    const Vec2 n = pathPosition.Normalized() * (elevatorSpeed * (positionState == EElevState::End ? 0.033f : -0.033f));
    twich = {n.x, n.y, 0};
    const float now = static_cast<float>(engine::Time::time);
    // Looks for a mechanism in a small upright box 1.4 above the platform's origin, on layer 0.
    // The one-second delay matters on a level path, where the direction stays UP after turning and
    // the lift could otherwise reverse again on the next frame.
    if (!ingnorePassenger && withPassenger && direction == Direction::UP && now - collisionTime > collisionDelay) {
        const Vec3 p = transform().position();
        const std::uint32_t defaultMask = 1u << 0;
        for (engine::Collider2D* c :
             engine::Physics2D::OverlapBoxAll({p.x, p.y + passangerOffset}, {0.6f, 0.3f}, 0, defaultMask)) {
            if (c->CompareTag("Mechanism") || c->gameObject()->CompareTag("Mechanism")) {
                moveBack = true;
                ElevatorStart();
                collisionTime = now;
                break;
            }
        }
    }
    // Progress grows by a tenth of elevatorSpeed per second whatever the path's length. Speed 3
    // takes about 3.3 seconds end to end, so a longer path means a faster platform.
    if (transationProgress < 1) transationProgress = engine::mathf::Clamp01(transationProgress + dt * elevatorSpeed / 10);
    if (transationProgress >= 1) {
        place(1);  // the ride ends exactly at its end
        isInTransition = false;
        moveBack = false;
        StopStartEffect();
        if (RandomPlaySound* s = MoweSound.get()) s->Stop();
        if (engine::ParticleSystem* ps = MowePS.get()) ps->Stop();
        // A bounce still running from an earlier ride would write the sprite's position against
        // the new one.
        C_twitchPlatfort.Stop();
        C_twitchPlatfort = StartCoroutine(Bounce());
    }
}

// Pushes the sprite out along the ride and lets it settle, using one sine half-wave. The way out
// takes about 0.1 seconds (a quarter wave at 15 radians per second) and the way back about 0.2 at
// 8.
engine::Sequence Elevator::Bounce() {
    engine::GameObject* s = ElevatorSprite.get();
    if (!s) co_return;
    float p = 0;
    const Vec3 noted = s->transform().position();
    while (p < engine::kPi / 2) {
        co_await engine::WaitForEndOfFrame();
        p += engine::Time::deltaTime * 15;
        s->transform().SetPosition(noted + twich * std::sin(p));
    }
    // The return works in local coordinates, so the sprite settles at its resting offset from the
    // platform even if the lift moves again meanwhile.
    const Vec3 notedLocal = s->transform().localPosition();
    while (p < engine::kPi) {
        co_await engine::WaitForEndOfFrame();
        p += engine::Time::deltaTime * 8;
        s->transform().SetLocalPosition(ElevatorSprite_StartLocalPos +
                                        (notedLocal - ElevatorSprite_StartLocalPos) * engine::mathf::Clamp01(std::sin(p)));
    }
    // The last step usually overshoots pi, so the resting place is set exactly.
    s->transform().SetLocalPosition(ElevatorSprite_StartLocalPos);
}

void Elevator::OnCollisionEnter2D(const engine::Collision2D& c) {
    engine::Rigidbody2D* rb = c.rigidbody;
    // Riders are bodies on a killable layer; anything else may rest on the lift without being
    // carried.
    if (!rb || !LayerController::IsKillable(rb->gameObject()->layer())) return;
    const float now = static_cast<float>(engine::Time::time);
    for (Rider& r : riders_)
        if (r.body.get() == rb) {
            r.lastTouch = now;  // the same rider touching again after a short hop
            return;
        }
    riders_.push_back({rb, now});
    rb->transform().SetParent(&transform());
    withPassenger = true;
    // A rider starts a standing lift; one that lands during a ride does not turn it back.
    if (moveByCollision && !isInTransition) ElevatorStart();
}

void Elevator::OnCollisionStay2D(const engine::Collision2D& c) {
    const float now = static_cast<float>(engine::Time::time);
    for (Rider& r : riders_)
        if (r.body.get() == c.rigidbody) r.lastTouch = now;
}

void Elevator::ReleaseRiders() {
    // A rider counts as gone once it has not touched the lift for a moment: the physics loses the
    // touch for a step or two while a carried body follows the platform, and a rider hops when the
    // lift stops under him.
    const float now = static_cast<float>(engine::Time::time);
    for (auto it = riders_.begin(); it != riders_.end();) {
        engine::Rigidbody2D* rb = it->body.get();
        if (rb && now - it->lastTouch <= kRiderGrace) {
            ++it;
            continue;
        }
        // A body that has been given another parent in the meantime keeps it. One that no longer
        // exists just loses its entry.
        if (rb && rb->transform().parent() == &transform()) rb->transform().SetParent(nullptr);
        withPassenger = false;
        it = riders_.erase(it);
    }
}

void Elevator::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!isInTransition || !other) return;
    const float now = static_cast<float>(engine::Time::time);
    if (now < nCollisionTime) return;
    // The pause starts at any trigger entered during a ride, whether or not it turns the lift. A
    // touch at 10.0 makes the lift ignore others until 10.3, so one obstacle with several
    // colliders does not reverse it twice.
    nCollisionTime = now + 0.3f;
    engine::Log::Info("EnterCollision");
    const int layer = other->gameObject()->layer();
    if (layer == 0 || layer == engine::Layers::NameToLayer("Button")) {
        engine::Log::Info("Elevator touch at: " + other->gameObject()->name() + " move back");
        // Set before the call, because ElevatorStart reads it to tell a turn back from a new use.
        moveBack = true;
        ElevatorStart();
    }
}
