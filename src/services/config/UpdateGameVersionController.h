#pragma once
// The castle's update prompt: once the remote values are in, it compares the application's version
// with the remote one and shows the update panel when a newer version exists; a forced update has
// no close button and cannot be skipped.
#include <string>

#include "engine/kernel/object.h"
#include "engine/localization/localize.h"

class UI_Panel;

class UpdateGameVersionController : public engine::Component {
public:
    enum class VersionsState { UNDEFINED = 0, EQUAL = 1, GREATER = 2, LESSER = 3 };

    engine::Ref<UI_Panel> uiPanel;
    engine::Ref<engine::LocalizationParams> currentVersion;
    engine::Ref<engine::LocalizationParams> actualVersion;
    engine::Ref<engine::GameObject> closeObject;
    static inline bool isExists = false;

    void CheckGameVersion();
    static VersionsState CheckVersion(const std::string& target, const std::string& comparable);
    void Skip();
    void GoToUpdate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& ar) override;
};
