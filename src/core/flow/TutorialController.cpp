#include "core/flow/TutorialController.h"

#include "core/flow/ActionsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "mechanics/Chain.h"
#include "mechanics/InteractableObject.h"
#include "mechanics/laser/Laser.h"
#include "mechanics/Link.h"

LF_REGISTER_COMPONENT(TutorialController)

TutorialController::Step::Step(Step&& o) noexcept : blocableObject(o.blocableObject), cutEnyRope(o.cutEnyRope) {
    for (const engine::PersistentCall& c : o.onStepEnd.persistentCalls()) onStepEnd.AddPersistent(c.target.get(), c.method, c.arg);
}

void TutorialController::Step::Serialize(engine::Archive& ar) {
    ar("blocableObject", blocableObject);
    ar("cutEnyRope", cutEnyRope);
    ar("onStepEnd", onStepEnd);
}

void TutorialController::Serialize(engine::Archive& ar) {
    ar("steps", steps);
    ar("curStep", curStep);
}

void TutorialController::OnEnable() {
    ActionsController::ActionRelease.Add(this, &TutorialController::OnActionRelease);
    Laser::OnLaserTouch.Add(this, &TutorialController::OnLaserTouch);
    InteractableObject::ObjectUsed.Add(this, &TutorialController::OnObjectUsed);
    Link::cutEvent.Add(this, &TutorialController::cutEvent);
    if (started_) return;
    started_ = true;
    for (Step& s : steps)
        if (InteractableObject* o = s.blocableObject.get()) o->Block();
    StartCoroutine(StepByStepSequence());
}

void TutorialController::OnDisable() {
    ActionsController::ActionRelease.Remove(this, &TutorialController::OnActionRelease);
    Laser::OnLaserTouch.Remove(this, &TutorialController::OnLaserTouch);
    InteractableObject::ObjectUsed.Remove(this, &TutorialController::OnObjectUsed);
    Link::cutEvent.Remove(this, &TutorialController::cutEvent);
}

void TutorialController::NextStep() { ++curStep; }

TutorialController::Step* TutorialController::Current() {
    if (curStep < 0 || curStep >= static_cast<int>(steps.size())) return nullptr;
    return &steps[static_cast<size_t>(curStep)];
}

// A step that names a mechanism, or waits for a rope cut, is not ended by a move of something else.
static bool EndsOnAnyMove(const TutorialController::Step* step) {
    return !step || (!step->blocableObject && !step->cutEnyRope);
}

void TutorialController::OnActionRelease() {
    // The release that ends a rope cut belongs to that cut, and so does the release of every later
    // frame's cut of the same parted rope while the finger stays on its fading links.
    if (cutFrame_ == engine::Time::frameCount || Chain::ReleasingCut()) return;
    if (EndsOnAnyMove(Current())) NextStep();
}

void TutorialController::OnLaserTouch() {
    if (EndsOnAnyMove(Current())) NextStep();
}

void TutorialController::OnObjectUsed(InteractableObject* used) {
    const Step* step = Current();
    if (step && used && step->blocableObject.get() == used) NextStep();
}

void TutorialController::cutEvent(engine::GameObject*) {
    // Every link of a parted rope reports: the first report of a frame is the cut.
    if (cutFrame_ == engine::Time::frameCount) return;
    cutFrame_ = engine::Time::frameCount;
    if (curStep >= 0 && curStep < static_cast<int>(steps.size()) && steps[static_cast<size_t>(curStep)].cutEnyRope) NextStep();
}

engine::Sequence TutorialController::StepByStepSequence() {
    while (curStep >= 0 && curStep < static_cast<int>(steps.size())) {
        const int s = curStep;
        if (InteractableObject* o = steps[static_cast<size_t>(s)].blocableObject.get()) o->Unblock();
        auto sameStep = [this, s] { return curStep == s; };
        co_await engine::WaitWhile(sameStep);
        Step& step = steps[static_cast<size_t>(s)];
        step.onStepEnd.Invoke();
        if (InteractableObject* o = step.blocableObject.get()) o->Block();
    }
}
