/*
 * Swings the axe with one endless sequence. Awake works out two edge angles and a target rotation
 * for each, and the sequence blends towards one target at a time, flipping isReverseNow when the
 * Euler z enters that edge's window. StopAction's flag is read only at that moment.
 */
#include "mechanics/hazards/EnvironmentAxeSwaying.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(EnvironmentAxeSwaying)

void EnvironmentAxeSwaying::Serialize(engine::Archive& ar) {
    EnvMoveRotateKill::Serialize(ar);
    ar("m_StartAxeSwaying", m_StartAxeSwaying);
    ar("delayOnEdge", delayOnEdge);
    ar("axeAngleSwying", axeAngleSwying);
    ar("isReverseNow", isReverseNow);
}

void EnvironmentAxeSwaying::Awake() {
    EnvMoveRotateKill::Awake();
    // The edges are set after this call; the sequence waits delayOnEdge before it first reads
    // them.
    if (m_StartAxeSwaying == StartAxeSwaying::OnAwakeStart) Action();
    const engine::Quat rot = transform().rotation();
    const engine::Vec3 e = rot.EulerAngles();
    // With a start z of 0 and a swing of 180, the edges are -90 and 90.
    leftAngleEdge = e.z - axeAngleSwying * 0.5f;
    rightAngleEdge = e.z + axeAngleSwying * 0.5f;
    leftEdgeQuaternion = rot * engine::Quat::Euler(e.x, e.y, leftAngleEdge);
    rightEdgeQuaternion = rot * engine::Quat::Euler(e.x, e.y, rightAngleEdge);
}

bool EnvironmentAxeSwaying::LeftEdgeReached(float z, float leftAngleEdge) {
    // Blending slows as it nears the target, so the window opens 0.3 degrees early. An edge of -90
    // accepts z above 260 up to 270.3; on the right, 90 accepts 89.7 to just under 100.
    return z > 360 - std::fabs(leftAngleEdge) - 10 && z <= 360 - std::fabs(leftAngleEdge + 0.3f);
}

bool EnvironmentAxeSwaying::RightEdgeReached(float z, float rightAngleEdge) {
    return z >= std::fabs(rightAngleEdge - 0.3f) && z < std::fabs(rightAngleEdge) + 10;
}

void EnvironmentAxeSwaying::Action() { m_Routine = StartCoroutine(AxeSwying()); }

engine::Sequence EnvironmentAxeSwaying::AxeSwying() {
    co_await engine::WaitForSeconds(delayOnEdge);
    engine::Transform& tr = transform();
    for (;;) {
        const float t = speed * engine::Time::deltaTime;
        if (isReverseNow) {
            tr.SetRotation(engine::Quat::Lerp(tr.rotation(), leftEdgeQuaternion, t));
            if (LeftEdgeReached(tr.eulerAngles().z, leftAngleEdge)) {
                if (isStop) co_return;
                const engine::Vec3 e = tr.eulerAngles();
                // The next target is taken from the rotation reached: about -90 plus twice 90
                // gives about 90.
                rightEdgeQuaternion = tr.rotation() * engine::Quat::Euler(e.x, e.y, 2 * rightAngleEdge);
                isReverseNow = false;
            }
        } else {
            tr.SetRotation(engine::Quat::Lerp(tr.rotation(), rightEdgeQuaternion, t));
            if (RightEdgeReached(tr.localEulerAngles().z, rightAngleEdge)) {
                if (isStop) co_return;
                const engine::Vec3 e = tr.eulerAngles();
                leftEdgeQuaternion = tr.rotation() * engine::Quat::Euler(e.x, e.y, 2 * leftAngleEdge);
                isReverseNow = true;
            }
        }
        co_await engine::NextFrame();
    }
}
