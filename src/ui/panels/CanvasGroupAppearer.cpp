/*
 * Runs at most one fade at a time on a canvas group, with Appear and Disappear flipping the state
 * flag and StartFade replacing the running Fade coroutine. The flag changes when a fade starts, so
 * GetState tells the direction, not whether the fade is finished.
 */
#include "ui/panels/CanvasGroupAppearer.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(CanvasGroupAppearer)
LF_REGISTER_METHOD(CanvasGroupAppearer, Appear)
LF_REGISTER_METHOD(CanvasGroupAppearer, Disappear)

void CanvasGroupAppearer::Serialize(engine::Archive& ar) {
    ar("canvasGroup", canvasGroup);
    ar("appearSpeed", appearSpeed);
    ar("disappearSpeed", disappearSpeed);
    ar("state", state);
}

void CanvasGroupAppearer::Appear() {
    if (state) return;
    state = true;
    StartFade(true);
}

void CanvasGroupAppearer::Disappear() {
    if (!state) return;
    state = false;
    StartFade(false);
}

void CanvasGroupAppearer::StartFade(bool appear) {
    appearRoutine.Stop();
    appearRoutine = StartCoroutine(Fade(appear, appear ? appearSpeed : disappearSpeed));
}

engine::Sequence CanvasGroupAppearer::Fade(bool appear, float speed) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) co_return;
    if (appear) group->gameObject()->SetActive(true);
    else group->blocksRaycasts = false;
    // Starting at the current alpha avoids a jump on reversal. Progress covers whatever way is
    // left, so at speed 2 a fade takes half a second even from alpha 0.5.
    const float start = group->alpha;
    const float end = appear ? 1.0f : 0.0f;
    float progress = 0;
    do {
        progress = std::min(1.0f, progress + engine::Time::deltaTime * speed);
        // The group is looked up again after each wait, since it may be destroyed in the meantime.
        if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = start + (end - start) * progress;
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);
    engine::CanvasGroup* g = canvasGroup.get();
    if (!g) co_return;
    if (appear) g->blocksRaycasts = true;
    else g->gameObject()->SetActive(false);
}
