/*
 * Runs the coin bubble from binding to payout. SetTarget binds it, LateUpdate keeps it over the
 * princess, and UpdateCoinsReward sets the labels and the maxCoins flag that SetTimeText reads on
 * its next call. A collect press pays through StartAddCoins; the advertisement path goes through
 * StartAddCoinsForAD and pays in OnDoubled once the reward is granted. Both payouts launch a copy
 * of the coin, take the store, credit the wallet and save, and the copy's landing arrives in
 * AddCoins. adPanelShowed ties the side-panel methods together and has to be cleared with each
 * payout.
 */
#include "meta/castle/UISentences.h"

#include <algorithm>

#include "core/economy/ResourcesController.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleEconomyLinks.h"
#include "meta/Princess.h"
#include "services/AdController.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui/widgets/UIRewardedCoin.h"

LF_REGISTER_COMPONENT(UISentences)
LF_REGISTER_METHOD(UISentences, StartAddCoins)
LF_REGISTER_METHOD(UISentences, StartAddCoinsForAD)

namespace {
// Missing configs count as advertisements off, which makes ShowAdPanel and RefreshAdPanel return
// without touching any panel.
bool AdsOn() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    return configs && configs->storeInfo.AdsIsOn();
}
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
void ShowNumber(const engine::Ref<engine::Text>& t, int value) {
    if (engine::Text* x = t.get()) x->text = std::to_string(value);
}
}  // namespace

void UISentences::Serialize(engine::Archive& ar) {
    ar("sentencesPanel", sentencesPanel);
    ar("sentencesText", sentencesText);
    ar("rewardPanel", rewardPanel);
    ar("rewardText", rewardText);
    ar("getRewardButton", getRewardButton);
    ar("timeProgress", timeProgress);
    ar("maxText", maxText);
    ar("progressImage", progressImage);
    ar("sofiaPositionCorrection", sofiaPositionCorrection);
    ar("oliviaPositionCorrection", oliviaPositionCorrection);
    ar("frogPositionCorrection", frogPositionCorrection);
    ar("sofiaRightPositionCorrection", sofiaRightPositionCorrection);
    ar("sofiaLeftPositionCorrection", sofiaLeftPositionCorrection);
    ar("oliviaRightPositionCorrection", oliviaRightPositionCorrection);
    ar("oliviaLeftPositionCorrection", oliviaLeftPositionCorrection);
    ar("moveSpeed", moveSpeed);
    ar("targetCanvas", targetCanvas);
    ar("holder", holder);
    ar("leftAdRewardButton", leftAdRewardButton);
    ar("rightAdRewardButton", rightAdRewardButton);
    ar("topAdRewardButton", topAdRewardButton);
    ar("leftAdButtonAnimator", leftAdButtonAnimator);
    ar("rightAdButtonAnimator", rightAdButtonAnimator);
    ar("topAdButtonAnimator", topAdButtonAnimator);
    ar("leftAdRewardPanel", leftAdRewardPanel);
    ar("rightAdRewardPanel", rightAdRewardPanel);
    ar("addCoinsBtn", addCoinsBtn);
    ar("adPanelSide", adPanelSide);
    ar("canvasGroup", canvasGroup);
    ar("timer", timer);
    ar("doubleRewardLeft", doubleRewardLeft);
    ar("doubleRewardTop", doubleRewardTop);
    ar("doubleRewardRight", doubleRewardRight);
}

// ---------------------------------------------------------------- lifecycle
void UISentences::Awake() {
    // SetProgressValue needs both rects, the bar's and its parent's, and leaves the bar alone if
    // either is missing. They are looked up here because Serialize does not load them.
    if (engine::Image* img = progressImage.get()) {
        imageRectTransform = img->GetComponent<engine::RectTransform>();
        if (engine::Transform* parent = img->transform().parent())
            imageParent = parent->gameObject()->GetComponent<engine::RectTransform>();
    }
}

// OnEnable adds and OnDisable removes the same two handlers, so switching the bubble off and on
// does not pile up calls. This covers the bubble's own coin only; MakeCoinCopy hooks up each copy
// itself.
void UISentences::Subscribe(bool on) {
    UIRewardedCoin* c = getRewardButton.get();
    if (!c) return;
    if (on) {
        c->OnClickComplete.Add(this, &UISentences::DisableRewardText);
        c->OnMoveUpComplete.Add(this, &UISentences::AddCoins);
    } else {
        c->OnClickComplete.Remove(this, &UISentences::DisableRewardText);
        c->OnMoveUpComplete.Remove(this, &UISentences::AddCoins);
    }
}

