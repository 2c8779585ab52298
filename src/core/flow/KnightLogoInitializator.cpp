/*
 * Runs the logo scene from core start-up to the hand-over to the scene loader. Start sets the idle
 * animations going and ties the progress bar to the core's status reports, while Update polls
 * until the core is ready and no notification window is open. KnightStartGame then goes through
 * the video, if there is one, to StartCallback, which starts the two timed sequences. Handlers
 * given to other objects hold weak references, because the scene may be gone when they fire.
 */
#include "core/flow/KnightLogoInitializator.h"

#include <algorithm>

#include "core/rig/Core.h"
#include "core/flow/SceneLoader.h"
#include "core/device/SettingsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "services/notifications/NotificationController.h"

LF_REGISTER_COMPONENT(KnightLogoInitializator)
LF_REGISTER_METHOD(KnightLogoInitializator, KnightStartGame)

void KnightLogoInitializator::Serialize(engine::Archive& ar) {
    ar("sitOnFire", sitOnFire);
    ar("startGameReference", startGameReference);
    ar("m_csa", m_csa);
    ar("frogAnimator", frogAnimator);
    ar("idle1", idle1);
    ar("idle2", idle2);
    ar("jump", jump);
    ar("frogDelaySaltoTime", frogDelaySaltoTime);
    ar("logoAnimation", logoAnimation);
    ar("allLogoAnimations", allLogoAnimations);
    ar("videoPlayer", videoPlayer);
    ar("loadLevelDelay", loadLevelDelay);
    ar("loadingAnimator", loadingAnimator);
    ar("initProgress", initProgress);
    ar("fillSpeed", fillSpeed);
    ar("skipWinAnimation", skipWinAnimation);
}

void KnightLogoInitializator::Start() {
    if (SkeletonAnimator* knight = m_csa.get()) knight->PlayAnimation(sitOnFire.get(), 10000.0f, true, false, 0.2f);
    if (SkeletonAnimator* frog = frogAnimator.get()) {
        if (engine::SkeletonComponent* s = frog->targetSkeletonAnimation) s->SetFlipX(true);
        PlayFrogIdle();
    }
    // Played straight into the logo scene, nothing has asked for a service yet: bring up the rig.
    if (!Core::Get()) CoreSingleton<SettingsController>::Get();
    Core* core = Core::Get();
    // The present status is read once by hand, since reports raised before the subscription below
    // were missed. Without a core the bar starts towards 0.
    SetProgress(core ? core->InitStatus() : 0.0f, false);
    Core::InitializiationStatusChanged.Add(this, &KnightLogoInitializator::ChangeInitStatus);
    subscribed_ = true;
}

void KnightLogoInitializator::OnDestroy() {
    // Start may never have run on an object destroyed early, so the flag guards the removal.
    if (subscribed_) Core::InitializiationStatusChanged.Remove(this, &KnightLogoInitializator::ChangeInitStatus);
    subscribed_ = false;
}

void KnightLogoInitializator::Update() {
    if (isPlay) return;
    Core* core = Core::Get();
    // Checked each frame rather than by event, because the start depends on two things that may
    // become true in either order. Once isPlay is set, the test stops and the start can't repeat
    // from here.
    if (core && core->IsInited() && !NotificationController::IsOpened()) {
        KnightStartGame();
        isPlay = true;
    }
}

void KnightLogoInitializator::PlayFrogIdle() {
    SkeletonAnimator* frog = frogAnimator.get();
    if (!frog) return;
    // A draw of 0.5 picks idle1 and one of 0.05 picks idle2, so idle2 is the rare variation. The
    // completion handler calls this method again, which draws anew for each round.
    frog->PlayAnimation(engine::Random::Global().Value() > 0.1f ? idle1.get() : idle2.get());
    frog->AddOnAnimationCompleteEvent([self = engine::Ref<KnightLogoInitializator>(this)](engine::TrackEntry*) {
        if (KnightLogoInitializator* k = self.get()) k->PlayFrogIdle();
    });
}

void KnightLogoInitializator::ChangeInitStatus(float val) { SetProgress(val, false); }

void KnightLogoInitializator::KnightStartGame() {
    // With skipWinAnimation set, nothing is started, neither video nor level load. isPlay is still
    // set, so Update stops asking.
    if (!skipWinAnimation) {
        auto callback = [self = engine::Ref<KnightLogoInitializator>(this)] {
            if (KnightLogoInitializator* k = self.get()) k->StartCallback();
        };
        // The callback is the only way on from here. Without a video player it runs at once,
        // inside this call.
        if (Video* v = videoPlayer.get()) v->PlayVideo(callback);
        else callback();
    }
    isPlay = true;
}

void KnightLogoInitializator::StartCallback() {
    if (SkeletonAnimator* knight = m_csa.get()) {
        if (!startGameReference.chainAnimations.empty()) knight->PlayAnimationChain(startGameReference, true, this);
    }
    // Both delays count from this moment and run side by side. The level load doesn't wait for the
    // frog's jump, so loadLevelDelay must be long enough to leave the jump visible.
    StartCoroutine(IEFrogSalto());
    StartCoroutine(IELoadLevel());
    if (engine::Animator* a = loadingAnimator.get()) a->SetTrigger("Hide");
}

engine::Sequence KnightLogoInitializator::IEFrogSalto() {
    co_await engine::WaitForSeconds(frogDelaySaltoTime);
    if (SkeletonAnimator* frog = frogAnimator.get()) frog->PlayAnimation(jump.get(), true, false, 0.1f);
}

engine::Sequence KnightLogoInitializator::IELoadLevel() {
    co_await engine::WaitForSeconds(loadLevelDelay);
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LogoTap();
    else engine::Log::Error("The logo scene found no scene loader to go on with");
}

// ---------------------------------------------------------------- progress bar
float KnightLogoInitializator::ProgressShown() const {
    engine::Image* bar = initProgress.get();
    return bar ? bar->fillAmount : 0.0f;
}

void KnightLogoInitializator::SetProgress(float val, bool immediately) {
    progressTarget_ = val;
    // The running fill is stopped first, or two sequences would write the bar in the same frames.
    // The new one starts from the amount shown now, so the bar doesn't jump when reports come
    // quickly.
    fill_.Stop();
    engine::Image* bar = initProgress.get();
    if (!bar) return;
    if (immediately) bar->fillAmount = std::min(1.0f, val);
    else fill_ = StartCoroutine(Fill(bar->fillAmount, val));
}

// Moves the bar in a straight line: from 0.2 to 0.6, k = 0.5 shows 0.4. The time depends on
// fillSpeed alone, not on the distance: at 2 per second, any fill takes about half a second. k is
// capped when used, so a long frame lands on the target and not beyond it.
engine::Sequence KnightLogoInitializator::Fill(float from, float to) {
    float k = 0;
    while (k <= 1) {
        k += fillSpeed * engine::Time::unscaledDeltaTime;
        if (engine::Image* bar = initProgress.get()) bar->fillAmount = std::min(1.0f, from + (to - from) * std::min(k, 1.0f));
        if (k > 1) break;
        co_await engine::NextFrame();
    }
}
