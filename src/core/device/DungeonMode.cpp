/*
 * Shows a stored option on an animator: once after each enable, and again right after a button
 * press flips it. The option itself lives in SettingsController; nothing is cached here.
 */
#include "core/device/DungeonMode.h"

#include "core/device/SettingsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(DungeonMode)
LF_REGISTER_METHOD(DungeonMode, ButtonPress)

namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }
}

void DungeonMode::Serialize(engine::Archive& ar) { ar("animator", animator); }

void DungeonMode::OnEnable() { StartCoroutine(ShowAtEndOfFrame()); }

engine::Sequence DungeonMode::ShowAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    // The animator is looked up after the wait, as it may be gone by then.
    if (engine::Animator* a = animator.get()) a->SetBool("Dungeon", SettingsController::DungeonOn());
}

void DungeonMode::ButtonPress() {
    engine::Log::Info("=============");
    engine::Log::Info(TrueFalse(SettingsController::DungeonOn()));
    SettingsController::SetDungeonOn(!SettingsController::DungeonOn());
    // The option is read back after the change, so the animator shows what the settings now hold.
    if (engine::Animator* a = animator.get()) a->SetBool("Dungeon", SettingsController::DungeonOn());
    engine::Log::Info(TrueFalse(SettingsController::DungeonOn()));
}
