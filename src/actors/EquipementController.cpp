/*
 * Ties a creature's chosen skin to its skeleton and to the preferences. On waking, a holder
 * settles its number, joins the live list and puts on the skin stored under its key. The static
 * operations search that list for a holder, or work on the preferences alone when none matches.
 * Unlock state, default skins and coin bonuses come from the settings asset's records, matched by
 * creature key and skin name.
 */
#include "actors/EquipementController.h"

#include <algorithm>

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"
#include "meta/Princess.h"
#include "meta/castle/RewardManager.h"

LF_REGISTER_COMPONENT(EquipementController)
LF_REGISTER_METHOD(EquipementController, SetSkinByName)

using engine::Log;
using engine::Prefs;

namespace {
// The list holds raw pointers in static storage, so a new run must start with it empty and the
// count at zero.
[[maybe_unused]] const int kResetHolders = engine::RunState::OnReset([] {
    EquipementController::all.clear();
    EquipementController::uniqNameID = 0;
});

// Points at the asset's own list, so changes made through it reach the shared records; null when
// there is no settings asset.
std::vector<SkinData>* SkinList() {
    GlobalConfigs* configs = GlobalConfigs::Get();
    return configs ? &configs->creaturesSkinData : nullptr;
}

// The lowest number from 1 that no live numbered holder has.
std::int32_t LowestFreeNumber() {
    // With live numbers 1 and 3 the loop finds 1 taken and returns 2. Holders without uniqName are
    // ignored, whatever their uniqID.
    for (std::int32_t n = 1;; ++n) {
        bool taken = std::any_of(EquipementController::all.begin(), EquipementController::all.end(),
                                 [n](const EquipementController* h) { return h->uniqName && h->uniqID == n; });
        if (!taken) return n;
    }
}
}  // namespace

void EquipementController::Serialize(engine::Archive& ar) {
    ar("anim", anim);
    ar("uniqName", uniqName);
    ar("keyName", keyName);
}

std::string EquipementController::GetSavePrefsByKey(const std::string& key, int id) {
    // The default key with number 0 gives "Knight_0_currentSkin". Changing this format would
    // orphan every choice already stored.
    return key + "_" + std::to_string(id) + "_currentSkin";
}

// ---------------------------------------------------------------- creation and destruction
void EquipementController::Awake() {
    // A second call would list the holder twice and count it twice.
    if (registered_) return;
    registered_ = true;
    // Numbered before joining `all`, so its own default number 0 takes nothing.
    if (uniqName) {
        uniqID = LowestFreeNumber();
        // This is a count, not the next number: once holder 1 of three is gone it reads 2, while
        // the lowest free number is 1.
        ++uniqNameID;
    }
    all.push_back(this);
    // The key contains uniqID, so it can only be built after the numbering above.
    const std::string key = prefsSaveKey();
    if (Prefs::HasKey(key)) {
        const std::string stored = Prefs::GetString(key);
        SetSkinByName(stored);
        Log::Info("<color=blue>" + keyName + " -- " + stored + " --- key = " + key + "</color>");
    }
    // Must stay after the restore, or waking with a stored skin would spawn the change effect.
    canInstanceEffect = true;
}

void EquipementController::OnDestroy() {
    // A holder that never woke was never counted, so it must not lower the count.
    if (!registered_) return;
    registered_ = false;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (uniqName) --uniqNameID;
}

// ---------------------------------------------------------------- one holder
void EquipementController::SetSkinByName(const std::string& skinName) {
    const std::string key = prefsSaveKey();
    // Written before the princess block, because GetSkinDataBy reads the name back from the
    // preferences and would otherwise find the previous skin's bonus.
    Prefs::SetString(key, skinName);
    engine::SkeletonAnimation* skeleton = anim.get();
    if (!skeleton) return;

    if (Princess* princess = GetComponent<Princess>()) {
        if (PrincessRewardData* reward = RewardManager::GetPrincessRewardDataByInstance(princess)) {
            if (const SkinData* data = GetSkinDataBy(keyName, uniqID)) {
                reward->coinsMultiply = data->skinCoinBonus;
                Log::Info(gameObject()->name() + " Set coins multiply: " + std::to_string(data->skinCoinBonus));
            }
        }
    }

    // A stored name the skeleton data lacks stays stored, but the skeleton keeps the skin it wears:
    // re-initialising with it would drop that skin for the data's default.
    engine::SkeletonData* data = skeleton->skeletonData();
    // The asset stands in while the skeleton has no data of its own yet.
    if (!data) data = skeleton->skeletonDataAsset.get();
    if (data && data->FindSkin(skinName)) {
        // Set before the rebuild, so that Initialize starts from the new skin.
        skeleton->initialSkinName = skinName;
        skeleton->Initialize(true);
        skeleton->SetSkin(skinName);
    } else {
        Log::Error(gameObject()->name() + " has no skin [" + skinName + "] in its skeleton data, keeping [" +
                   (skeleton->skeleton() ? skeleton->skeleton()->skinName() : skeleton->initialSkinName) + "]");
    }

    if (canInstanceEffect) engine::Instantiate(engine::TemplateRef{kChangeSkinEffect}, &transform());
    Log::Info(gameObject()->name() + " set skin:  " + skinName + " in prefs:" + key);
}

