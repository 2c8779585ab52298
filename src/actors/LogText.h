#pragma once
// Numbers as the game's log lines print them: the shortest form of a float ("0.5", "15", "999").
#include <cstdio>
#include <string>

namespace actors {
inline std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.7g", static_cast<double>(v));
    return b;
}
}  // namespace actors
