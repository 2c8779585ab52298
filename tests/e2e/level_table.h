#pragma once
// The table of shipped puzzle levels that tests/e2e/levels_test.cpp replays: one row per level,
// added from any test file of the e2e program with
//   static const bool kRows = level_table::Add({{"Level_006", 1200, 900, {"Click", " DOOR MOTION TRUE"}}});
// Each row's scripts are tests/e2e/levels/<scene>_win.txt and <scene>_lose.txt; a level with a choice
// rather than an order also has <scene>_wrong_<n>.txt (n = 1, 2, ...), each a wrong choice.
//
// The moves of a script are its gestures: a `down` line through its `up` line with the lines between,
// or one `key` / `keydown` line. The rows derived from the winning script make another move first.
#include <string>
#include <vector>

namespace level_table {

struct Row {
    std::string scene;
    int winFrames = 0, loseFrames = 0;
    // What the log shows of each move of the winning script, in order.
    std::vector<std::string> moves;
    // What the log shows of the losing script's wrong move.
    std::string loseMove = "Click";
};

bool Add(const std::vector<Row>& rows);
const std::vector<Row>& Rows();

// Levels whose winning moves are a choice among mechanisms, not an order of them: their wrong moves
// are the explicit _wrong_<n> scripts instead of the winning moves made in another order.
bool IsChoiceLevel(const std::string& scene);

// One line of a script: its frame and the rest of the line ("down 145 307").
struct Line {
    int frame = 0;
    std::string event;
};
using Gesture = std::vector<Line>;

// The gestures of a script's text in order; comments and blank lines dropped. A line outside any
// gesture (a `move` with no `down` before it, a `keyup`) joins the gesture before it.
std::vector<Gesture> Gestures(const std::string& text);
// The lines as script text, in frame order (lines of one frame keep their order).
std::string Text(std::vector<Line> lines);
// Each line `by` frames later.
std::vector<Line> Shifted(const std::vector<Line>& lines, int by);
// The winning moves with move `first` (> 0) made first, at the first move's frame; then, `delay`
// frames after its last line, the other moves in their winning order at their original spacing.
std::vector<Line> WrongFirstMove(const std::vector<Gesture>& moves, size_t first, int delay);

}  // namespace level_table
