/*
 * Turns counted full-screen advertisements into a chest that fills, opens and pays. The manager
 * hears of a viewed advertisement, restarts the popup's fill, then raises NewAdsQuant and, when
 * the count equals the target, OpenChest; the castle chest drives its bar and animations from
 * those events. A tap on the full chest shows the reward panel, whose collect button pays through
 * the manager, and CloseChest then returns the castle chest to an empty bar. The state they share
 * is the count held by AdController, which is read afresh at each use. The HUD badge class at the
 * end is independent of the chest and follows RewardManager's events.
 */
#include "meta/castle/AdChest.h"

#include <algorithm>
#include <cstdio>

#include "core/audio/RandomPlaySound.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "core/rig/SaveLoad.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/RewardManager.h"
#include "services/ads/AdController.h"
#include "ui/result/ResourceTile.h"
#include "ui/widgets/EffectWidgets.h"
#include "ui/widgets/WorldToCanvas.h"

using engine::Log;
using ResourceType = ResourcesController::ResourceType;

LF_REGISTER_COMPONENT(AdChestManager)
LF_REGISTER_COMPONENT(PopUp_AdChest)
LF_REGISTER_COMPONENT(UI_Panel_AdChest)
LF_REGISTER_COMPONENT(AdTreasureChest)
LF_REGISTER_COMPONENT(CastleNotificationsCantainer)
LF_REGISTER_METHOD(AdChestManager, OpenPanel)
LF_REGISTER_METHOD(UI_Panel_AdChest, Open)
LF_REGISTER_METHOD(UI_Panel_AdChest, Collect)

namespace {
// Keeps the wrong-target error to one log line per run. The flag lives as a function-local static,
// and the first call also registers a hook that clears it when the run state resets, so a new run
// can report again.
bool& ReportedBadTarget() {
    static bool reported = false;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { ReportedBadTarget() = false; });
    return reported;
}

// Two 32-bit ints need at most 11 characters each, plus 3 for the separator and 1 for the
// terminator, 26 in all, so 32 bytes hold even negative extremes.
std::string CountText(int count, int target) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d / %d", count, target);
    return buf;
}

// Plays `anim` once on track 0 of a screen skeleton.
void PlayOnce(engine::CanvasSkeletonAnimation* skeleton, engine::AnimationReference* anim) {
    // A missing skeleton, reference or animation state skips the animation quietly; callers carry
    // on with their sounds and payments.
    if (!skeleton || !anim || !skeleton->state()) return;
    if (engine::Animation* a = anim->GetAnimation()) skeleton->state()->SetAnimation(0, a, false);
}

void PlayRandom(RandomPlaySound* sounds) {
    if (sounds) sounds->RandomPlay();
}
}  // namespace

// ---------------------------------------------------------------- the manager
void AdChestManager::Serialize(engine::Archive& ar) {
    ar("popupPanel", popupPanel);
    ar("adChestPanel", adChestPanel);
}

// Awake and OnDestroy pair the subscription, so the manager keeps counting while it is disabled.
// The flag prevents a second Add, which would handle one advertisement twice.
void AdChestManager::Awake() {
    if (subscribed_) return;
    subscribed_ = true;
    AdController::FullScreenAdViewed.Add(this, &AdChestManager::AdWatched);
}

void AdChestManager::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    AdController::FullScreenAdViewed.Remove(this, &AdChestManager::AdWatched);
}

// Without the advertisement service the count reads as 0, and since the target is at least 1 the
// chest then reads as not full.
int AdChestManager::Count() {
    const AdController* ads = AdController::Get();
    return ads ? ads->FullScreenAdsCount() : 0;
}

// The result is at least 1, which the divisions in CurFillVal and in the popup's Fill rely on. A
// setting of 0 or -3, or absent settings, gives 1, so a single advertisement fills the chest.
int AdChestManager::AdsQuantToCollect() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    const int n = configs ? configs->adChest.adsQuantToCollect : 0;
    if (n >= 1) return n;
    if (!ReportedBadTarget()) {
        ReportedBadTarget() = true;
        Log::Error("Ad chest: adsQuantToCollect is " + std::to_string(n) + " in the settings; one advertisement fills the chest");
    }
    return 1;
}

