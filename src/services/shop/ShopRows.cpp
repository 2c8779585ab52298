/*
 * Connects the shop's widgets to the coin, hint, life, skip, advertisement and purchase
 * controllers. Widgets fill their texts in Awake, Start or OnEnable; later taps reach handlers
 * that compare the price with the balance, take the coins and grant the goods, or hand the request
 * to the store or the advertisement controller. Purchase results and skip changes come back
 * through static events, joined in OnEnable and left in OnDisable. No row keeps a balance: the
 * coins are read from ResourcesController at each tap. The helpers at the top tolerate an absent
 * controller or an unset reference, so handlers call them without a check of their own.
 */
#include "services/shop/ShopRows.h"

#include <cstdio>

#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/widgets/layout.h"
#include "meta/castle/RewardManager.h"
#include "services/ads/AdController.h"
#include "services/shop/ShopHandler.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/RewardTaker.h"

LF_REGISTER_COMPONENT(IAPPurchaser)
LF_REGISTER_METHOD(IAPPurchaser, Purchase)
LF_REGISTER_METHOD(IAPPurchaser, Restore)
LF_REGISTER_COMPONENT(StoreRewardTaker)
LF_REGISTER_METHOD(StoreRewardTaker, BuyTipsForCoins)
LF_REGISTER_METHOD(StoreRewardTaker, BuyTipsForAD)
LF_REGISTER_METHOD(StoreRewardTaker, ThanksTips)
LF_REGISTER_METHOD(StoreRewardTaker, BuyItem)
LF_REGISTER_COMPONENT(UI_SkipShop)
LF_REGISTER_METHOD(UI_SkipShop, GetSkipsByAd)
LF_REGISTER_METHOD(UI_SkipShop, GetSkipsByPurchase)
LF_REGISTER_METHOD(UI_SkipShop, GetSkipsBySoft)
LF_REGISTER_COMPONENT(UI_Shop_Pack)
LF_REGISTER_COMPONENT(UI_Shop_PackHandler)
LF_REGISTER_COMPONENT(PurchaseUISetter)
LF_REGISTER_COMPONENT(ShopNotificationsCantainer)
LF_REGISTER_COMPONENT(NotEnoughGoldPanel)
LF_REGISTER_METHOD(NotEnoughGoldPanel, LoadShop)
LF_REGISTER_COMPONENT(UIRestorePurchase)
LF_REGISTER_METHOD(UIRestorePurchase, Hide)
LF_REGISTER_COMPONENT(UIPurchaseNoAds)
LF_REGISTER_METHOD(UIPurchaseNoAds, SuccessBought)
LF_REGISTER_COMPONENT(UI_Shop_StarPack)

namespace {
using Coin = ResourcesController::ResourceType;

const GlobalConfigs* Configs() { return GlobalConfigs::Get(); }
// Without a configuration purchases count as off, while AdsOn counts advertisements as on.
bool IAPsOn() { return Configs() && Configs()->storeInfo.IAPsIsOn(); }
bool AdsOn() { return !Configs() || Configs()->storeInfo.AdsIsOn(); }
// A true result also proves that Configs() is not null, which UI_Shop_PackHandler relies on.
bool HintsActive() { return Configs() && Configs()->HintSettings().IsActive(); }
// Balance in stored units, the same units as the prices. With no controller it reads 0, so a
// positive price is refused and a price of 0 still passes.
int32_t StoredCoins() {
    ResourcesController* r = CoreSingleton<ResourcesController>::Get();
    return r ? r->GetResource(Coin::COIN) : 0;
}
// Takes a price in stored coins and negates it: 250 is booked as -250. The balance is not checked
// here, so callers compare with StoredCoins first.
void Pay(int32_t price, const std::string& detail, const std::string& simple) {
    if (ResourcesController* r = CoreSingleton<ResourcesController>::Get())
        r->AddResource(Coin::COIN, -price, false, detail, simple);
}
void AddHints(int32_t n, const std::string& reason) {
    if (HintController* h = CoreSingleton<HintController>::Get()) h->AddHintCount(n, true, reason);
}
// Only raises an event and changes no coins. With purchases off nothing is raised, so a tap
// without enough coins simply ends.
void AskForCoins() {
    if (IAPsOn()) EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
}
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* x = t.get()) x->SetText(s);
}
// For labels only: comparisons and payments need the stored amount, not the converted one.
std::string Shown(int32_t stored) { return std::to_string(ResourcesController::Shown(stored)); }
}  // namespace

