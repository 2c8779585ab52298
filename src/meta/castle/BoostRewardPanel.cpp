/*
 * Runs one boost panel whose panelType selects double reward, time reward or warp. A press uses
 * the free activation first and afterwards asks for a rewarded advertisement, with the effect
 * placed in AdController's callbacks. Activating or charging changes RewardManager, and
 * UpdateNextTimeBoost then rebuilds texts, button, fill and animator state from it, so it must run
 * after such a change. Update moves the fill and the timer. Once a warp is paid the panel is
 * hiding and refuses presses until it is enabled again.
 */
#include "meta/castle/BoostRewardPanel.h"

#include <algorithm>

#include "core/economy/ResourcesController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/clock.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/RewardManager.h"
#include "services/ads/AdController.h"
#include "services/notifications/NotificationController.h"
#include "ui/TutorController.h"
#include "ui/widgets/EffectWidgets.h"

using engine::Log;
using Bit = TutorController::BV_Value;

LF_REGISTER_COMPONENT(BoostRewardPanel)
LF_REGISTER_METHOD(BoostRewardPanel, ActivatePanel)
LF_REGISTER_METHOD(BoostRewardPanel, AddTime)

namespace {
RewardManager* Rewards() { return CoreSingleton<RewardManager>::Get(); }
TutorController* Tutor() { return CoreSingleton<TutorController>::Get(); }
// Without the tutor controller a free use reads as not spent.
bool Spent(Bit bit) {
    TutorController* t = Tutor();
    return t && t->GetBV(bit);
}
void Spend(Bit bit) {
    if (TutorController* t = Tutor()) t->SetBV(bit);
}
void Show(const engine::Ref<engine::Text>& t, bool on) {
    if (engine::Text* text = t.get()) text->gameObject()->SetActive(on);
}
}  // namespace

void BoostRewardPanel::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("iconAnimator", iconAnimator);
    ar("adFiller", adFiller);
    ar("scaleGlow", scaleGlow);
    ar("changeSpeed", changeSpeed);
    ar("timer", timer);
    ar("warpReward", warpReward);
    ar("maxText", maxText);
    ar("plusQuantLocalize", plusQuantLocalize);
    ar("addAdditionalTimeBtn", addAdditionalTimeBtn);
    ar("startCoinPos", startCoinPos);
    ar("freeActivate", freeActivate);
    ar("panelType", panelType);
}

// Names the advertisement placement. The Default type has none, and the methods here that show an
// advertisement return before asking for it.
const char* BoostRewardPanel::Placement() const {
    switch (panelType) {
        case PanelType::DoubleReward: return "Princess_Speed_X2Reward";
        case PanelType::TimeReward: return "Princess_Time_X2Reward";
        case PanelType::WarpReward: return "Princess_Warp_Reward";
        case PanelType::Default: break;
    }
    return "";
}

// Types other than DoubleReward read the time boost's counter, so the result has meaning only for
// the two boost types; callers here sort out the others first.
float BoostRewardPanel::UsesSpent() const {
    const RewardManager* r = Rewards();
    if (!r) return 0;
    return panelType == PanelType::DoubleReward ? r->princessLevelCompliteX2State : r->pincessIdleX2State;
}

bool BoostRewardPanel::BoostOn() const {
    const RewardManager* r = Rewards();
    if (!r) return false;
    return panelType == PanelType::DoubleReward ? r->princessDoubleBoost() : r->princessTimeBoost();
}

void BoostRewardPanel::SetCurStatr(State state) {
    curStatr = state;
    UpdateAnimmator();
}

// Maps three states to two flags: NotActivate clears both, Activate sets Activated, Charged sets
// both. The icon's animator is given Activated alone.
void BoostRewardPanel::UpdateAnimmator() {
    const bool activated = curStatr != State::NotActivate;
    if (engine::Animator* a = animator.get()) {
        a->SetBool("Activated", activated);
        a->SetBool("Charged", curStatr == State::Charged);
    }
    if (engine::Animator* a = iconAnimator.get()) a->SetBool("Activated", activated);
}

// The flag is raised with the trigger, so presses during the hide animation do nothing; OnEnable
// lowers it.
void BoostRewardPanel::StartHide() {
    hiding_ = true;
    if (engine::Animator* a = animator.get()) a->SetTrigger("Hide");
}

