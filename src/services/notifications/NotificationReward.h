#pragma once
// A reward carried by a notification, as the reward window lists it: its kind ("GOLD", "LIFE",
// "HINT" or "SKIP"), its icon and its count.
//
// Only the item for now; reading payloads and granting them come with the notification service.
#include <cstdint>
#include <string>

class NotificationReward {
public:
    struct Item {
        std::string type;
        std::string icon;  // image path under content/
        int32_t count = 0;
    };
};