void UISentences::OnEnable() {
    Subscribe(true);
    // A side panel that was open when the bubble was disabled stays open on return; otherwise all
    // three are hidden again.
    if (!adPanelShowed) ShowAdPanel(false);
}
void UISentences::OnDisable() { Subscribe(false); }
void UISentences::Start() { ShowAdPanel(false); }

// ---------------------------------------------------------------- placing
engine::Vec2 UISentences::ScreenPercent(engine::Vec3 world) const {
    engine::Camera* cam = engine::Camera::main();
    // With no camera, or a screen without size, the last percentage is returned, so the bubble
    // holds its place and nothing divides by zero. Normally a screen x of 480 on a width of 1920
    // gives 25.
    if (!cam) return targetPersentPos;
    const engine::Vec3 s = cam->WorldToScreenPoint(world);
    const engine::Vec2 size = cam->screenSize();
    if (size.x <= 0 || size.y <= 0) return targetPersentPos;
    return {s.x / size.x * 100, s.y / size.y * 100};
}

engine::Vec2 UISentences::CanvasPoint(engine::Vec2 percent, engine::Vec2 offset) const {
    engine::Vec2 size{0, 0};
    if (engine::RectTransform* c = targetCanvas.get()) {
        const engine::Rect r = c->rect();
        size = {r.width, r.height};
    }
    // Percentages carry the position from screen pixels to canvas units, whose sizes may differ:
    // 25 percent of a canvas 1000 wide with an offset of 40 gives 290. Without a canvas the size
    // is zero and only the offset remains.
    return {size.x * percent.x / 100 + offset.x, size.y * percent.y / 100 + offset.y};
}

// Any skin other than Frog and Sofia takes Olivia's offset; no princess at all takes Sofia's.
engine::Vec2 UISentences::OffsetFor(const Princess* p) const {
    if (!p) return sofiaPositionCorrection;
    switch (p->princessSkin) {
        case Princess::EPrincessSkin::Frog: return frogPositionCorrection;
        case Princess::EPrincessSkin::Sofia: return sofiaPositionCorrection;
        default: return oliviaPositionCorrection;
    }
}

// Places the holder at once instead of easing it, so the bubble does not slide in from an earlier
// place. The offset that belongs to the skin comes in over the next frames through UpdatePosition.
// A null target ends the following, because UpdatePosition returns without a princess.
void UISentences::SetTarget(Princess* target) {
    princess = target;
    if (!target) return;
    targetPersentPos = ScreenPercent(target->transform().position());
    if (engine::RectTransform* h = holder.get()) h->anchoredPosition = CanvasPoint(targetPersentPos, sofiaPositionCorrection);
}

// UpdatePosition does not read holderTarget, so the holder is placed just once, here, and only
// when defaultPos is set. Otherwise only the percentage is recorded and the holder stays where it
// is.
void UISentences::SetTarget(engine::GameObject* target, bool defaultPos) {
    SetActive(engine::Ref<engine::GameObject>(rewardText ? rewardText->gameObject() : nullptr), false);
    holderTarget = target;
    if (!target) return;
    targetPersentPos = ScreenPercent(target->transform().position());
    if (defaultPos)
        if (engine::RectTransform* h = holder.get()) h->anchoredPosition = CanvasPoint(targetPersentPos, sofiaPositionCorrection);
}

void UISentences::UpdatePosition() {
    Princess* p = princess.get();
    engine::RectTransform* h = holder.get();
    if (!p || !h) return;
    targetPersentPos = ScreenPercent(p->transform().position());
    const engine::Vec2 goal = CanvasPoint(targetPersentPos, OffsetFor(p));
    // The holder covers this share of the remaining distance per frame: moveSpeed 8 at 0.02 s
    // gives 0.16. A long frame of 0.2 s would give 1.6, and the clamp to 1 makes it land on the
    // goal instead of overshooting.
    const float k = std::clamp(engine::Time::deltaTime * moveSpeed, 0.0f, 1.0f);
    h->anchoredPosition = engine::Vec2::Lerp(h->anchoredPosition, goal, k);
    // The frog has no side-panel offsets, so both panels keep the position they last had.
    if (p->princessSkin == Princess::EPrincessSkin::Frog) return;
    const bool sofia = p->princessSkin == Princess::EPrincessSkin::Sofia;
    if (engine::RectTransform* r = rightAdRewardPanel.get())
        r->anchoredPosition = sofia ? sofiaRightPositionCorrection : oliviaRightPositionCorrection;
    if (engine::RectTransform* l = leftAdRewardPanel.get())
        l->anchoredPosition = sofia ? sofiaLeftPositionCorrection : oliviaLeftPositionCorrection;
}

