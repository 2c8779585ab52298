/*
 * Splits replay scripts into gestures, moves them in time and writes them back as text, beside one
 * table of level rows shared by the whole program. A script goes through Gestures, then
 * WrongFirstMove or Shifted, and Text puts the resulting lines in frame order.
 */
#include "level_table.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace level_table {
namespace {
// Built on first use, so Add can run from another file's static initialiser whatever the
// initialisation order.
std::vector<Row>& Table() {
    static std::vector<Row> rows;
    return rows;
}
}  // namespace

bool Add(const std::vector<Row>& rows) {
    Table().insert(Table().end(), rows.begin(), rows.end());
    return true;
}

const std::vector<Row>& Rows() { return Table(); }

bool IsChoiceLevel(const std::string& scene) {
    static const std::set<std::string> kChoice = {"Level_001", "Level_015", "Level_023"};
    return kChoice.count(scene) > 0;
}

std::vector<Gesture> Gestures(const std::string& text) {
    std::vector<Gesture> out;
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        Line line;
        std::string verb;
        if (!(words >> line.frame >> verb)) continue;
        line.event = raw.substr(raw.find(verb));
        while (!line.event.empty() && (line.event.back() == ' ' || line.event.back() == '\r')) line.event.pop_back();
        const bool starts = verb == "down" || verb == "key" || verb == "keydown";
        // A leading line that starts no gesture still opens one, so out.back() exists and no
        // gesture is empty.
        if (starts || out.empty()) out.emplace_back();
        out.back().push_back(line);
    }
    return out;
}

std::string Text(std::vector<Line> lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.frame < b.frame; });
    std::string out;
    for (const Line& l : lines) out += std::to_string(l.frame) + " " + l.event + "\n";
    return out;
}

std::vector<Line> Shifted(const std::vector<Line>& lines, int by) {
    std::vector<Line> out = lines;
    for (Line& l : out) l.frame += by;
    return out;
}

// Needs first < moves.size(). With moves at frames 100, 200-203 and 300, first 1 and delay 50, the
// output starts at 100-103, 153 and 353.
std::vector<Line> WrongFirstMove(const std::vector<Gesture>& moves, size_t first, int delay) {
    std::vector<Line> out = Shifted(moves[first], moves[0].front().frame - moves[first].front().frame);
    const int restAt = out.back().frame + delay;
    int shift = 0;
    bool placed = false;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i == first) continue;
        // Set once, from the first remaining move, so the later gaps survive.
        if (!placed) shift = restAt - moves[i].front().frame, placed = true;
        for (const Line& l : Shifted(moves[i], shift)) out.push_back(l);
    }
    return out;
}

}  // namespace level_table
