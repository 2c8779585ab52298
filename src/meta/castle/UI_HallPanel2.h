#pragma once
// A castle floor's hall panel, as far as the floors use it: its upgrade buttons, progress
// indicators and boost buttons, the timer of a running upgrade and the floor's income figures. The
// hall items, their cells and purchase come with the hall panels.
#include <string>
#include <vector>

#include "engine/kernel/object.h"

class BoostUpButton;
class UI_CastleUpgradeButton;
namespace engine {
class Button;
class Text;
}  // namespace engine

class UI_HallPanel2 : public engine::Component {
public:
    std::vector<engine::Ref<UI_CastleUpgradeButton>> upgradeButton;
    std::vector<engine::Ref<BoostUpButton>> upgradeIndicators;
    std::vector<engine::Ref<engine::Button>> boostButtons;
    engine::Ref<engine::Text> timerText;

    void SetTimer(const std::string& text);
    void SetCurrentFloorLvl(int level);
    void SetPrincessMaxCoins(int coins);
    void SetPrincessAddCoins(int coins);
    void SetPrincessAddCoinCooldown(float minutes);

    int currentFloorLvl = 0;
    int princessMaxCoins = 0;
    int princessAddCoins = 0;
    float princessAddCoinCooldown = 0;

    void Serialize(engine::Archive& ar) override;
};
