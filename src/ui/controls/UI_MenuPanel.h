#pragma once
// The level menu: the sound, music, notification (and hidden vibration) switches with their "on" and
// "off" labels, the language choice, the packs badge, the ways out of the level, the shop and the
// partner's service links. While the menu is enabled it holds one time-stop token, so play stands
// still; disabling returns it.
#include <string>

#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/text.h"

class UI_Panel;

class UI_MenuPanel : public engine::Component {
public:
    engine::Ref<UI_Panel> menuPanel;
    engine::Ref<UI_Panel> clearUserPanel;
    engine::Ref<engine::GameObject> taptickButton;
    engine::Ref<engine::GameObject> dataDeletionButton;
    engine::Ref<engine::LocalizationParams> tapticState;
    engine::Ref<engine::LocalizationParams> notificationsState;
    engine::Ref<engine::LocalizationParams> soundState;
    engine::Ref<engine::LocalizationParams> musicState;
    engine::Ref<engine::GameObject> languageOption;
    engine::Ref<engine::Text> customerData;
    engine::Ref<engine::Animator> packsPanelAnimator;
    int timeStopId = -1;
    std::string menuOn = "Menu/on";
    std::string menuOff = "Menu/off";

    void SwitchTaptic();
    void SwitchNotifications();
    void SwitchSound();
    void SwitchMusic();
    void SetCastleLocation();
    void SetShopLocation();
    void LeftFromLevelForLife();
    void OpenShop();
    void ShowPrivacyPolicy();
    void ShowMenuPanel();
    void DataDeletion();
    void RefreshLabels();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartBadge();
    engine::Sequence PacksBadge();
};
