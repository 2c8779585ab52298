#pragma once
// Where the castle's hall buttons and the hall panel's parts are on a headless screen (540 x 960,
// from the foot), and a tap on one as replay script lines.
#include <string>

namespace hall_places {

struct At {
    int x, y;
};
constexpr At kKnightHall{105, 277}, kOliviaHall{105, 436};  // the halls' upgrade buttons
constexpr At kBuy{270, 195}, kClose{500, 840};              // the panel's buy button and its close cross
constexpr At Tab(int level) { return {90 + 90 * level, 640}; }
constexpr At Cell(int n) { return {105 + 110 * n, 555}; }

// A press at `frame` released two frames later.
inline std::string Tap(int frame, At p) {
    const std::string xy = " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    return std::to_string(frame) + " down" + xy + std::to_string(frame + 2) + " up" + xy;
}

}  // namespace hall_places
