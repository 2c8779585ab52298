#pragma once
// A table of packs for sale of one good (the hint packs of the settings asset): each pack has a
// size and a quantity.
#include <vector>

#include "engine/kernel/archive.h"

struct PurchasePack {
    enum class Type { UNDEFINED = 0, HINTS = 1, LIFES = 2, GOLD = 3 };
    enum class Size { SMALL = 0, MEDIUM = 1, LARGE = 2 };
    struct Pack {
        Size size = Size::SMALL;
        int quantity = 0;
        void Serialize(engine::Archive& ar) {
            ar("size", size);
            ar("quantity", quantity);
        }
    };
    Type type = Type::UNDEFINED;
    std::vector<Pack> packs;

    Type GetType() const { return type; }
    // The quantity of the first pack of that size; -1 when the table has none of that size.
    int GetQuantiy(Size size) const {
        for (const Pack& p : packs)
            if (p.size == size) return p.quantity;
        return -1;
    }
    void Serialize(engine::Archive& ar) {
        ar("type", type);
        ar("packs", packs);
    }
};