// NewAdsQuant goes out before OpenChest, so the castle chest updates its bar while it still has
// one and then opens and drops it. Equality, not >=, makes the opening a single event: with a
// target of 5, the count 5 raises OpenChest and the count 6 does not.
void AdChestManager::AdWatched() {
    if (PopUp_AdChest* popup = popupPanel.get()) popup->AdWatched();
    NewAdsQuant.Invoke();
    if (Count() == AdsQuantToCollect()) OpenChest.Invoke();
}

// Does not check the count itself; the caller must have seen IsReadyToGet, as the reward panel
// does. A currency whose controller is absent is passed over and the other entries are still paid.
void AdChestManager::Collect() {
    // The count is emptied before the grants, whose saves then already hold it; the last save below
    // also keeps the hints, which save nothing themselves. A quit at any point pays the chest once.
    if (AdController* ads = AdController::Get()) ads->ResetFullScreenAdsConuter();
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (configs) {
        for (const auto& entry : configs->adChest.Resources()) {
            switch (entry.type) {
                case ResourceType::COIN:
                    if (ResourcesController* wallet = CoreSingleton<ResourcesController>::Get())
                        wallet->AddResource(ResourceType::COIN, entry.quantity, true, "Ad Chest", "Free");
                    break;
                case ResourceType::HINT:
                    if (HintController* hints = CoreSingleton<HintController>::Get())
                        hints->AddHintCount(entry.quantity, true, "Ad Chest", false);
                    break;
                case ResourceType::LIFE:
                    if (LifeController* lives = CoreSingleton<LifeController>::Get()) lives->AddLife(entry.quantity, "Ad Chest");
                    break;
                case ResourceType::SKIP:
                    if (SkipController* skips = CoreSingleton<SkipController>::Get()) skips->AddSkips(entry.quantity);
                    break;
                case ResourceType::UNDEFINED: break;
            }
        }
    }
    SaveLoad::Save();
    // Raised last, so listeners find the count already emptied and saved when they redraw the
    // chest as closed.
    CloseChest.Invoke();
}

void AdChestManager::OpenPanel() {
    if (UI_Panel_AdChest* p = adChestPanel.get()) p->Open();
}

// ---------------------------------------------------------------- the popup
void PopUp_AdChest::Serialize(engine::Archive& ar) {
    ar("popupPanel", popupPanel);
    ar("counter", counter);
    ar("filler", filler);
    ar("skeleton", skeleton);
    ar("openAnim", openAnim);
    ar("OpenSounds", OpenSounds);
}

// Enabling starts a fill at once instead of waiting for the next advertisement, so an activated
// popup shows the current count.
void PopUp_AdChest::OnEnable() {
    if (!subscribed_) {
        subscribed_ = true;
        AdController::FullScreenAdViewed.Add(this, &PopUp_AdChest::AdWatched);
    }
    AdWatched();
}

// Stops the fill and clears opened, so the next showing starts as a fresh popup and not as the
// continuation of an interrupted one.
void PopUp_AdChest::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        AdController::FullScreenAdViewed.Remove(this, &PopUp_AdChest::AdWatched);
    }
    fill_.Stop();
    fill_ = {};
    opened = false;
}

void PopUp_AdChest::AdWatched() {
    // Read before the activation below, because OnEnable calls this method itself and sets opened.
    // Reading it later could make a first showing look like a continuation and start the bar from
    // a stale fill.
    const bool wasOpened = opened;
    if (!opened) {
        gameObject()->SetActive(true);
        if (UI_Panel* p = popupPanel.get()) p->Show();
    }
    // One fill runs at a time: the old sequence is stopped before its successor starts, otherwise
    // both would write the bar and the older one would hide the popup too early.
    fill_.Stop();
    opened = true;
    fill_ = StartCoroutine(Fill(wasOpened));
}

void PopUp_AdChest::OpenOnPopup() {
    PlayOnce(skeleton.get(), openAnim.get());
    PlayRandom(OpenSounds.get());
}

