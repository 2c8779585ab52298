/*
 * Starts the platform's path sequence by start mode or by an outside call, and applies the
 * end-of-path rule. Action allows one run at a time and refuses an empty path; NextPoint changes
 * the index, direction or position only when StepPathIndex returns true.
 */
#include "mechanics/hazards/EnvirontmentMoveOnPointPlatform.h"

#include "core/flow/GameplayController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "mechanics/hazards/PathMove.h"

LF_REGISTER_COMPONENT(EnvirontmentMoveOnPointPlatform)

void EnvirontmentMoveOnPointPlatform::Serialize(engine::Archive& ar) {
    EnvMoveRotateKill::Serialize(ar);
    ar("m_StartMovePlatform", m_StartMovePlatform);
    ar("m_ActionOnEnd", m_ActionOnEnd);
    ar("delayOnPointPath", delayOnPointPath);
    ar("pointPath", pointPath);
    ar("numberPointPathNow", numberPointPathNow);
    ar("isReverse", isReverse);
}

void EnvirontmentMoveOnPointPlatform::Start() {
    if (m_StartMovePlatform == StartMovePlatform::OnAwakeStart) Action();
}

void EnvirontmentMoveOnPointPlatform::Action() {
    if (m_Routine.IsRunning()) return;
    if (pointPath.empty()) {
        engine::Log::Error("EnvirontmentMoveOnPointPlatform " + name() + ": its path is empty; the platform stays still");
        return;
    }
    m_Routine = StartCoroutine(InPathMove(this, &pointPath));
}

void EnvirontmentMoveOnPointPlatform::CheckTrigger() {
    if (m_StartMovePlatform != StartMovePlatform::DistanceTrigger || isStart || m_Routine.IsRunning()) return;
    Action();
    // Set even if Action refused an empty path, so this mode fires once: the error is not repeated
    // and the knight's motion is still reported done.
    isStart = true;
    if (GameplayController* gc = GameplayController::Get()) gc->OnKnightMotionDone();
}

void EnvirontmentMoveOnPointPlatform::NextPoint(int count) {
    if (!StepPathIndex(this, count)) return;
    switch (m_ActionOnEnd) {
        case ActionOnEnd::OnEndPathMoveBack:
            // An index of 3 becomes 2, and the path is walked backwards from there.
            numberPointPathNow -= 1;
            isReverse = true;
            break;
        case ActionOnEnd::OnEndPathMoveOnStartPoint:
            numberPointPathNow = 0;
            break;
        case ActionOnEnd::OnEndPathTeleportOnStartPoint:
            numberPointPathNow = 0;
            // Action never starts a run on an empty path, so front() has an entry; if its object
            // is gone, only the index returns to 0.
            if (engine::GameObject* first = pointPath.front().get()) transform().SetPosition(first->transform().position());
            break;
        case ActionOnEnd::OnEndPathStopAndDontMove:
            numberPointPathNow += 1;
            // Makes CheckActionBegin answer false from now on.
            isStopAndDontMove = true;
            if (GameplayController* gc = GameplayController::Get()) gc->OnConstructionMotionDone();
            break;
    }
}
