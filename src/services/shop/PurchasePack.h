#pragma once
// A set of packs for sale of one good (the hint packs of the settings asset): each pack has a size
// and a quantity.
#include <vector>

#include "engine/kernel/archive.h"

struct PurchasePack {
    enum class Size { SMALL = 0, MEDIUM = 1, LARGE = 2 };
    struct Item {
        Size size = Size::SMALL;
        int quantity = 0;
        void Serialize(engine::Archive& ar) {
            ar("size", size);
            ar("quantity", quantity);
        }
    };
    std::vector<Item> items;

    // The quantity of the first pack of that size; 0 when there is none.
    int GetQuantity(Size size) const {
        for (const Item& i : items)
            if (i.size == size) return i.quantity;
        return 0;
    }
    void Serialize(engine::Archive& ar) { ar("items", items); }
};
