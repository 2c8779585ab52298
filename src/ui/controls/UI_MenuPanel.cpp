/*
 * Drives the settings menu. Opening it takes a stop on the OfflineTimeController, and closing
 * gives that stop back by its id. A switch flips a value in SettingsController and then redraws
 * the four labels from there, so the menu keeps no copy of the settings. The packs badge is worked
 * out by a coroutine at each opening and again when the no-ads purchase is reported. The remaining
 * methods pass presses on to the scene loader, the partner SDK or another panel.
 */
#include "ui/controls/UI_MenuPanel.h"

#include "core/device/SettingsController.h"
#include "core/economy/OfflineTimeController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "services/PartnerSdk.h"
#include "services/shop/PurchaseManager.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_MenuPanel)
LF_REGISTER_METHOD(UI_MenuPanel, SwitchTaptic)
LF_REGISTER_METHOD(UI_MenuPanel, SwitchNotifications)
LF_REGISTER_METHOD(UI_MenuPanel, SwitchSound)
LF_REGISTER_METHOD(UI_MenuPanel, SwitchMusic)
LF_REGISTER_METHOD(UI_MenuPanel, SetCastleLocation)
LF_REGISTER_METHOD(UI_MenuPanel, SetShopLocation)
LF_REGISTER_METHOD(UI_MenuPanel, LeftFromLevelForLife)
LF_REGISTER_METHOD(UI_MenuPanel, OpenShop)
LF_REGISTER_METHOD(UI_MenuPanel, ShowPrivacyPolicy)
LF_REGISTER_METHOD(UI_MenuPanel, ShowMenuPanel)
LF_REGISTER_METHOD(UI_MenuPanel, DataDeletion)

void UI_MenuPanel::Serialize(engine::Archive& ar) {
    ar("menuPanel", menuPanel);
    ar("clearUserPanel", clearUserPanel);
    ar("taptickButton", taptickButton);
    ar("dataDeletionButton", dataDeletionButton);
    ar("tapticState", tapticState);
    ar("notificationsState", notificationsState);
    ar("soundState", soundState);
    ar("musicState", musicState);
    ar("languageOption", languageOption);
    ar("customerData", customerData);
    ar("packsPanelAnimator", packsPanelAnimator);
    ar("menuOn", menuOn);
    ar("menuOff", menuOff);
}

void UI_MenuPanel::Awake() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    // The language option is hidden for this one store type; without configs it stays as the scene
    // has it.
    if (configs && static_cast<int>(configs->storeInfo.GetStoreType()) == 3 && languageOption) languageOption->SetActive(false);
    // This button and the next are hidden whatever the configs say, and nothing in this class
    // shows them again.
    if (taptickButton) taptickButton->SetActive(false);
    if (dataDeletionButton) dataDeletionButton->SetActive(false);
    // The answer may come after the menu is gone, so the callback holds a Ref to the text and not
    // the menu itself.
    engine::Ref<engine::Text> contact = customerData;
    PartnerSdk::Get().RequestCustomerContact([contact](bool ok, const std::string& text) {
        engine::Text* t = contact.get();
        if (!t) return;
        // A failed request hides the text, so no stale or placeholder contact is left on screen.
        t->gameObject()->SetActive(ok);
        if (!ok) return;
        // The partner's text is shown as it comes: no markup is read from it.
        t->supportRichText = false;
        t->text = text;
    });
}

void UI_MenuPanel::OnEnable() {
    StartBadge();
    RefreshLabels();
    if (OfflineTimeController* clock = CoreSingleton<OfflineTimeController>::Get()) {
        // Gives back a stop still held from before; otherwise its id would be overwritten below
        // and could no longer be released.
        if (timeStopId != -1) clock->ReleaseStopGame(timeStopId);
        timeStopId = clock->AddStopGame();
    }
    PurchaseManager::OnNoAdsBought.Add(this, &UI_MenuPanel::StartBadge);
}

