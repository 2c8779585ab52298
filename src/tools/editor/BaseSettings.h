#pragma once
// The settings of an object placed in the editing scene: opening them (when the object is placed,
// picked or rebuilt) remembers where it stood and makes its bodies kinematic so it does not fall
// while it is edited; the kinds below also tell the level file what an object is.
#include <cstdint>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/math.h"

class EnvironmentDoor;
class EmitFromTemplate;

namespace engine {
class Slider;
}

namespace tools::editor {

class BaseSettingsUI;
class LinkSettingsUI;

class BaseSettings : public engine::Component {
public:
    engine::Ref<BaseSettingsUI> Settings;
    engine::Ref<engine::Slider> slider;
    engine::Ref<LinkSettingsUI> mainSettings;
    bool IsEnterTrigger = false;
    std::vector<engine::Vec2> lastPositions;

    void Serialize(engine::Archive& ar) override;
    void OnDestroy() override;

    // Open: remember the position (all the plain kind does), then the kind's own steps.
    virtual void CallSettings();
    virtual void OffSettings() {}
    void TurnOnGO();
    void TurnOffGO();
    void ToLastPosition();

protected:
    // The kind's panel of the scene's LinkSettingsUI (none for the plain kind).
    virtual BaseSettingsUI* PanelOf(LinkSettingsUI&) { return nullptr; }
    // Shows the kind's panel and makes this object the picked one; false without a panel.
    bool OpenPanel();
    void HidePanel();
    void MakeKinematic(engine::GameObject* go);
    // The panel's slider, followed while this object's settings are open.
    void ListenToSlider(void (BaseSettings::*handler)(float));
    void StopListeningToSlider();

private:
    bool listening_ = false;
    std::uint64_t sliderToken_ = 0;
};

// A pin: the panel's slider sets its bar size.
class DoorSettings : public BaseSettings {
public:
    engine::Ref<EnvironmentDoor> door;
    void CallSettings() override;
    void OffSettings() override;
    void OnDestroy() override;
    void SliderValueChanged(float value);

protected:
    BaseSettingsUI* PanelOf(LinkSettingsUI& links) override;
};

// A liquid emitter: the panel's slider sets the capacity step and the emitter's size.
class EmittersSettings : public BaseSettings {
public:
    engine::Ref<EmitFromTemplate> emitter;
    void CallSettings() override;
    void OffSettings() override;
    void OnDestroy() override;
    void SliderValueChanged(float value);
    // Steps 0-9 set the capacity and scale the object by 0.7 + 0.1 x step; other values do nothing.
    void ValueToCapacity(int value);
    int CapacityToValue(int capacity) const { return capacity; }

protected:
    BaseSettingsUI* PanelOf(LinkSettingsUI& links) override;
};

// Objects with no value to set share the "other" panel; some are held still while edited.
class OtherSettingsBase : public BaseSettings {
public:
    void CallSettings() override;
    void OffSettings() override;
    void OnDestroy() override { OffSettings(); }

protected:
    BaseSettingsUI* PanelOf(LinkSettingsUI& links) override;
    virtual void HoldStill() {}
};

class CoinsSettings : public OtherSettingsBase {
protected:
    void HoldStill() override;  // every body of the group
};
class ChestSettings : public OtherSettingsBase {
protected:
    void HoldStill() override;  // the chest's own body
};
class CargoSettings : public OtherSettingsBase {
protected:
    void HoldStill() override;  // each direct child's body
};
class DeathballSettings : public OtherSettingsBase {
protected:
    void HoldStill() override;
};
class EnemySettings : public OtherSettingsBase {};
class EnemyRatSettings : public OtherSettingsBase {};
class OtherSettings : public OtherSettingsBase {};
class BaseSettingsBackground : public BaseSettings {
public:
    void CallSettings() override {}
};

// A castle: its child "Background" is the drop area that tells whether a placed object lies inside.
class BaseSettingsCastle : public BaseSettings {
public:
    void CallSettings() override {}
    void AddTriggerColider(engine::Vec2 unused = {});
};

// Markers of the gas clouds.
class BaseGazEditor : public engine::Component {
public:
    engine::Vec2 GetPosition() const;
};
class GreenGazEditor : public BaseGazEditor {};
class FrozenGazEditor : public BaseGazEditor {};

// The layer of backdrops, castles and path points in the editing scene, which the mover never picks.
inline constexpr int kBackdropLayer = 25;

}  // namespace tools::editor