void BoostRewardPanel::ActivatePanel() {
    RewardManager* r = Rewards();
    if (!r || hiding_) return;
    // The reward callback may run long after this press, when the panel could be gone. The
    // callbacks hold this reference and check it instead of using the bare pointer.
    engine::Ref<BoostRewardPanel> self(this);
    switch (panelType) {
        case PanelType::DoubleReward:
        case PanelType::TimeReward: {
            const bool isDouble = panelType == PanelType::DoubleReward;
            const Bit bit = isDouble ? Bit::DoubleReward_FreeUsed : Bit::AccelerationReward_FreeUsed;
            auto activate = [self, isDouble](bool logged) {
                BoostRewardPanel* p = self.get();
                RewardManager* rm = Rewards();
                if (!p || !rm) return;
                if (isDouble) rm->set_princessDoubleBoost(true);
                else rm->set_princessTimeBoost(true);
                // The boost is switched on before this call, because the refresh inside
                // ChargePanel reads the boost flag to choose the state.
                p->ChargePanel(true);
                p->SetCurStatr(State::Activate);
                if (logged)
                    Log::Info(std::string("REWARD PANEL STATE ACTIVATE RewardManager.Get.princessX2LevelCompliteBoost = ") +
                              (rm->princessDoubleBoost() ? "True" : "False"));
            };
            if (!Spent(bit)) {
                // The free use is marked spent before the boost is given, so one tutor bit yields
                // one free activation.
                Spend(bit);
                if (engine::GameObject* f = freeActivate.get()) f->SetActive(false);
                activate(false);
                return;
            }
            // The callbacks are set before ShowRewarded, so they are in place whenever the result
            // arrives. They are single slots shared by rewarded requests, hence both are replaced
            // and a handler from an earlier request cannot answer this one.
            AdController::OnGiveReward = [activate, isDouble] { activate(isDouble); };
            if (isDouble) AdController::OnGiveRewardDismissed = [] {};
            else AdController::OnGiveRewardDismissed = [] { Log::Info("REWARD PANEL STATE DISMISSED ACTIVATE"); };
            if (AdController* ads = AdController::Get()) ads->ShowRewarded(Placement(), Placement(), 1);
            return;
        }
        case PanelType::WarpReward:
            if (!Spent(Bit::Warp_FreeUsed)) {
                Spend(Bit::Warp_FreeUsed);
                if (engine::GameObject* f = freeActivate.get()) f->SetActive(false);
                PayWarp(false);
                return;
            }
            AdController::OnGiveReward = [self] {
                if (BoostRewardPanel* p = self.get()) p->PayWarp(true);
            };
            AdController::OnGiveRewardDismissed = [] {};
            if (AdController* ads = AdController::Get()) ads->ShowRewarded(Placement(), Placement(), 1);
            return;
        case PanelType::Default:
            return;
    }
}

// The free warp pays the plain amount and starts no recharge. The advertisement warp stores the
// time, schedules the ready notification and pays five times as much: if WarpCoins gives 200, the
// free warp adds 200 and the paid one 1000.
void BoostRewardPanel::PayWarp(bool paid) {
    RewardManager* r = Rewards();
    if (!r) return;
    if (paid) {
        r->SaveWarpRewardTime();
        const GlobalConfigs* c = GlobalConfigs::Get();
        // Without settings the delay is 0 hours, which sets the notification for the present
        // moment.
        const double hours = c ? c->hoursForWarpReady : 0;
        if (NotificationController* n = CoreSingleton<NotificationController>::Get())
            n->RegisterNotify("Lornfield", "\xE2\x9A\xA1\xEF\xB8\x8F Your Time Warp is Ready! \xE2\x9A\xA1\xEF\xB8\x8F",
                              engine::Clock::UtcNow().AddHours(hours), "", "", "Warp Ready");
    }
    // Started before the coins are added, so a further press is already refused while they are
    // paid out.
    StartHide();
    if (CastleController* castle = CastleController::Get()) castle->ClonProcess(startCoinPos.get(), nullptr);
    const int coins = r->WarpCoins(false) * (paid ? 5 : 1);
    if (ResourcesController* wallet = CoreSingleton<ResourcesController>::Get())
        wallet->AddResource(ResourcesController::ResourceType::COIN, coins, true, paid ? "Warp_Reward_AD" : "Warp_Reward",
                            "Warp_Reward");
}

// With firstUse the charge is part of an activation already granted and is applied at once.
// Otherwise it costs an advertisement, and it is refused while the panel hides or when the day's
// uses are spent.
void BoostRewardPanel::ChargePanel(bool firstUse) {
    RewardManager* r = Rewards();
    if (!r || (panelType != PanelType::DoubleReward && panelType != PanelType::TimeReward)) {
        UpdateNextTimeBoost();
        return;
    }
    if (firstUse) {
        r->ChargeBoost(Boost());
        UpdateNextTimeBoost();
        return;
    }
    if (hiding_ || UsesSpent() >= r->maxBoostCount) return;
    engine::Ref<BoostRewardPanel> self(this);
    const int which = Boost();
    AdController::OnGiveReward = [self, which] {
        // The charge depends on the manager and the copied boost number, not on the panel, so a
        // watched advertisement still counts if the panel has gone; only the refresh needs it.
        if (RewardManager* rm = Rewards()) rm->ChargeBoost(which);
        if (BoostRewardPanel* p = self.get()) p->UpdateNextTimeBoost();
    };
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = AdController::Get()) ads->ShowRewarded(Placement(), Placement(), 1);
    UpdateNextTimeBoost();
}

