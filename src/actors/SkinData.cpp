/*
 * Keeps ownership in one preferences int per creature and skin; a default-unlocked skin reads as
 * bought whatever is stored.
 */
#include "actors/SkinData.h"

#include "engine/prefs.h"

std::string SkinData::PurchasedKey() const { return creatureKeyName + "_" + skinName + "_purchased"; }

bool SkinData::isPurchased() const {
    if (isUnlockByDefault) return true;
    return engine::Prefs::GetInt(PurchasedKey(), 0) != 0;
}

void SkinData::SetPurchased(bool purchased) { engine::Prefs::SetInt(PurchasedKey(), purchased ? 1 : 0); }
