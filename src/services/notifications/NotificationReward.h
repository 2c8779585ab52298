#pragma once
// Notification rewards: payload texts kept in the saved game ("nRs"), such as GOLD,100;LIFE,2, read
// into items and granted one window at a time.
//
// A payload is read piece by piece: a piece is a known type and a count from 1 to its type's cap
// (GOLD 100,000, the others 100); any other piece is skipped (logged). A text over 1 KiB or of more
// than 16 pieces is dropped whole (logged). Grants stop at the largest balance rather than wrap.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/kernel/object.h"

class NotificationReward : public engine::Component {
public:
    struct Item {
        std::string type;
        std::string icon;  // image path under content/
        int32_t count = 0;
    };
    struct Reward {
        std::string type;
        std::string icon;
    };
    struct Payload {
        std::string payload;
        std::vector<Item> parsedPayload;
    };
    static constexpr std::size_t kMaxPayloadBytes = 1024;
    static constexpr std::size_t kMaxPieces = 16;
    static int32_t CapOf(const std::string& type) { return type == "GOLD" ? 100000 : 100; }

    std::vector<Reward> rewards;
    std::vector<Payload> payloads;
    int counter = 0;

    void Init(const std::vector<std::string>& texts);
    void AddNewPayload(const std::optional<std::string>& text);
    const Payload* GetNextPayload();
    void UseReward();
    // Gives back the payload handed out last without granting it (its window closed unused).
    void KeepForLater();
    std::optional<std::vector<std::string>> ToStrings() const;

    // Without rewards set on the rig, the four kinds in use with their icons.
    void Awake() override;
};
