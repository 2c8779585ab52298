#pragma once
// An in-scene upgrade button of a castle floor: its cost label, its button, whether it leaves the
// upgrade to its scene binding, the look of a running upgrade (which offers the boost
// advertisement), and the action a click runs.
#include <functional>

#include "engine/kernel/object.h"
#include "engine/widgets/event_system.h"

class PlaySound;
namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

class UI_CastleUpgradeButton : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Text> costLabel;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Animator> animator;
    bool ignoreUpgrade = false;
    std::function<void()> onClickAction;
    bool boostUp = false;  // the last boost flag

    // The animator bool "BoostUp": the button offers the advertisement that finishes the upgrade.
    void BoostUpButton(bool on);
    void AddClickAction(std::function<void()> action) { onClickAction = std::move(action); }
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnEnable() override;

    void Serialize(engine::Archive& ar) override;
};
