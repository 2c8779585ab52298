#pragma once
// One skin of one creature as the settings asset lists it: its price, whether it is owned from the
// start (which also marks the creature's default skin), whether it has been bought, and the coin
// bonus it gives a castle princess who wears it.
#include <cstdint>
#include <string>

#include "engine/kernel/archive.h"

struct SkinData {
    // --- fields, in declaration order ---
    std::string creatureKeyName;
    std::string skinName;
    std::string description;
    std::int32_t skinPrice = 0;
    bool isUnlockByDefault = false;
    std::int32_t skinCoinBonus = 0;

    // creatureKeyName + "_" + skinName + "_purchased": the preferences int that marks it owned.
    std::string PurchasedKey() const;
    // True when unlocked by default, else whether the stored int is non-zero (absent counts as 0).
    bool isPurchased() const;
    // Stores 1 for true and 0 for false.
    void SetPurchased(bool purchased);

    void Serialize(engine::Archive& ar) {
        ar("creatureKeyName", creatureKeyName);
        ar("skinName", skinName);
        ar("description", description);
        ar("skinPrice", skinPrice);
        ar("isUnlockByDefault", isUnlockByDefault);
        ar("skinCoinBonus", skinCoinBonus);
    }
};