// ---------------------------------------------------------------- store button
void IAPPurchaser::Serialize(engine::Archive& ar) {
    // The quoted names are the keys of the archived data, so a changed spelling no longer matches
    // data saved under the old one. The same holds for the other Serialize methods.
    ar("isRestoreButton", isRestoreButton);
    ar("productId", productId);
    ar("OnSuccess", OnSuccess);
    ar("OnFailed", OnFailed);
    ar("priceText", priceText);
}

void IAPPurchaser::OnEnable() {
    // Joining the event before the direct ChangeTexts call covers both orders: a store that is
    // ready already fills the price now, one that becomes ready later fills it through
    // OnInitEvent.
    IAPController::OnInitEvent.Add(this, &IAPPurchaser::ChangeTexts);
    IAPController::OnSuccessPurchase.Add(this, &IAPPurchaser::PurchaseSuccess);
    IAPController::OnFaildedPurchase.Add(this, &IAPPurchaser::PurchaseFailed);
    if (!isRestoreButton) ChangeTexts();
}

void IAPPurchaser::OnDisable() {
    // Mirrors OnEnable entry by entry; a binding added there needs its removal here, or a disabled
    // button would still react.
    IAPController::OnInitEvent.Remove(this, &IAPPurchaser::ChangeTexts);
    IAPController::OnSuccessPurchase.Remove(this, &IAPPurchaser::PurchaseSuccess);
    IAPController::OnFaildedPurchase.Remove(this, &IAPPurchaser::PurchaseFailed);
}

void IAPPurchaser::ChangeTexts() {
    IAPController* c = IAPController::Get();
    // When the controller or the product is absent, the label keeps its present text until the
    // next call.
    const store::Product* p = c ? c->GetProduct(productId) : nullptr;
    if (p && priceText.get()) priceText->SetText(p->metadata.localizedPriceString);
}

void IAPPurchaser::Purchase() {
    IAPController* c = IAPController::Get();
    if (!c) return;
    // A restore button leaves before the product checks, so its productId plays no part in the
    // tap.
    if (isRestoreButton) {
        c->Restore();
        return;
    }
    // A pack whose guard already holds would be paid for and grant nothing.
    if (PurchaseManager::PackAlreadyHeld(productId)) {
        engine::Log::Warning("IAPPurchaser: " + productId + " is held already; not sold again");
        return;
    }
    // Nothing is returned here; the outcome reaches the button through PurchaseSuccess or
    // PurchaseFailed.
    c->Purchase(productId);
}

void IAPPurchaser::Restore() {
    if (IAPController* c = IAPController::Get()) c->Restore();
}

void IAPPurchaser::PurchaseSuccess(const std::string& id) {
    // The event is shared by the enabled buttons, so the id picks out the button concerned. Two
    // enabled buttons with the same productId both invoke OnSuccess.
    if (id == productId) OnSuccess.Invoke();
}

// The failure reason is dropped, so listeners of OnFailed cannot tell a cancelled purchase from a
// declined one.
void IAPPurchaser::PurchaseFailed(const std::string& id, store::PurchaseFailureReason) {
    if (id == productId) OnFailed.Invoke();
}

