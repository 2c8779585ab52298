// Splitting a level scene into a record and a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_test.h"
#include "engine/kernel/log.h"
#include "tools/editor/LevelExport.h"

using namespace tools::editor;
using nlohmann::json;

namespace {

// Runs ExportLevel on parsed scenes and checks the three parts of its result: the record with the
// objects a level file can describe, the shell with what remains of the scene, and the kept list
// with the reason an object had to stay. The templates written here supply values that a scene
// object leaves unset. The first tests use small scenes with known answers; the last one runs over
// the shipped levels and checks that each record is consistent and survives being written as text
// and read back.
class LevelExportTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteContent("resources/Templates/Pin.json",
                     R"({"root": {"name": "Pin", "components": [{"type": "EnvironmentDoor", "barSize": 1.25}]}})");
        WriteContent("resources/Templates/Placeholder Lava.json",
                     R"({"root": {"name": "Lava", "components": [{"type": "EmitFromTemplateLava", "capacity": 7}]}})");
    }
};

// Each object tries one rule. Of the five pins, Gate and Default pin can move to the record; the
// others stay because of a reference, a changed field or a depth the record cannot hold. The path
// points are listed out of order on purpose.
const char* const kScene = R"({"name": "Level_X", "objects": [
  {"name": "Camera", "template": "Templates/CameraRig"},
  {"name": "Door", "template": "Templates/WallDoor", "position": [-2.2, -2.9, 0], "fields": [{"type": "EnvironmentDoor1", "knightSpawnPoint": true}]},
  {"name": "Gate", "template": "Templates/Pin", "position": [-1.2, -0.4, 0], "rotation": -90,
   "fields": [{"type": "EnvironmentDoor", "barSize": 2.2, "runtimeUpdate": true, "iD": 0}]},
  {"name": "Default pin", "template": "Templates/Pin", "position": [1, 1, 0]},
  {"name": "Wired pin", "template": "Templates/Pin", "id": 50, "position": [2, 1, 0]},
  {"name": "Lever", "components": [{"type": "EnvironmentLever", "target": {"ref": 50}}]},
  {"name": "Slow pin", "template": "Templates/Pin", "fields": [{"type": "EnvironmentDoor", "doorSpeed": 9}]},
  {"name": "Deep pin", "template": "Templates/Pin", "position": [0, 0, 1]},
  {"name": "Lava", "template": "Templates/Placeholder Lava", "position": [3, 3, 0]},
  {"name": "Gold", "template": "Templates/Coins", "position": [2.0, -2.39, 0], "rotation": 30},
  {"name": "Moved", "position": [5, 0, 0], "children": [{"name": "Inner", "template": "Templates/Coins"}]},
  {"name": "Path", "children": [
    {"name": "Mid", "position": [1, 0, 0], "components": [{"type": "KnightPathPoint", "id": 2, "pointType": 0, "linkedPoints": [{"ref": 3}]}]},
    {"name": "Start", "position": [0, 0, 0], "components": [{"type": "KnightPathPoint", "id": 1, "pointType": 1, "linkedPoints": [{"ref": 2}]}]},
    {"name": "End", "position": [2, 0, 0], "components": [{"type": "KnightPathPoint", "id": 3, "pointType": 2, "linkedPoints": []}]}
  ]}
]})";

TEST_F(LevelExportTest, SplitsIntoRecordAndShell) {
    LevelExportResult r;
    ASSERT_TRUE(ExportLevel(json::parse(kScene), "Level_X", LevelTable{}, r));
    const EditorLevelData& d = r.record;
    EXPECT_EQ(d.levelName, "Level_X");
    EXPECT_EQ(d.foregroundVariant, "Level_X");
    // In the builder's tests, variant 2 creates neither the summer nor the winter backdrop.
    EXPECT_EQ(d.backgroundVariant, 2);
    EXPECT_EQ(d.knightVector2, (engine::Vec2{-2.2f, -2.9f}));
    EXPECT_EQ(d.simplyDoorVector2s, (std::vector<engine::Vec2>{{-1.2f, -0.4f}, {1, 1}}));
    EXPECT_EQ(d.simplyDoorSize, (std::vector<float>{2.2f, 1.25f})) << "an unset bar size is the template's";
    EXPECT_EQ(d.simplyDoorQuaternions[0], engine::Quat::EulerZ(-90));
    EXPECT_EQ(d.lavaCapacities, (std::vector<int>{7}));
    // Only Gold is exported. The other coins, Inner, sit under a parent moved by 5, so their own
    // position would not be their place in the world.
    EXPECT_EQ(d.coinsVector2s, (std::vector<engine::Vec2>{{2.0f, -2.39f}}));
    EXPECT_EQ(d.pathPointVector2s, (std::vector<engine::Vec2>{{0, 0}, {1, 0}, {2, 0}})) << "start points lead";
    EXPECT_EQ(d.pathPointType, (std::vector<int>{1, 0, 2}));
    // The scene lists Mid, Start, End, and the record reorders them to Start, Mid, End. The links
    // are rewritten to match: Start leads to 1, Mid to 2, and End, which has no link, gets 0.
    EXPECT_EQ(d.pathPointLinks, (std::vector<int>{1, 2, 0}));

    const json& objects = r.shell["objects"];
    EXPECT_EQ(objects[0]["template"], "Editor/LevelBuilder") << "the builder comes first";
    std::vector<std::string> names;
    for (auto& o : objects) names.push_back(o.value("name", ""));
    // Gate, Default pin, Lava and Gold are gone from the shell. Path stays as an empty parent,
    // since its points moved to the record.
    EXPECT_EQ(names, (std::vector<std::string>{"LevelBuilder", "Camera", "Door", "Wired pin", "Lever", "Slow pin",
                                               "Deep pin", "Moved", "Path"}));
    EXPECT_TRUE(objects.back()["children"].empty());
    // This list names only objects of a kind the record knows. Camera and Lever stay as well, but
    // without an entry.
    EXPECT_EQ(r.kept, (std::vector<std::string>{"Door: the entrance", "Wired pin: referred to",
                                                "Slow pin: EnvironmentDoor.doorSpeed", "Deep pin: position",
                                                "Inner: parent's transform"}));
    EXPECT_TRUE(engine::Log::Contains("LevelExport: Level_X keeps Wired pin: referred to"));
}

