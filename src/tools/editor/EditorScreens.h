#pragma once
// The editor-wide values and the screens that open a record in the editing scene.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "tools/editor/EditorLevelData.h"

namespace tools::editor {

class EditorHelper;

// The values every editor scene shares for the whole run, and the hiding of the editor's controls
// while the name dialog is up.
class MainEditorUI : public engine::Component {
public:
    static inline std::string LevelName;
    static inline std::string NameCastle;
    static inline int backgroundVariant = 0;  // ChoiceBackgroundUI: BackgroundSummer 0, BackgroundWinter 1
    static inline std::vector<engine::Ref<engine::GameObject>> activeUiList;
    static inline bool hasActiveUiList = false;

    // Hides every visible direct child of this object and remembers them.
    void SetNotActive();
    // Shows what SetNotActive hid and forgets it.
    static void ShowHidden();
    // Back to the values of a fresh run (tests).
    static void ResetShared();
};

class LoadLevelEditor;
class NewUITop;

// Opens a record in the editing scene.
class ChoiceLocalLevelUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> MainScrollView;
    engine::Ref<NewUITop> newUiTop;
    engine::Ref<EditorHelper> helper;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void ClickButton(const EditorLevelData& level);
};

}  // namespace tools::editor
