/*
 * Keeps the slow factor and passes each change to the offline-time service through Apply.
 * SetSlowMotion acts on the controller that Awake registered last, and Update runs the hold down
 * before it eases the factor.
 */
#include "actors/combat/TimeController.h"

#include "core/economy/OfflineTimeController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/math.h"

LF_REGISTER_COMPONENT(TimeController)

namespace {
engine::Ref<TimeController>& Current() {
    static engine::Ref<TimeController> c;
    return c;
}
}  // namespace

void TimeController::Serialize(engine::Archive& ar) { ar("useSlowMo", useSlowMo); }

TimeController* TimeController::Get() { return Current().get(); }

void TimeController::Awake() { Current() = this; }

void TimeController::OnDestroy() {
    // A controller that a later one has replaced must not clear the newer registration or reset
    // its factor.
    if (Current().get() != this) return;
    Current().reset();
    if (factor_ != 1) Apply(1);  // slow motion does not outlive its scene
}

void TimeController::Apply(float factor) {
    factor_ = factor;
    OfflineTimeController::SetPlayTimeScale(factor);
}

void TimeController::SetSlowMotion(float timeScale, float delay) {
    TimeController* t = Get();
    if (!t || !t->useSlowMo) return;
    t->slowMotionToNormalDelay = delay;
    t->Apply(timeScale);
}

// Reads the engine's time scale, not the factor, so a full stop at 0 also answers true.
bool TimeController::IsSlowMo() { return engine::Time::timeScale < 1; }

void TimeController::Update() {
    if (!useSlowMo) return;
    if (slowMotionToNormalDelay > 0) {
        // Unscaled time keeps the hold's length independent of the factor. The frame that uses up
        // the hold still returns, so easing begins one frame later.
        slowMotionToNormalDelay -= engine::Time::unscaledDeltaTime;
        return;
    }
    // From 0.4 with a step of 0.02 the factor goes to 0.42 and needs 0.6 unscaled seconds to reach
    // 1. MoveTowards stops exactly at 1, which ends the calls.
    if (factor_ != 1) Apply(engine::mathf::MoveTowards(factor_, 1.0f, engine::Time::unscaledDeltaTime));
}
