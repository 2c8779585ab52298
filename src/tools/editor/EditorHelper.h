#pragma once
// The carrier between the editor's scenes: it survives scene loads and hands the level record and
// how to treat it to the scene loaded next.
#include <optional>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/scene.h"
#include "tools/editor/EditorLevelData.h"

namespace tools::editor {

class EditorHelper : public engine::Component {
public:
    enum class VariantLoad { baseLoad = 0, editorLoad = 1, menuLoad = 2, localLoad = 3 };

    std::optional<EditorLevelData> levelData;
    VariantLoad variant = VariantLoad::baseLoad;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    // Loads "Editor" and opens the carried record there once it has loaded.
    void BackToEditor();

    static EditorHelper* Find();

private:
    void OnSceneLoaded(const engine::SceneInfo& scene);
    engine::Event<const engine::SceneInfo&>::Token token_{};
    bool waiting_ = false;
};

}  // namespace tools::editor
