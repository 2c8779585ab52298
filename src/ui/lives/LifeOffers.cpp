/*
 * Registers and runs three separate widgets. The offer fills the ad service's static reward
 * callbacks and then requests the advertisement. The board decides once, in Start, whether it
 * stays on screen. The heart plays its hit clip in one coroutine while a second one fades the
 * glow.
 */
#include "ui/lives/LifeOffers.h"

#include "core/economy/LifeController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animation_state.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "services/ads/AdController.h"

LF_REGISTER_COMPONENT(UILooseTablo)
LF_REGISTER_METHOD(UILooseTablo, ShowRewardForLife)
LF_REGISTER_COMPONENT(UI_FreeLifeTable)
LF_REGISTER_COMPONENT(HeartSkeleton)
LF_REGISTER_METHOD(HeartSkeleton, PlayHitAnimation)

void UILooseTablo::Serialize(engine::Archive& ar) { ar("lifeTablo", lifeTablo); }

void UILooseTablo::ShowRewardForLife() {
    engine::Ref<engine::GameObject> board = lifeTablo;
    // Set before ShowRewarded, so the callback is in place when the ad ends. It holds a Ref to the
    // board rather than this component, so the life is still granted if the widget or the board is
    // gone by then.
    AdController::OnGiveReward = [board] {
        if (LifeController* lives = CoreSingleton<LifeController>::Get()) lives->AddLife(1, "AD", 0);
        if (engine::GameObject* b = board.get()) b->SetActive(false);
    };
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = CoreSingleton<AdController>::Get()) ads->ShowRewarded("Extra_Health", "Health", 1);
}

void UI_FreeLifeTable::Serialize(engine::Archive& ar) {
    ar("panelObject", panelObject);
    ar("adPlacementShown", adPlacementShown);
}

void UI_FreeLifeTable::Start() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    const LifeController* lives = CoreSingleton<LifeController>::Get();
    const bool adsOff = !configs || !configs->storeInfo.AdsIsOn();
    // Missing configs count as ads off and hide the board, while a missing lives service does not
    // count as being able to play.
    if (adsOff || (lives && lives->CanPlay())) {
        if (panelObject) panelObject->SetActive(false);
    } else if (ADPlacementShown* report = adPlacementShown.get()) {
        report->SendPlacementShownEvent();
    }
}

void HeartSkeleton::Serialize(engine::Archive& ar) {
    ar("skeletonGraphic", skeletonGraphic);
    ar("heartHit", heartHit);
    ar("idle", idle);
    ar("idleSlow", idleSlow);
    ar("glowEffect", glowEffect);
    ar("disappearGlowEffectSpeed", disappearGlowEffectSpeed);
}

void HeartSkeleton::PlayHitAnimation() { StartCoroutine(HitRoutine()); }

engine::Sequence HeartSkeleton::HitRoutine() {
    engine::CanvasSkeletonAnimation* heart = skeletonGraphic.get();
    engine::TrackEntry* entry = nullptr;
    if (heart && (heart->IsValid() || heart->Initialize()) && heart->state())
        entry = heart->state()->SetAnimation(0, heartHit, false, heart->skeletonData());
    // The glow fades even when the hit clip could not start.
    StartCoroutine(GlowFade());
    if (!entry) co_return;
    engine::Ref<engine::CanvasSkeletonAnimation> ref(heart);
    // The current track entry is compared first, so entry is read only while it is still playing;
    // another clip on track 0 ends the wait.
    auto playing = [ref, entry] {
        engine::CanvasSkeletonAnimation* h = ref.get();
        return h && h->state() && h->state()->GetCurrent(0) == entry && !entry->IsComplete();
    };
    co_await engine::WaitWhile(playing);
}

engine::Sequence HeartSkeleton::GlowFade() {
    engine::Ref<engine::Image> glow = glowEffect;
    // At speed 1 a full glow takes about one second to fade. The Ref is tested again each frame
    // because the image may be destroyed meanwhile.
    while (glow && glow->color.a > 0) {
        glow->color.a -= engine::Time::deltaTime * disappearGlowEffectSpeed;
        co_await engine::WaitForEndOfFrame();
    }
}
