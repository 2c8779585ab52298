#pragma once
// The knight's crystal armour panel. The hall panel asks it to update itself when the knight's
// hall opens; until the armour comes it has nothing to update.
#include "engine/kernel/object.h"

class UI_CrystalArmorPanel : public engine::Component {
public:
    void UpdateShopBought() {}
    void RefreshPanel(bool) {}
    void UpdateADButtonText() {}
};