// ---------------------------------------------------------------- item row
void StoreRewardTaker::Serialize(engine::Archive& ar) {
    ar("buyableItem", buyableItem);
    ar("rtsToRebuild", rtsToRebuild);
    ar("itemsQuant", itemsQuant);
    ar("price", price);
    ar("buyButton", buyButton);
}

// Zero is valid and makes the row free. A negative price would pass the balance check and, negated
// in Pay, add coins: -50 would give the player 50.
bool StoreRewardTaker::PriceIsValid() const { return buyableItem.price >= 0; }

void StoreRewardTaker::Awake() {
    SetText(itemsQuant, "+" + std::to_string(buyableItem.itemsCount));
    SetText(price, Shown(buyableItem.price));
    if (!PriceIsValid()) {
        engine::Log::Error("StoreRewardTaker: " + gameObject()->name() + " has the price " +
                           std::to_string(buyableItem.price) + "; the row is disabled");
        // The coin handlers test the price again, so a bad row sells nothing even when buyButton
        // is unset.
        if (engine::Button* b = buyButton.get()) b->interactable = false;
    }
}

void StoreRewardTaker::BuyTipsForCoins(int) {
    if (!PriceIsValid()) return;
    // A balance equal to the price is enough: with a price of 100, 100 coins buy and 99 lead to
    // AskForCoins.
    if (StoredCoins() < buyableItem.price) {
        AskForCoins();
        return;
    }
    AddHints(buyableItem.itemsCount, "Coins");
    Pay(buyableItem.price, "Buy Tips", "Tips");
}

// Follows storeItemType, unlike BuyTipsForCoins, which grants hints for any type. Payment is made
// inside the cases, not before the switch, so a new item type must take its own payment.
void StoreRewardTaker::BuyItem() {
    if (!PriceIsValid()) return;
    if (StoredCoins() < buyableItem.price) {
        engine::Log::Info("Not enough coins");
        AskForCoins();
        return;
    }
    switch (buyableItem.storeItemType) {
        case StoreItemType::Lifes:
            Pay(buyableItem.price, "Buy Tips", "Tips");
            if (LifeController* l = CoreSingleton<LifeController>::Get())
                l->AddLife(buyableItem.itemsCount, "Coins", buyableItem.price);
            break;
        case StoreItemType::Tips:
            Pay(buyableItem.price, "Buy Tips", "Tips");
            AddHints(buyableItem.itemsCount, "BuyItem");
            break;
        case StoreItemType::Coins: break;
    }
}

void StoreRewardTaker::BuyTipsForAD() {
    AdController* ads = CoreSingleton<AdController>::Get();
    if (!ads) return;
    // The callback captures this copy and not the row, so the reward can still be granted if the
    // row is destroyed while the advertisement runs.
    const int count = buyableItem.itemsCount;
    // Both callbacks are static and replaced by assignment, so they must be set before
    // ShowRewarded. The empty dismissal handler displaces one left by an earlier request.
    AdController::OnGiveReward = [count] { AddHints(count, "AD"); };
    AdController::OnGiveRewardDismissed = [] {};
    ads->ShowRewarded("Buy_Tips", "Tips", 1);
}

// The count comes from the caller, not from buyableItem, and no coins are taken.
void StoreRewardTaker::ThanksTips(int count) { AddHints(count, "Thanks"); }

// ---------------------------------------------------------------- skip row
void UI_SkipShop::Serialize(engine::Archive& ar) {
    ar("T_PlusByPurchase", T_PlusByPurchase);
    ar("T_PlusByAD", T_PlusByAD);
    ar("T_SoftPrice", T_SoftPrice);
    ar("T_SoftAmount", T_SoftAmount);
    ar("timer", timer);
    ar("watchAdText", watchAdText);
    ar("watchAdButton", watchAdButton);
    ar("iAPObjects", iAPObjects);
    ar("adObjects", adObjects);
    ar("softObjects", softObjects);
}

