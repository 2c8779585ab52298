/*
 * Runs the strange chest: a tap goes through AdsWatched to an advertisement or straight to Open,
 * which draws the coins and sets the state to Collect. The routine started there first claims and
 * pays the coins, then only animates the count. A button collect also starts RewardManager's
 * charge and turns the frame to its timer, which puts the panel back to Watch. From then on the
 * charging flag, not the state, keeps AdsWatched from opening the chest early.
 */
#include "meta/castle/UI_StrangeChestPanel.h"

#include <algorithm>

#include "core/economy/ResourcesController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/localization/localize.h"
#include "engine/random.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/RewardManager.h"
#include "services/ads/AdController.h"
#include "ui/hud/UI_PublicClone.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_StrangeChestPanel)
LF_REGISTER_METHOD(UI_StrangeChestPanel, AdsWatched)
LF_REGISTER_METHOD(UI_StrangeChestPanel, CollectButtonPress)
LF_REGISTER_METHOD(UI_StrangeChestPanel, UpdateChargeState)
LF_REGISTER_COMPONENT(UI_Frame_StrangeChest)

namespace {
RewardManager* Rewards() { return CoreSingleton<RewardManager>::Get(); }
bool AdsOn() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c && c->storeInfo.AdsIsOn();
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Trigger(const engine::Ref<engine::Animator>& a, const char* name) {
    if (engine::Animator* an = a.get()) an->SetTrigger(name);
}
}  // namespace

// ---------------------------------------------------------------- the panel
void UI_StrangeChestPanel::Serialize(engine::Archive& ar) {
    ar("sa", sa);
    ar("closed", closed);
    ar("close", close);
    ar("idle", idle);
    ar("open", open);
    ar("animator", animator);
    ar("collectGoldButtonAnimator", collectGoldButtonAnimator);
    ar("publicClone", publicClone);
    ar("coinsText", coinsText);
    ar("watchButton", watchButton);
    ar("T_button", T_button);
    ar("uiPanel", uiPanel);
}

void UI_StrangeChestPanel::Awake() {
    if (!AdsOn())
        if (engine::Localize* l = T_button.get()) l->SetTerm("Store/open");
}

void UI_StrangeChestPanel::OnEnable() {
    curCoinsCount = 0;
    // Runs after the count is cleared, so the label reads "?"; a drawn but uncollected chest gets
    // the idle clip, any other the closed one.
    UpdateState();
    if (engine::Button* b = watchButton.get()) b->interactable = true;
    if (!uiPanel) uiPanel = engine::Ref<UI_Panel>(GetComponent<UI_Panel>());
}

void UI_StrangeChestPanel::Play(const engine::AssetRef<engine::AnimationReference>& clip) {
    SkeletonAnimator* a = sa.get();
    if (!a || !clip) return;
    // The second argument is true just for idle and closed, told apart by address, so callers must
    // pass the member fields themselves and not copies.
    a->PlayAnimation(clip.get(), &clip == &idle || &clip == &closed, false, 0.1f);
}

void UI_StrangeChestPanel::ShowCoins() {
    if (engine::Text* t = coinsText.get()) t->text = curCoinsCount <= 0 ? "?" : std::to_string(curCoinsCount * 5);
}

void UI_StrangeChestPanel::UpdateState() {
    ShowCoins();
    Play(state == State::Collect ? idle : closed);
}

void UI_StrangeChestPanel::AdsWatched() {
    // A hiding panel takes no taps, and a charging chest has nothing to give.
    if (const UI_Panel* p = uiPanel.get(); p && p->IsHiding()) return;
    if (const RewardManager* r = Rewards(); r && r->strangeChestIsCharging) return;
    if (state == State::Collect) return;
    if (!AdsOn()) {
        Open();
        return;
    }
    engine::Ref<UI_StrangeChestPanel> self(this);
    // Set before the advertisement starts, so its reward cannot reach an earlier handler. It may
    // fire much later, so it goes through the reference and checks the charge again instead of
    // relying on the tests above.
    AdController::OnGiveReward = [self] {
        UI_StrangeChestPanel* p = self.get();
        const RewardManager* r = Rewards();
        if (p && !(r && r->strangeChestIsCharging)) p->Open();
    };
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = AdController::Get()) ads->ShowRewarded("Strange_Chest", "Strange_Chest", 1);
}

void UI_StrangeChestPanel::Open() {
    // The draw and the state must precede the routine: Collect refuses any state but Collect, and
    // CollectRoutine pays rewardCoins.
    rewardCoins = engine::Random::Global().Range(30, 60);
    state = State::Collect;
    if (SkeletonAnimator* a = sa.get()) a->PlayAnimationChain(open, false, this);
    if (countRoutine.IsRunning()) StopCoroutine(countRoutine);
    countRoutine = StartCoroutine(AdsWatchedRoutine());
}