std::string EquipementController::GetSkinName() const {
    const std::string key = prefsSaveKey();
    // The stored name may be one the skeleton lacks, since SetSkinByName stores it before
    // checking.
    if (Prefs::HasKey(key)) return Prefs::GetString(key);
    Log::Info("Cant find skin in prefs for prefs name: " + key);
    engine::SkeletonAnimation* skeleton = anim.get();
    return skeleton ? skeleton->initialSkinName : std::string();
}

// ---------------------------------------------------------------- static operations
void EquipementController::SetSkin(const std::string& ownerKeyName, const std::string& skinName, int id) {
    // The holder the id names: with two princesses alive, the first one found is not necessarily it.
    for (EquipementController* holder : all)
        if (holder->keyName == ownerKeyName && holder->uniqID == id) {
            holder->SetSkinByName(skinName);
            return;
        }
    Log::Info("Не нашел в сцене еквипмент для [" + ownerKeyName + "] но записал в сейв skin  [" + skinName + "]");
    // A holder that later wakes with this key and number picks the skin up in Awake.
    Prefs::SetString(GetSavePrefsByKey(ownerKeyName, id), skinName);
}

SkinData* EquipementController::FindSkinData(const std::string& ownerKeyName, const std::string& skinName) {
    std::vector<SkinData>* list = SkinList();
    if (!list) return nullptr;
    // Returns the address of the list's own element, which Skin_Unlock changes in place; it must
    // not be kept across changes to the list.
    for (SkinData& s : *list)
        if (s.skinName == skinName && s.creatureKeyName == ownerKeyName) return &s;
    return nullptr;
}

void EquipementController::Skin_Unlock(const std::string& ownerKeyName, const std::string& skinName) {
    if (SkinData* s = FindSkinData(ownerKeyName, skinName)) s->SetPurchased(true);
}

bool EquipementController::Skin_IsUnlocked(const std::string& ownerKeyName, const std::string& skinName) {
    const SkinData* s = FindSkinData(ownerKeyName, skinName);
    // A skin without a record counts as locked.
    return s && s->isPurchased();
}

std::string EquipementController::GetSkynByName(const std::string& ownerKeyName, int id) {
    const std::string key = GetSavePrefsByKey(ownerKeyName, id);
    if (Prefs::HasKey(key)) return Prefs::GetString(key);
    const SkinData* def = GetDefaultSkinData(ownerKeyName);
    Log::Info("Default skin for prefs: " + key);
    // With neither a stored skin nor a default record the result is a message, so a non-empty
    // string does not prove that a skin was found.
    return def ? def->skinName : "Cant find skin in prefs for :" + ownerKeyName;
}

const SkinData* EquipementController::GetSkinDataBy(const std::string& ownerKeyName, int id) {
    return FindSkinData(ownerKeyName, GetSkynByName(ownerKeyName, id));
}

const SkinData* EquipementController::GetDefaultSkinData(const std::string& ownerKeyName) {
    std::vector<SkinData>* list = SkinList();
    if (!list) return nullptr;
    // The first default in list order wins if a creature has several.
    for (const SkinData& s : *list)
        if (s.creatureKeyName == ownerKeyName && s.isUnlockByDefault) return &s;
    return nullptr;
}

EquipementController* EquipementController::GetByCreatureName(const std::string& keyName) {
    // For a shared key this is the earliest created live holder; use the number to reach a
    // particular one.
    for (EquipementController* h : all)
        if (h->keyName == keyName) return h;
    return nullptr;
}

EquipementController* EquipementController::GetByID(int creatureID) {
    // Only numbered holders differ in uniqID. The others keep the default 0 here, so asking for 0
    // gives the first of them.
    for (EquipementController* h : all)
        if (h->uniqID == creatureID) return h;
    return nullptr;
}
