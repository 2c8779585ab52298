#pragma once
// A level that teaches one move at a time. Each step may name the one mechanism the player may use
// during it: at the start every named mechanism is blocked, the current step's one is unblocked, and
// when the player's move completes the step's end actions run, its mechanism is blocked again and
// the next step begins.
//
// A step ends only on the move it names: a step naming a mechanism ends when that mechanism reports
// a completed use (a tap on a laser or a use of another mechanism does not end it); a step waiting
// for a rope cut ends on a cut; a step naming neither ends on the next lock release or laser tap.
//
// A rope cut is one move however many links it parts: its links report one by one, and the cut
// releases the action lock in the same frame, so the events of one frame's cut end at most one step,
// and only a step that waits for a cut. A release made by a rope cut never ends a step.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"

class InteractableObject;

class TutorialController : public engine::Component {
public:
    struct Step {
        engine::Ref<InteractableObject> blocableObject;  // the mechanism of the step, or none
        bool cutEnyRope = false;                         // any rope cut ends the step
        engine::PersistentEvent<> onStepEnd;

        Step() = default;
        // Steps live in the controller's list: a move keeps the actions stored with the data.
        Step(Step&& o) noexcept;
        Step& operator=(Step&&) = delete;
        void Serialize(engine::Archive& ar);
    };

    // --- fields, in declaration order ---
    std::vector<Step> steps;
    int curStep = 0;

    void NextStep();
    void cutEvent(engine::GameObject* obj);

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence StepByStepSequence();
    void OnActionRelease();
    void OnLaserTouch();
    void OnObjectUsed(InteractableObject* used);
    // The current step, or null past the end.
    Step* Current();

    bool started_ = false;
    int cutFrame_ = -1;  // the frame of the last rope cut heard
};
