/*
 * Animates a bar by moving one shared value, curPercent, and redrawing from it. A new percentage
 * replaces any running change and starts from the fill shown at that moment, so an interrupted bar
 * does not jump. The fader appears when a change starts and disappears only when one runs to its
 * end.
 */
#include "actors/BarFiller.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(BarFiller)
LF_REGISTER_METHOD(BarFiller, NewPercentSet)

void BarFiller::Serialize(engine::Archive& ar) {
    ar("fillerMask", fillerMask);
    ar("changePercentSpeed", changePercentSpeed);
    ar("curPercent", curPercent);
    ar("appearController", appearController);
    ar("maxScale", maxScale);
    ar("maxOffset", maxOffset);
}

void BarFiller::Awake() { PercentUpdate(); }

void BarFiller::PercentUpdate() {
    engine::GameObject* mask = fillerMask.get();
    if (!mask) return;
    engine::Transform& t = mask->transform();
    // With maxOffset -2 and maxScale 1, a fill of 0.25 gives offset -1.5 and scale 0.25; a full
    // bar sits at offset 0.
    t.SetLocalPosition(engine::Vec3{maxOffset - curPercent * maxOffset, 0, 0});
    const engine::Vec3 s = t.localScale();
    // The depth scale is kept (a flat zero would make the part's transform singular).
    t.SetLocalScale(engine::Vec3{maxScale * curPercent, s.y, s.z});
}

void BarFiller::NewPercentSet(float percent) {
    percent = std::max(percent, 0.0f);
    // An empty bar asked to stay empty does not bring up the fader.
    if (percent == 0 && curPercent == 0) return;
    if (SpritesAppearController* fader = appearController.get()) fader->Appear();
    // Two routines would both write curPercent; the stopped one never reaches its Disappear call.
    if (changePercentRoutine.IsRunning()) StopCoroutine(changePercentRoutine);
    changePercentRoutine = StartCoroutine(ChangePercent(percent));
}

engine::Sequence BarFiller::ChangePercent(float target) {
    const float start = curPercent;
    for (float factor = 0; factor < 1;) {
        // Capped at 1 because the unclamped blend would run past the target on a long frame.
        factor = std::min(1.0f, factor + changePercentSpeed * engine::Time::deltaTime);
        curPercent = engine::mathf::LerpUnclamped(start, target, factor);
        PercentUpdate();
        co_await engine::WaitForEndOfFrame();
    }
    if (SpritesAppearController* fader = appearController.get()) fader->Disappear();
}
