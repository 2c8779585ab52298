#pragma once
// The coin balance of a saved game: "rC" holds the wallet's text, whose entries are balances' texts.
#include <string>

#include <nlohmann/json.hpp>

namespace saved_coins {

inline int Balance(const std::string& saveGame) {
    auto record = nlohmann::json::parse(saveGame, nullptr, false);
    if (!record.is_object() || !record.contains("rC")) return -1;
    auto wallet = nlohmann::json::parse(record["rC"].get<std::string>(), nullptr, false);
    if (!wallet.is_object()) return -1;
    for (auto& entry : wallet["r"]) {
        auto balance = nlohmann::json::parse(entry.get<std::string>(), nullptr, false);
        if (balance.value("t", 0) == 1) return balance.value("q", -1);
    }
    return -1;
}

}  // namespace saved_coins