void UI_MenuPanel::OnDisable() {
    if (timeStopId != -1)
        if (OfflineTimeController* clock = CoreSingleton<OfflineTimeController>::Get()) clock->ReleaseStopGame(timeStopId);
    // -1 means that no stop is held. It is restored even when the clock is already gone, so a
    // later opening does not release an old id.
    timeStopId = -1;
    PurchaseManager::OnNoAdsBought.Remove(this, &UI_MenuPanel::StartBadge);
}

void UI_MenuPanel::StartBadge() { StartCoroutine(PacksBadge()); }

engine::Sequence UI_MenuPanel::PacksBadge() {
    // The purchase and level state is read at the end of the frame, after the frame's other work.
    // The animator is fetched after the wait because it may have gone meanwhile.
    co_await engine::WaitForEndOfFrame();
    engine::Animator* badge = packsPanelAnimator.get();
    if (!badge) co_return;
    const PurchaseManager* purchases = CoreSingleton<PurchaseManager>::Get();
    // One reason is enough to hide the badge. With next level 3, no no-ads purchase and the key
    // present it shows; with next level 0 it is hidden whatever the rest says. A missing
    // PurchaseManager counts as nothing bought.
    const bool hide = LevelsManager::GetNextLevel(LevelData::LevelType::STANDART) <= 0 || (purchases && purchases->noADS) ||
                      !engine::Prefs::HasKey("FirstTimeCounterStarter");
    badge->gameObject()->SetActive(!hide);
    if (hide) co_return;
    // The bool is set before the trigger, so the transition started by "Set" already sees which
    // pack to show.
    badge->SetBool("StarterPack", purchases && purchases->starterPackLastChanceFailed);
    badge->SetTrigger("Set");
}

void UI_MenuPanel::RefreshLabels() {
    // Puts the on or off wording into the "state" parameter of a localized text; a label missing
    // from the scene is skipped.
    auto label = [this](engine::LocalizationParams* p, bool on) {
        if (p) p->SetParameterValue("state", on ? menuOn : menuOff, true);
    };
    label(tapticState.get(), SettingsController::VibrationOn());
    label(notificationsState.get(), SettingsController::NotificationsOn());
    label(soundState.get(), SettingsController::soundsOn);
    label(musicState.get(), SettingsController::musicOn);
}

void UI_MenuPanel::SwitchTaptic() {
    // The value goes through the setter and is read back for the label, so the menu shows what the
    // setter kept. The other three switches work alike.
    SettingsController::SetVibrationOn(!SettingsController::VibrationOn());
    RefreshLabels();
}
void UI_MenuPanel::SwitchNotifications() {
    SettingsController::SetNotificationsOn(!SettingsController::NotificationsOn());
    RefreshLabels();
}
void UI_MenuPanel::SwitchSound() {
    SettingsController::SetSoundsOn(!SettingsController::soundsOn);
    RefreshLabels();
}
void UI_MenuPanel::SwitchMusic() {
    SettingsController::SetMusicOn(!SettingsController::musicOn);
    RefreshLabels();
}

void UI_MenuPanel::SetCastleLocation() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->SetLocationCastle();
}
void UI_MenuPanel::SetShopLocation() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->SetLocationShop();
}
void UI_MenuPanel::LeftFromLevelForLife() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LeftFromLevelForLife();
}
void UI_MenuPanel::OpenShop() {
    // The shop window comes with the shop's own screens; until then the shop scene is the shop.
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadShop();
}
void UI_MenuPanel::ShowPrivacyPolicy() { PartnerSdk::Get().ShowPrivacyPolicy(); }
void UI_MenuPanel::ShowMenuPanel() {
    if (UI_Panel* p = menuPanel.get()) p->Show();
}
void UI_MenuPanel::DataDeletion() {
    // Only opens the panel; nothing is deleted by this press.
    if (UI_Panel* p = clearUserPanel.get()) p->Show();
}