std::string UI_SkipShop::UpdateTimer(float seconds) {
    // Tested before the cast, because -0.5 would be cut to 0 and shown in the longer form.
    if (seconds < 0) return "00 : 00";
    const long long total = static_cast<long long>(seconds);
    char buf[64];
    // The fraction is dropped: 3725.9 becomes 3725, giving 3725 / 3600 = 1, 62 % 60 = 2 and 3725 %
    // 60 = 5, so "01 : 02 : 05". A value of 90000 gives "25 : 00 : 00".
    std::snprintf(buf, sizeof buf, "%02lld : %02lld : %02lld", total / 3600, total / 60 % 60, total % 60);
    return buf;
}

// Settles once which offers are on view. Switched-off offers are hidden even without a
// SkipController; only the amounts need one.
void UI_SkipShop::Start() {
    SkipController* skips = CoreSingleton<SkipController>::Get();
    if (!IAPsOn()) {
        for (auto& o : iAPObjects) SetActive(o, false);
    } else if (skips) {
        SetText(T_PlusByPurchase, "+ " + std::to_string(skips->addQuantityByPurchase));
    }
    if (!AdsOn()) {
        for (auto& o : adObjects) SetActive(o, false);
    } else if (skips) {
        SetText(T_PlusByAD, "+ " + std::to_string(skips->addQuantityByAd));
    }
    // The coin offer is turned on here only when purchases and advertisements are both off.
    // Otherwise softObjects keep the state they already have.
    if (!IAPsOn() && !AdsOn()) {
        for (auto& o : softObjects) SetActive(o, true);
        if (skips) {
            SetText(T_SoftPrice, Shown(skips->softCost));
            // GetSkipsBySoft grants this same field, so the label and the grant agree.
            SetText(T_SoftAmount, "+ " + std::to_string(skips->addQuantityBySoft));
        }
    }
}

void UI_SkipShop::OnEnable() {
    SkipController::NewQuantity.Add(this, &UI_SkipShop::NewQuantity);
    SkipController::OnAdCanWatch.Add(this, &UI_SkipShop::AdCanWatch);
    // Refreshed on each enable, because changes announced while the row was disabled did not reach
    // it.
    UpdateWatchAdQuantity();
}

void UI_SkipShop::OnDisable() {
    SkipController::NewQuantity.Remove(this, &UI_SkipShop::NewQuantity);
    SkipController::OnAdCanWatch.Remove(this, &UI_SkipShop::AdCanWatch);
}

void UI_SkipShop::UpdateWatchAdQuantity() {
    SkipController* skips = CoreSingleton<SkipController>::Get();
    if (!skips) return;
    // The return value is dropped; the call comes first so that canWatchAD and adRemainTimer are
    // read after it.
    skips->GetAdQuantityToWatch();
    const bool can = skips->canWatchAD;
    // The watch text and the timer exclude each other: one is shown exactly when the other is
    // hidden, and the button follows the text.
    SetActive(watchAdText, can);
    if (engine::Text* t = timer.get()) t->gameObject()->SetActive(!can);
    if (engine::Button* b = watchAdButton.get()) b->interactable = can;
    if (!can) SetText(timer, UpdateTimer(skips->adRemainTimer));
}

void UI_SkipShop::Update() {
    SkipController* skips = CoreSingleton<SkipController>::Get();
    // Only the countdown text is redrawn each frame. The switch back to the watch button comes
    // from AdCanWatch or NewQuantity.
    if (skips && !skips->canWatchAD) SetText(timer, UpdateTimer(skips->adRemainTimer));
}

// Sets the available state directly, without asking the controller, since the event itself says
// that an advertisement can be watched.
void UI_SkipShop::AdCanWatch() {
    SetActive(watchAdText, true);
    if (engine::Text* t = timer.get()) t->gameObject()->SetActive(false);
    if (engine::Button* b = watchAdButton.get()) b->interactable = true;
}

