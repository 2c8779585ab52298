#pragma once
// An in-scene upgrade button of a castle floor, as far as the floors use it: its cost label, its
// button, whether it leaves the upgrade to its scene binding, and the look of a running upgrade.
// The hall panels give it the rest.
#include "engine/kernel/object.h"

class PlaySound;
namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

class UI_CastleUpgradeButton : public engine::Component {
public:
    engine::Ref<engine::Text> costLabel;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Animator> animator;
    bool ignoreUpgrade = false;

    // The animator bool "BoostUp": the button offers the advertisement that finishes the upgrade.
    void BoostUpButton(bool on);

    void Serialize(engine::Archive& ar) override;
};
