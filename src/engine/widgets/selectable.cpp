/*
 * Tracks the pressed state of buttons and toggles and shows it on their target graphic. Pointer
 * down and up change pressed_, and ApplyLook works out the state afresh from that flag and from
 * interactability, so it can be called at any time. Clicks arrive separately: Button passes them
 * to Press, Toggle to SetIsOn, and both check that the widget is active and interactable first.
 */
#include "engine/widgets/selectable.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/toggle_group.h"

namespace engine {

LF_REGISTER_COMPONENT(Button)
LF_REGISTER_COMPONENT(Toggle)
LF_REGISTER_METHOD(Button, Press)

void ColorBlock::Serialize(Archive& ar) {
    ar("normalColor", normalColor);
    ar("highlightedColor", highlightedColor);
    ar("pressedColor", pressedColor);
    ar("selectedColor", selectedColor);
    ar("disabledColor", disabledColor);
    ar("colorMultiplier", colorMultiplier);
    ar("fadeDuration", fadeDuration);
}

void SpriteState::Serialize(Archive& ar) {
    ar("highlightedSprite", highlightedSprite);
    ar("pressedSprite", pressedSprite);
    ar("selectedSprite", selectedSprite);
    ar("disabledSprite", disabledSprite);
}

// ---------------------------------------------------------------- Selectable

void Selectable::Serialize(Archive& ar) {
    ar("interactable", interactable);
    ar("transition", transition);
    ar("targetGraphic", targetGraphic);
    ar("colors", colors);
    ar("spriteState", spriteState);
}

void Selectable::Awake() {
    // An assigned graphic wins; the one on the same object is only a fallback.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // A widget disabled while held down must not come back looking pressed.
    pressed_ = false;
    ApplyLook();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableFor(gameObject()); }

// Disabled outranks Pressed, so a widget that loses interactability during a press looks disabled
// at once. Normal covers everything else.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    return State::Normal;
}

void Selectable::ApplyLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    State st = currentState();
    switch (transition) {
        case Transition::ColorTint: {
            Color c = st == State::Disabled ? colors.disabledColor
                      : st == State::Pressed ? colors.pressedColor
                                             : colors.normalColor;
            float m = colors.colorMultiplier;
            // The multiplier applies to alpha too, and each channel is capped at 1: with a
            // multiplier of 2, the default disabled colour becomes opaque white.
            g->SetTint(Color{std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f),
                             std::min(c.a * m, 1.0f)});
            break;
        }
        case Transition::SpriteSwap: {
            auto* img = dynamic_cast<Image*>(g);
            if (!img) break;
            // The image's own sprite is remembered once, before the first swap overwrites it.
            // Reading it again later could take the pressed sprite for the normal one. From then
            // on, a sprite set directly on the image is replaced at the next call.
            if (!haveNormalSprite_) {
                normalSprite_ = img->sprite;
                haveNormalSprite_ = true;
            }
            // A state without a sprite of its own falls back to the normal one.
            const std::string& want = st == State::Disabled && !spriteState.disabledSprite.empty() ? spriteState.disabledSprite
                                      : st == State::Pressed && !spriteState.pressedSprite.empty() ? spriteState.pressedSprite
                                                                                                   : normalSprite_;
            img->sprite = want;
            break;
        }
        case Transition::None:
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // No interactability check here, unlike on pointer down: a widget disabled during the press
    // must still let go of it.
    pressed_ = false;
    ApplyLook();
}

// ---------------------------------------------------------------- Button

void Button::Serialize(Archive& ar) {
    Selectable::Serialize(ar);
    ar("onClick", onClick);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::Serialize(Archive& ar) {
    Selectable::Serialize(ar);
    ar("isOn", isOn);
    ar("graphic", graphic);
    ar("onValueChanged", onValueChanged);
    ar("group", group);
}

void Toggle::Awake() {
    // The base call is needed for the targetGraphic fallback. Registration with the group is
    // undone in OnDestroy.
    Selectable::Awake();
    if (ToggleGroup* g = group.get()) g->RegisterToggle(this);
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
}

// Leaves the old group before joining the new one. A toggle that is already on announces itself,
// since SetIsOn would return early and never tell the new group.
void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.get()) old->UnregisterToggle(this);
    group = Ref<ToggleGroup>(g);
    if (g) {
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The one toggle on in a group stays on unless the group lets all be off.
    if (isOn && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again does nothing, which also ends repeated calls coming back
    // from the group or a listener.
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    // The flag and the graphic are already up to date when the group hears of the change, and
    // listeners run after the group.
    if (on && group) group->NotifyToggleOn(this);
    onValueChanged.Invoke(isOn);
}

// The group is not told either, so the caller has to keep to its rule of one toggle on.
void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    // Only the alpha changes; the graphic's object stays active.
    if (Graphic* g = graphic.get()) g->SetCanvasAlpha(isOn ? 1.0f : 0.0f);
}

}  // namespace engine