void UI_SkipShop::GetSkipsByAd() {
    SkipController* skips = CoreSingleton<SkipController>::Get();
    AdController* ads = CoreSingleton<AdController>::Get();
    // The availability is tested at the tap as well, so the handler does not depend on the button
    // having been disabled in time.
    if (!skips || !ads || !skips->canWatchAD) return;
    AdController::OnGiveReward = [] {
        // The controller is looked up when the reward arrives; a pointer captured at the tap could
        // be stale by then.
        if (SkipController* s = CoreSingleton<SkipController>::Get()) s->AddSkipsByAd();
    };
    AdController::OnGiveRewardDismissed = [] {};
    ads->ShowRewarded("Skip_Level", "Skip_Level", 1);
}

// Grants without taking any payment, so it belongs after a successful purchase.
void UI_SkipShop::GetSkipsByPurchase() {
    if (SkipController* s = CoreSingleton<SkipController>::Get()) s->AddSkipsByPurchase();
}

void UI_SkipShop::GetSkipsBySoft() {
    SkipController* skips = CoreSingleton<SkipController>::Get();
    if (!skips) return;
    // Checked before Pay, which would book the cost whatever the balance. A balance equal to
    // softCost is enough.
    if (StoredCoins() < skips->softCost) {
        AskForCoins();
        return;
    }
    Pay(skips->softCost, "Skip_Panel", "Buy_3_skips");
    skips->AddSkips(skips->addQuantityBySoft);
}

// ---------------------------------------------------------------- pack texts
void UI_Shop_Pack::Serialize(engine::Archive& ar) {
    ar("packType", packType);
    ar("hintObject", hintObject);
    ar("hintQuantParam", hintQuantParam);
    ar("hintQuantText", hintQuantText);
    ar("goldObject", goldObject);
    ar("goldQuantText", goldQuantText);
}

void UI_Shop_Pack::Start() {
    using T = PurchaseManager::ResourcesPack::PackType;
    const GlobalConfigs* c = Configs();
    // An undefined pack leaves the objects as they are, neither filled nor hidden.
    if (!c || packType == T::Undefined) return;
    const auto& packs = c->iAPSettings();
    // The last branch takes any type not named before it, so a new pack type would show the super
    // pack's contents until it gets a branch.
    const PurchaseManager::ResourcesPack& pack = packType == T::StarterPack ? packs.StarterPack()
                                                 : packType == T::BestDeal  ? packs.BestDeal()
                                                 : packType == T::NoAds     ? packs.NoAds()
                                                                            : packs.SuperPack();
    // A pack with 5 hints still hides its hint object while hints are inactive; a pack with 0
    // hints hides it in either case.
    const bool hints = HintsActive() && pack.hints > 0;
    SetActive(hintObject, hints);
    if (hints) {
        SetText(hintQuantText, std::to_string(pack.hints));
        if (hintQuantParam.get()) hintQuantParam->SetParameterValue("quant", std::to_string(pack.hints), false);
    }
    SetActive(goldObject, pack.coins > 0);
    // Coins pass through the display conversion, while hint counts are shown as they are.
    if (pack.coins > 0) SetText(goldQuantText, Shown(pack.coins));
}

void UI_Shop_PackHandler::Serialize(engine::Archive& ar) {
    ar("purchaseType", purchaseType);
    ar("packs", packs);
}

void UI_Shop_PackHandler::Awake() {
    // HintsActive comes first: it guarantees the configuration that the loop uses without a null
    // check.
    if (!HintsActive() || purchaseType != PurchasePack::Type::HINTS) return;
    for (auto& p : packs) {
        const int q = Configs()->HintSettings().GetQuantity(p.size);
        if (q < 0) continue;  // the settings asset reports the missing size when it loads
        if (p.quantText.get()) p.quantText->SetParameterValue("quant", std::to_string(q), false);
    }
}

