/*
 * Lets the first OnPress through to the assigned event and changes the look one frame later. The
 * pressed flag is also loaded from the archive, so a plate stored as pressed ignores OnPress.
 */
#include "mechanics/PressablePlate.h"

#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(PressablePlate)
LF_REGISTER_METHOD(PressablePlate, OnPress)

void PressablePlate::Serialize(engine::Archive& ar) {
    ar("activateEvent", activateEvent);
    ar("pressColor", pressColor);
    ar("colorRenderers", colorRenderers);
    ar("isPressed", isPressed);
}

void PressablePlate::OnPress() {
    if (isPressed) return;
    // Set before the event, so a listener that presses the plate again is turned away.
    isPressed = true;
    activateEvent.Invoke();
    StartCoroutine(PressLook());
}

engine::Sequence PressablePlate::PressLook() {
    co_await engine::NextFrame();
    // The tint replaces the color but keeps each sprite's own alpha, so a half-transparent sprite
    // stays so.
    for (auto& r : colorRenderers)
        if (engine::SpriteRenderer* s = r.get()) s->color = pressColor.WithAlpha(s->color.a);
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play("Press");
}
