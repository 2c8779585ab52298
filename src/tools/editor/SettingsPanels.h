#pragma once
// The settings panels of the editing scene and the one object that links them to placed objects.
#include "engine/kernel/object.h"
#include "engine/widgets/slider.h"

namespace tools::editor {

class BaseSettings;
class LinkSettingsUI;

class BaseSettingsUI : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<LinkSettingsUI> links;

    void Serialize(engine::Archive& ar) override;
    // The remove control: hides the picked object (it leaves the level) and the panel.
    void OffGameOject();
};

// Plus and Minus step the slider (which keeps its bounds): by 0.1 for a pin's bar size...
class DoorSettingsUI : public BaseSettingsUI {
public:
    void Plus();
    void Minus();
};
// ...and by one capacity step for an emitter.
class EmitterSettingsUI : public BaseSettingsUI {
public:
    void Plus();
    void Minus();
};

class LinkSettingsUI : public engine::Component {
public:
    engine::Ref<DoorSettingsUI> doorSettingsUI;
    engine::Ref<EmitterSettingsUI> emitterSettingsUI;
    engine::Ref<BaseSettingsUI> otherSettingsUI;
    engine::Ref<BaseSettings> activeObject;

    void Serialize(engine::Archive& ar) override;
};

}  // namespace tools::editor
