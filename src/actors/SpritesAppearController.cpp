/*
 * Fades a list of sprites together with one coroutine at a time. Appear and Disappear flip `state`
 * and hand over to StartFade, which replaces a running fade; Fade then moves the alphas frame by
 * frame and clears `appearRoutine` when it ends.
 */
#include "actors/SpritesAppearController.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(SpritesAppearController)
LF_REGISTER_METHOD(SpritesAppearController, Appear)
LF_REGISTER_METHOD(SpritesAppearController, Disappear)

void SpritesAppearController::Serialize(engine::Archive& ar) {
    ar("sprites", sprites);
    ar("maxAlpha", maxAlpha);
    ar("appearSpeed", appearSpeed);
    ar("disappearSpeed", disappearSpeed);
    ar("disappearDelay", disappearDelay);
    ar("state", state);
}

void SpritesAppearController::Appear() {
    if (state) return;
    state = true;
    StartFade(true);
}

void SpritesAppearController::Disappear() {
    if (!state) return;
    state = false;
    StartFade(false);
}

void SpritesAppearController::StartFade(bool in) {
    // Two fades at once would pull the same alphas in opposite directions. Stopping also cancels a
    // fade-out that is still waiting out its delay.
    if (appearRoutine.IsRunning()) StopCoroutine(appearRoutine);
    appearRoutine = StartCoroutine(Fade(in));
}

engine::Sequence SpritesAppearController::Fade(bool in) {
    if (!in) co_await engine::WaitForSeconds(disappearDelay);
    engine::SpriteRenderer* first = nullptr;
    for (auto& s : sprites)
        if ((first = s.get())) break;
    if (!first) {
        appearRoutine = engine::SequenceHandle();
        co_return;
    }
    const float start = first->color.a;
    const float goal = in ? maxAlpha : 0.0f;
    const float speed = in ? appearSpeed : disappearSpeed;
    for (float factor = 0; factor < 1;) {
        // At speed 2 and frames of 0.1 s the factor grows by 0.2 a frame, about five frames in
        // all; the cap makes the last step land on the goal.
        factor = std::min(1.0f, factor + speed * engine::Time::deltaTime);
        // The references are resolved again in each frame, as a sprite may go away between two of
        // them.
        for (auto& s : sprites)
            if (engine::SpriteRenderer* r = s.get()) r->color.a = engine::mathf::Lerp(start, goal, factor);
        if (factor >= 1) break;
        co_await engine::NextFrame();
    }
    appearRoutine = engine::SequenceHandle();
}