// Hides the optional texts first, then each type shows its own, so nothing is left over from the
// previous state. It can be called at any time, as the values are read from RewardManager.
void BoostRewardPanel::UpdateNextTimeBoost() {
    RewardManager* r = Rewards();
    Show(maxText, false);
    if (engine::LocalizationParams* q = plusQuantLocalize.get()) q->gameObject()->SetActive(false);
    Show(warpReward, false);
    if (!r) return;
    engine::Button* add = addAdditionalTimeBtn.get();
    switch (panelType) {
        case PanelType::WarpReward:
            // While the warp recharges, the button is locked, the coin amount stays hidden and the
            // icon shows as activated; when it is ready, all three are reversed.
            if (add) add->interactable = !r->warpRewardIsCharging();
            if (!r->warpRewardIsCharging())
                if (engine::Text* t = warpReward.get()) {
                    t->text = std::to_string(r->WarpCoins(true));
                    t->gameObject()->SetActive(true);
                }
            if (engine::Animator* a = iconAnimator.get()) a->SetBool("Activated", r->warpRewardIsCharging());
            return;
        case PanelType::DoubleReward:
        case PanelType::TimeReward: {
            const float s = UsesSpent();
            SetScale(s / r->maxBoostCount);
            // At the maximum there is no next time to offer, so the maximum text replaces it and
            // the button is locked.
            if (s >= r->maxBoostCount) {
                SetCurStatr(State::Charged);
                Show(maxText, true);
                if (add) add->interactable = false;
                return;
            }
            SetCurStatr(BoostOn() ? State::Activate : State::NotActivate);
            // The uses spent serve as the index of the next added time: after 2 uses, entry 2, the
            // third, is shown. Negative values are raised to 0 before the unsigned conversion, and
            // an index past the list shows "0".
            const size_t use = static_cast<size_t>(std::max(0.0f, s));
            if (engine::LocalizationParams* q = plusQuantLocalize.get()) {
                q->gameObject()->SetActive(true);
                q->SetParameterValue("quant", use < r->additionalBoostTimes.size() ? std::to_string(r->additionalBoostTimes[use]) : "0");
            }
            if (add) add->interactable = true;
            return;
        }
        case PanelType::Default:
            return;
    }
}

// On a visible panel this only records the movement and Update carries it out. It starts from the
// current fill, so a new target during a running fill continues smoothly.
void BoostRewardPanel::SetScale(float fraction) {
    engine::Image* fill = adFiller.get();
    if (!fill) return;
    // A hidden panel gets its final fill directly, and a movement left unfinished is dropped so it
    // does not resume from old values.
    if (!gameObject()->activeInHierarchy()) {
        fill->fillAmount = fraction;
        filling_ = false;
        return;
    }
    fillFrom_ = fill->fillAmount;
    fillTo_ = fraction;
    fillProgress_ = 0;
    filling_ = true;
    if (ScaleGlow* g = scaleGlow.get()) g->SetActive(true);
}

void BoostRewardPanel::SetTimer(const std::string& text) {
    if (engine::Text* t = timer.get()) t->text = text;
}

void BoostRewardPanel::UpdateUITextValues() { UpdateNextTimeBoost(); }

void BoostRewardPanel::OnEnable() {
    // Cleared before anything else, since this is where a panel hidden after a warp becomes usable
    // again.
    hiding_ = false;
    UpdateNextTimeBoost();
    Bit bit = Bit::Warp_FreeUsed;
    switch (panelType) {
        case PanelType::DoubleReward: bit = Bit::DoubleReward_FreeUsed; break;
        case PanelType::TimeReward: bit = Bit::AccelerationReward_FreeUsed; break;
        case PanelType::WarpReward: bit = Bit::Warp_FreeUsed; break;
        case PanelType::Default:
            if (engine::GameObject* f = freeActivate.get()) f->SetActive(false);
            return;
    }
    // Reporting the placement as shown goes to the analytics, which record nothing here.
    if (engine::GameObject* f = freeActivate.get()) f->SetActive(!Spent(bit));
}

void BoostRewardPanel::Update() {
    if (RewardManager* r = Rewards()) {
        if (panelType == PanelType::TimeReward) SetTimer(RewardManager::UpdateTimer(r->pincessIdleX2Timer));
        else if (panelType == PanelType::DoubleReward) SetTimer(RewardManager::UpdateTimer(r->princessLevelCompliteX2Timer));
    }
    if (!filling_) return;
    engine::Image* fill = adFiller.get();
    // changeSpeed is the share of the movement done per second: 2 completes it in half a second,
    // whatever the distance. The cap at 1 prevents overshoot and makes the test for the end
    // reliable.
    fillProgress_ = std::min(1.0f, fillProgress_ + engine::Time::deltaTime * changeSpeed);
    if (fill) fill->fillAmount = fillFrom_ + (fillTo_ - fillFrom_) * fillProgress_;
    if (fillProgress_ >= 1) {
        filling_ = false;
        // SetScale switched the glow on, and it goes off when the fill arrives.
        if (ScaleGlow* g = scaleGlow.get()) g->SetActive(false);
    }
}
