/*
 * Keeps the chosen language code in step with the localization layer. The button cycle and the
 * loading of a save both write languageCode, and ToJson saves that field, not the layer's current
 * language.
 */
#include "core/device/LocalizationsController.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/json_record.h"
#include "engine/localization/localization_manager.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(LocalizationsController)

using engine::LocalizationManager;

namespace {
// The event is static and outlives a run, so its listeners are cleared on reset.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { LocalizationsController::LocalizationSwitched.Clear(); });
}

void LocalizationsController::Serialize(engine::Archive& ar) { ar("languages", languages); }

void LocalizationsController::SwitchLanguageToNext(bool firstTime) {
    bool laterPass = false;
    for (;;) {
        std::vector<std::string> codes = LocalizationManager::GetAllLanguagesCode(true);
        if (codes.empty()) return;
        auto it = std::find(codes.begin(), codes.end(), languageCode);
        size_t next = 0;
        // With three codes, index 0 moves to 1 and index 2 wraps to 0; a code not in the list also
        // starts at 0.
        if (it != codes.end() && it + 1 != codes.end()) next = static_cast<size_t>(it - codes.begin()) + 1;
        languageCode = codes[next];
        LocalizationManager::SetCurrentLanguageCode(languageCode);
        // laterPass allows one extra step only, so a list holding nothing but "zh-CN" still ends
        // the loop.
        if (languageCode == "zh-CN" && firstTime && !laterPass) {
            laterPass = true;
            continue;
        }
        break;
    }
    LocalizationSwitched.Invoke();
}

void LocalizationsController::SetLanguageCode(const std::string& langCode) {
    LocalizationManager::SetCurrentLanguageCode(langCode);
}

std::string LocalizationsController::ToJson() const {
    PackingData d;
    d.lC = languageCode;
    return packed_.Write(d);
}

void LocalizationsController::LoadData(const std::string& data) {
    PackingData d;
    packed_.Load(data, d);
    if (!d.lC.empty()) {
        if (LocalizationManager::HasLanguage(d.lC, true)) {
            languageCode = d.lC;
            LocalizationManager::SetCurrentLanguageCode(d.lC);
        } else {
            engine::Log::Error("The saved language \"" + d.lC + "\" is not one of the game's languages; the current one stays");
            // Taking over the current code means the next save no longer carries the unknown one.
            languageCode = LocalizationManager::CurrentLanguageCode();
        }
        return;
    }
    std::string current = LocalizationManager::CurrentLanguageCode();
    languageCode = LocalizationManager::HasLanguage(current, true) ? current : "en";
}
