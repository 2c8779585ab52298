/*
 * Runs the win screen from opening to leaving. OnEnable credits the reward as a blocked sum, works
 * out the amount to show and starts MainSequence, which reveals the collect buttons, waits for a
 * choice or a timeout, asks for the interstitial and then fades in the exits. The counting methods
 * share curReward, curRewardMultiply and toZeroStart: events restart the single count-up, and
 * collecting turns it into a count-down. Collect and the rewarded callback both lift the wallet
 * block and set typeSelected, which ends MainSequence's wait early.
 */
#include "ui/result/RewardTaker.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/economy/Saturating.h"
#include "core/flow/CoinsController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/GameplayController.h"
#include "core/flow/LevelData.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/GlobalConfigs.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/widgets/rect_transform.h"
#include "mechanics/GoldBag.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "ui/TutorController.h"
#include "ui/hud/UI_PublicClone.h"
#include "ui/result/UI_EnemyIcons.h"

LF_REGISTER_COMPONENT(RewardTaker)
LF_REGISTER_METHOD(RewardTaker, Collect)
LF_REGISTER_METHOD(RewardTaker, CollectX2)
LF_REGISTER_METHOD(RewardTaker, GoNext)
LF_REGISTER_METHOD(RewardTaker, GoToCastle)
LF_REGISTER_METHOD(RewardTaker, ToZeroRevard)

using CoinKind = ResourcesController::ResourceType;

namespace {
void DoNothing() {}

// The lambda runs once during static initialisation, and the constant exists for that side effect.
// OnRewardTake gets an empty handler here and again at each reset, since Clear removes it along
// with the others.
[[maybe_unused]] const int kReset = [] {
    RewardTaker::OnRewardTake.Add(&DoNothing);
    return engine::RunState::OnReset([] {
        RewardTaker::OnRewardTake.Clear();
        RewardTaker::OnRewardTake.Add(&DoNothing);
        RewardTaker::OnEnabled.Clear();
        RewardTaker::GoToCastleAction.Clear();
        RewardTaker::GoOutButtonsAppear.Clear();
    });
}();

// Without a config the ads count as off.
bool AdsOn() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    return configs && configs->storeInfo.AdsIsOn();
}

ResourcesController* Wallet() { return CoreSingleton<ResourcesController>::Get(); }
RewardManager* Rewards() { return CoreSingleton<RewardManager>::Get(); }
}  // namespace

void RewardTaker::Serialize(engine::Archive& ar) {
    ar("tRewardAmount", tRewardAmount);
    ar("speed", speed);
    ar("Coin1", Coin1);
    ar("Coin2", Coin2);
    ar("Coin3", Coin3);
    ar("publicClone", publicClone);
    ar("buttonsLayer", buttonsLayer);
    ar("cGX2Button", cGX2Button);
    ar("castleNotification", castleNotification);
    ar("x2Button", x2Button);
    ar("buttonsVerticalGroup", buttonsVerticalGroup);
    ar("maxBannerSizeBeforeMoveButtons", maxBannerSizeBeforeMoveButtons);
    ar("goOutLayer", goOutLayer);
    ar("next", next);
}