// Animates the last step of the count, then holds the popup and hides it. With a target of 5 and a
// count of 3, the text starts at "2 / 5", the bar runs from 0.4 to 0.6 and the text ends at "3 /
// 5". Count and target are read once at the start; a later advertisement restarts the sequence and
// does not alter this one.
engine::Sequence PopUp_AdChest::Fill(bool continueFill) {
    const int count = AdChestManager::Count();
    const int target = AdChestManager::AdsQuantToCollect();
    engine::Image* bar = filler.get();
    if (count <= target) {
        if (engine::Text* t = counter.get()) t->text = CountText(count - 1, target);
        // A continued fill starts from wherever the bar stands, so an advertisement counted during
        // the animation does not make it jump back.
        const float start = continueFill && bar ? bar->fillAmount : static_cast<float>(count - 1) / static_cast<float>(target);
        const float end = static_cast<float>(count) / static_cast<float>(target);
        if (bar) bar->fillAmount = start;
        float t = 0;
        while (t < 1) {
            co_await engine::NextFrame();
            // The factor 2 makes the step last half a second. Unscaled time keeps it moving when
            // the game's time scale is 0, and the clamp makes the last frame land exactly on the
            // end value.
            t = std::min(t + 2 * engine::Time::unscaledDeltaTime, 1.0f);
            // The reference is looked up again after each wait, since the image may have been
            // destroyed in between.
            if (engine::Image* b = filler.get()) b->fillAmount = start + (end - start) * t;
        }
        if (engine::Text* text = counter.get()) text->text = CountText(count, target);
    } else {
        // Beyond the target there is no step to animate: a count of 7 with a target of 5 shows a
        // full bar and "5 / 5", and the opening plays straight away.
        if (bar) bar->fillAmount = 1;
        if (engine::Text* t = counter.get()) t->text = CountText(target, target);
        OpenOnPopup();
    }
    // Reaching the target holds the popup for four seconds after the opening starts; other counts
    // hold it for two.
    if (count == target) {
        OpenOnPopup();
        co_await engine::WaitForSecondsRealtime(2);
        co_await engine::WaitForSecondsRealtime(2);
    } else {
        co_await engine::WaitForSecondsRealtime(2);
    }
    // Cleared before the panel hides, so an advertisement counted while it is hiding shows the
    // panel again.
    opened = false;
    // Forgotten before the panel hides: hiding may disable this component, which stops its sequence.
    fill_ = {};
    if (UI_Panel* p = popupPanel.get()) p->Hide();
}

// ---------------------------------------------------------------- the reward panel
void UI_Panel_AdChest::Serialize(engine::Archive& ar) {
    UI_Panel::Serialize(ar);
    ar("resourcesParent", resourcesParent);
    ar("tileExample", tileExample);
    ar("collectButton", collectButton);
    ar("OpenSounds", OpenSounds);
    ar("startPos", startPos);
    ar("skeleton", skeleton);
    ar("openAnim", openAnim);
}

// Builds the tiles once, from the contents in the settings; later openings reuse them. Without
// settings or an example tile there are no tiles, and startPos keeps the value it was loaded with.
void UI_Panel_AdChest::Awake() {
    UI_Panel::Awake();
    const GlobalConfigs* configs = GlobalConfigs::Get();
    ResourceTile* example = tileExample.get();
    if (!configs || !example) return;
    engine::Transform* parent = resourcesParent ? &resourcesParent->transform() : nullptr;
    for (const auto& entry : configs->adChest.Resources()) {
        engine::GameObject* copy = engine::Instantiate(example->gameObject(), parent);
        if (!copy) continue;
        copy->SetActive(true);
        ResourceTile* tile = copy->GetComponent<ResourceTile>();
        if (!tile) continue;
        tile->InitResource(entry.type, entry.quantity);
        // The coin tile's icon replaces the loaded startPos, so Collect hands the castle the place
        // where the coins are shown. With several coin entries the last one wins.
        if (entry.type == ResourceType::COIN)
            if (engine::Image* icon = tile->GetIcon()) startPos = engine::Ref<engine::RectTransform>(icon->GetComponent<engine::RectTransform>());
    }
}

// Makes the button pressable again for the next full chest, undoing the lock that Collect sets.
void UI_Panel_AdChest::OnEnable() {
    UI_Panel::OnEnable();
    if (engine::Button* b = collectButton.get()) b->interactable = true;
}

