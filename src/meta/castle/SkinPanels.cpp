/*
 * Keeps skin cells in step with what is owned and worn. The animator bools "Locked" and "Choosed"
 * are the shared state: the panels write them, and SkinCellLook reads them back to switch its
 * marks. While enabled, a panel listens for purchases and redraws in two passes, first the lock of
 * each configured skin, then the worn skin as EquipementController reports it. WearSkin hands the
 * castle a name and leaves the cells alone, so they change only with the next redraw.
 * ChangeSkinEffect stands apart and waits for the signal of UI_CanChangeSkinEvent.
 */
#include "meta/castle/SkinPanels.h"

#include "actors/EquipementController.h"
#include "actors/SkinData.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/PrincessesData.h"
#include "meta/castle/PrincessesDataController.h"
#include "services/shop/PurchaseManager.h"
#include "ui/panels/UI_Panel.h"

using engine::Log;

LF_REGISTER_COMPONENT(UIKnightUpgradePanel)
LF_REGISTER_COMPONENT(UIFrogUpgradePanel)
LF_REGISTER_COMPONENT(UIPrincessesUprgadePanel)
LF_REGISTER_COMPONENT(SelectSkin)
LF_REGISTER_COMPONENT(UI_CanChangeSkinEvent)
LF_REGISTER_COMPONENT(ChangeSkinEffect)
LF_REGISTER_COMPONENT(SkinCellLook)
LF_REGISTER_METHOD(UIKnightUpgradePanel, ShowNoAdsPacks)
LF_REGISTER_METHOD(UIKnightUpgradePanel, WearSkin)
LF_REGISTER_METHOD(UIKnightUpgradePanel, CheckCurrentSkin)
LF_REGISTER_METHOD(CreatureSkinsPanel, WearSkin)
LF_REGISTER_METHOD(SelectSkin, SetSkin)
LF_REGISTER_METHOD(UI_CanChangeSkinEvent, OnCanChangeSkin)
LF_REGISTER_METHOD(UI_CanChangeSkinEvent, OnOpenSkinPanel)

namespace {
// The pointers lead into the configs' own list, so they hold only while that list stays unchanged;
// the callers use them at once and keep none. Without configs the result is empty, and a redraw
// then leaves the locks as they are.
std::vector<const SkinData*> SkinsOf(const std::string& creature) {
    std::vector<const SkinData*> out;
    if (const GlobalConfigs* configs = GlobalConfigs::Get())
        for (const SkinData& s : configs->creaturesSkinData)
            if (s.creatureKeyName == creature) out.push_back(&s);
    return out;
}

void SetCell(SkinUIData& cell, const char* name, bool value) {
    if (engine::Animator* a = cell.animator.get()) a->SetBool(name, value);
}

// One way only: the panels never turn this object on again, so a cell that has once been owned or
// chosen keeps it hidden even after another skin is worn.
void HideDisabled(SkinUIData& cell) {
    if (engine::GameObject* g = cell.disabledObject.get()) g->SetActive(false);
}

// A missing shop counts as no-ads not owned, which leaves the buy button showing.
bool NoAds() {
    PurchaseManager* shop = PurchaseManager::Get();
    return shop && shop->noADS;
}

// The chosen cell gets "Choosed" and loses its disabled object; every other cell is unchosen.
template <class OnChosen>
void MarkChosen(std::vector<SkinUIData>& cells, const std::string& skinName, OnChosen onChosen) {
    // The loop runs through all cells instead of stopping at the match, because the previous
    // choice has to be cleared in the same pass. With cells A and B and B chosen, A gets false and
    // B gets true. A name that matches no cell leaves every cell unchosen, and two cells with the
    // same name are both marked.
    for (SkinUIData& cell : cells) {
        const bool chosen = cell.skinName == skinName;
        SetCell(cell, "Choosed", chosen);
        if (!chosen) continue;
        onChosen();
        HideDisabled(cell);
    }
}
}  // namespace

void SkinUIData::Serialize(engine::Archive& ar) {
    ar("skinName", skinName);
    ar("animator", animator);
    ar("disabledObject", disabledObject);
}

// ---------------------------------------------------------------- the knight's panel
void UIKnightUpgradePanel::Serialize(engine::Archive& ar) {
    ar("buyButton", buyButton);
    ar("noAdsPackPanel", noAdsPackPanel);
    ar("starterPackPanel", starterPackPanel);
    ar("skinUIDatas", skinUIDatas);
}

void UIKnightUpgradePanel::OnEnable() {
    // The flag keeps a repeated enable from adding the handlers twice, which would run each redraw
    // twice per event. The two Add calls must stay paired with the Remove calls in OnDisable.
    if (!subscribed_) {
        subscribed_ = true;
        PurchaseManager::OnNoAdsBought.Add(this, &UIKnightUpgradePanel::CheckNoAdsPurchases);
        CastleController::OnSkinBought.Add(this, &UIKnightUpgradePanel::CheckCurrentSkin);
    }
    // Events raised while the panel was disabled did not reach it, so the button and the cells are
    // brought up to date here and not left to the next purchase.
    CheckNoAdsPurchases();
    CheckCurrentSkin();
}

