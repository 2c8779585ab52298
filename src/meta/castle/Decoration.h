#pragma once
// Whether a hall decoration is bought: "Decoration_{name}_0" holds 1. The floor a caller names does
// not enter the key, so a decoration reads the same from every floor.
#include <string>

class Decoration {
public:
    static std::string Key(const std::string& name);
    static bool IsDecorationPurchased(const std::string& name, int floor);
    static void SetDecorationPurchased(const std::string& name);
    static void SetDecorationLocked(const std::string& name);
};