void PurchaseUISetter::Serialize(engine::Archive& ar) {
    ar("purchaseKey", purchaseKey);
    ar("coins", coins);
    ar("lifes", lifes);
    ar("hints", hints);
    ar("skips", skips);
    ar("trToRebuild", trToRebuild);
}

void PurchaseUISetter::Awake() {
    const GlobalConfigs* c = Configs();
    const PurchaseManager::ResourcesPack* pack = c ? c->iAPSettings().GetByKey(purchaseKey) : nullptr;
    // An unknown key leaves the four labels untouched and starts no layout rebuild.
    if (!pack) return;
    SetText(coins, Shown(pack->coins));
    SetText(lifes, std::to_string(pack->lifes));
    SetText(hints, std::to_string(pack->hints));
    SetText(skips, std::to_string(pack->skips));
    // Started only after the texts are set, since their new sizes are what the layout has to take
    // in.
    StartCoroutine(Rebuild());
}

engine::Sequence PurchaseUISetter::Rebuild() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    // The reference is read after both waits, so a rect destroyed in the meantime is skipped.
    if (trToRebuild.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(trToRebuild.get());
}

// ---------------------------------------------------------------- marks and panels
void ShopNotificationsCantainer::Serialize(engine::Archive& ar) { ar("ChestNotofocation", ChestNotofocation); }

void ShopNotificationsCantainer::Start() { CheckStrangeChest(); }

void ShopNotificationsCantainer::OnEnable() {
    // Both the start and the end of charging lead to the same check, which reads the present state
    // instead of trusting which event came.
    RewardManager::OnStrangeChestCharged.Add(this, &ShopNotificationsCantainer::CheckStrangeChest);
    RewardManager::OnStartChargeStrangeChest.Add(this, &ShopNotificationsCantainer::CheckStrangeChest);
}

void ShopNotificationsCantainer::OnDisable() {
    RewardManager::OnStrangeChestCharged.Remove(this, &ShopNotificationsCantainer::CheckStrangeChest);
    RewardManager::OnStartChargeStrangeChest.Remove(this, &ShopNotificationsCantainer::CheckStrangeChest);
}

void ShopNotificationsCantainer::CheckStrangeChest() {
    engine::GameObject* mark = ChestNotofocation.get();
    const RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    // Without a RewardManager the mark keeps its current state.
    if (mark && rewards) mark->SetActive(!rewards->strangeChestIsCharging);
}

void NotEnoughGoldPanel::Serialize(engine::Archive& ar) { ar("storeButton", storeButton); }

void NotEnoughGoldPanel::OnEnable() {
    // Searched anew at each enable: the store button is offered only while no RewardTaker is found
    // in the world.
    SetActive(storeButton, engine::World::FindObjectOfType<RewardTaker>() == nullptr);
}

void NotEnoughGoldPanel::LoadShop() { ShopHandler::OpenShop(); }

void UIRestorePurchase::Serialize(engine::Archive& ar) {
    ar("sucessColor", sucessColor);
    ar("failedColor", failedColor);
    ar("localizeResult", localizeResult);
    ar("glowImage", glowImage);
    ar("panel", panel);
}

void UIRestorePurchase::Show(bool success) {
    // Colour and text are set before the panel is shown, so it does not appear with the previous
    // result.
    if (engine::Image* g = glowImage.get()) g->color = success ? sucessColor : failedColor;
    if (engine::Localize* l = localizeResult.get()) l->SetTerm(success ? successKey : failedKey);
    if (UI_Panel* p = panel.get()) p->Show();
}

void UIRestorePurchase::Hide() {
    if (UI_Panel* p = panel.get()) p->Hide();
}

void UIPurchaseNoAds::SuccessBought() {
    engine::Log::Info("<color=purple> NO ADS BOUGHT !!!!!!!! </color>");
    if (PurchaseManager* p = CoreSingleton<PurchaseManager>::Get()) p->NoADSPurchaseSuccess(true);
}
