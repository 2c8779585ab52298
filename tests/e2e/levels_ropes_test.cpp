// The rope, lift, fire-pit, lever and hanging-chest levels in the headless level table (levels_test.cpp
// replays every row with its winning and losing scripts).
#include "level_table.h"

namespace {

const std::string kClick = "Click", kPull = " DOOR MOTION TRUE";
const std::string kCut = "<color=yellow> Перерезал веревку </color>";
const std::string kLeverDown = " Change state -> Down";

[[maybe_unused]] const bool kRows = level_table::Add({
    {"Level_006", 1400, 900, {kCut, kClick, kPull}, kCut},    // the enemy's rope, then the gate
    {"Level_007", 1700, 1500, {kClick, kPull, kClick, kPull}},  // the stone's pin, then the gate
    {"Level_008", 1500, 900, {kClick, kPull, kClick, kPull}},  // the stone onto the fire pit, then the gate
    {"Level_009", 1400, 900, {kClick, kLeverDown, kClick, kPull}},  // the lever of the enemy's trap, then the gate
    {"Level_010", 1400, 1300, {kCut, kClick, kPull}},          // the chest's rope, then the gate
});

}  // namespace
