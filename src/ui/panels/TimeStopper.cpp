/*
 * Ties one time-stop token from OfflineTimeController to the enabled span of the component:
 * OnEnable keeps the id in stopId and OnDisable gives that same id back.
 */
#include "ui/panels/TimeStopper.h"

#include "core/economy/OfflineTimeController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(TimeStopper)

void TimeStopper::Serialize(engine::Archive& ar) {
    ar("behaviour", behaviour);
    ar("stopId", stopId);
}

void TimeStopper::OnEnable() {
    if (behaviour != Behaviour::ENABLE_DISABLE) return;
    if (OfflineTimeController* time = CoreSingleton<OfflineTimeController>::Get()) stopId = time->AddStopGame();
}

void TimeStopper::OnDisable() {
    if (behaviour != Behaviour::ENABLE_DISABLE) return;
    // At the end of the run the time service may be gone before this panel.
    if (!CoreSingleton<OfflineTimeController>::AlreadyDestroyed())
        if (OfflineTimeController* time = CoreSingleton<OfflineTimeController>::Get()) time->ReleaseStopGame(stopId);
    // Cleared even when the service is already gone, so a stale id never passes for a held token.
    stopId = -1;
}
