#pragma once
// A button per local level (LoadLocalLevels::items, in their order), showing its name: in the editing
// scene a press opens the level there (ChoiceLocalLevelUI::ClickButton), in the editor's menu it
// plays the level (the carrier takes the record, LoadEditorControler::LoadLevel).
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

namespace tools::editor {

class ChoiceLocalLevelUI;
class LoadEditorControler;
class LoadLocalLevels;

class LocalLevelList : public engine::Component {
public:
    engine::TemplateRef buttonTemplate;  // a Button, with a Text below it for the name
    engine::Ref<engine::GameObject> content;
    engine::Ref<LoadLocalLevels> localLevels;
    engine::Ref<ChoiceLocalLevelUI> choice;       // set in the editing scene
    engine::Ref<LoadEditorControler> controller;  // set in the menu
    std::vector<engine::Ref<engine::GameObject>> buttons;

    void Serialize(engine::Archive& ar) override;
    void Start() override { Fill(); }
    // Makes the buttons again from the current list.
    void Fill();
};

}  // namespace tools::editor
