/*
 * Drives a chest whose look follows the IsCharged flag in RewardManager's dailyCastleChestData.
 * Start hooks the animation callback, settles the first-visit flags and puts the chest straight
 * into its full or filling look; afterwards the events subscribed in OnEnable switch it through
 * ChargedReward, ResetReward and PlayClose. While isCharging is set, Update repaints the countdown
 * until UpdateRewardTimer finds the flag raised. Taps on the chest and on the bubble meet in
 * ChestClickLogic. The open, idle and close animations share track 0, so starting one replaces
 * another.
 */
#include "meta/castle/DailyTreasureChest.h"

#include <cmath>
#include <cstdio>

#include "core/audio/RandomPlaySound.h"
#include "core/rig/CoreSingleton.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/localization/localize.h"
#include "engine/prefs.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/UI_Panel_DailyReward.h"
#include "ui/panels/UI_Panel.h"

using Flag = RewardManager::DailyCastleChestData::Flag;

LF_REGISTER_COMPONENT(DailyTreasureChest)
LF_REGISTER_COMPONENT(DailyTreasureBubble)
LF_REGISTER_METHOD(DailyTreasureChest, ChestClickLogic)

namespace {
RewardManager* Rewards() { return CoreSingleton<RewardManager>::Get(); }
bool Charged() {
    RewardManager* r = Rewards();
    return r && r->dailyCastleChestData.GetFlag(Flag::IsCharged);
}
bool ButtonUsable() {
    CastleController* c = CastleController::Get();
    return c && c->dailyChestButtonInteractable;
}
}  // namespace

void DailyTreasureChest::Serialize(engine::Archive& ar) {
    ar("skeletonAnimation", skeletonAnimation);
    ar("dailyRewardPanel", dailyRewardPanel);
    ar("close", close);
    ar("open", open);
    ar("idle", idle);
    ar("timerText", timerText);
    ar("bubbleTextLocalize", bubbleTextLocalize);
    ar("OpenSounds", OpenSounds);
    ar("CloseSounds", CloseSounds);
    ar("bubbleObject", bubbleObject);
    ar("arrow", arrow);
    ar("bubbleAnimator", bubbleAnimator);
}

void DailyTreasureChest::OnEnable() {
    // The events are static and outlive this object, so the flag keeps each handler added once and
    // OnDisable takes the same three off again.
    if (subscribed_) return;
    subscribed_ = true;
    RewardManager::OnDailyRewardCharged.Add(this, &DailyTreasureChest::ChargedReward);
    RewardManager::OnDailyRewardReset.Add(this, &DailyTreasureChest::ResetReward);
    UI_Panel_DailyReward::OnCollectReward.Add(this, &DailyTreasureChest::PlayClose);
}

void DailyTreasureChest::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    RewardManager::OnDailyRewardCharged.Remove(this, &DailyTreasureChest::ChargedReward);
    RewardManager::OnDailyRewardReset.Remove(this, &DailyTreasureChest::ResetReward);
    UI_Panel_DailyReward::OnCollectReward.Remove(this, &DailyTreasureChest::PlayClose);
}