void UIKnightUpgradePanel::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    PurchaseManager::OnNoAdsBought.Remove(this, &UIKnightUpgradePanel::CheckNoAdsPurchases);
    CastleController::OnSkinBought.Remove(this, &UIKnightUpgradePanel::CheckCurrentSkin);
}

void UIKnightUpgradePanel::CheckNoAdsPurchases() {
    if (engine::GameObject* b = buyButton.get()) b->SetActive(!NoAds());
    CheckCurrentSkin();
}

void UIKnightUpgradePanel::ShowNoAdsPacks() {
    PurchaseManager* shop = PurchaseManager::Get();
    if (!shop || shop->noADS) return;
    // The flag picks the offer: once the last chance for the starter pack has failed, the plain
    // no-ads pack opens, before that the starter pack. An unset panel reference opens nothing.
    UI_Panel* panel = shop->starterPackLastChanceFailed ? noAdsPackPanel.get() : starterPackPanel.get();
    if (panel) panel->Show();
}

void UIKnightUpgradePanel::WearSkin(const std::string& skinName) {
    if (CastleController* castle = CastleController::Get()) castle->SelectCharacterSkin(skinName);
}

void UIKnightUpgradePanel::CheckCurrentSkin() {
    const std::vector<const SkinData*> skins = SkinsOf("Knight");
    Log::Info("Knight Skins count = " + std::to_string(skins.size()));
    // Locks come first and the choice second; both passes ask EquipementController afresh, so
    // nothing from an earlier redraw is relied on.
    for (const SkinData* s : skins) CheckSkinByData(*s);
    ChooseSkin(EquipementController::GetSkynByName("Knight", 0));
}

// The lock follows Skin_IsUnlocked alone; isPurchased only reaches the log. Unlike in
// CreatureSkinsPanel, the disabled object of an owned skin stays until that skin is chosen. A skin
// without a cell changes nothing.
void UIKnightUpgradePanel::CheckSkinByData(const SkinData& data) {
    Log::Info(std::string(data.isPurchased() ? "True" : "False") + " --- " + data.skinName);
    for (SkinUIData& cell : skinUIDatas) {
        if (cell.skinName != data.skinName) continue;
        const bool unlocked = EquipementController::Skin_IsUnlocked(data.creatureKeyName, data.skinName);
        SetCell(cell, "Locked", !unlocked);
        Log::Info("Skin state " + data.skinName + " --- " + (unlocked ? "True" : "False"));
    }
}

void UIKnightUpgradePanel::ChooseSkin(const std::string& skinName) {
    Log::Info("<color=magenta>" + skinName + "</color>");
    // Leaving here skips MarkChosen altogether, so a locked skin does not clear the mark of the
    // cell chosen before.
    if (!EquipementController::Skin_IsUnlocked("Knight", skinName)) return;
    MarkChosen(skinUIDatas, skinName, [] { Log::Info(" SKIN CHOOSED TRUE"); });
}

// ---------------------------------------------------------------- the frog's and the princess's panels
void CreatureSkinsPanel::Serialize(engine::Archive& ar) { ar("skinUIDatas", skinUIDatas); }

void CreatureSkinsPanel::OnEnable() {
    if (!subscribed_) {
        subscribed_ = true;
        CastleController::OnSkinBought.Add(this, &CreatureSkinsPanel::CheckCurrentSkin);
        // This event carries the skin and creature names and ends in the two-argument ChooseSkin,
        // which marks the named skin directly. The plain event goes through CheckCurrentSkin and
        // looks the worn skin up again.
        CastleController::OnSkinBoughtWithArgs.Add(this, &CreatureSkinsPanel::OnBoughtWithArgs);
    }
    CheckCurrentSkin();
}

void CreatureSkinsPanel::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    CastleController::OnSkinBought.Remove(this, &CreatureSkinsPanel::CheckCurrentSkin);
    CastleController::OnSkinBoughtWithArgs.Remove(this, &CreatureSkinsPanel::OnBoughtWithArgs);
}

void CreatureSkinsPanel::WearSkin(const std::string& skinName) {
    // SetSkin is called on the class, so the instance is fetched only to make sure that a castle
    // exists.
    if (CastleController::Get()) CastleController::SetSkin(skinName, creature_);
}

void CreatureSkinsPanel::CheckCurrentSkin() {
    for (const SkinData* s : SkinsOf(creature_)) CheckSkinByData(*s);
    ChooseSkin(EquipementController::GetSkynByName(creature_, id_));
}

