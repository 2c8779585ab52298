#include "actors/combat/TimeController.h"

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
    if (Current().get() == this) Current().reset();
}

void TimeController::SetSlowMotion(float timeScale, float delay) {
    TimeController* t = Get();
    if (!t || !t->useSlowMo) return;
    engine::Time::timeScale = timeScale;
    t->slowMotionToNormalDelay = delay;
}

bool TimeController::IsSlowMo() { return engine::Time::timeScale < 1; }

void TimeController::Update() {
    if (!useSlowMo) return;
    if (slowMotionToNormalDelay > 0) {
        slowMotionToNormalDelay -= engine::Time::unscaledDeltaTime;
        return;
    }
    float& s = engine::Time::timeScale;
    // A pause (time scale 0, held by stop tokens) is not slow motion: left alone.
    if (s != 1 && s > 0) s = engine::mathf::MoveTowards(s, 1.0f, engine::Time::unscaledDeltaTime);
}
