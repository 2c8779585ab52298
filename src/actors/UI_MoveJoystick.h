#pragma once
// The on-screen stick, read by name from anywhere: UI_MoveJoystick::GetDirrection("move") gives the
// last direction the stick "move" published (length 0 to 1, zero when there is none). Dragging the
// knob gives a direction proportional to its offset from rest, length 1 at `joyDistance` and beyond,
// published at the finger's event; released, the direction is zero at once while the knob glides
// back; at rest the keyboard's axes "Horizontal" and "Vertical" steer it.
//
// The knob is `m_rect`: the component's own rectangle unless the template names another. A stick
// on its drawn base with the knob as a child takes a press anywhere on the base, and the knob jumps
// under the finger; `startPos` and the knob's travel are then in the base's units.
//
// A stick that is destroyed or disabled publishes zero under its name (the entry stays), so a finger
// held through a scene switch walks nothing in the next scene; it removes only its own registration.
#include <map>
#include <string>

#include "engine/kernel/object.h"
#include "engine/widgets/event_system.h"

namespace engine {
class RectTransform;
}

class UI_MoveJoystick : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler {
public:
    enum class EJoystickState { Normal = 0, Return = 1, Drag = 2 };

    // --- fields, in declaration order ---
    float joyDistance = 150;
    EJoystickState joystickState = EJoystickState::Normal;
    engine::Vec3 startPos;  // the knob's rest position, in its parent's units
    engine::Vec2 joyDirrection;
    engine::Ref<engine::RectTransform> m_rect;  // the knob: its own rectangle unless set
    std::string joyName = "move";
    static std::map<std::string, engine::Vec2> joyDir;
    static std::map<std::string, UI_MoveJoystick*> all;
    float lastDownTime = 0;

    static engine::Vec2 GetDirrection(const std::string& joyName);
    // Pressed in this very frame (also when game time stands still): a key went down in this
    // frame's stick step, or a finger pressed the stick after the last frame's updates.
    static bool IsDown(const std::string& joyName);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Transform& Knob();
    void MarkDown(int frame);
    void DragTo(engine::Vec2 screen);
    void Publish();
    bool Registered() const;
    int lastDownFrame_ = -1;
};
