#pragma once
// What the castle scene's creatures and bubbles read of the castle economy (the princesses'
// income records, their halls' capacities and the saved records), in one place.
#include <string>
#include <vector>

#include "engine/kernel/asset.h"

class Princess;

namespace castle_economy {

// Whether the princess has an income record (she is one of the castle's active princesses).
bool HasIncomeRecord(Princess* p);
// Her stored coins; 0 without a record.
int StoredCoins(Princess* p);
// The gold capacity of her hall; 0 when it is not known.
int GoldCapacity(Princess* p);
// Takes her stored coins and zeroes the store.
int TakeCoins(Princess* p);
// Saves the princess records.
void SavePrincesses();
// Keys reset to "false" on a level win.
void RegisterTapKey(const std::string& key);

// A princess record as the castle spawns it.
struct CreatureRecord {
    std::string princessName;
    int princessType = 0;  // Olivia 0, Frog 1, Sofia 2
    int princessSkin = 0;  // Olivia 0, Sofia 1, Frog 2
};
// The princess records, in record order.
std::vector<CreatureRecord> Records();
// The creature template of a record type (from the PrincessesData asset); empty for another type.
engine::TemplateRef TemplateFor(int princessType);
// The castle's first frame: the creatures' reward states.
void InitRewards();
// The halls' upgrade buttons after the creatures were spawned.
void ActivateUpgradesButtons();
// Shows or hides the upgrade and boost buttons of every unlocked hall, and the daily chest's bubble
// (whose taps follow CastleController::dailyChestButtonInteractable).
void ShowRewardButtons(bool show);
// Developer key O: the catch-up time moved back by one coin period, the records saved.
void MoveCatchUpBack();

}  // namespace castle_economy
