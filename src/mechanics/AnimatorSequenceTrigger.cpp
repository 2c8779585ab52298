/*
 * Waits a random time, then sets one trigger on an animator. Each DoSequence call draws its own
 * delay and starts its own coroutine, so overlapping calls each set the trigger.
 */
#include "mechanics/AnimatorSequenceTrigger.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/random.h"

LF_REGISTER_COMPONENT(AnimatorSequenceTrigger)

void AnimatorSequenceTrigger::Serialize(engine::Archive& ar) {
    ar("triggerName", triggerName);
    ar("minDelay", minDelay);
    ar("maxDelay", maxDelay);
}

void AnimatorSequenceTrigger::DoSequence(engine::Animator* animator) {
    StartCoroutine(Trigger(engine::Ref<engine::Animator>(animator), engine::Random::Global().Range(minDelay, maxDelay)));
}

engine::Sequence AnimatorSequenceTrigger::Trigger(engine::Ref<engine::Animator> animator, float delay) {
    co_await engine::WaitForSeconds(delay);
    // The animator can be destroyed during the wait.
    if (engine::Animator* a = animator.get()) a->SetTrigger(triggerName);
}
