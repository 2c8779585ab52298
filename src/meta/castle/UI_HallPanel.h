#pragma once
// The older single-figure hall panel: a progress mask with its percentage, the coin figure, the
// timer, the level number and five gold reserve indicators lit up to the level.
#include <string>
#include <vector>

#include "engine/kernel/object.h"

class BoostUpButton;
class UI_CastleUpgradeButton;
namespace engine {
class Animator;
class Button;
class LocalizationParams;
class RectTransform;
class Text;
}  // namespace engine

class UI_HallPanel : public engine::Component {
public:
    engine::Ref<engine::RectTransform> scaleMask;
    engine::Ref<engine::Text> scaleText, coinText, timerText, faceNumberText;
    engine::Ref<engine::LocalizationParams> levelNum;
    engine::Ref<engine::Animator> GoldReserveIndicator_1, GoldReserveIndicator_2, GoldReserveIndicator_3,
        GoldReserveIndicator_4, GoldReserveIndicator_5;
    std::vector<engine::Ref<UI_CastleUpgradeButton>> upgradeButton;
    std::vector<engine::Ref<engine::Button>> boostButtons;
    std::vector<engine::Ref<engine::GameObject>> unlockVisibleObjects;
    std::vector<engine::Ref<BoostUpButton>> upgradeIndicators;
    int lvl = 1;
    float scaleMaskFullWidth = 0;
    bool initIcaleMaskFullWidth = false;

    void SetScale(float percent);
    void SetCoinsCoint(int coins);
    void SetUpgradePirce(int price);
    void SetTimer(const std::string& text);
    void SetUpgradeLevel(int level);
    void UpdateGoldReserveIndicator();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
};
