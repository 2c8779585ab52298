#pragma once
// The coin wallet on the core rig and its part of the saved game ("rC", with "cQ" as the fallback
// coin amount of older records).
//
// This is the saved part only: the wallet keeps the coin entry it was given and writes it back; the
// blocked amounts, grants, payments and their events come with the full wallet later.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreSingleton.h"
#include "core/PackedText.h"

class ResourcesController : public CoreSingleton<ResourcesController> {
public:
    enum class ResourceType { UNDEFINED = 0, COIN = 1, LIFE = 2, HINT = 3, SKIP = 4 };

    // One entry of the wallet's packing record.
    struct ResourceEntry {
        int t = 0;  // resource type
        int q = 0;  // amount
        template <class V>
        void Fields(V& v) {
            v("t", t);
            v("q", q);
        }
        bool operator==(const ResourceEntry&) const = default;
    };
    // The wallet's packing record: one JSON text per entry.
    struct PackingRecord {
        std::vector<std::string> r;
        template <class V>
        void Fields(V& v) {
            v("r", r);
        }
        bool operator==(const PackingRecord&) const = default;
    };

    // `coinQuantity` is the amount used when `data` holds no coin entry.
    void LoadData(int32_t coinQuantity, const std::optional<std::string>& data);
    std::string SaveData() const;
    int Coins() const { return coins_; }

private:
    int coins_ = 0;
    bool haveCoinEntry_ = false;  // the text held a coin entry, so it is written back as it was
    std::string text_;
};
