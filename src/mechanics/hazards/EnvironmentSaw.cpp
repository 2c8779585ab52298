/*
 * Runs the saw along one of two point lists while Update spins it separately. Action starts the
 * path sequence on the list chosen by m_SawPath, and NextPoint decides what happens once
 * StepPathIndex reports the end of the path. Switching paths means stopping that sequence and
 * starting another, because a run keeps the list it was given.
 */
#include "mechanics/hazards/EnvironmentSaw.h"

#include "core/flow/GameplayController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "mechanics/hazards/PathMove.h"

LF_REGISTER_COMPONENT(EnvironmentSaw)
LF_REGISTER_METHOD(EnvironmentSaw, SwitchSawPath)
// ChangeSawPath takes the path by number from level data.
static const int kChangeSawPathReg = (engine::TypeRegistry::AddMethod("ChangeSawPath",
                                          [](engine::Component* c, const nlohmann::json* arg) {
                                              auto* saw = dynamic_cast<EnvironmentSaw*>(c);
                                              int path = 0;
                                              // False means the call did not fit: wrong component
                                              // or an unreadable argument. A path number other
                                              // than 0 or 1 is logged and counts as handled.
                                              if (!saw || !engine::detail::ArgFrom(arg, path)) return false;
                                              if (path != 0 && path != 1) {
                                                  engine::Log::Error("EnvironmentSaw " + saw->name() +
                                                                     ": ChangeSawPath with path " +
                                                                     std::to_string(path) + "; ignored");
                                                  return true;
                                              }
                                              saw->ChangeSawPath(static_cast<EnvironmentSaw::SawPath>(path));
                                              return true;
                                          }),
                                      0);

void EnvironmentSaw::Serialize(engine::Archive& ar) {
    EnvMoveRotateKill::Serialize(ar);
    ar("sawSpeed", sawSpeed);
    ar("m_StartMovePlatform", m_StartMovePlatform);
    ar("m_ActionOnEnd", m_ActionOnEnd);
    ar("delayOnPointPath", delayOnPointPath);
    ar("pointPathDeath", pointPathDeath);
    ar("pointPathSave", pointPathSave);
    ar("m_SawPath", m_SawPath);
    ar("numberPointPathNow", numberPointPathNow);
    ar("isReverse", isReverse);
    ar("isSawSpin", isSawSpin);
}

void EnvironmentSaw::Awake() { EnvMoveRotateKill::Awake(); }

void EnvironmentSaw::Start() {
    if (m_StartMovePlatform == StartMovePlatform::OnAwakeStart) Action();
}

void EnvironmentSaw::Update() {
    CheckTrigger();
    // A sawSpeed of 1 turns 100 degrees a second, or 2 degrees in a 0.02 s frame.
    if (isSawSpin) transform().Rotate({0, 0, sawSpeed * 100 * engine::Time::deltaTime});
}

void EnvironmentSaw::Action() {
    if (m_Routine.IsRunning()) return;
    // These effects happen on the first start only, so a path switch does not repeat them. They
    // come before the empty-path check, so a saw with no points still spins in place.
    if (!actedOnce_) {
        actedOnce_ = true;
        isSawSpin = true;
        Highlight(0);
        OnObjectUsed();
        OnTurnOn();
    }
    if (CurrentPath().empty()) {
        engine::Log::Error("EnvironmentSaw " + name() + ": its path is empty; the saw stays still");
        return;
    }
    // The sequence holds a pointer to the list itself, so ChangeSawPath alone does not redirect a
    // run in progress.
    m_Routine = StartCoroutine(InPathMove(this, &CurrentPath()));
}

void EnvironmentSaw::NextPoint(int count) {
    if (!StepPathIndex(this, count)) return;
    if (m_ActionOnEnd == ActionOnEnd::OnEndPathMoveBack) {
        // Turns back one point: an index of 3 becomes 2.
        numberPointPathNow -= 1;
        isReverse = true;
        return;
    }
    numberPointPathNow += 1;
    // From here CheckActionBegin answers false.
    isStopAndDontMove = true;
    if (m_SawPath == SawPath::SavePath)
        if (GameplayController* gc = GameplayController::Get()) gc->OnConstructionMotionDone();
}

void EnvironmentSaw::SwitchSawPath() {
    m_SawPath = m_SawPath == SawPath::DeathPath ? SawPath::SavePath : SawPath::DeathPath;
    // Must come before Action, which returns at once while a run is going.
    m_Routine.Stop();
    numberPointPathNow = 0;
    isReverse = false;
    // Overrides the level's setting, so the new path is run once and not back and forth.
    m_ActionOnEnd = ActionOnEnd::OnEndPathStopAndDontMove;
    Action();
}