engine::Sequence UI_StrangeChestPanel::AdsWatchedRoutine() {
    // Claims and pays first; the loop below only changes what is shown, so stopping it loses no
    // coins.
    CollectButtonPress();
    if (engine::Button* b = watchButton.get()) b->interactable = false;
    float lerp = 0;
    while (lerp < 1) {
        // Unscaled time keeps the count moving while the game is paused, and 0.75 per second fills
        // it in about 1.33 s. At lerp 0.5 a draw of 40 gives a count of 20 and the label 100; the
        // cap at 1 ends exactly on the draw.
        lerp = std::min(lerp + engine::Time::unscaledDeltaTime * 0.75f, 1.0f);
        curCoinsCount = static_cast<std::int32_t>(static_cast<float>(rewardCoins) * lerp);
        if (engine::Text* t = coinsText.get()) t->text = std::to_string(curCoinsCount * 5);
        Trigger(collectGoldButtonAnimator, "Take");
        co_await engine::WaitForEndOfFrame();
    }
}

bool UI_StrangeChestPanel::Collect() {
    // The drawn coins are due once per opening: a second press of the collect controls pays nothing.
    if (state != State::Collect) return false;
    // Moves on before the effects, so a further call is refused. Nothing is paid here: a caller
    // that gets true must start CollectRoutine.
    state = State::Collected;
    Play(close);
    if (UI_PublicClone* c = publicClone.get()) c->ClonProcess();
    Trigger(collectGoldButtonAnimator, "Collect");
    return true;
}

void UI_StrangeChestPanel::CollectButtonPress() {
    if (!Collect()) return;
    if (countRoutine.IsRunning()) StopCoroutine(countRoutine);
    countRoutine = StartCoroutine(CollectRoutine());
    if (RewardManager* r = Rewards()) r->StartChargeStrangeChest();
    if (UI_Frame_StrangeChest* f = uiFrameChest.get()) f->SetState(false);
}

void UI_StrangeChestPanel::UpdateChargeState() {
    if (!Collect()) return;
    StartCoroutine(CollectRoutine());
}

// Pays the whole draw before the first wait, then counts down the shown number. With 40 coins each
// step waits 0.025 s, about a second in all; max keeps a draw of 0 from dividing by zero. After a
// fresh enabling the count is 0, so the loop is skipped and just the payment runs.
engine::Sequence UI_StrangeChestPanel::CollectRoutine() {
    if (ResourcesController* w = ResourcesController::Get())
        w->AddResource(ResourcesController::ResourceType::COIN, rewardCoins, true, "Strange_Chest", "");
    while (curCoinsCount > 0) {
        --curCoinsCount;
        if (engine::Text* t = coinsText.get()) t->text = std::to_string(curCoinsCount * 5);
        co_await engine::WaitForSeconds(1.0f / static_cast<float>(std::max(rewardCoins, 1)));
    }
}

// ---------------------------------------------------------------- the frame
void UI_Frame_StrangeChest::Serialize(engine::Archive& ar) {
    ar("button", button);
    ar("free", free);
    ar("timer", timer);
    ar("uI_StrangeChestPanel", uI_StrangeChestPanel);
}

void UI_Frame_StrangeChest::Awake() {
    // The back reference is not serialized, so the panel can switch this frame only after this has
    // run.
    if (UI_StrangeChestPanel* p = uI_StrangeChestPanel.get()) p->uiFrameChest = engine::Ref<UI_Frame_StrangeChest>(this);
}

void UI_Frame_StrangeChest::OnEnable() { RewardManager::OnStrangeChestCharged.Add(this, &UI_Frame_StrangeChest::ChestCharged); }
void UI_Frame_StrangeChest::OnDisable() { RewardManager::OnStrangeChestCharged.Remove(this, &UI_Frame_StrangeChest::ChestCharged); }

void UI_Frame_StrangeChest::Start() {
    const RewardManager* r = Rewards();
    SetState(!(r && r->strangeChestIsCharging));
}

void UI_Frame_StrangeChest::SetState(bool available) {
    if (engine::Button* b = button.get()) b->interactable = available;
    Show(free.get(), available);
    Show(timer.get(), !available);
    if (available) return;
    isCharging = true;
    if (UI_StrangeChestPanel* p = uI_StrangeChestPanel.get()) p->state = UI_StrangeChestPanel::State::Watch;
}

void UI_Frame_StrangeChest::Update() {
    const RewardManager* r = Rewards();
    // At zero the last text stays until ChestCharged hides the timer.
    if (r && r->strangeChestIsCharging && r->strangeChestTimer > 0) SetTimer(UpdateTimer(r->strangeChestTimer));
}

std::string UI_Frame_StrangeChest::UpdateTimer(float s) { return RewardManager::UpdateTimer(s); }

void UI_Frame_StrangeChest::SetTimer(const std::string& text) {
    if (engine::Text* t = timer.get()) t->text = text;
}
