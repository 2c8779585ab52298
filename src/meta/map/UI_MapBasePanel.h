#pragma once
// The base of the map's point panels: a run button group, an enter button and their texts.
#include "engine/widgets/text.h"
#include "ui/panels/UI_Panel.h"

class UI_MapBasePanel : public UI_Panel {
public:
    enum class EButtonType { Run = 0, Enter = 1, Completed = 2 };
    engine::Ref<engine::GameObject> runButtons;
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::Text> playButtonText, playButtonTxt;  // not written
    engine::Ref<engine::Text> runButtonText;

    void SetRunButton(EButtonType type);
    void Serialize(engine::Archive& ar) override;
};

const char* ToString(UI_MapBasePanel::EButtonType t);