// ---------------------------------------------------------------- progress and countdown
void UISentences::SetProgressValue(float val01) {
    engine::RectTransform* bar = imageRectTransform.get();
    engine::RectTransform* parent = imageParent.get();
    if (!progressImage || !bar || !parent) return;
    // A full bar stops at 95 percent of its parent: with a parent 200 wide, 0.5 gives 95 and 1
    // gives 190. val01 is not clamped here.
    bar->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, parent->rect().width * val01 * 0.95f);
}

// Shows either the countdown or the max label, as maxCoins says; while that is set, the passed
// text is dropped. UpdateCoinsReward must therefore run first for the choice to be current. If
// either widget is missing, both stay untouched.
void UISentences::SetTimeText(const std::string& text) {
    engine::Text* t = timeProgress.get();
    if (!t || !maxText) return;
    if (!maxCoins) {
        if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
        maxText->SetActive(false);
        t->text = text;
    } else {
        t->gameObject()->SetActive(false);
        maxText->SetActive(true);
    }
}

// ---------------------------------------------------------------- coins
void UISentences::UpdateCoinsReward(int amount) {
    Princess* p = princess.get();
    // Visibility follows the princess's stored coins, not the amount passed in, so the collect
    // button appears only when there is something to take.
    const bool holds = p && castle_economy::HasIncomeRecord(p) && castle_economy::StoredCoins(p) > 0;
    if (engine::Text* t = rewardText.get()) t->gameObject()->SetActive(holds);
    if (engine::Button* b = addCoinsBtn.get()) b->gameObject()->SetActive(holds);
    const int capacity = p ? castle_economy::GoldCapacity(p) : 0;
    if (p) {
        // The division drops the remainder: a capacity of 5 gives 2, so 3 coins qualify for
        // doubling and 2 do not, while a capacity of 10 needs 6. At half or below, the side panel
        // is closed as well.
        if (capacity / 2 < amount) {
            p->doubleReward = true;
        } else {
            p->doubleReward = false;
            ShowAdPanel(false);
        }
    }
    maxCoins = amount >= capacity;
    SetReward(amount);
}

// The factors belong to the labels: 7 coins read as 35, and as 70 on the doubled offers. The
// payouts hand the wallet the store without the factor of 5.
void UISentences::SetReward(int amount) {
    ShowNumber(rewardText, amount * 5);
    ShowNumber(doubleRewardLeft, amount * 10);
    ShowNumber(doubleRewardTop, amount * 10);
    ShowNumber(doubleRewardRight, amount * 10);
}

void UISentences::EnableRewardPanel() {
    if (engine::GameObject* s = sentencesPanel.get(); s && s->activeSelf()) s->SetActive(false);
    SetActive(rewardPanel, true);
}

void UISentences::EnableCoinBtn(bool state) {
    if (engine::Button* b = addCoinsBtn.get()) b->gameObject()->SetActive(state);
}

void UISentences::SetText(const std::string& str) {
    if (engine::Text* t = sentencesText.get()) t->text = str;
}

void UISentences::DisableRewardText() {
    if (engine::Text* t = rewardText.get()) t->gameObject()->SetActive(false);
    engine::Log::Info("<color=magenta> Click Complete </color>");
}

// ---------------------------------------------------------------- side advertisement button
UI_Panel* UISentences::SidePanel(RewardPanelSide side) const {
    switch (side) {
        case RewardPanelSide::Left: return leftAdRewardButton.get();
        case RewardPanelSide::Top: return topAdRewardButton.get();
        case RewardPanelSide::Right: return rightAdRewardButton.get();
    }
    // Reached only if the value is none of the three sides, which is possible because adPanelSide
    // is loaded from data. Callers treat null as no panel.
    return nullptr;
}

engine::Animator* UISentences::SideAnimator(RewardPanelSide side) const {
    switch (side) {
        case RewardPanelSide::Left: return leftAdButtonAnimator.get();
        case RewardPanelSide::Top: return topAdButtonAnimator.get();
        case RewardPanelSide::Right: return rightAdButtonAnimator.get();
    }
    return nullptr;
}