// ---------------------------------------------------------------- opening and closing
void RewardTaker::OnEnable() {
    if (AdsOn()) {
        // The original spacing has to be read before UpdateBannerState overwrites it, because that
        // method computes the new spacing from startSpacing. The direct call then applies the
        // banner state of this moment without waiting for an event.
        if (engine::VerticalLayoutGroup* group = buttonsVerticalGroup.get()) startSpacing = group->spacing;
        UpdateBannerState();
        AdController::NewBannerState.Add(this, &RewardTaker::UpdateBannerState);
        bannerSubscribed_ = true;
    } else {
        if (engine::GameObject* x2 = x2Button.get()) x2->SetActive(false);
        if (engine::VerticalLayoutGroup* group = buttonsVerticalGroup.get()) group->childAlignment = engine::TextAnchor::MiddleCenter;
    }

    RewardManager* rewards = Rewards();
    const int32_t levelReward = rewards ? rewards->curLevelReward : 0;
    curReward = levelReward;
    curRewardMultiply = rewards ? rewards->curRewardMultiply : 1;

    // With a GoldBag in the scene the whole reward is also added to the saved SofiaReward, and
    // isBonus keeps the screen from listening for CoinTakeEvent.
    if (engine::World::FindObjectOfType<GoldBag>()) {
        SaveLoad::SetSofiaReward(saturating::Add(SaveLoad::SofiaReward(), curReward));
        isBonus = true;
    } else {
        // The multiplier's extra coins pop one by one after the count.
        curReward = saturating::Add(saturating::Add(curReward, 1), -curRewardMultiply);
    }

    // The block is registered under this game object, and Collect and DoubleReward must pass the
    // same object to release it. The full levelReward is credited, not the lowered curReward.
    if (ResourcesController* wallet = Wallet()) wallet->AddResourceWithBlock(CoinKind::COIN, levelReward, gameObject());
    OnEnabled.Invoke();
    if (AllCoins()) StartCoroutine(CoinSetup());
    if (engine::Text* t = tRewardAmount.get()) t->text = "0";

    if (!isBonus) {
        CoinsController::CoinTakeEvent.Add(this, &RewardTaker::CoinTake);
        coinSubscribed_ = true;
    }
    GameplayController* gameplay = GameplayController::Get();
    // This test and the one below may both start a delayed take on the same opening; firstCoin in
    // CoinTake lets only the first one restart the count.
    if (gameplay && gameplay->needToGetRewardByForce) StartCoroutine(DelayedCoinTake());
    if (LevelData* data = gameplay ? gameplay->levelData.get() : nullptr) {
        const auto& table = data->winConditions;
        if (std::any_of(table.begin(), table.end(), [](const auto& e) { return e.condition == WinLooseCondition::Condition::ENEMY_DIES; }))
            StartCoroutine(DelayedCoinTake());
    }
    // A skipped level starts its count at once, without waiting for a coin event or a delay.
    if (WinLooseCondition* conditions = WinLooseCondition::Get(); conditions && conditions->curCondition == WinLooseCondition::Condition::BY_SKIP)
        RestartCountUp();
    UI_EnemyIcons::RewardAction.Add(this, &RewardTaker::EnemyRewardAction);
    StartCoroutine(MainSequence());
    if (engine::GameObject* badge = castleNotification.get())
        badge->SetActive(rewards && rewards->dailyCastleChestData.GetFlag(RewardManager::DailyCastleChestData::Flag::IsCharged));
}

// The events are static and outlive this panel, so the handlers added in OnEnable are removed
// here. The two flags record which of the conditional subscriptions were made.
void RewardTaker::OnDisable() {
    if (bannerSubscribed_) AdController::NewBannerState.Remove(this, &RewardTaker::UpdateBannerState);
    if (coinSubscribed_) CoinsController::CoinTakeEvent.Remove(this, &RewardTaker::CoinTake);
    bannerSubscribed_ = coinSubscribed_ = false;
    UI_EnemyIcons::RewardAction.Remove(this, &RewardTaker::EnemyRewardAction);
}

// Sets "On" for the coins the multiplier calls for: at 3, Coin1 and Coin2 get true and Coin3
// false. The coins are tested again after the wait because they may have gone in the meantime.
engine::Sequence RewardTaker::CoinSetup() {
    co_await engine::WaitForEndOfFrame();
    auto coinShown = [this] { return Coin1 && Coin1->gameObject()->activeInHierarchy(); };
    if (!coinShown()) co_await engine::WaitUntil(coinShown);
    if (!AllCoins()) co_return;
    Coin1->SetBool("On", curRewardMultiply > 1);
    Coin2->SetBool("On", curRewardMultiply > 2);
    Coin3->SetBool("On", curRewardMultiply > 3);
}

engine::Sequence RewardTaker::DelayedCoinTake() {
    co_await engine::WaitForSeconds(1.5f);
    CoinTake();
}

// ---------------------------------------------------------------- the main sequence
engine::Sequence RewardTaker::MainSequence() {
    // The delay is in real time, so the sequence goes on even while the game's time is stopped.
    co_await engine::WaitForSecondsRealtime(1.5f);
    const bool ads = AdsOn();
    if (LevelsManager::GetCurLevelType() == LevelData::LevelType::STANDART) {
        // A tutorial that is due leads the player to the castle, not to the next level.
        bool due = false;
        if (TutorController* tutor = CoreSingleton<TutorController>::Get()) {
            using T = TutorController::TYPE;
            for (T t : {T::Knight, T::Frog, T::Olivia, T::DoubleReward, T::Sofi}) {
                // The double reward needs advertisements, so with ads off its tutorial must not
                // count as due and hold back the next level.
                if (t == T::DoubleReward && !ads) continue;
                due = due || tutor->GetSTATE(t) == TutorController::STATE::NeedShow;
            }
        }
        if (engine::CanvasGroup* n = next.get(); n && due) {
            n->interactable = false;
            n->alpha = 0.5f;
        }
    }
    RestartCountUp();
    StartCoroutine(AppearDisappearRoutine(buttonsLayer, true, false));
    if (ads) {
        const double start = engine::Time::realtimeSinceStartup;
        // The player has up to two seconds of real time to choose; Collect or DoubleReward sets
        // typeSelected and ends the wait at the next check.
        auto waiting = [this, start] { return engine::Time::realtimeSinceStartup - start < 2.0 && !typeSelected; };
        co_await engine::WaitWhile(waiting);
    }
    // The flag is shared with the callback because the callback may run after this sequence has
    // ended, when a plain local would be gone. If it runs inside ShowInterstitial, or there is no
    // controller, the wait below is skipped; otherwise the exits stay hidden until it runs.
    auto closed = std::make_shared<bool>(false);
    if (AdController* adController = CoreSingleton<AdController>::Get())
        adController->ShowInterstitial("Next_Level", false, [closed] { *closed = true; });
    else
        *closed = true;
    if (!*closed) {
        bool* flag = closed.get();
        auto isClosed = [flag] { return *flag; };
        co_await engine::WaitUntil(isClosed);
    }
    GoOutButtonsAppear.Invoke();
    StartCoroutine(AppearDisappearRoutine(goOutLayer, true, true));
}

