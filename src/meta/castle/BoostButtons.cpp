/*
 * Shows the state of the castle's boosts on their buttons and on a small strip. The shared base
 * swaps sparks and icon when a button is enabled and when its activation event fires, while the
 * derived buttons supply the boost flag and the event. The double-boost button also polls
 * RewardManager each frame and pushes state, fill and time left into its DoubleRewardPanel, which
 * only displays what it is given. The boost state itself stays in RewardManager; the panel
 * remembers its last state and the full width of its mask.
 */
#include "meta/castle/BoostButtons.h"

#include <algorithm>

#include "core/rig/CoreSingleton.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "meta/castle/RewardManager.h"

LF_REGISTER_COMPONENT(DoubleRewardButton)
LF_REGISTER_COMPONENT(FasterRewardButton)
LF_REGISTER_COMPONENT(WarpButton)
LF_REGISTER_COMPONENT(DoubleRewardPanel)
LF_REGISTER_COMPONENT(DoubleRewardTutorialUnlock)
LF_REGISTER_COMPONENT(AccelerationRewardTutorialUnlock)

namespace {
// May return null, so callers check it and treat a missing manager as a boost that is off.
RewardManager* Rewards() { return CoreSingleton<RewardManager>::Get(); }
}  // namespace

void BoostIconButton::Serialize(engine::Archive& ar) {
    ar("SparksParticleSystem", SparksParticleSystem);
    ar("ButtonIcon", ButtonIcon);
    ar("NonActiveIcon", NonActiveIcon);
    ar("ActiveIcon", ActiveIcon);
}

void BoostIconButton::OnEnable() {
    if (!subscribed_) {
        subscribed_ = true;
        // Activation must return the same event here and in OnDisable, or the removal would miss
        // this subscription; the overrides return static events for that reason.
        Activation().Add(this, &BoostIconButton::Refresh);
    }
    Refresh();
}

void BoostIconButton::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    Activation().Remove(this, &BoostIconButton::Refresh);
}

// A boost that ran out keeps the active look until the button is enabled again.
void BoostIconButton::Refresh() {
    const bool on = BoostOn();
    if (engine::GameObject* s = SparksParticleSystem.get()) s->SetActive(on);
    if (engine::Image* icon = ButtonIcon.get()) icon->sprite = on ? ActiveIcon : NonActiveIcon;
}

bool DoubleRewardButton::BoostOn() const {
    const RewardManager* r = Rewards();
    return r && r->princessDoubleBoost();
}
engine::Event<>& DoubleRewardButton::Activation() const { return RewardManager::OnDoubleRewardBoostActivation; }

void DoubleRewardButton::Serialize(engine::Archive& ar) {
    BoostIconButton::Serialize(ar);
    ar("rewardPanel", rewardPanel);
}

// The same reading as the double boost's own panel: charged once the day's uses are spent, active
// while the boost runs; the fill is the uses spent over the most, the text the time left.
void DoubleRewardButton::Update() {
    DoubleRewardPanel* panel = rewardPanel.get();
    const RewardManager* r = Rewards();
    // A maximum of 0 or less is turned away here because it divides the uses spent further down.
    if (!panel || !r || r->maxBoostCount <= 0) return;
    const float spent = r->princessLevelCompliteX2State;
    DoubleRewardPanel::State state = DoubleRewardPanel::State::NotActivate;
    // Charged is tested first, so a day whose uses are all spent shows as charged even while the
    // boost still runs. With a maximum of 5, 2 spent and the boost on give Activate and a fill of
    // 0.4.
    if (spent >= r->maxBoostCount) state = DoubleRewardPanel::State::Charged;
    else if (r->princessDoubleBoost()) state = DoubleRewardPanel::State::Activate;
    if (state != panel->GetState()) panel->SetState(state);
    // Written only on a change, so the strip's layout is not redone every frame.
    const float fraction = spent / r->maxBoostCount;
    // shownFraction_ starts at -1, which no normal count of uses produces, so the first frame
    // writes the fill even when it is 0.
    if (fraction != shownFraction_) {
        shownFraction_ = fraction;
        panel->SetScale(fraction);
    }
    const std::string left = RewardManager::UpdateTimer(r->princessLevelCompliteX2Timer);
    if (const engine::Text* t = panel->timer.get(); t && t->text != left) panel->SetTimer(left);
}

bool FasterRewardButton::BoostOn() const {
    const RewardManager* r = Rewards();
    return r && r->princessTimeBoost();
}
engine::Event<>& FasterRewardButton::Activation() const { return RewardManager::OnTimeRewardBoostActivation; }

void WarpButton::Serialize(engine::Archive& ar) {
    ar("SparksParticleSystem", SparksParticleSystem);
    ar("ButtonIcon", ButtonIcon);
    ar("NonActiveIcon", NonActiveIcon);
    ar("ActiveIcon", ActiveIcon);
}

void DoubleRewardPanel::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("greenMask", greenMask);
    ar("timer", timer);
}

// A fill set before the first frame has already taken the full width.
void DoubleRewardPanel::Start() {
    // A negative fullWidth_ means not measured yet. Measuring again after SetScale has narrowed
    // the mask would take the narrowed width for the full one.
    if (engine::RectTransform* m = greenMask.get(); m && fullWidth_ < 0) fullWidth_ = m->sizeDelta.x;
}

// Sends the remembered state to the animator again, covering a state that was set while the panel
// was disabled.
void DoubleRewardPanel::OnEnable() { SetState(state_); }

// Charged sets both flags, since a charged boost also counts as activated; Activate sets the first
// alone and NotActivate clears both.
void DoubleRewardPanel::SetState(State state) {
    state_ = state;
    if (engine::Animator* a = animator.get()) {
        a->SetBool("Activated", state != State::NotActivate);
        a->SetBool("Charged", state == State::Charged);
    }
}

void DoubleRewardPanel::SetScale(float fraction) {
    engine::RectTransform* m = greenMask.get();
    if (!m) return;
    if (fullWidth_ < 0) fullWidth_ = m->sizeDelta.x;
    // Scales from the measured width and not the current one, so calls do not compound: a mask 200
    // wide goes to 100 at 0.5 and then to 50 at 0.25, not 25. The clamp keeps the mask within its
    // full width.
    m->sizeDelta.x = fullWidth_ * std::clamp(fraction, 0.0f, 1.0f);
}

void DoubleRewardPanel::SetTimer(const std::string& text) {
    if (engine::Text* t = timer.get()) t->text = text;
}
