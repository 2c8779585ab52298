#pragma once
// Saving the edited level: the scene's active objects are gathered into a record, written to the
// level store and handed to the play-test.
#include <string>

#include "engine/kernel/object.h"
#include "tools/editor/EditorLevelData.h"

namespace tools::editor {

class EditorHelper;

// Once a level has a name (the carrier holds a record, or a name was given), later saves go on without
// the name dialog: saves at once and returns true then.
bool SaveAtOnceWhenNamed();

// The record of the loaded scene's active objects, in the order the searches find them.
EditorLevelData GatherLevel();

class SaveLevel : public engine::Component {
public:
    EditorLevelData emptyLevelData;
    engine::Ref<EditorHelper> helper;
    engine::Ref<engine::GameObject> ChoiceLevelName;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;  // left Control + L in the editing scene
    void SaveLevelToJson();
    // Writes emptyLevelData to the store; false, logged, when the file step fails.
    bool LevelDataToJson();
};

}  // namespace tools::editor
