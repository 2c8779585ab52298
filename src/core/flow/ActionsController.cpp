/*
 * Grants one action at a time by a flag that Lock sets and Release clears, at once or after a
 * delay run as a coroutine. A second flag, globalLock, is raised by the game-over events, and
 * nothing here lowers it again. IsBusy combines the flags with the configuration and guards both
 * Lock and Unlock.
 */
#include "core/flow/ActionsController.h"

#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(ActionsController)

namespace {
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] {
    ActionsController::ActionBusy.Clear();
    ActionsController::ActionRelease.Clear();
});
}  // namespace

bool ActionsController::IsBusy() const {
    GlobalConfigs* configs = GlobalConfigs::Get();
    // In this mode input permission takes the place of globalLock, and a missing
    // GameplayController counts as busy.
    if (configs && configs->playerBusyMatter) {
        if (locked) return true;
        GameplayController* gameplay = GameplayController::Get();
        return !(gameplay && gameplay->IsInputAllowed());
    }
    return locked || globalLock;
}

bool ActionsController::Lock() {
    if (IsBusy()) return false;
    locked = true;
    ++actionsCounter;
    ActionBusy.Invoke();
    return true;
}

void ActionsController::Unlock(float releaseDelay) {
    if (!IsBusy()) return;
    // Only the latest wait may finish: Unlock(0.5) repeated 0.3 seconds later releases at 0.8, not
    // at 0.5.
    if (releaseDelayRoutine) releaseDelayRoutine.Stop();
    releaseDelayRoutine = {};
    if (releaseDelay <= 0) {
        Release();
        return;
    }
    releaseDelayRoutine = StartCoroutine(ReleaseSequence(releaseDelay));
}

engine::Sequence ActionsController::ReleaseSequence(float delay) {
    co_await engine::WaitForSeconds(delay);
    Release();
}

void ActionsController::Release() {
    // Listeners run while locked is still true, so a Lock call made from one of them fails.
    ActionRelease.Invoke();
    locked = false;
    releaseDelayRoutine = {};
}

void ActionsController::OnPrepareToGameOver() { globalLock = true; }

void ActionsController::OnGameOver(WinLooseCondition::Condition, Core::EGameEvent gameEvent) {
    if (gameEvent == Core::EGameEvent::Win || gameEvent == Core::EGameEvent::Loose) globalLock = true;
}

void ActionsController::OnEnable() {
    // Guards against a second Add, which would leave a handler registered twice.
    if (subscribed_) return;
    subscribed_ = true;
    WinLooseCondition::PrepareToGameOver.Add(this, &ActionsController::OnPrepareToGameOver);
    EventsController::OnGameOver.Add(this, &ActionsController::OnGameOver);
}

void ActionsController::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    WinLooseCondition::PrepareToGameOver.Remove(this, &ActionsController::OnPrepareToGameOver);
    EventsController::OnGameOver.Remove(this, &ActionsController::OnGameOver);
}
