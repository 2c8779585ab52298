#pragma once
// The level button grid: numbered buttons laid out in a winding path (rows left to right and right
// to left in turn) with bars joining the buttons of a row and the rows to each other.
#include <cstdint>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

class UI_MapButton : public engine::Component {
public:
    enum class State { locked = 0, unlocked = 1, selected = 2, princess = 3 };
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::GameObject> locked, selected, princess;
    int32_t number = 0;
    State state = State::locked;

    void SetNumber(int32_t n);
    void SetState1(State s);
    void Serialize(engine::Archive& ar) override;
};

class UI_MapButtonsManager : public engine::Component {
public:
    struct ButtonStruct {
        engine::Ref<UI_MapButton> button;
        engine::Ref<engine::RectTransform> rectTransform;
    };
    std::vector<ButtonStruct> Buttons;
    std::vector<engine::Ref<engine::RectTransform>> Lines;
    engine::Ref<UI_MapButton> mapButton;
    engine::Ref<engine::RectTransform> line;
    engine::Ref<engine::GameObject> linesContainer;
    engine::Ref<engine::RectTransform> rectTransform;
    int32_t buttonCount = 5;
    int32_t rowCount = 5;
    int32_t columnCount = 4;
    float plankAddedDistance = 4;
    // Sets the buttons' looks from the standard levels' progress after each rebuild.
    bool showProgress = false;

    void Rebuild();
    // Completed levels unlocked, the next selected, later princess levels princess, the rest locked.
    void ShowProgress();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
};