namespace {
void SetInteractable(UI_Panel* panel, bool on) {
    if (!panel) return;
    if (engine::Button* b = panel->GetComponentInChildren<engine::Button>(true)) b->interactable = on;
}
void HidePanel(UI_Panel* panel) {
    if (panel) panel->Hide();
}
}  // namespace

void UISentences::SetSidesInteractable(bool on) {
    for (RewardPanelSide s : {RewardPanelSide::Left, RewardPanelSide::Top, RewardPanelSide::Right}) SetInteractable(SidePanel(s), on);
}

// With advertisements off this returns before adPanelShowed changes. Otherwise all sides are
// hidden first, so that a changed adPanelSide does not leave the former side open.
void UISentences::ShowAdPanel(bool show) {
    if (!AdsOn()) return;
    adPanelShowed = show;
    for (RewardPanelSide s : {RewardPanelSide::Left, RewardPanelSide::Top, RewardPanelSide::Right}) HidePanel(SidePanel(s));
    if (!show) return;
    UI_Panel* panel = SidePanel(adPanelSide);
    if (!panel) return;
    if (adPanelSide == RewardPanelSide::Right) HidePanel(leftAdRewardButton.get());
    if (adPanelSide == RewardPanelSide::Left) HidePanel(rightAdRewardButton.get());
    if (!panel->gameObject()->activeSelf()) panel->Show();
    // Undoes SetSidesInteractable(false), which an earlier advertisement request may have left on
    // this button.
    SetInteractable(panel, true);
    // adPanelShown is a latch that nothing here resets, whereas adPanelShowed follows the current
    // state and changes with each call.
    if (!adPanelShown) {
        // The placement "Princess_CoinX2_Reward" counts as shown once per bubble.
        adPanelShown = true;
        engine::Log::Info("Placement shown: Princess_CoinX2_Reward");
    }
}

void UISentences::RefreshAdPanel(bool v) {
    if (!AdsOn()) return;
    UI_Panel* left = leftAdRewardButton.get();
    UI_Panel* right = rightAdRewardButton.get();
    UI_Panel* top = topAdRewardButton.get();
    // Left or right: the wanted side shows as v, the other side the opposite.
    auto sides = [&](UI_Panel* own, UI_Panel* other) {
        // While the offer is closed no panel changes visibility, whatever v says; only the button
        // is made pressable again. The top side ignores v altogether and is merely reopened if it
        // was inactive.
        if (adPanelShowed) {
            if (own) own->gameObject()->SetActive(v);
            if (other) other->gameObject()->SetActive(!v);
        }
        SetInteractable(own, true);
    };
    switch (adPanelSide) {
        case RewardPanelSide::Right: sides(right, left); break;
        case RewardPanelSide::Left: sides(left, right); break;
        case RewardPanelSide::Top:
            if (top && !top->gameObject()->activeSelf() && adPanelShowed) top->Show();
            SetInteractable(top, true);
            break;
    }
}

