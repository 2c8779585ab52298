#pragma once
// Sets an animator trigger after a random delay: DoSequence waits between minDelay and maxDelay
// seconds of scaled time (both inclusive), then sets triggerName on the animator it was given.
// Props call it from a state of their animator, so an idle loop breaks into its variation at
// uneven times.
#include <string>

#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class AnimatorSequenceTrigger : public engine::Component {
public:
    std::string triggerName;
    float minDelay = 0;
    float maxDelay = 0;

    void DoSequence(engine::Animator* animator);
    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence Trigger(engine::Ref<engine::Animator> animator, float delay);
};
