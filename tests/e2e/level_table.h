#pragma once
// The table of shipped puzzle levels that tests/e2e/levels_test.cpp replays: one row per level,
// added from any test file of the e2e program with
//   static const bool kRows = level_table::Add({{"Level_006", 1200, 900, {"Click", " DOOR MOTION TRUE"}}});
// Each row's scripts are tests/e2e/levels/<scene>_win.txt and <scene>_lose.txt.
#include <string>
#include <vector>

namespace level_table {

struct Row {
    std::string scene;
    int winFrames = 0, loseFrames = 0;
    // What the log shows of each move of the winning script, in order.
    std::vector<std::string> moves;
};

bool Add(const std::vector<Row>& rows);
const std::vector<Row>& Rows();

}  // namespace level_table
