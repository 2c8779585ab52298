/*
 * Keeps a coin counter in step with the wallet. Start writes the current amount at once, and later
 * CoinsAdded notices reach CoinsChange, which runs GentlyAdder to count up or down. One routine
 * handle is shared, so a new change stops the count in progress.
 */
#include "ui/result/CoinsUpdater.h"

#include <algorithm>
#include <string>

#include "core/economy/Saturating.h"
#include "core/device/SettingsController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(CoinsUpdater)
LF_REGISTER_METHOD(CoinsUpdater, ShowCoinsBuyPanel)

void CoinsUpdater::Serialize(engine::Archive& ar) {
    ar("textCoinsQuantity", textCoinsQuantity);
    ar("addingSpeed", addingSpeed);
    ar("anim", anim);
}

void CoinsUpdater::OnEnable() { ResourcesController::CoinsAdded.Add(this, &CoinsUpdater::CoinsChange); }
void CoinsUpdater::OnDisable() { ResourcesController::CoinsAdded.Remove(this, &CoinsUpdater::CoinsChange); }

void CoinsUpdater::Show(int32_t value) {
    if (engine::Text* t = textCoinsQuantity.get()) t->text = std::to_string(value);
}

void CoinsUpdater::Start() {
    if (ResourcesController* wallet = CoreSingleton<ResourcesController>::Get())
        Show(ResourcesController::Shown(wallet->GetResoruceToShow(ResourcesController::ResourceType::COIN)));
}

void CoinsUpdater::CoinsChange(int32_t total, int32_t change) {
    SettingsController::VibrationImpact(SettingsController::HapticKind::LightImpact);
    // Without a change there is nothing to count, so the total is written directly and no trigger
    // is set.
    if (change == 0) {
        Show(total);
        return;
    }
    gentlyAdderRoutine.Stop();
    gentlyAdderRoutine = StartCoroutine(GentlyAdder(total, change));
}

engine::Sequence CoinsUpdater::GentlyAdder(int32_t total, int32_t change) {
    if (anim) {
        if (change > 1) {
            // The coins fly to the counter first.
            co_await engine::WaitForSecondsRealtime(1.2f);
            if (engine::Animator* a = anim.get()) a->SetTrigger("Add");
        } else if (engine::Animator* a = anim.get()) {
            a->SetTrigger("Sub");
        }
    }
    // The old amount is worked back from the notice, not read from the screen: total 150 and
    // change 50 count from 100, showing 125 at half progress. Doubles are used because total minus
    // change can leave the int32_t range.
    const double from = static_cast<double>(total) - change, to = static_cast<double>(total);
    float progress = 0;
    while (progress < 1) {
        // Capping at 1 makes the last step land on the total and ends the loop.
        progress = std::min(1.0f, progress + engine::Time::unscaledDeltaTime * addingSpeed);
        Show(saturating::FromReal(from + (to - from) * progress));
        co_await engine::WaitForEndOfFrame();
    }
}

void CoinsUpdater::ShowCoinsBuyPanel() {
    // Without configs, or with purchases turned off, the press does nothing.
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (configs && configs->storeInfo.IAPsIsOn()) EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
}
