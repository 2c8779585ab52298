#include "services/AdController.h"

#include "core/SettingsController.h"
#include "engine/registry.h"
#include "engine/sequence.h"
#include "services/AdAdapter.h"
#include "services/RemoteConfigController.h"

LF_REGISTER_COMPONENT(AdController)

namespace {
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] { AdController::OnEndOfInit.Clear(); });

engine::Sequence WaitForAdapter(engine::Ref<AdController> self) {
    co_await engine::WaitUntil([] { return AdAdapter::Current().IsInitialized(); });
    AdController* c = self.get();
    if (!c) co_return;
    c->isInInitialize = false;
    c->isInitialized = true;
    AdController::OnEndOfInit.Invoke();
}
}  // namespace

void AdController::Init() {
    if (startRequested_) return;  // one start, however often the start-up asks
    startRequested_ = true;
    engine::Ref<AdController> self(this);
    RemoteConfigController::UseWhenLoad([self] {
        if (AdController* c = self.get()) c->StartAds();
    });
}

void AdController::StartAds() {
    isInInitialize = true;
    AdAdapter::Current().Start();
    StartCoroutine(WaitForAdapter(engine::Ref<AdController>(this)));
}

void AdController::LoadData(const std::string& data) {
    record_.fSAC = 0;
    packed_.Load(data, record_);
}

bool AdController::AdIsEnabled() { return AdAdapter::Current().AdIsEnabled(); }

void AdController::AdsSoundsControll(bool enable) { SettingsController::SetAdsSoundOn(enable); }
