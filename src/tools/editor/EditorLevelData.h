#pragma once
// The level record of the editor and its file form: one compact JSON line of 33 members in a fixed
// order, a line feed, no byte-order mark. Numbers are the shortest text that reads back as the same
// 32-bit float.
//
// Reading takes a file from anywhere, so it trusts nothing: any member order, unknown members
// ignored, a missing or wrongly typed member logged and left empty; lists longer than
// kMaxListEntries and texts longer than kMaxTextBytes are cut (logged). An entry out of shape (a
// point without numeric x and y, a coordinate not finite or beyond kMaxCoordinate, a capacity outside
// 0-9, a path type outside 0-3, a zero rotation) is logged with its member and index and left out
// together with its partners at that index in the lists of its group; links to a path point so left
// out name no point (-1), later ones move down with the points.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace tools::editor {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

inline constexpr size_t kMaxListEntries = 10000;
inline constexpr size_t kMaxTextBytes = 256;
inline constexpr float kMaxCoordinate = 100000.0f;

struct EditorLevelData {
    std::vector<Vec2> simplyDoorVector2s;
    std::vector<Quat> simplyDoorQuaternions;
    std::vector<float> simplyDoorSize;
    std::vector<Vec2> returnableDoorVector2s;
    std::vector<Quat> returnableDoorQuaternions;
    std::vector<float> returnableDoorSize;
    std::vector<Vec2> lavaVector2s;
    std::vector<int> lavaCapacities;
    std::vector<Vec2> waterVector2s;
    std::vector<int> waterCapacities;
    std::vector<Vec2> acidVector2s;
    std::vector<int> acidCapacities;
    std::vector<Vec2> oilVector2s;
    std::vector<int> oilCapacities;
    std::vector<Vec2> greenGazVector2s;
    std::vector<Vec2> frozenGazVector2s;
    std::vector<Vec2> coinsVector2s;
    std::vector<Quat> coinsQuaternions;
    std::vector<Vec2> chestVector2s;
    std::vector<Quat> chestQuaternions;
    int backgroundVariant = 0;
    std::string foregroundVariant;
    Vec2 knightVector2;
    std::string levelName;
    std::vector<Vec2> pathPointVector2s;
    std::vector<int> pathPointType;
    std::vector<int> pathPointLinks;
    std::vector<Vec3> wayLineVector3s;
    std::vector<Vec2> deathballVector2s;
    std::vector<Vec2> cargoVector2s;
    std::vector<Vec2> enemyVector2s;
    std::vector<Vec2> enemyRatVector2s;
    std::string author;

    bool operator==(const EditorLevelData&) const = default;
};

// The file's whole text: the line and its line feed.
std::string LevelToText(const EditorLevelData& level);

// Parses a file's text over an empty record. False (logged, naming `source`) when the text is not a
// JSON object; problems inside an object are logged and read around, as the header says.
bool LevelFromText(std::string_view text, EditorLevelData& out, const std::string& source);

// The shortest decimal text that reads back as the same float ("1", "0.1", "1e-07"; "-0.0", as "-0"
// would read as the integer 0).
std::string FloatText(float f);

}  // namespace tools::editor