// ---------------------------------------------------------------- counting
void RewardTaker::SetShown(int32_t coins) {
    // curReward stays in stored coins; the conversion to the displayed figure happens here, on the
    // way to the text.
    if (engine::Text* t = tRewardAmount.get()) t->text = std::to_string(ResourcesController::Shown(coins));
}

// Keeps a single count-up alive. Two at once would both write the text and both pop coins, so the
// old one is stopped before the new one starts from zero.
void RewardTaker::RestartCountUp() {
    FromZeroReward_Handler.Stop();
    FromZeroReward_Handler = StartCoroutine(FromZeroReward());
}

// Moves one multiplier coin into the shown reward and uses up one step of the multiplier. Outside
// the bonus case OnEnable left room for these coins: a reward of 10 at multiplier 3 starts at 10 +
// 1 - 3 = 8, and two pops bring it back to 10.
void RewardTaker::PopCoin(engine::Animator* coin) {
    curRewardMultiply -= 1;
    if (coin) coin->SetTrigger("Blow");
    curReward = saturating::Add(curReward, 1);
    // During the count-down the text belongs to ToZeroRevardRoutine, so the pop changes the sum
    // and leaves the text alone.
    if (!toZeroStart) SetShown(curReward);
}

// Shows curReward times a progress that grows from 0 to 1 in 1/speed seconds: 40 coins at progress
// 0.25 give 10. curReward is read afresh on each pass, so a change made on the way is still picked
// up. The remaining multiplier coins then pop from the third down; since a pop lowers
// curRewardMultiply, a restarted count does not pop the same coin again.
engine::Sequence RewardTaker::FromZeroReward() {
    float progress = 0;
    int32_t shown = 0;
    do {
        // The clamp makes the last pass use exactly 1, so the count ends on curReward itself.
        progress = std::min(1.0f, progress + engine::Time::deltaTime * speed);
        const int32_t v = saturating::FromReal(static_cast<double>(curReward) * progress);
        if (v != shown) {
            shown = v;
            if (!toZeroStart) SetShown(v);
        }
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);
    if (AllCoins()) {
        if (curRewardMultiply >= 2) co_await engine::WaitForSeconds(1.0f);
        if (curRewardMultiply > 3) {
            PopCoin(Coin3.get());
            co_await engine::WaitForSeconds(0.2f);
        }
        if (curRewardMultiply > 2) {
            PopCoin(Coin2.get());
            co_await engine::WaitForSeconds(0.2f);
        }
        if (curRewardMultiply > 1) PopCoin(Coin1.get());
    }
    FromZeroReward_Handler = {};
}

void RewardTaker::ToZeroRevard() { StartCoroutine(ToZeroRevardRoutine()); }

// Takes one coin off per frame, so 40 coins need 40 frames. toZeroStart is set first because a
// count-up may still be running and would write rising figures between the falling ones.
engine::Sequence RewardTaker::ToZeroRevardRoutine() {
    toZeroStart = true;
    while (curReward > 0) {
        curReward -= 1;
        SetShown(curReward);
        co_await engine::WaitForEndOfFrame();
    }
}

// Adds a bounty to the shown sum alone and counts up again from zero; the wallet credit was made
// in OnEnable.
void RewardTaker::EnemyRewardAction(int32_t coins) {
    curReward = saturating::Add(curReward, coins);
    RestartCountUp();
}

// Acts on the first call only. MainSequence and the bounties call RestartCountUp directly and are
// not held back by firstCoin.
void RewardTaker::CoinTake() {
    if (!firstCoin) return;
    firstCoin = false;
    RestartCountUp();
}

