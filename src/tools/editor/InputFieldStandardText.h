#pragma once
// The local level list, and the level-name field of the name dialog with its default name
// "MyLevel<index>" and its accept and reject controls.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/widgets/input_field.h"
#include "tools/editor/EditorLevelData.h"

namespace tools::editor {

class LoadLocalLevels : public engine::Component {
public:
    std::vector<EditorLevelData> items;
    std::vector<std::string> dictionaryPaths;
    std::vector<std::string> pathToDelete;

    void Awake() override;
    void LoadJsonAsResource(const std::string& unused = {});
    void LoadJson() { LoadJsonAsResource(); }
    // Parses one file's text and appends the record (a text that is no level is logged, not added).
    void LoadItemAndroid(const std::string& text);
};

class InputFieldStandardText : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<LoadLocalLevels> localLevels;
    engine::Ref<engine::GameObject> acceptButton;
    engine::Ref<engine::GameObject> notAcceptButton;
    std::vector<bool> isNameUnique;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::string GetIndexNewLevel();
    // Accept only a name that is allowed as a level file name and that no local level carries.
    void ValueChangeCheck(const std::string& candidate);
    // Shows the reject control (the save refused the name).
    void ShowRejected();

private:
    bool started_ = false;
    engine::PersistentEvent<std::string>::Token token_{};
};

}  // namespace tools::editor