void DailyTreasureChest::Start() {
    if (!skeletonAnimation) skeletonAnimation = GetComponentInChildren<engine::SkeletonAnimation>();
    if (engine::SkeletonAnimation* s = skeletonAnimation.get())
        if (engine::AnimationState* st = s->state()) st->Complete.Add(this, &DailyTreasureChest::OnTrackComplete);
    if (engine::Prefs::GetInt("PrincessTutorState", 0) <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    RewardManager* r = Rewards();
    if (!r) return;
    auto& d = r->dailyCastleChestData;
    // The first visit grants a full chest at once. The flags are set before
    // OnDailyChestFirstAppear fires, so its listeners already see them.
    if (!d.GetFlag(Flag::FirstTime)) {
        d.SetFlag(Flag::IsCharged);
        r->dailyRewardAvailable = true;
        ChargedReward();
        PlayIdle();
        d.SetFlag(Flag::FirstTime);
        d.SetFlag(Flag::Available);
        OnDailyChestFirstAppear.Invoke();
    } else if (!r->dailyRewardAvailable) {
        d.SetFlag(Flag::Available);
        r->dailyRewardAvailable = true;
    }
    // A first visit also lands here, since it has just set IsCharged. PlayIdle straight after
    // ChargedReward replaces the opening animation, so a chest that is already full starts in its
    // idle loop. ArrowLogic must come last because PlayIdle turns the arrow on without checking
    // the button.
    if (d.GetFlag(Flag::IsCharged)) {
        ChargedReward();
        PlayIdle();
        ArrowLogic();
    } else {
        ResetReward();
        // PlayClose plays its sound only if the sound object is active in the hierarchy, so
        // switching that object off around the call closes the chest silently on entry.
        RandomPlaySound* sounds = CloseSounds.get();
        if (sounds) sounds->gameObject()->SetActive(false);
        PlayClose();
        if (sounds) sounds->gameObject()->SetActive(true);
        if (engine::GameObject* a = arrow.get()) a->SetActive(false);
    }
    // Paints the label once here because Update does so only while isCharging is set; for a full
    // chest this clears the text.
    UpdateRewardTimer(RewardManager::dynamicSecondsToDailyReward);
}

void DailyTreasureChest::Update() {
    if (isCharging) UpdateRewardTimer(RewardManager::dynamicSecondsToDailyReward);
}

void DailyTreasureChest::ArrowLogic() {
    if (!Charged()) return;
    engine::GameObject* a = arrow.get();
    if (ButtonUsable()) {
        if (a) a->SetActive(true);
        if (engine::Animator* b = bubbleAnimator.get()) b->gameObject()->SetActive(false);
    } else if (a) {
        a->SetActive(false);
    }
}

// Leaves isCharging alone: a later Update clears it through UpdateRewardTimer, which also wipes
// the countdown.
void DailyTreasureChest::ChargedReward() {
    if (engine::Localize* l = bubbleTextLocalize.get()) l->SetTerm("Castle/getTreasure");
    if (engine::Animator* b = bubbleAnimator.get()) b->gameObject()->SetActive(false);
    PlayOpen();
}

void DailyTreasureChest::ResetReward() {
    isCharging = true;
    if (engine::Animator* b = bubbleAnimator.get()) b->gameObject()->SetActive(true);
    if (engine::Localize* l = bubbleTextLocalize.get()) l->SetTerm("Castle/dailyTaxes");
}

void DailyTreasureChest::PlayOpen() {
    if (RandomPlaySound* s = OpenSounds.get()) s->RandomPlay();
    engine::SkeletonAnimation* s = skeletonAnimation.get();
    if (!s || !s->state()) return;
    if (engine::TrackEntry* e = s->state()->SetAnimation(0, open, false, s->skeletonData())) e->mixDuration = 0;
}

void DailyTreasureChest::OnTrackComplete(engine::TrackEntry* entry) {
    // Only the end of the opening animation leads to idle. Without the name check the looping
    // close animation would land here too and lose the closed look.
    if (entry && entry->trackIndex == 0 && entry->AnimationName() == open) PlayIdle();
}

void DailyTreasureChest::PlayIdle() {
    if (engine::GameObject* a = arrow.get()) a->SetActive(true);
    engine::SkeletonAnimation* s = skeletonAnimation.get();
    if (s && s->state()) s->state()->SetAnimation(0, idle, true, s->skeletonData());
}

void DailyTreasureChest::PlayClose() {
    OnDailyChestClose.Invoke();
    engine::SkeletonAnimation* s = skeletonAnimation.get();
    if (s && s->state()) s->state()->SetAnimation(0, close, true, s->skeletonData());
    if (engine::GameObject* a = arrow.get()) a->SetActive(false);
    if (RandomPlaySound* snd = CloseSounds.get())
        if (snd->gameObject()->activeInHierarchy()) snd->RandomPlay();
}

void DailyTreasureChest::UpdateRewardTimer(float seconds) {
    // A negative time leaves both the label and isCharging as they were. Otherwise a raised flag
    // empties the label and drops isCharging, which ends the repainting from Update.
    if (seconds < 0) return;
    engine::Text* t = timerText.get();
    if (Charged()) {
        if (t) t->text.clear();
        isCharging = false;
        return;
    }
    // Hours are not wrapped, minutes and seconds are: 3725 s gives 1, 2 and 5, shown as 01:02:05,
    // and 360000 s shows as 100:00:00.
    long h = static_cast<long>(std::floor(seconds / 3600.0f));
    long m = static_cast<long>(std::floor(std::fmod(seconds / 60.0f, 60.0f)));
    const long s = static_cast<long>(std::floor(std::fmod(seconds, 60.0f)));
    if (m >= 60) {
        m = 0;
        ++h;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", h, m, s);
    if (t) t->text = buf;
}

void DailyTreasureChest::ChestClickLogic() {
    // Fires for a tap on a filling chest as well, so listeners must not take it as a sign that the
    // panel opened.
    OnDailyChestClick.Invoke();
    if (!Charged() || !ButtonUsable()) return;
    if (UI_Panel_DailyReward* p = dailyRewardPanel.get()) p->Show();
}

void DailyTreasureChest::OnMouseUpAsButton() {
    if (UI_Panel::EnyBlockPanelIsOpened()) return;
    ChestClickLogic();
}

void DailyTreasureBubble::Serialize(engine::Archive& ar) { ar("treasureChest", treasureChest); }

void DailyTreasureBubble::OnMouseUpAsButton() {
    if (DailyTreasureChest* c = treasureChest.get()) c->ChestClickLogic();
}
