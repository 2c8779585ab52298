/*
 * Decides after Start whether to show the rating panel and records how the player answers. The
 * start sequence checks the store, waits a frame, then checks advertisements, the scene and the
 * level before calling ShowRatePanel. The memory between sessions is a set of preference keys, one
 * for the final answer and one per level already prompted, and WantsPrompt looks only at whether a
 * key exists.
 */
#include "core/device/RateGameController.h"

#include <string>

#include "core/flow/LevelsManager.h"
#include "engine/anim/animator.h"
#include "engine/application.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/platform/address_opener.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "services/ads/AdController.h"

LF_REGISTER_COMPONENT(RateGameController)
LF_REGISTER_METHOD(RateGameController, RateGame)
LF_REGISTER_METHOD(RateGameController, AndroidGoStore)
LF_REGISTER_METHOD(RateGameController, AndroidBadRate)
LF_REGISTER_METHOD(RateGameController, AndroidSetRate)
LF_REGISTER_METHOD(RateGameController, PlayerCloseRatePanel)
LF_REGISTER_METHOD(RateGameController, ShowRatePanel)

using engine::Prefs;
using StoreType = GlobalConfigs::StoreInfo::StoreType;

namespace {
// The callback is static and outlives the component, so it is dropped on a run reset; otherwise a
// new run could call into objects of the previous one.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { RateGameController::OnAndroidShowPanel = nullptr; });
}

void RateGameController::Serialize(engine::Archive& ar) { ar("ratePanel", ratePanel); }

bool RateGameController::StoreAsksForRating(StoreType type) {
    return type == StoreType::APPSTORE || type == StoreType::GOOGLE_PLAY;
}

// 20 and 30 match through the modulo test, while 10 does not, because that branch starts at 13.
bool RateGameController::IsPromptLevel(int n) { return n == 5 || n == 12 || (n >= 13 && n % 10 == 0); }

bool RateGameController::WantsPrompt(int n, bool continuedLevel) {
    return IsPromptLevel(n) && !continuedLevel && !Prefs::HasKey(kRateGameKey) &&
           !Prefs::HasKey(kShownOnKey + std::to_string(n));
}

int RateGameController::NextStandardLevelNumber() {
    return LevelsManager::GetNextLevel(LevelData::LevelType::STANDART) + 1;
}

void RateGameController::Start() { StartCoroutine(StartSequence()); }

engine::Sequence RateGameController::StartSequence() {
    GlobalConfigs* configs = GlobalConfigs::Get();
    if (!configs || !StoreAsksForRating(configs->storeInfo.GetStoreType())) co_return;
    const int n = NextStandardLevelNumber();
    // Advertisement and level state is read one frame after Start, so what other components set up
    // during this frame is already visible.
    co_await engine::NextFrame();
    AdController* ads = CoreSingleton<AdController>::Get();
    if (ads && (ads->isWatchingInterstitial || ads->InterWasShown())) co_return;
    if (!LevelsManager::CurLevelIsGameplay()) co_return;
    if (WantsPrompt(n, LevelsManager::IsContinuedLevel())) ShowRatePanel();
}

void RateGameController::RateGame() { AndroidGoStore(); }

void RateGameController::AndroidGoStore() {
    engine::AddressOpener::Open(std::string(engine::AddressOpener::kStorePrefix) + engine::Application::Identifier());
    Prefs::SetInt(kRateGameKey, 1);
    HidePanel();
}

void RateGameController::AndroidBadRate() { HidePanel(); }

void RateGameController::AndroidSetRate(int rate) {
    // A rating of 4 or more goes to the store; 3 or less writes no key and leaves the panel as it
    // is.
    if (rate > 3) AndroidGoStore();
}

void RateGameController::PlayerCloseRatePanel(bool bCanShowAgain) {
    // Storing 0 blocks later prompts just as the 1 from AndroidGoStore does, because the key's
    // presence is what is tested.
    if (!bCanShowAgain) Prefs::SetInt(kRateGameKey, 0);
}

void RateGameController::ShowRatePanel() {
    // Without a panel nothing is recorded, so the level is not used up by a prompt nobody saw.
    if (!ratePanel) return;
    ShowPanel();
    Prefs::SetInt(kShownOnKey + std::to_string(NextStandardLevelNumber()), 1);
    if (OnAndroidShowPanel) OnAndroidShowPanel();
}

void RateGameController::ShowPanel() {
    engine::GameObject* p = ratePanel.get();
    if (!p) return;
    engine::Log::Info(p->name() + " - Show");
    p->SetActive(true);
    if (engine::Animator* a = p->GetComponent<engine::Animator>()) {
        a->SetEnabled(true);
        a->SetTrigger("Show");
    }
}

void RateGameController::HidePanel() {
    engine::GameObject* p = ratePanel.get();
    if (!p) return;
    engine::Log::Info(p->name() + " - Hide");
    // With an animator the object stays active, so that the hide animation can play.
    if (engine::Animator* a = p->GetComponent<engine::Animator>()) a->SetTrigger("Hide");
    else p->SetActive(false);
}
