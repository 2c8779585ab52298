#pragma once
// The castle's decoration flags, as far as the advertisement service reads them: a decoration named
// X is bought when the preference "Decoration_X_0" holds 1, whatever floor is asked about.
// (Only the query is here; buying and locking come with the castle's hall.)
#include <string>

class Decoration {
public:
    static bool IsDecorationPurchased(const std::string& name, int floor);
};
