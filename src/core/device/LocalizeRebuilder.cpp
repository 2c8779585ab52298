/*
 * Rebuilds a RectTransform's layout at the end of the frame, after each enable and each localize
 * event. The last component here forces a language when it awakes.
 */
#include "core/device/LocalizeRebuilder.h"

#include "core/device/LocalizationsController.h"
#include "engine/localization/localization_manager.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/layout.h"

LF_REGISTER_COMPONENT(LocalizeRebuilder)
LF_REGISTER_METHOD(LocalizeRebuilder, SwitchLanguage)
LF_REGISTER_COMPONENT(ForceSetLang)
LF_REGISTER_COMPONENT(ForceUpdateControll)

void LocalizeRebuilder::Start() {
    if (!rt) rt = GetComponent<engine::RectTransform>();
}

void LocalizeRebuilder::OnEnable() {
    token_ = engine::LocalizationManager::OnLocalizeEvent.Add([self = engine::Ref<LocalizeRebuilder>(this)] {
        if (LocalizeRebuilder* r = self.get()) r->SwitchLanguage();
    });
    // A language change made while this was disabled raised no call here, so enabling rebuilds
    // too.
    SwitchLanguage();
}

void LocalizeRebuilder::OnDisable() {
    engine::LocalizationManager::OnLocalizeEvent.Remove(token_);
    token_ = 0;
}

void LocalizeRebuilder::SwitchLanguage() {
    if (isActiveAndEnabled()) StartCoroutine(Rebuild());
}

engine::Sequence LocalizeRebuilder::Rebuild() {
    // Waiting lets the other listeners of the event change their texts before the layout is
    // measured.
    co_await engine::WaitForEndOfFrame();
    if (!rt) rt = GetComponent<engine::RectTransform>();  // enabled before its first frame
    if (engine::RectTransform* r = rt.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

// The call leaves languageCode alone, so the player's saved choice is not overwritten.
void ForceSetLang::Awake() { LocalizationsController::SetLanguageCode("zh-CN"); }
