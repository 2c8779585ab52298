/*
 * Shows the warp's cooldown by polling RewardManager. Refresh switches the objects and records the
 * state in wasCharging_; Update then rewrites the timer text on each frame of a charge and calls
 * Refresh once when it ends. The start of a charge arrives through the boost event, which is heard
 * only while enabled.
 */
#include "meta/castle/WarpTimeUpdate.h"

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/RewardManager.h"

LF_REGISTER_COMPONENT(WarpTimeUpdate)

void WarpTimeUpdate::Serialize(engine::Archive& ar) {
    ar("warpTimer", warpTimer);
    ar("timerDisabledObj", timerDisabledObj);
}

void WarpTimeUpdate::OnEnable() {
    if (!subscribed_) {
        subscribed_ = true;
        RewardManager::OnWarpRewardBoostActivation.Add(this, &WarpTimeUpdate::Refresh);
    }
    // Needed on each enabling, since a charge may have begun or ended while the event was not
    // heard.
    Refresh();
}

void WarpTimeUpdate::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    RewardManager::OnWarpRewardBoostActivation.Remove(this, &WarpTimeUpdate::Refresh);
}

void WarpTimeUpdate::Refresh() {
    RewardManager* r = CoreSingleton<RewardManager>::Get();
    const bool charging = r && r->warpRewardIsCharging();
    wasCharging_ = charging;
    if (engine::Text* t = warpTimer.get()) t->gameObject()->SetActive(charging);
    for (const auto& ref : timerDisabledObj)
        if (engine::GameObject* g = ref.get()) {
            if (charging && g->activeSelf()) g->SetActive(false);
            else if (!charging && !g->activeSelf()) g->SetActive(true);
        }
}

void WarpTimeUpdate::Update() {
    RewardManager* r = CoreSingleton<RewardManager>::Get();
    if (!wasCharging_) return;
    if (r && r->warpRewardIsCharging()) {
        if (engine::Text* t = warpTimer.get()) t->text = RewardManager::UpdateTimer(r->princessesWarpTimer);
    } else {
        // Clears wasCharging_, so this runs once per charge; a missing RewardManager also counts
        // as ready.
        Refresh();
    }
}