void CreatureSkinsPanel::CheckSkinByData(const SkinData& data) {
    for (SkinUIData& cell : skinUIDatas) {
        if (cell.skinName != data.skinName) continue;
        SetCell(cell, "Locked", !EquipementController::Skin_IsUnlocked(data.creatureKeyName, data.skinName));
        // An owned skin loses its disabled object even if it is not worn. This test is separate
        // from the lock above, which follows Skin_IsUnlocked.
        if (data.isPurchased()) HideDisabled(cell);
    }
}

// The base version stays silent, and so does the frog's panel, which inherits it; the princess's
// panel overrides it. The parameters are there for such overrides.
void CreatureSkinsPanel::LogChoice(const std::string&, const std::string*, const std::string&) const {}
void CreatureSkinsPanel::LogChosen(const std::string&) const { Log::Info(" SKIN CHOOSED TRUE"); }

// Shared end of both ChooseSkin forms. The unlock test uses the panel's own creature_, and a
// locked skin leaves the present marks standing.
void CreatureSkinsPanel::Mark(const std::string& skinName) {
    if (!EquipementController::Skin_IsUnlocked(creature_, skinName)) return;
    MarkChosen(skinUIDatas, skinName, [&] { LogChosen(skinName); });
}

void CreatureSkinsPanel::ChooseSkin(const std::string& skinName) {
    LogChoice(skinName, nullptr, EquipementController::GetSkynByName(creature_, id_));
    Mark(skinName);
}

void CreatureSkinsPanel::ChooseSkin(const std::string& skinName, const std::string& creatureName) {
    // The creature name goes to the log only; marking works with creature_ whatever name arrives.
    LogChoice(skinName, &creatureName, EquipementController::GetSkynByName(creature_, id_));
    Mark(skinName);
}

void UIFrogUpgradePanel::OnEnable() {
    // Runs once per panel object, not once per save, so a newly created panel writes the record
    // again.
    if (!firstShown_) {
        firstShown_ = true;
        const std::string worn = EquipementController::GetSkynByName("Frog", 0);
        const SkinData* data = EquipementController::GetSkinDataBy("Frog", 0);
        for (const auto& record : PrincessesDataController::m_princesses()) {
            if (!record || record->princessName != "Frog0") continue;
            record->skinName = worn;
            // Without skin data the record still gets the worn skin but keeps its old minutes. A
            // skinCoinBonus of 30, for example, makes minutesToTakeCoin 30.
            if (data) record->minutesToTakeCoin = data->skinCoinBonus;
        }
        PrincessesData::SaveData();
    }
    // The override replaces the base method, so this call is needed: without it the panel would
    // neither subscribe nor draw its cells.
    CreatureSkinsPanel::OnEnable();
}

void UIPrincessesUprgadePanel::LogChoice(const std::string& skinName, const std::string* creatureName,
                                         const std::string& worn) const {
    if (creatureName)
        Log::Info("<color=magenta>" + skinName + " --- " + *creatureName + " --- DATA " + worn + "</color>");
    else
        Log::Info("<color=magenta>" + skinName + " ---  --- DATA " + worn + "</color>");
}

void UIPrincessesUprgadePanel::LogChosen(const std::string& skinName) const {
    Log::Info("<color=red> SKIN CHOOSED TRUE " + skinName + "</color>");
}

void SkinCellLook::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("lockMark", lockMark);
    ar("chosenMark", chosenMark);
    ar("tickMark", tickMark);
}

// The marks are set from the animator's bools on each pass, so the panels need no link to this
// component. Lock and choice are read independently and can show together. Without an animator the
// marks keep their last state.
void SkinCellLook::LateUpdate() {
    const engine::Animator* a = animator.get();
    if (!a) return;
    const bool chosen = a->GetBool("Choosed");
    if (engine::GameObject* g = lockMark.get()) g->SetActive(a->GetBool("Locked"));
    if (engine::GameObject* g = chosenMark.get()) g->SetActive(chosen);
    if (engine::GameObject* g = tickMark.get()) g->SetActive(chosen);
}

// ---------------------------------------------------------------- a skin button, the change effect
void SelectSkin::Serialize(engine::Archive& ar) {
    ar("owner", owner);
    ar("skin", skin);
}

void SelectSkin::SetSkin() {
    // Under the creature's own holder number: a princess's worn skin is the one of holder 1.
    if (EquipementController::Skin_IsUnlocked(owner, skin))
        EquipementController::SetSkin(owner, skin, CastleController::CurrentSkinID(owner));
}

void ChangeSkinEffect::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("CloseUIPanel", CloseUIPanel);
}

void ChangeSkinEffect::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    // The event is static and outlives any single effect, so OnDisable has to take this entry out
    // again.
    UI_CanChangeSkinEvent::CanChangeSkinEvent.Add(this, &ChangeSkinEffect::Play);
}

void ChangeSkinEffect::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    UI_CanChangeSkinEvent::CanChangeSkinEvent.Remove(this, &ChangeSkinEffect::Play);
}

// Enabling the animator is the whole start; nothing here disables it afterwards.
void ChangeSkinEffect::Play() {
    if (engine::Animator* a = animator.get()) a->SetEnabled(true);
}
