/*
 * Draws and advances the forging of an armour whose parts live on CastleController, while this
 * panel holds the index of the current part and the overall progress. A step comes from UseHammer
 * or from the reward callback set in UseScrollAD. Both run Advance to change the records, then
 * RefreshPanel to draw them, then save through CastleController, and CheckCompletion comes last to
 * hand out the rewards at 100 %. Opening the panel draws the same state without animation, and
 * Update keeps the advertisement button and its countdown current on each frame.
 */
#include "meta/castle/UI_CrystalArmorPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/EquipementController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/localization/localize.h"
#include "engine/prefs.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/UI_HallPanel2.h"
#include "services/ads/AdCompanions.h"
#include "services/ads/AdController.h"
#include "ui/panels/UI_Panel.h"
#include "ui/widgets/EffectWidgets.h"

LF_REGISTER_COMPONENT(UI_CrystalArmorPanel)
LF_REGISTER_METHOD(UI_CrystalArmorPanel, UseHammer)
LF_REGISTER_METHOD(UI_CrystalArmorPanel, UseScrollAD)

namespace {
using ItemState = UI_CrystalArmorPanel::ItemState;

// Null while no CastleController exists, so callers check the pointer before touching the list.
std::vector<UI_CrystalArmorPanel::ArmorItem>* Parts() {
    CastleController* c = CastleController::Get();
    return c ? &c->diamondArmor : nullptr;
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// At least two digits, padded with a zero: 5 gives "05", 50 gives "50" and 100 stays "100".
std::string TwoDigits(long v) {
    char b[24];
    std::snprintf(b, sizeof b, "%02ld", v);
    return b;
}
}  // namespace

const char* UI_CrystalArmorPanel::StateName(ItemState s) {
    switch (s) {
        case ItemState::Locked: return "Locked";
        case ItemState::Unlocked: return "Unlocked";
        case ItemState::Available: return "Available";
    }
    // Reached only by a value outside the enum, for instance one cast from a stored number; it
    // then reads as locked.
    return "Locked";
}

// Compares against StateName, so the two directions share one table of names. On an unknown name
// `out` keeps the value the caller gave it.
bool UI_CrystalArmorPanel::ParseState(const std::string& name, ItemState& out) {
    for (ItemState s : {ItemState::Locked, ItemState::Unlocked, ItemState::Available})
        if (name == StateName(s)) {
            out = s;
            return true;
        }
    return false;
}

// Changes the record and both animators at once, unlike SetArmorPartState, which writes the record
// alone and leaves the drawing to RefreshPanel.
void UI_CrystalArmorPanel::ArmorItem::SetState(ItemState s) {
    state = s;
    for (const auto& a : {animator1, animator2})
        if (engine::Animator* an = a.get()) an->SetBool("Locked", s == ItemState::Locked);
}

void UI_CrystalArmorPanel::ArmorItem::SetProgress(std::int32_t p) {
    progress = p;
    if (engine::Animator* a = animator1.get()) a->SetInteger("Progress", p);
}

void UI_CrystalArmorPanel::ArmorItem::Serialize(engine::Archive& ar) {
    ar("armorName", armorName);
    ar("animator1", animator1);
    ar("animator2", animator2);
    ar("state", state);
    ar("progress", progress);
    ar("locked", locked);
}

// currentArmorPart and globalProgress are not among these scene fields: they are the running state
// of the forge and have to be set separately from the panel's own data.
void UI_CrystalArmorPanel::Serialize(engine::Archive& ar) {
    ar("adFiller", adFiller);
    ar("scaleGlow", scaleGlow);
    ar("percentText", percentText);
    ar("changeSpeed", changeSpeed);
    ar("magicRing", magicRing);
    ar("priceText", priceText);
    ar("aDObjects", aDObjects);
    ar("knightPanel", knightPanel);
    ar("upgradeRemainLocalize", upgradeRemainLocalize);
    ar("adRemainLocalize", adRemainLocalize);
    ar("timer", timer);
    ar("viewADButton", viewADButton);
    ar("hammerUseCost", hammerUseCost);
    ar("uiPanel", uiPanel);
    ar("rtsToRebuild", rtsToRebuild);
}

// Returns null for -1, for an index past the list and when there is no castle. The pointer leads
// into the vector on CastleController, so it must not be kept across a change in that vector's
// size.
UI_CrystalArmorPanel::ArmorItem* UI_CrystalArmorPanel::CurrentArmorPart() const {
    auto* parts = Parts();
    if (!parts || currentArmorPart < 0 || static_cast<size_t>(currentArmorPart) >= parts->size()) return nullptr;
    return &(*parts)[static_cast<size_t>(currentArmorPart)];
}

// ---------------------------------------------------------------- lifecycle
void UI_CrystalArmorPanel::Start() {
    // Without a GlobalConfigs the advertisement objects stay as the scene has them; they are
    // hidden only when the store settings say that advertisements are off.
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (configs && !configs->storeInfo.AdsIsOn())
        for (const auto& g : aDObjects)
            if (engine::GameObject* o = g.get()) o->SetActive(false);
    // The label shows five times the stored cost: the default 600 reads "3000". UseHammer compares
    // and charges the stored 600, so the factor belongs to the display alone.
    if (engine::Text* t = priceText.get()) t->text = std::to_string(hammerUseCost * 5);
    StartCoroutine(RebuildRoutine());
}

engine::Sequence UI_CrystalArmorPanel::RebuildRoutine() {
    // Waiting for the end of the frame lets the texts written during this frame, such as the
    // price, count in the sizes the layout works out.
    co_await engine::WaitForEndOfFrame();
    for (const auto& rt : rtsToRebuild)
        if (engine::RectTransform* r = rt.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

void UI_CrystalArmorPanel::OnEnable() {
    // Each opening may report the advertisement placement once more.
    adPlacementEventSended = false;
    if (!uiPanel) uiPanel = engine::Ref<UI_Panel>(GetComponent<UI_Panel>());
    // False makes the bar jump to the stored progress; only a step just taken is animated.
    RefreshPanel(false);
    UpdateADButtonText();
    UpdateShopBought();
}

void UI_CrystalArmorPanel::Update() { UpdateADButtonText(); }

// ---------------------------------------------------------------- drawing
void UI_CrystalArmorPanel::RefreshPanel(bool enabledPanel) {
    // Brings the animators in line with the part records. A part is skipped unless both its
    // pictures exist and are active in the hierarchy, so RefreshPanel has to run again once they
    // are shown; OnEnable does that.
    if (auto* parts = Parts()) {
        for (ArmorItem& part : *parts) {
            engine::Animator* a1 = part.animator1.get();
            engine::Animator* a2 = part.animator2.get();
            if (!a1 || !a2 || !a1->gameObject()->activeInHierarchy() || !a2->gameObject()->activeInHierarchy()) continue;
            switch (part.state) {
                // The part being forged is half open: the first picture stays locked but is marked
                // available, while the second is already unlocked.
                case ItemState::Available:
                    a1->SetBool("Locked", true);
                    a1->SetBool("Available", true);
                    a2->SetBool("Locked", false);
                    break;
                case ItemState::Unlocked:
                    a1->SetBool("Locked", false);
                    a2->SetBool("Locked", false);
                    break;
                case ItemState::Locked:
                    a1->SetBool("Locked", true);
                    a1->SetBool("Available", false);
                    a2->SetBool("Locked", true);
                    break;
            }
            // One part that is half forged or further is enough to light the ring. Nothing here
            // switches it off again.
            if (part.state != ItemState::Locked && part.progress >= 50)
                if (engine::GameObject* ring = magicRing.get()) ring->SetActive(true);
        }
    }
    // A finished armour has no part left to forge, yet its bar and steps still read full: the last
    // step fills the bar to 100 %, and a forge opened later shows it finished, not empty.
    if (!CurrentArmorPart() && globalProgress < 100) return;
    if (enabledPanel) {
        // The bar takes a fraction, so a globalProgress of 30 becomes a target of 0.3. The
        // division keeps its fraction because globalProgress is a float.
        SetProgress(globalProgress / 100);
    } else {
        if (engine::Image* fill = adFiller.get()) fill->fillAmount = globalProgress / 100;
        UpdatePercentText();
    }
    if (engine::LocalizationParams* l = upgradeRemainLocalize.get()) {
        // Steps left at 10 % each: 30 gives (100 - 30) / 10 = 7. Rounding to the nearest whole
        // number absorbs small float errors that plain truncation would turn into one step too
        // few.
        const int left = globalProgress > 0 ? static_cast<int>(std::lround((100 - globalProgress) / 10)) : 10;
        l->SetParameterValue("quant", std::to_string(left));
    }
}

// Reads the fill actually drawn, not globalProgress, so the number climbs along with the bar
// during an animation. At exactly 0 the label is hidden. A fill of 0.3 is rounded to 30 before it
// is formatted.
void UI_CrystalArmorPanel::UpdatePercentText() {
    engine::Text* t = percentText.get();
    const engine::Image* fill = adFiller.get();
    if (!t || !fill) return;
    const float f = fill->fillAmount;
    Show(t, f != 0);
    if (f != 0) t->text = TwoDigits(std::lround(f * 100)) + "%";
}

void UI_CrystalArmorPanel::SetProgress(float target) {
    // Two runs at once would both write the bar, so the older one is stopped first. The new run
    // starts from wherever the bar stands, which keeps it from jumping when steps follow quickly.
    if (fillChanger.IsRunning()) StopCoroutine(fillChanger);
    fillChanger = StartCoroutine(FillChanger(target));
}

engine::Sequence UI_CrystalArmorPanel::FillChanger(float target) {
    engine::Image* fill = adFiller.get();
    const float start = fill ? fill->fillAmount : 0;
    float lerp = 0;
    if (ScaleGlow* g = scaleGlow.get()) g->SetActive(true);
    while (lerp < 1) {
        co_await engine::WaitForEndOfFrame();
        // Capped at 1 so that the last pass lands exactly on the target even after a long frame.
        // From 0.2 to 0.3, a lerp of 0.5 draws 0.25. With changeSpeed 1 the whole move takes one
        // second of deltaTime.
        lerp = std::min(lerp + engine::Time::deltaTime * changeSpeed, 1.0f);
        // The image is fetched again after each wait because it may have gone while the routine
        // was suspended.
        if (engine::Image* f = adFiller.get()) f->fillAmount = start + (target - start) * lerp;
        UpdatePercentText();
    }
    // A run that is stopped early never gets here; the run that replaces it keeps the glow on and
    // puts it out at its own end.
    if (ScaleGlow* g = scaleGlow.get()) g->SetActive(false);
    fillChanger = {};
}

std::string UI_CrystalArmorPanel::UpdateTimer(float seconds) {
    // Unlike the castle's other countdowns, a negative time shows minutes and seconds only.
    return seconds < 0 ? "00 : 00" : RewardManager::UpdateTimer(seconds);
}

// Called on each frame, so it only compares, shows and writes text. While views remain the count
// is shown and the button works; at zero the countdown takes the count's place and the button is
// blocked.
void UI_CrystalArmorPanel::UpdateADButtonText() {
    CastleController* castle = CastleController::Get();
    if (!castle) return;
    engine::Button* button = viewADButton.get();
    if (castle->diamondArmorDailyADRemain > 0) {
        // Without this flag the placement event would be sent on each frame. It is cleared on
        // opening and after a granted reward.
        if (!adPlacementEventSended) {
            ADPlacementShown::SendPlacementShownEvent("Diamond_Armor");
            adPlacementEventSended = true;
        }
        if (button) button->interactable = true;
        if (engine::LocalizationParams* l = adRemainLocalize.get()) {
            Show(l, true);
            l->SetParameterValue("quant", std::to_string(castle->diamondArmorDailyADRemain));
        }
        Show(timer.get(), false);
    } else {
        if (button) button->interactable = false;
        Show(adRemainLocalize.get(), false);
        if (engine::Text* t = timer.get()) {
            Show(t, true);
            t->text = UpdateTimer(castle->adRemainTimer);
        }
    }
}

// Applies an armour bought through the shop, which is recorded in the preferences under
// "DiamondArmorShop"; a missing entry counts as 0 and changes nothing.
void UI_CrystalArmorPanel::UpdateShopBought() {
    if (engine::Prefs::GetInt("DiamondArmorShop", 0) != 1) return;
    // Has to come before CheckKnightArmor, which derives the armour's state from this flag and
    // would otherwise set it back to available.
    CastleController::SetDiamondArmorBought(true);
    if (UI_HallPanel2* hall = knightPanel.get()) {
        hall->SetItemState(&hall->diamondArmor, UI_HallPanel2::ItemState::Unlocked);
        hall->CheckKnightArmor();
        hall->UpdateCurrentItemDescription();
    }
}

// Changes the record only. The pictures follow at the next RefreshPanel, which both forging paths
// call after Advance.
void UI_CrystalArmorPanel::SetArmorPartState(ArmorItem& item, ItemState state, bool) { item.state = state; }

// ---------------------------------------------------------------- forging
bool UI_CrystalArmorPanel::Advance() {
    ArmorItem* part = CurrentArmorPart();
    if (!part) return false;
    // A part takes two steps, 0 to 50 and 50 to 100. On the second it becomes unlocked and the
    // following part in the list becomes available, so with part 0 at 50 and the whole at 10, one
    // call leaves part 0 at 100, part 1 current and the whole at 20.
    part->SetProgress(part->progress + 50);
    globalProgress += 10;
    if (part->progress >= 100) {
        SetArmorPartState(*part, ItemState::Unlocked, true);
        auto& parts = *Parts();
        const size_t next = static_cast<size_t>(currentArmorPart) + 1;
        if (next < parts.size()) {
            currentArmorPart = static_cast<int>(next);
            SetArmorPartState(parts[next], ItemState::Available, true);
        } else {
            // After the last part there is nothing left to forge, and CurrentArmorPart returns
            // null from here on.
            currentArmorPart = -1;
        }
    }
    return true;
}

void UI_CrystalArmorPanel::UseHammer() {
    if (globalProgress >= 100) return;
    ResourcesController* wallet = ResourcesController::Get();
    if (!wallet) return;
    // Too few coins lead to the store, but only where in-app purchases are on; otherwise the click
    // does nothing.
    if (wallet->GetResource(ResourcesController::ResourceType::COIN) < hammerUseCost) {
        const GlobalConfigs* configs = GlobalConfigs::Get();
        if (configs && configs->storeInfo.IAPsIsOn()) EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
        return;
    }
    // Checked before the charge, so no coins are taken when Advance would have no part to work on.
    if (!CurrentArmorPart()) return;
    wallet->AddResource(ResourcesController::ResourceType::COIN, -hammerUseCost, true, "Crystal_Armor", "Armor");
    Advance();
    RefreshPanel(true);
    // Saved after the step and its charge, and before the completion rewards.
    if (CastleController* castle = CastleController::Get()) castle->DiamondArmorSaveData(false);
    CheckCompletion();
}

void UI_CrystalArmorPanel::UseScrollAD() {
    CastleController* castle = CastleController::Get();
    if (globalProgress >= 100 || !castle || castle->diamondArmorDailyADRemain <= 0 || !CurrentArmorPart()) return;
    // The callback can outlive the panel, so it holds a Ref and looks the panel up again when it
    // runs, instead of using `this`.
    engine::Ref<UI_CrystalArmorPanel> self(this);
    AdController::OnGiveReward = [self] {
        UI_CrystalArmorPanel* p = self.get();
        CastleController* c = CastleController::Get();
        // The panel or the castle may have gone while the advertisement played, or the step
        // been taken already: nothing is forged twice for one advertisement.
        if (!p || !c || c->diamondArmorDailyADRemain <= 0 || !p->Advance()) return;
        // One view is used up only after Advance has succeeded, and before the save, so that the
        // stored record holds both the step and the lower count.
        c->diamondArmorDailyADRemain -= 1;
        p->RefreshPanel(true);
        c->DiamondArmorSaveData(true);
        p->CheckCompletion();
        // Lets the next UpdateADButtonText report the placement again if views remain.
        p->adPlacementEventSended = false;
    };
    // Replaces any earlier dismissal handler with one that does nothing: an advertisement closed
    // without a reward leaves the forge as it was. Both handlers are set before ShowRewarded is
    // called.
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = AdController::Get()) ads->ShowRewarded("Diamond_Armor", "Diamond_Armor", 1);
}

void UI_CrystalArmorPanel::CheckCompletion() {
    // Each run past this line raises the life limit by 2, so call it only after a step has been
    // taken, never from a mere redraw or opening of the panel.
    if (globalProgress < 100) return;
    if (LifeController* lives = LifeController::Get()) lives->IncreaseLifeLimit(2);
    // Set before the hall panel is refreshed below, because CheckKnightArmor reads this flag to
    // mark the armour as owned.
    CastleController::SetDiamondArmorBought(true);
    // The skin is unlocked before it is put on.
    EquipementController::Skin_Unlock("Knight", "3");
    EquipementController::SetSkin("Knight", "3", 0);
    if (CastleUpgradeController* castle = CastleUpgradeController::Get()) castle->SetKnightToChair(castle->knightVineAwailable);
    if (UI_Panel* p = uiPanel.get()) p->HideDelay(2);
    if (UI_HallPanel2* hall = knightPanel.get()) {
        hall->CheckKnightArmor();
        hall->UpdateCurrentItemDescription();
    }
}