TEST_F(LevelExportTest, APathPointLinkingToOneThatStaysStaysToo) {
    // B has to stay because the builder gives its points an okDistance of 1, not 0.5. A then has
    // to stay too, as its link would name a point that is not in the record.
    const char* scene = R"({"objects": [
      {"name": "A", "components": [{"type": "KnightPathPoint", "id": 1, "pointType": 1, "linkedPoints": [{"ref": 2}]}]},
      {"name": "B", "components": [{"type": "KnightPathPoint", "id": 2, "pointType": 0, "okDistance": 0.5, "linkedPoints": []}]}
    ]})";
    LevelExportResult r;
    ASSERT_TRUE(ExportLevel(json::parse(scene), "L", LevelTable{}, r));
    EXPECT_TRUE(r.record.pathPointVector2s.empty());
    EXPECT_EQ(r.kept, (std::vector<std::string>{"A: KnightPathPoint.linkedPoints", "B: KnightPathPoint.okDistance"}));
    // A scene whose root is an array is refused with false.
    EXPECT_FALSE(ExportLevel(json::parse("[1]"), "L", LevelTable{}, r));
}

}  // namespace

namespace {

// Works on the real content folder instead of scenes written in the test.
class LevelExportShipped : public testing_support::EngineTest {};

TEST_F(LevelExportShipped, EveryShippedLevelSplitsIntoAWholeRecord) {
    int levels = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(LORNFIELD_CONTENT_DIR) + "/scenes")) {
        const std::string name = e.path().stem().string();
        // Searching backwards from position 0 can match only at the start, so this skips scenes
        // whose name does not begin with Level_.
        if (name.rfind("Level_", 0) != 0) continue;
        std::ifstream in(e.path());
        // With exceptions turned off, a file that is not valid JSON gives a discarded value and
        // does not throw.
        const json scene = json::parse(in, nullptr, false);
        LevelExportResult r;
        ASSERT_TRUE(ExportLevel(scene, name, LevelTable{}, r)) << name;
        const EditorLevelData& d = r.record;
        EXPECT_EQ(d.simplyDoorVector2s.size(), d.simplyDoorSize.size()) << name;
        EXPECT_EQ(d.returnableDoorVector2s.size(), d.returnableDoorQuaternions.size()) << name;
        EXPECT_EQ(d.pathPointVector2s.size(), d.pathPointLinks.size()) << name;
        // A link is an index into the record's own points, so it must lie between 0 and the size
        // minus 1.
        for (int link : d.pathPointLinks) EXPECT_TRUE(link >= 0 && link < static_cast<int>(d.pathPointVector2s.size())) << name;
        if (!d.pathPointType.empty()) {
            EXPECT_EQ(d.pathPointType.front(), 1) << name << ": start points lead";
        }
        // Writing the record as text and reading it back must give an equal record, so no field
        // may be lost or rounded on the way.
        EditorLevelData back;
        ASSERT_TRUE(LevelFromText(LevelToText(d), back, name));
        EXPECT_EQ(back, d) << name;
        EXPECT_EQ(r.shell["objects"][0]["template"], "Editor/LevelBuilder");
        ++levels;
    }
    // The lower bound keeps the test from passing when the loop finds few or no levels.
    EXPECT_GE(levels, 26);
}

}  // namespace
