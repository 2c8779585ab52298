#pragma once
// Opens the editor's menu on F10 in developer runs (--dev). Made once per developer run and kept
// across scene loads; other runs never make it, so F10 does nothing there.
#include "engine/kernel/object.h"

namespace tools::editor {

class EditorOpener : public engine::Component {
public:
    static constexpr const char* kMenuScene = "EditorMenu";

    // The opener of this run, made when there is none; null outside a developer run.
    static EditorOpener* Ensure();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace tools::editor
