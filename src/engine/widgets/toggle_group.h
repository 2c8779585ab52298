#pragma once
// A group of toggles of which at most one is on: turning one on turns the others off (each notified
// through its onValueChanged). Without allowSwitchOff a click does not turn the one on toggle off.
#include <vector>

#include "engine/kernel/object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Serialize(Archive& ar) override;
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t);  // turns every other toggle of the group off
    void SetAllTogglesOff();
    bool AnyTogglesOn() const;
    std::vector<Toggle*> toggles() const;  // registered and alive, in order of registration

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