void UI_Panel_AdChest::Collect() {
    // One payment per full chest: a second press, a press while hiding, or a panel opened on an
    // unfilled chest pays nothing.
    engine::Button* button = collectButton.get();
    if ((button && !button->interactable) || IsHiding()) return;
    if (!AdChestManager::IsReadyToGet()) {
        Log::Warning("Ad chest: collect pressed with " + std::to_string(AdChestManager::Count()) + " of " +
                     std::to_string(AdChestManager::AdsQuantToCollect()) + " advertisements; nothing is paid");
        return;
    }
    // Locked before the payment, and released again by OnEnable. Paying also empties the count, so
    // even a panel without a button refuses a second collect.
    if (button) button->interactable = false;
    AdChestManager::Collect();
    if (engine::RectTransform* from = startPos.get())
        if (CastleController* castle = CastleController::Get()) castle->ClonProcess(from, nullptr);
    PlayOnce(skeleton.get(), openAnim.get());
    PlayRandom(OpenSounds.get());
    StartCoroutine(HideLater());
}

// Leaves two real seconds for the opening animation and sound before the panel hides.
engine::Sequence UI_Panel_AdChest::HideLater() {
    co_await engine::WaitForSecondsRealtime(2);
    Hide();
}

// ---------------------------------------------------------------- the chest in the castle
void AdTreasureChest::Serialize(engine::Archive& ar) {
    ar("skeletonAnimation", skeletonAnimation);
    ar("close", close);
    ar("open", open);
    ar("idle", idle);
    ar("openSounds", openSounds);
    ar("closeSounds", closeSounds);
    ar("progressBarTemplate", progressBarTemplate);
    ar("progressBar", progressBar);
}

// The manager's events are static and outlive this chest, so OnDisable has to remove exactly what
// is added here.
void AdTreasureChest::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    AdChestManager::OpenChest.Add(this, &AdTreasureChest::PlayOpen);
    AdChestManager::CloseChest.Add(this, &AdTreasureChest::PlayClose);
    AdChestManager::NewAdsQuant.Add(this, &AdTreasureChest::NewAdsQuant);
}

void AdTreasureChest::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    AdChestManager::OpenChest.Remove(this, &AdTreasureChest::PlayOpen);
    AdChestManager::CloseChest.Remove(this, &AdTreasureChest::PlayClose);
    AdChestManager::NewAdsQuant.Remove(this, &AdTreasureChest::NewAdsQuant);
}

void AdTreasureChest::Start() {
    if (!skeletonAnimation) skeletonAnimation = GetComponentInChildren<engine::SkeletonAnimation>();
    // The completion listener is attached before PlayOpen can run below; otherwise a chest that is
    // full from the start could miss the end of its opening and not go on to idle.
    if (engine::SkeletonAnimation* s = skeletonAnimation.get())
        if (engine::AnimationState* st = s->state()) st->Complete.Add(this, &AdTreasureChest::OnTrackComplete);
    // The opening event may have been raised before this chest existed, so the count decides the
    // first look. A partly filled chest gets its bar at once, without animation.
    if (AdChestManager::IsReadyToGet())
        PlayOpen();
    else
        FillProgressBar(AdChestManager::CurFillVal(), true);
}

// Asks the count and not the opened flag, so a tap depends on what can really be paid.
void AdTreasureChest::OnMouseUpAsButton() {
    if (!AdChestManager::IsReadyToGet()) return;
    if (AdChestManager* manager = AdChestManager::Get())
        if (UI_Panel_AdChest* panel = manager->adChestPanel.get()) panel->Open();
}

// Creates the bar on first use and after PlayOpen has dropped the previous one. If no creator or
// template instance is available, the chest works on without a bar.
void AdTreasureChest::FillProgressBar(float fillVal, bool immediately) {
    if (!progressBar) {
        WorldToCanvasCreator* creator = WorldToCanvasCreator::Get();
        WorldToCanvasUpdater* follower = creator ? creator->Create(gameObject(), progressBarTemplate) : nullptr;
        if (follower) progressBar = engine::Ref<ProgressBar>(follower->GetComponentInChildren<ProgressBar>(true));
    }
    if (ProgressBar* bar = progressBar.get()) bar->SetVal(fillVal, immediately);
}

void AdTreasureChest::PlayOpen() {
    if (engine::SkeletonAnimation* s = skeletonAnimation.get(); s && s->state())
        s->state()->SetAnimation(0, open, false, s->skeletonData());
    PlayRandom(openSounds.get());
    if (ProgressBar* bar = progressBar.get()) engine::Object::Destroy(bar->gameObject());
    // Cleared at once, so the next FillProgressBar creates a new bar and does not write to the one
    // being destroyed.
    progressBar = {};
    opened = true;
}

