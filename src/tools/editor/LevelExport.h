#pragma once
// Shipped levels as level files: a level scene splits into a record (the objects a level file can
// hold) and a shell (everything else, with a builder as its first object that places the record's
// objects when the shell is loaded).
//
// An instance of one of the builder's templates goes to the record when nothing that stays in the
// shell refers to it and it sets only what the file stores (position, a turn about z, a pin's bar
// size, an emitter's capacity, a path point's type and one link) or what the builder sets itself
// (okDistance 1, runtimeUpdate), besides a name and a hint id, which are lost. Start points lead the
// path points. The knight's door gives the record its position and stays in the shell, as do the
// backdrop, the castle, the mixing object and the rope cutter.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/editor/EditorLevelData.h"

namespace tools::editor {

// The template of each kind the builder places, by path.
struct LevelTable {
    std::string simplyDoor = "Templates/Pin";
    std::string returnableDoor = "Templates/PinTwoWay";
    std::string lavaEmitter = "Templates/Placeholder Lava";
    std::string waterEmitter = "Templates/Placeholder Water";
    std::string acidEmitter = "Templates/Placeholder Acid";
    std::string oilEmitter = "Templates/Placeholder Oil";
    std::string greenGaz = "Templates/Acid Gas Cloud";
    std::string frozenGaz = "Templates/Frozen Gas Cloud";
    std::string coins = "Templates/Coins";
    std::string chest = "Templates/Chest";
    std::string knigtDoor = "Templates/WallDoor";
    std::string deathball = "Templates/DeathBall";
    std::string cargo = "Templates/Cargo";
    std::string enemy = "Templates/Enemy";
    std::string enemyRat = "Editor/EnemyRat";  // a fighting enemy on the rats' skeleton
    std::string builder = "Editor/LevelBuilder";  // the shell's first object
};

struct LevelExportResult {
    EditorLevelData record;
    nlohmann::json shell;
    // "<node>: <field>" for each builder template instance kept in the shell, and why.
    std::vector<std::string> kept;
};

// False (logged) when the scene text is no scene.
bool ExportLevel(const nlohmann::json& scene, const std::string& sceneName, const LevelTable& table,
                 LevelExportResult& out);

}  // namespace tools::editor
