/*
 * Hands the boot scene over to "Logo" in one coroutine begun by Start, which ends early when the
 * load can't be started.
 */
#include "core/flow/LoadLogo.h"

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(LoadLogo)

void LoadLogo::Start() { StartCoroutine(StartSequence()); }

engine::Sequence LoadLogo::StartSequence() {
    load_ = engine::SceneManager::LoadSceneAsync("Logo");
    if (!load_) {
        engine::Log::Error("LoadLogo: the build has no scene \"Logo\"; the boot scene stays");
        co_return;
    }
    load_->allowSceneActivation = false;
    // This copy keeps the operation alive for the waits below, even if load_ changes.
    std::shared_ptr<engine::AsyncOperation> op = load_;
    auto loaded = [op] { return op->progress() >= 0.9f; };
    co_await engine::WaitUntil(loaded);
    co_await engine::WaitForSeconds(1.5f);
    op->allowSceneActivation = true;
    while (!op->isDone()) {
        co_await engine::WaitForSeconds(1.5f);
        op->allowSceneActivation = true;
    }
    co_await engine::NextFrame();
}
