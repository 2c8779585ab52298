/*
 * Draws the lives count and heart, and drives the recharge countdown held in LifeController's
 * static fields. Life events lead to UpdateLifeCount, which redraws the count and decides whether
 * the countdown panel shows. Update takes time off the shared countdown, shows it through
 * ShowTimer and adds a life when it runs out. God mode swaps the hearts and takes over the timer
 * text. A spent life plays the hit clip, and its completion brings back the slow idle and the
 * count.
 */
#include "ui/lives/LifeUpdater.h"

#include <cmath>
#include <cstdio>

#include "core/economy/LifeController.h"
#include "core/flow/EventsController.h"
#include "core/rig/Core.h"
#include "engine/anim/animation_state.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/lives/UI_HealthUpPanelContainer.h"

LF_REGISTER_COMPONENT(LifeUpdater)
LF_REGISTER_METHOD(LifeUpdater, ShowHealthBuyPanel)
LF_REGISTER_METHOD(LifeUpdater, ClosePanel)
LF_REGISTER_METHOD(LifeUpdater, SpendLifeAnimation)

namespace {
// The frame in which the countdown last ticked.
int lastTickFrame = -1;
// The mark outlives a run because it is static; a stale value equal to a frame number of the next
// run would swallow that frame's tick.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { lastTickFrame = -1; });
void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void LifeUpdater::Serialize(engine::Archive& ar) {
    ar("currentLifeAnimator", currentLifeAnimator);
    ar("currentLifeCountText", currentLifeCountText);
    ar("currentLifeCountOnPanels", currentLifeCountOnPanels);
    ar("currentLifeCountPanel", currentLifeCountPanel);
    ar("nextLifeTimerText", nextLifeTimerText);
    ar("nextLifeTimerTextAdText", nextLifeTimerTextAdText);
    ar("nextLifeTimer", nextLifeTimer);
    ar("skeletonGraphic", skeletonGraphic);
    ar("heartHit", heartHit);
    ar("idle", idle);
    ar("idleSlow", idleSlow);
    ar("ironHeart", ironHeart);
    ar("commonHeart", commonHeart);
    ar("lifePanel", lifePanel);
}

std::string LifeUpdater::TimerText(float seconds) {
    const double t = seconds;
    // Floor and the correction of a negative remainder work together, so a countdown that has just
    // passed zero still reads well: -0.01 gives minute -1 and rest 59.99, which rounds to 60 and
    // carries to "00:00".
    long long minutes = static_cast<long long>(std::floor(t / 60.0));
    double rest = std::fmod(t, 60.0);
    if (rest < 0) rest += 60.0;
    long long secs = static_cast<long long>(std::nearbyint(rest));  // a half goes to the even number
    // Rounding can reach a full minute: 119.6 gives 1 minute and 59.6 seconds, which would print
    // "01:60" without this carry and prints "02:00" with it.
    if (secs >= 60) {
        secs = 0;
        ++minutes;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
    return buf;
}

bool LifeUpdater::GodMode() const {
    const LifeController* lives = CoreSingleton<LifeController>::Get();
    return lives && lives->GodMode();
}

// God mode may have started or ended while this counter was disabled and not subscribed, so after
// subscribing it applies the current mode itself.
void LifeUpdater::OnEnable() {
    EventsController::OnLifeSpend.Add(this, &LifeUpdater::UpdateLifeCount);
    EventsController::OnLifeAdd.Add(this, &LifeUpdater::UpdateLifeCount);
    LifeController::StartGodMode.Add(this, &LifeUpdater::OnStartGodMode);
    LifeController::EndGodMode.Add(this, &LifeUpdater::OnEndGodMode);
    if (Core::AlreadyDestroyed()) return;
    if (GodMode()) OnStartGodMode();
    else OnEndGodMode();
}

void LifeUpdater::OnDisable() {
    EventsController::OnLifeSpend.Remove(this, &LifeUpdater::UpdateLifeCount);
    EventsController::OnLifeAdd.Remove(this, &LifeUpdater::UpdateLifeCount);
    LifeController::StartGodMode.Remove(this, &LifeUpdater::OnStartGodMode);
    LifeController::EndGodMode.Remove(this, &LifeUpdater::OnEndGodMode);
}

void LifeUpdater::OnDestroy() {
    engine::CanvasSkeletonAnimation* heart = skeletonGraphic.get();
    // Only a hook that Start really added is removed, and only if the skeleton still exists.
    if (heartHooked_ && heart && heart->state()) heart->state()->Complete.Remove(this, &LifeUpdater::OnSkeletonAnimationComplete);
}

void LifeUpdater::Start() {
    if (engine::CanvasSkeletonAnimation* heart = skeletonGraphic.get()) {
        // The animation state is used only after Initialize succeeds; heartHooked_ then records
        // the subscription for OnDestroy.
        if (heart->Initialize() && heart->state()) {
            heart->state()->Complete.Add(this, &LifeUpdater::OnSkeletonAnimationComplete);
            heartHooked_ = true;
            heart->state()->SetAnimation(0, idleSlow, true, heart->skeletonData());
        }
    }
    UpdateLifeCount();
}

void LifeUpdater::OnStartGodMode() {
    Show(ironHeart.get(), true);
    Show(commonHeart.get(), false);
    Show(currentLifeCountPanel.get(), true);
}

void LifeUpdater::OnEndGodMode() {
    Show(ironHeart.get(), false);
    Show(commonHeart.get(), true);
    // Below the limit the panel stays up, because it then goes on to show the countdown to the
    // next life.
    if (LifeController::currentLifeCount >= LifeController::recoverableLifeLimit)
        Show(currentLifeCountPanel.get(), false);
}

// Runs from Start and on each spent or added life, so the "Glow" trigger fires for all of these.
void LifeUpdater::UpdateLifeCount() {
    const std::string count = std::to_string(LifeController::currentLifeCount);
    if (engine::Text* t = currentLifeCountText.get()) t->text = count;
    for (auto& t : currentLifeCountOnPanels)
        if (t) t->text = count;
    if (engine::Animator* a = currentLifeAnimator.get()) a->SetTrigger("Glow");
    const bool god = GodMode();
    if (LifeController::currentLifeCount < LifeController::recoverableLifeLimit) {
        if (LifeController::dynamicMinutesToRecoverLife > 0) {
            // A life is coming: its countdown shows (also after a screen opened at the limit hid it).
            Show(currentLifeCountPanel.get(), true);
        } else {
            engine::Log::Info("no argument");
        }
    } else {
        // In god mode the panel stays visible even at the limit, since OnStartGodMode put it up
        // for the remaining god time.
        if (!god) Show(currentLifeCountPanel.get(), false);
        // At the limit the countdown is kept full, so the next loss starts a whole wait. The field
        // holds seconds despite its name: 30 minutes are stored as 1800.
        LifeController::dynamicMinutesToRecoverLife = LifeController::minutesToRecoverLife * 60;
    }
}

void LifeUpdater::Update() {
    LifeController* lives = CoreSingleton<LifeController>::Get();
    const bool god = lives && lives->GodMode();
    // Stands before the once-per-frame check so that each enabled counter refreshes its own god
    // mode time.
    if (god && nextLifeTimerText) nextLifeTimerText->text = TimerText(lives->secondsToEndGodMode);
    // One tick a frame, however many counters are on the screens.
    if (lastTickFrame == engine::Time::frameCount) return;
    // Nothing to count: the countdown is not armed or the lives are at the limit. The frame is not
    // marked in that case.
    if (LifeController::dynamicMinutesToRecoverLife <= 0 ||
        LifeController::currentLifeCount >= LifeController::recoverableLifeLimit)
        return;
    lastTickFrame = engine::Time::frameCount;
    // Keeps the value from before this frame's step, so it is one step behind the text shown.
    nextLifeTimer = LifeController::dynamicMinutesToRecoverLife;
    LifeController::dynamicMinutesToRecoverLife -= engine::Time::unscaledDeltaTime;
    ShowTimer(LifeController::dynamicMinutesToRecoverLife);
    if (LifeController::dynamicMinutesToRecoverLife <= 0) {
        // Re-armed before the life is added, so a handler that runs UpdateLifeCount during AddLife
        // finds a positive countdown. The overrun is dropped: after reaching -0.02 the next wait
        // is again the full time. One expiry gives one life, however long the frame was.
        LifeController::dynamicMinutesToRecoverLife = LifeController::minutesToRecoverLife * 60;
        if (lives) lives->AddLife(1);
    }
}

// In god mode the main text is left alone, because Update writes the god time there. The
// advertisement text is written only while its object is active; a counter that has no such text
// writes to the one of the game canvas instead.
void LifeUpdater::ShowTimer(float seconds) {
    const std::string text = TimerText(seconds);
    if (nextLifeTimerText && !GodMode()) nextLifeTimerText->text = text;
    if (engine::Text* ad = nextLifeTimerTextAdText.get()) {
        if (ad->gameObject()->activeSelf()) ad->text = text;
    } else if (UI_GameCanvas* hud = UI_GameCanvas::Get()) {
        if (engine::Text* own = hud->nextLifeTimerTextAdText.get()) own->text = text;
    }
}

void LifeUpdater::ShowHealthBuyPanel() {
    engine::GameObject* panel = lifePanel.get();
    // The refill window component is expected on the direct parent of lifePanel, not on the panel
    // itself. ClosePanel finds it the same way.
    engine::Transform* parent = panel ? panel->transform().parent() : nullptr;
    if (auto* window = parent ? parent->gameObject()->GetComponent<UI_HealthUpPanelContainer>() : nullptr) window->OpenWindow();
    else engine::Log::Error(gameObject()->name() + ": no refill window on the parent of lifePanel; nothing opens");
}

void LifeUpdater::ClosePanel() {
    engine::GameObject* panel = lifePanel.get();
    engine::Transform* parent = panel ? panel->transform().parent() : nullptr;
    if (auto* window = parent ? parent->gameObject()->GetComponent<UI_HealthUpPanelContainer>() : nullptr) window->Hide();
}

void LifeUpdater::SpendLifeAnimation() {
    engine::CanvasSkeletonAnimation* heart = skeletonGraphic.get();
    if (heart && heart->state()) heart->state()->SetAnimation(0, heartHit, false, heart->skeletonData());
    // The count is hidden during the hit; OnSkeletonAnimationComplete shows it again when the clip
    // ends.
    if (currentLifeCountText) currentLifeCountText->gameObject()->SetActive(false);
}

void LifeUpdater::OnSkeletonAnimationComplete(engine::TrackEntry* entry) {
    // The handler is called for other clips on this skeleton too, so anything but the hit is
    // ignored; otherwise the idle would keep restarting itself.
    if (!entry || entry->AnimationName() != heartHit) return;
    engine::CanvasSkeletonAnimation* heart = skeletonGraphic.get();
    if (heart && heart->state()) heart->state()->SetAnimation(0, idleSlow, true, heart->skeletonData());
    if (currentLifeCountText) currentLifeCountText->gameObject()->SetActive(true);
}
