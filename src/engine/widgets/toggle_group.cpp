/*
 * Keeps a list of toggles and switches the others off when one goes on. Toggles have to be
 * registered first; the list holds Refs, so one destroyed without unregistering is skipped.
 */
#include "engine/widgets/toggle_group.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/selectable.h"

namespace engine {

LF_REGISTER_COMPONENT(ToggleGroup)

void ToggleGroup::Serialize(Archive& ar) { ar("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (!t) return;
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Entries whose toggle is gone are cleared out on the same occasion.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Loops over a copy, so handlers run by SetIsOn may register or unregister toggles.
    for (Toggle* t : toggles())
        if (t != on && t->isOn) t->SetIsOn(false);
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : toggles())
        if (t->isOn) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn) return true;
    return false;
}

}  // namespace engine
