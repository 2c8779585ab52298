#pragma once
// Pressable widgets: Button and Toggle, with the looks of their states (normal, pressed, disabled)
// shown by tinting or by swapping the sprite of their target graphic. A widget is interactable when
// its own flag is on and every canvas group above it allows interaction.
#include <string>

#include "engine/kernel/persistent_event.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"

namespace engine {

class ToggleGroup;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // looks change at once here
    void Serialize(Archive& ar);
};

struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
    void Serialize(Archive& ar);
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class State { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDisable() override;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    State currentState() const;
    // Shows the look of the current state on the target graphic (the widget system calls it before
    // drawing; state changes call it at once).
    void ApplyLook();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

private:
    bool pressed_ = false;
    std::string normalSprite_;
    bool haveNormalSprite_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    PersistentEvent<> onClick;

    void Serialize(Archive& ar) override;
    void OnPointerClick(PointerEventData& data) override;
    // Presses the button from code (as a click would, if it is active and interactable).
    void Press();
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;  // shown while on
    PersistentEvent<bool> onValueChanged;
    // At most one toggle of a group is on (see ToggleGroup); set it with SetGroup.
    Ref<ToggleGroup> group;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetGroup(ToggleGroup* g);
    void OnPointerClick(PointerEventData& data) override;
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

private:
    void ShowGraphic();
};

}  // namespace engine
