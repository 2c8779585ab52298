// The rows of the laser and moving-hazard levels in the shipped level table (replayed by
// levels_test.cpp with their winning and losing scripts).
#include "level_table.h"

namespace {
const std::string kGate[] = {"Click", " DOOR MOTION TRUE"};
const std::string kLeverDown = " Change state -> Down";
const std::string kCut = "<color=yellow> Перерезал веревку </color>";

[[maybe_unused]] const bool kRows = level_table::Add({
    // The chest's pin, the laser's one turn (its beam cuts the rope), then the gate.
    {"Level_011", 1500, 900, {kGate[0], kGate[1], kCut, kGate[0], kGate[1]}},
    {"Level_012", 1300, 900, {kGate[0], kGate[1], kGate[0], kGate[1]}},
    {"Level_013", 1300, 900, {kLeverDown, kGate[0], kGate[1]}},
    {"Level_014", 1500, 900, {kLeverDown, kGate[0], kGate[1], "Click"}},  // the platform's touch last
    {"Level_015", 1500, 1000, {kGate[0], kGate[0]}},  // two touches on the wheel's hub
});
}  // namespace