// ---------------------------------------------------------------- payouts
UIRewardedCoin* UISentences::MakeCoinCopy() {
    UIRewardedCoin* own = getRewardButton.get();
    engine::GameObject* panel = rewardPanel.get();
    // Callers accept null and carry on, so a payout still goes through without its flying coin.
    if (!own || !panel) {
        engine::Log::Error(gameObject()->name() + ": the bubble lacks its coin or coin panel; no coin flies");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(own->gameObject(), &panel->transform());
    UIRewardedCoin* c = copy ? copy->GetComponent<UIRewardedCoin>() : nullptr;
    if (!c) return nullptr;
    if (engine::RectTransform* r = copy->GetComponent<engine::RectTransform>()) {
        if (engine::Button* b = addCoinsBtn.get())
            if (auto* br = b->GetComponent<engine::RectTransform>()) copy->transform().SetPosition(br->transform().position());
        r->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    }
    // AddCoins finds the flying copy through this field, so a later payout replaces the reference.
    coin = c;
    // Takes the collect button away while the coin flies, so the same bubble is not collected
    // twice.
    EnableCoinBtn(false);
    c->OnMoveUpComplete.Add(this, &UISentences::AddCoins);
    return c;
}

void UISentences::StartAddCoins() {
    Princess* p = princess.get();
    if (!p) {
        engine::Log::Error(gameObject()->name() + ": a collect press on a bubble without its princess; nothing is paid");
        return;
    }
    UIRewardedCoin* c = MakeCoinCopy();
    // Cleared by hand as well, since ShowAdPanel leaves the flag alone when advertisements are
    // off.
    adPanelShowed = false;
    StartAddCoinsEvent.Invoke();
    ShowAdPanel(false);
    // Taken once and kept, so the wallet is credited with exactly the amount that was taken. The
    // save comes after both steps.
    const int amount = castle_economy::TakeCoins(p);
    if (ResourcesController* wallet = CoreSingleton<ResourcesController>::Get())
        wallet->AddResource(ResourcesController::ResourceType::COIN, amount, true, "Princess_Coin_" + p->princessName, "");
    castle_economy::SavePrincesses();
    if (c) c->PlayRotate();
    if (engine::Text* t = rewardText.get()) t->gameObject()->SetActive(false);
    p->CompleteReward();
    p->doubleReward = false;
    maxCoins = false;
    EnableCoinBtn(false);
}

void UISentences::StartAddCoinsForAD() {
    Princess* p = princess.get();
    if (!p) return;
    // Blocks a second request while this one is running; ShowAdPanel(true) or RefreshAdPanel makes
    // the button pressable again.
    SetSidesInteractable(false);
    // The bubble may be gone by the time the advertisement ends, so the callback holds a Ref and
    // checks it instead of capturing this.
    engine::Ref<UISentences> self(this);
    AdController::OnGiveReward = [self] {
        if (UISentences* s = self.get()) s->OnDoubled();
    };
    // A dismissal of this request does nothing: no earlier request's dismissal may run for it.
    AdController::OnGiveRewardDismissed = nullptr;
    if (AdController* ads = CoreSingleton<AdController>::Get())
        ads->ShowRewarded("Princess_CoinX2_Reward", "Princess_CoinX2_Reward", 2 * castle_economy::StoredCoins(p));
}

// Runs when the reward is granted, which may be long after the press, so the princess is looked up
// again and nothing is paid if she is gone.
void UISentences::OnDoubled() {
    Princess* p = princess.get();
    if (!p) return;
    if (engine::Animator* a = SideAnimator(adPanelSide)) a->SetTrigger("Hide");
    if (UIRewardedCoin* own = getRewardButton.get())
        if (engine::Button* b = own->GetComponent<engine::Button>()) b->interactable = false;
    UIRewardedCoin* c = MakeCoinCopy();
    const int amount = castle_economy::TakeCoins(p);
    if (ResourcesController* wallet = CoreSingleton<ResourcesController>::Get())
        wallet->AddResource(ResourcesController::ResourceType::COIN, 2 * amount, true, "AD_Princess_Coin_" + p->princessName, "");
    castle_economy::SavePrincesses();
    if (c) c->PlayRotate();
    if (engine::Text* t = rewardText.get()) t->gameObject()->SetActive(false);
    p->CompleteReward();
    p->doubleReward = false;
    maxCoins = false;
    // The side button was closed by its animator trigger, not by ShowAdPanel, so the flag is
    // cleared here. If it stayed set, the next OnEnable would skip hiding the panels.
    adPanelShowed = false;
    EnableCoinBtn(false);
}

// The castle handles the landing if there is one, otherwise the game canvas does. The copy is null
// when no payout has made one, as when the bubble's own coin was spun. It is switched off only
// after ClonProcess has received it.
void UISentences::AddCoins(engine::RectTransform* pos) {
    engine::GameObject* copy = coin ? coin->gameObject() : nullptr;
    if (CastleController* castle = CastleController::Get()) castle->ClonProcess(pos, copy);
    else if (UI_GameCanvas* canvas = UI_GameCanvas::Get()) canvas->ClonProcess(pos, copy);
    if (copy && copy->activeSelf()) copy->SetActive(false);
}

// Plays the effect only: neither branch takes coins or credits the wallet. An ordinary object
// spins the bubble's own coin, while an enemy gets a copy and loses the timer.
void UISentences::AddCoinsAction(bool enemy) {
    if (!enemy) {
        StartAddCoinsEvent.Invoke();
        ShowAdPanel(false);
        if (UIRewardedCoin* own = getRewardButton.get()) own->PlayRotate();
        if (engine::Text* t = rewardText.get()) t->gameObject()->SetActive(false);
        return;
    }
    UIRewardedCoin* c = MakeCoinCopy();
    if (c) c->PlayRotate();
    if (engine::Text* t = rewardText.get()) t->gameObject()->SetActive(false);
    SetActive(timer, false);
    StartAddCoinsEvent.Invoke();
}

void UISentences::DestroyMePLS(float sec) { Destroy(gameObject(), sec); }
