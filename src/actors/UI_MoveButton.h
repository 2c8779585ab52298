#pragma once
// An on-screen button read by name from anywhere (UI_MoveButton::GetButtonDown("strike_a")), with
// a keyboard key that answers the same queries. A press is Down from the pointer event until the
// button's second frame step after it, then Hold until the finger lifts; Release likewise lasts two
// frame steps and turns into Null. A button disabled or destroyed while pressed goes to Null, so a
// finger held through a scene switch presses nothing in the next scene.
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/kernel/object.h"
#include "engine/widgets/event_system.h"

class UI_MoveButton : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    enum class EButtonState { Down = 0, Hold = 1, Release = 2, Null = 3 };

    // --- fields, in declaration order ---
    std::string inputKey = "Left";
    std::string axis;
    float axisDirrection = 1;
    static std::vector<UI_MoveButton*> all;  // every live button, in order of creation
    EButtonState state = EButtonState::Null;
    engine::KeyCode keyCode = engine::KeyCode::NumLock;
    bool ignoreThisFrame = false;

    static bool GetButtonDown(const std::string& inputKey);
    static bool GetButtonUp(const std::string& inputKey);
    static bool GetButton(const std::string& inputKey);
    static float GetAxis(const std::string& axisName);
    static bool GetAxisDown(const std::string& axisName);
    void SetButtonState(EButtonState newState, bool skipFrame);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
};
