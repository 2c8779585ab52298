/*
 * Swaps a body standing on the platform with an environment object by mirroring both across the
 * platform's centre. Contacts only record the body, without parenting it as the base does. Action
 * computes both end points from the recorded body, then a sequence eases the two across and
 * reports the motion done when the body arrives.
 */
#include "mechanics/hazards/EnvirontmentRotareOnYPlatform.h"

#include <cmath>

#include "core/flow/GameplayController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"

LF_REGISTER_COMPONENT(EnvirontmentRotareOnYPlatform)

void EnvirontmentRotareOnYPlatform::Serialize(engine::Archive& ar) {
    EnvMoveRotateKill::Serialize(ar);
    ar("environtGO", environtGO);
}

void EnvirontmentRotareOnYPlatform::Awake() {
    EnvMoveRotateKill::Awake();
    if (engine::GameObject* env = environtGO.get()) {
        tr_environtGO = &env->transform();
        colliderEnvirontGO = env->GetComponent<engine::CapsuleCollider2D>();
    }
}

void EnvirontmentRotareOnYPlatform::OnCollisionEnter2D(const engine::Collision2D& collision) {
    movableTransform = BodyOf(collision);
}

void EnvirontmentRotareOnYPlatform::OnCollisionExit2D(const engine::Collision2D&) { movableTransform.reset(); }

bool EnvirontmentRotareOnYPlatform::CheckActionBegin() {
    engine::GameObject* body = movableTransform.get();
    // Needs a touching body within 3 units sideways: with the platform at x 10, from 7 to 13.
    return body && std::fabs(body->transform().position().x - transform().position().x) <= 3;
}

void EnvirontmentRotareOnYPlatform::Action() {
    engine::GameObject* body = movableTransform.get();
    if (!body) {
        engine::Log::Error("EnvirontmentRotareOnYPlatform " + name() + ": Action with no body on it; ignored");
        return;
    }
    const engine::Vec2 centre = transform().position().xy();
    const engine::Vec2 at = body->transform().position().xy();
    const bool left = at.x < centre.x;
    const float d = std::fabs(at.x - centre.x);
    // With the centre at 10, a body at 8 ends at 12. The environment object goes to the side the
    // body came from, so one at 13 ends at 7.
    endKnightPos = {left ? centre.x + d : centre.x - d, at.y};
    // tr_environtGO is a plain pointer, so the environtGO reference is tested before it, here and
    // in the sequence.
    if (environtGO && tr_environtGO) {
        const engine::Vec2 env = tr_environtGO->position().xy();
        const float e = std::fabs(env.x - centre.x);
        endEnvPos = {left ? centre.x - e : centre.x + e, env.y};
        // Off during the swap; ChangePlaceGO turns it on again when the body arrives.
        if (colliderEnvirontGO) colliderEnvirontGO->SetEnabled(false);
    }
    m_Routine = StartCoroutine(ChangePlaceGO());
}

engine::Sequence EnvirontmentRotareOnYPlatform::ChangePlaceGO() {
    // A copy, because OnCollisionExit2D clears movableTransform once the body leaves the platform
    // on its way.
    const engine::Ref<engine::GameObject> bodyRef = movableTransform;
    for (;;) {
        engine::GameObject* body = bodyRef.get();
        if (!body) co_return;
        engine::Transform& bt = body->transform();
        // Easing covers a share of what is left each frame, so arrival is a distance of 0.1 and
        // not an exact match.
        if (engine::Vec2::Distance(bt.position().xy(), endKnightPos) <= 0.1f) {
            if (colliderEnvirontGO) colliderEnvirontGO->SetEnabled(true);
            if (GameplayController* gc = GameplayController::Get()) gc->OnConstructionMotionDone();
            co_return;
        }
        const float t = speed * engine::Time::deltaTime;
        bt.SetPosition({engine::mathf::Lerp(bt.position().x, endKnightPos.x, t), endKnightPos.y, 0});
        if (environtGO && tr_environtGO) {
            const engine::Vec3 e = tr_environtGO->position();
            // Both use the same share, so they finish together: when a body crossing 4 units has
            // 0.1 left, an object crossing 6 has about 0.15.
            tr_environtGO->SetPosition({engine::mathf::Lerp(e.x, endEnvPos.x, t), endEnvPos.y, 0});
        }
        co_await engine::NextFrame();
    }
}
