#pragma once
// Fades a canvas group in and out on scaled time. Appearing activates the group's object first and
// lets it take touches at the end; disappearing stops its touches first and deactivates it at the end.
// A fade towards the side it already goes to does not restart; the other way it reverses from the
// alpha it has reached.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/canvas.h"

class CanvasGroupAppearer : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float appearSpeed = 2;     // alpha units per second
    float disappearSpeed = 2;
    bool state = false;        // true once an appear was started, false once a disappear was
    engine::SequenceHandle appearRoutine;

    void Appear();
    void Disappear();
    bool GetState() const { return state; }

    void Serialize(engine::Archive& ar) override;

private:
    void StartFade(bool appear);
    engine::Sequence Fade(bool appear, float speed);
};