// ---------------------------------------------------------------- collecting
void RewardTaker::Collect() {
    // A second press does nothing, and neither does a press after DoubleReward has paid out.
    if (rewardGot) return;
    OnRewardTake.Invoke();
    if (ResourcesController* wallet = Wallet()) wallet->RemoveFromBlock(CoinKind::COIN, gameObject());
    if (UI_PublicClone* burst = publicClone.get()) burst->ClonProcess();
    ToZeroRevard();
    typeSelected = true;
    rewardGot = true;
}

// The callbacks are static and may fire after this panel is destroyed, so the lambda holds a Ref
// and does nothing once that is empty. Nothing is credited here; DoubleReward does it when the
// reward is granted.
void RewardTaker::CollectX2() {
    engine::Ref<RewardTaker> self(this);
    AdController::OnGiveReward = [self] {
        if (RewardTaker* r = self.get()) r->DoubleReward();
    };
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = CoreSingleton<AdController>::Get())
        ads->ShowRewarded("Collect x2", "Extra_Gold_X" + std::to_string(2), saturating::Mul(curReward, 2));
}

// Credits curLevelReward a second time and then releases the blocked first part: a reward of 20
// ends as 20 + 20 = 40 in the wallet. Setting rewardGot closes the plain Collect as well.
void RewardTaker::DoubleReward() {
    OnRewardTake.Invoke();
    if (UI_PublicClone* burst = publicClone.get()) burst->ClonProcess();
    ToZeroRevard();
    RewardManager* rewards = Rewards();
    if (ResourcesController* wallet = Wallet()) {
        wallet->AddResource(CoinKind::COIN, rewards ? rewards->curLevelReward : 0, true, "Victory_AD", "Victory_AD");
        wallet->RemoveFromBlock(CoinKind::COIN, gameObject());
    }
    typeSelected = true;
    rewardGot = true;
    if (engine::CanvasGroup* x2 = cGX2Button.get()) {
        x2->blocksRaycasts = false;
        x2->alpha = 0.4f;
    }
}

// ---------------------------------------------------------------- leaving
void RewardTaker::GoNext() { StartCoroutine(GoNextRoutine()); }

engine::Sequence RewardTaker::GoNextRoutine() {
    co_await engine::WaitForSeconds(0);
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadStartLevel();
}

void RewardTaker::GoToCastle() {
    // Listeners hear of the move before the castle load is requested.
    GoToCastleAction.Invoke();
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadCastle(false, loader->shadowObject_castle, true);
}

// ---------------------------------------------------------------- banner and fades
void RewardTaker::UpdateBannerState() {
    // Draws the buttons closer by the part of the banner above the limit: with a limit of 200, a
    // banner of 260 and a start spacing of 20 the result is 20 - 60 = -40. Starting from
    // startSpacing and not from the current spacing keeps repeated banner events from adding up.
    engine::VerticalLayoutGroup* group = buttonsVerticalGroup.get();
    if (!group) return;
    float spacing = startSpacing;
    if (AdController::BannerState()) {
        const float height = AdController::BannerHeight();
        if (height > maxBannerSizeBeforeMoveButtons) spacing = startSpacing - (height - maxBannerSizeBeforeMoveButtons);
    }
    group->spacing = spacing;
    StartCoroutine(RebuildButtons());
}

// The rebuild runs at the end of the frame and looks the group up again, as it may have gone by
// then.
engine::Sequence RewardTaker::RebuildButtons() {
    co_await engine::WaitForEndOfFrame();
    if (engine::VerticalLayoutGroup* group = buttonsVerticalGroup.get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group->gameObject()->GetComponent<engine::RectTransform>());
}

// Fades a group over half a second of unscaled time, so it also works while the game's time is
// stopped. A group that disappears stops taking touches at the start; one that appears gets
// blocksRaycasts at the end. The reference is resolved again after the waits because the group may
// be destroyed in between.
engine::Sequence RewardTaker::AppearDisappearRoutine(engine::Ref<engine::CanvasGroup> groupRef, bool appear, bool useCurrentAlpha) {
    engine::CanvasGroup* group = groupRef.get();
    if (!group) co_return;
    if (appear) group->gameObject()->SetActive(true);
    else group->blocksRaycasts = false;
    // With useCurrentAlpha the fade continues from the present alpha, which avoids a jump for a
    // group that is already partly visible.
    const float start = useCurrentAlpha ? group->alpha : (appear ? 0.0f : 1.0f);
    const float end = appear ? 1.0f : 0.0f;
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + 2 * engine::Time::unscaledDeltaTime);
        if (engine::CanvasGroup* g = groupRef.get()) g->alpha = start + (end - start) * progress;
        co_await engine::WaitForEndOfFrame();
    }
    group = groupRef.get();
    if (!group) co_return;
    group->alpha = end;
    if (appear) group->blocksRaycasts = true;
    else group->gameObject()->SetActive(false);
}
