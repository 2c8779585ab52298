/*
 * Reads the coin amount out of the wallet's nested JSON and produces the text to save. When a coin
 * entry was found, the loaded text goes back unchanged, which also keeps its other entries.
 */
#include "core/ResourcesController.h"

#include "engine/json_record.h"
#include "engine/registry.h"

LF_REGISTER_COMPONENT(ResourcesController)

void ResourcesController::LoadData(int32_t coinQuantity, const std::optional<std::string>& data) {
    // The fallback is set first, so each early return below leaves a usable amount.
    coins_ = coinQuantity;
    haveCoinEntry_ = false;
    text_.clear();
    if (!data || data->empty()) return;
    PackingRecord record;
    if (!engine::json::Read(*data, record)) return;
    for (const std::string& entryText : record.r) {
        ResourceEntry entry;
        // An unreadable entry is skipped without giving up the rest; the first coin entry ends the
        // search.
        if (!engine::json::Read(entryText, entry)) continue;
        if (entry.t == static_cast<int>(ResourceType::COIN)) {
            coins_ = entry.q;
            haveCoinEntry_ = true;
            text_ = *data;
            return;
        }
    }
}

std::string ResourcesController::SaveData() const {
    if (haveCoinEntry_) return text_;
    // Without a coin entry the amount came from "cQ", which is written as 0: the wallet must carry it.
    PackingRecord record;
    // A fallback of 50 becomes a single entry with `t` 1 and `q` 50, which the next load finds as
    // a coin entry.
    record.r.push_back(engine::json::Write(ResourceEntry{static_cast<int>(ResourceType::COIN), coins_}));
    return engine::json::Write(record);
}
