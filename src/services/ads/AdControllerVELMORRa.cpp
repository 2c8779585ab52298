/*
 * Turns a pause and resume of the application into advertisement callbacks. A show request raises
 * a waiting flag, starts a real-time timer and asks the SDK; a pause before the timer runs out is
 * read as the advertisement appearing, and the following resume as its end. If no pause comes, the
 * timer reports a close, so the caller is not left waiting. The reward comes separately, through
 * the SDK's completion callback. Init has to succeed first, since show requests before that are
 * turned away at once.
 */
#include "services/ads/AdControllerVELMORRa.h"

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "services/ads/AdStandInSdk.h"

LF_REGISTER_COMPONENT(AdControllerVELMORRa)

AdStandInSdk& AdControllerVELMORRa::Sdk() { return AdStandInSdk::instance(); }

void AdControllerVELMORRa::Init() {
    // The SDK answers on a later frame, so the lambdas hold a Ref and drop the answer if this
    // component is gone by then.
    engine::Ref<AdControllerVELMORRa> self(this);
    Sdk().init({[self](const std::string& record) {
                    AdControllerVELMORRa* a = self.get();
                    if (!a) return;
                    a->user = record;
                    // Set before the callback, so a request made from inside initSuccess is
                    // accepted.
                    a->isInit = true;
                    Call(a->initSuccess);
                },
                [self](const std::string& message) {
                    AdControllerVELMORRa* a = self.get();
                    if (!a) return;
                    engine::Log::Warning("Advertisement SDK failed to initialise: " + message);
                    Call(a->initFailedWith, message);
                }});
}

void AdControllerVELMORRa::ShowInterstitial(const std::string& placement) {
    if (!isInit) {
        Call(interstitialOnClose);
        return;
    }
    AdControllerSpecific::ShowInterstitial(placement);
    interstitialIsWaiting = true;
    // Stopping the old timer keeps an earlier request's half second from cutting short the wait of
    // this one.
    if (interstitialWait.state()) StopCoroutine(interstitialWait);
    interstitialWait = StartCoroutine(InterstitialWaitRoutine());
    Sdk().requestInterstitial();
}

engine::Sequence AdControllerVELMORRa::InterstitialWaitRoutine() {
    co_await engine::WaitForSecondsRealtime(0.5f);
    // The handle is cleared before the callback, so a request made from within it keeps its own
    // new timer handle.
    interstitialWait = {};
    if (interstitialIsWaiting) {
        interstitialIsWaiting = false;
        Call(interstitialOnClose);
    }
}

void AdControllerVELMORRa::ShowRewarded(const std::string& placement) {
    if (!isInit) {
        Call(rewardedNotLoaded);
        return;
    }
    AdControllerSpecific::ShowRewarded(placement);
    rewardedIsWaiting = true;
    if (rewardedWait.state()) StopCoroutine(rewardedWait);
    rewardedWait = StartCoroutine(RewardedWaitRoutine());
    engine::Ref<AdControllerVELMORRa> self(this);
    Sdk().requestRewarded({[] {},
                           [self] {
                               if (AdControllerVELMORRa* a = self.get()) a->RewardedCompleted();
                           }});
}

engine::Sequence AdControllerVELMORRa::RewardedWaitRoutine() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    rewardedWait = {};
    if (rewardedIsWaiting) {
        rewardedIsWaiting = false;
        Call(rewardedOnClose);
    }
}

// Completion may fall on either side of the close: before it when the SDK answers while still
// paused, or a frame after the resume, when the close has already run.
void AdControllerVELMORRa::RewardedCompleted() {
    if (rewardedWait.state()) StopCoroutine(rewardedWait);
    rewardedWait = {};
    Call(rewardedOnSuccess);
    rewardedIsWaiting = false;
    // A completion that arrives while the application is still paused grants at once; the resume
    // still runs the close, which gives back the stop token and the sound.
    if (!paused_) rewardedInProgress = false;
}

void AdControllerVELMORRa::OnApplicationPause(bool paused) {
    paused_ = paused;
    if (paused) {
        if (interstitialIsWaiting) {
            if (interstitialWait.state()) StopCoroutine(interstitialWait);
            interstitialWait = {};
            Call(interstitialOnStartShowing);
            interstitialIsWaiting = false;
            interstitialInProgress = true;
        }
        if (rewardedIsWaiting) {
            if (rewardedWait.state()) StopCoroutine(rewardedWait);
            rewardedWait = {};
            Call(rewardedOnStartShowing);
            rewardedIsWaiting = false;
            rewardedInProgress = true;
        }
        return;
    }
    // The flag drops first, then success is reported before close; a resume with nothing in
    // progress runs no callback.
    if (interstitialInProgress) {
        interstitialInProgress = false;
        Call(interstitialOnSuccess, AdControllerType::MEDIATOR);
        Call(interstitialOnClose);
    }
    if (rewardedInProgress) {
        rewardedInProgress = false;
        Call(rewardedOnClose);
    }
}

void AdControllerVELMORRa::ShowBanner() {
    Call(OnBannerShown);
    Sdk().showBanner();
    bannerIsOpened = true;
}

void AdControllerVELMORRa::HideBanner() {
    Call(OnBannerHidden);
    bannerIsOpened = false;
    // The SDK's banner goes too, so nothing stays on screen after a no-ads purchase.
    Sdk().hideBanner();
}

void AdControllerVELMORRa::ShowAdDebug() { Call(rewardedOnSuccess); }

bool AdControllerVELMORRa::AdIsEnabled() { return Sdk().adsEnabled(); }