void AdTreasureChest::OnTrackComplete(engine::TrackEntry* entry) {
    // Only the end of the open animation leads to idle. Idle and close are set looping on the same
    // track, and their completions must not restart idle.
    if (entry && entry->trackIndex == 0 && entry->AnimationName() == open) PlayIdle();
}

void AdTreasureChest::PlayIdle() {
    engine::SkeletonAnimation* s = skeletonAnimation.get();
    if (!s || !s->state()) return;
    // Straight from the open pose, without a cross-fade.
    if (engine::TrackEntry* e = s->state()->SetAnimation(0, idle, true, s->skeletonData())) e->mixDuration = 0;
}

// The reverse of PlayOpen: with opened cleared, NewAdsQuant drives the bar again, and
// FillProgressBar makes a new one standing at 0.
void AdTreasureChest::PlayClose() {
    opened = false;
    FillProgressBar(0, true);
    if (engine::SkeletonAnimation* s = skeletonAnimation.get(); s && s->state())
        s->state()->SetAnimation(0, close, true, s->skeletonData());
    PlayRandom(closeSounds.get());
}

void AdTreasureChest::NewAdsQuant() {
    // An open chest has no bar, and filling it here would create one above the opened lid when
    // more advertisements than the target are watched.
    if (!opened) FillProgressBar(AdChestManager::CurFillVal(), false);
}

// ---------------------------------------------------------------- the HUD badges
void CastleNotificationsCantainer::Serialize(engine::Archive& ar) {
    ar("GoldNotofocation", GoldNotofocation);
    ar("ChestNotofocation", ChestNotofocation);
    ar("UpgradeNotofocation", UpgradeNotofocation);
}

// Sets the badges from the current state, since the events report only later changes. A creature
// holding 9 coins does not light the gold badge and one holding 10 does; the daily badge is lit
// once no seconds remain.
void CastleNotificationsCantainer::Start() {
    const bool gold = std::any_of(RewardManager::rewardDatas.begin(), RewardManager::rewardDatas.end(),
                                  [](const PrincessRewardData& r) { return r.coinsCount > 9; });
    if (engine::GameObject* g = GoldNotofocation.get()) g->SetActive(gold);
    if (engine::GameObject* g = ChestNotofocation.get()) g->SetActive(RewardManager::dynamicSecondsToDailyReward <= 0);
    if (engine::GameObject* g = UpgradeNotofocation.get()) g->SetActive(false);
}

// Subscribes while enabled; OnDisable removes the same four handlers, because the events are
// static and would otherwise still call a disabled or destroyed component.
void CastleNotificationsCantainer::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    RewardManager::OnDailyRewardCharged.Add(this, &CastleNotificationsCantainer::OnDailyRewardCharged);
    RewardManager::OnDailyRewardReset.Add(this, &CastleNotificationsCantainer::OnDailyRewardReset);
    RewardManager::OnPrincessRewardCharged.Add(this, &CastleNotificationsCantainer::OnPrincessRewardCharged);
    ResourcesController::CoinsAdded.Add(this, &CastleNotificationsCantainer::CoinsAdded);
}

void CastleNotificationsCantainer::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    RewardManager::OnDailyRewardCharged.Remove(this, &CastleNotificationsCantainer::OnDailyRewardCharged);
    RewardManager::OnDailyRewardReset.Remove(this, &CastleNotificationsCantainer::OnDailyRewardReset);
    RewardManager::OnPrincessRewardCharged.Remove(this, &CastleNotificationsCantainer::OnPrincessRewardCharged);
    ResourcesController::CoinsAdded.Remove(this, &CastleNotificationsCantainer::CoinsAdded);
}

void CastleNotificationsCantainer::OnPrincessRewardCharged() {
    if (engine::GameObject* g = GoldNotofocation.get()) g->SetActive(true);
}
void CastleNotificationsCantainer::OnDailyRewardCharged() {
    if (engine::GameObject* g = ChestNotofocation.get()) g->SetActive(true);
}
void CastleNotificationsCantainer::OnDailyRewardReset() {
    if (engine::GameObject* g = ChestNotofocation.get()) g->SetActive(false);
}
void CastleNotificationsCantainer::CoinsAdded(int, int) {}
