/*
 * Pays the daily chest's coins by one of three routes: plain, doubled after a rewarded ad, or
 * tutorial. Each route passes CanCollect and ends in CollectReward, which pays, restarts the daily
 * reward, tells listeners and hides the panel after a delay. The collecting_ flag is shared by the
 * routes and cleared only on enabling, so one opening pays at most once.
 */
#include "meta/castle/UI_Panel_DailyReward.h"

#include "core/audio/RandomPlaySound.h"
#include "core/economy/ResourcesController.h"
#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/RewardManager.h"
#include "services/ads/AdController.h"
#include "ui/TutorController.h"

using Flag = RewardManager::DailyCastleChestData::Flag;

LF_REGISTER_COMPONENT(UI_Panel_DailyReward)
LF_REGISTER_METHOD(UI_Panel_DailyReward, Collect)
LF_REGISTER_METHOD(UI_Panel_DailyReward, CollectAD)
LF_REGISTER_METHOD(UI_Panel_DailyReward, CollectTutor)

namespace {
// Without configs the reward is 0, and the panel still opens and shows that figure.
int DailyReward() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c ? c->dailyReward : 0;
}
}  // namespace

void UI_Panel_DailyReward::Serialize(engine::Archive& ar) {
    UI_Panel::Serialize(ar);
    ar("chargedRewardText", chargedRewardText);
    ar("adChargedRewardText", adChargedRewardText);
    ar("baseReward", baseReward);
    ar("tutorReward", tutorReward);
    ar("open", open);
    ar("OpenSounds", OpenSounds);
    ar("tutorialTable", tutorialTable);
    ar("table", table);
    ar("startPoint", startPoint);
}

// Opening the daily panel neither broadcasts an activation nor counts as a blocking panel.
void UI_Panel_DailyReward::OnEnable() {
    collecting_ = false;
    // Each opening starts on the ordinary table, so code that wants the tutorial one must switch
    // to it after this has run.
    if (engine::GameObject* t = tutorialTable.get()) t->SetActive(false);
    if (engine::GameObject* t = table.get()) t->SetActive(true);
    const int shown = ResourcesController::Shown(DailyReward());
    const std::string text = std::to_string(shown);
    if (engine::Text* t = chargedRewardText.get()) t->text = text;
    // The amount is doubled before Shown converts it, as the ad payout doubles the raw reward: a
    // reward of 100 is shown as Shown(200), not as twice Shown(100).
    if (engine::Text* t = adChargedRewardText.get()) t->text = std::to_string(ResourcesController::Shown(DailyReward() * 2));
    if (engine::Text* t = baseReward.get()) t->text = text;
    if (engine::Text* t = tutorReward.get()) t->text = text;
    // The creatures' reward interface steps back while the chest's panel shows.
    if (CastleController* castle = CastleController::Get()) castle->DisablePrincessRewardPanel(true);
}

void UI_Panel_DailyReward::OnDisable() {
    UI_Panel::OnDisable();
    // During shutdown the castle is left alone, but the base class has already had its call.
    if (Core::AlreadyDestroyed()) return;
    if (CastleController* castle = CastleController::Get()) castle->DisablePrincessRewardPanel(false);
}

// The tests cover different moments: collecting_ the wait between payout and hiding, IsHiding the
// closing itself, and IsCharged the chest. A missing RewardManager means no collection.
bool UI_Panel_DailyReward::CanCollect() const {
    RewardManager* r = CoreSingleton<RewardManager>::Get();
    return !collecting_ && !IsHiding() && r && r->dailyCastleChestData.GetFlag(Flag::IsCharged);
}

void UI_Panel_DailyReward::GetReward(engine::RectTransform* start) {
    if (CanCollect()) CollectReward(start, DailyReward(), "Daily_Chest");
}

void UI_Panel_DailyReward::GetRewardAD(engine::RectTransform* start) {
    if (!CanCollect()) return;
    // The callback outlives this call, so it holds references and asks them again instead of
    // keeping raw pointers that may dangle by the time the ad ends.
    engine::Ref<UI_Panel_DailyReward> self(this);
    engine::Ref<engine::RectTransform> from(start);
    AdController::OnGiveReward = [self, from] {
        // Checked again because the state can change while the ad runs: if the plain reward was
        // collected meanwhile, collecting_ is true and the doubled one is not paid on top.
        if (UI_Panel_DailyReward* p = self.get())
            if (p->CanCollect()) p->CollectReward(from.get(), DailyReward() * 2, "Daily_Chest_AD");
    };
    // Both slots are set, so an earlier request's dismissal cannot run for this one.
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = AdController::Get()) ads->ShowRewarded("Daily_RewardX2", "Daily_RewardX2", 1);
}

void UI_Panel_DailyReward::GetRewardTutor(engine::RectTransform* start) {
    if (!CanCollect()) return;
    CollectReward(start, DailyReward(), "Tutorial_Daily_Chest");
    // Reached only past the CanCollect test, so a refused press does not use up the free chest.
    if (TutorController* t = CoreSingleton<TutorController>::Get()) t->SetBV(TutorController::BV_Value::CastleChest_FreeUsed);
}

// Does not test CanCollect itself, so callers must do so first. The flag is set before anything
// else, so a listener that calls back into a collect method is turned away.
void UI_Panel_DailyReward::CollectReward(engine::RectTransform* start, int coins, const std::string& detail) {
    collecting_ = true;
    if (CastleController* castle = CastleController::Get()) castle->ClonProcess(start, nullptr);
    if (ResourcesController* wallet = CoreSingleton<ResourcesController>::Get())
        wallet->AddResource(ResourcesController::ResourceType::COIN, coins, true, detail, "Daily_Chest");
    if (RewardManager* r = CoreSingleton<RewardManager>::Get()) r->RestartDailyReward();
    if (RandomPlaySound* s = OpenSounds.get()) s->RandomPlay();
    OnCollectReward.Invoke();
    StartCoroutine(HideLater());
}

// The panel stays open for two seconds after the payout with collecting_ still set, so further
// presses in that time do nothing.
engine::Sequence UI_Panel_DailyReward::HideLater() {
    co_await engine::WaitForSeconds(2.0f);
    Hide();
}
