// --export-levels: a developer tool; each catalogued level's file is written and reads back, its
// objects where the scene has them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../run_folder.h"
#include "../level_table.h"
#include "tools/editor/EditorLevelData.h"

namespace {

// Runs the application as a child process to export its levels, then checks the files from two
// sides. One side parses each file and writes it back as text. The other, through the second
// fixture, plays each table level that has a file to its win. The fixtures share only the run
// folder dir_, so each test that needs level files exports its own set first.
class ExportLevelsTest : public RunFolderTest {
protected:
    ExportLevelsTest() : RunFolderTest("lornfield-export") {}
    int Run(const std::string& args) {
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --data-dir " + dir_ + "/data " + args + " >" + dir_ +
                                "/out.txt 2>&1";
        // std::system gives a wait status, not an exit code, so it is unpacked here; a run ended
        // by a signal comes back as -1 and matches no expected code.
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(ExportLevelsTest, NeedsDevAndWritesEveryLevelFile) {
    // Without --dev the run must exit with 2 and leave no folder behind, which also means the
    // files read below come from the second run.
    EXPECT_EQ(Run("--export-levels " + dir_ + "/levels"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/levels"));
    ASSERT_EQ(Run("--dev --export-levels " + dir_ + "/levels"), 0);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_ + "/levels")) {
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        tools::editor::EditorLevelData d;
        ASSERT_TRUE(tools::editor::LevelFromText(text.str(), d, e.path().string()));
        EXPECT_EQ(d.levelName + ".json", e.path().filename().string());
        EXPECT_EQ(tools::editor::LevelToText(d), text.str()) << "a file reads back to the same line";
        EXPECT_EQ(d.backgroundVariant, 2);
        ++files;
    }
    // An empty folder would pass the loop unchecked, so the count is what catches it; being a
    // lower bound, it lets levels be added.
    EXPECT_GE(files, 26) << "every shipped level";
}

}  // namespace

namespace {

class LevelFileRoundTrip : public RunFolderTest {
protected:
    LevelFileRoundTrip() : RunFolderTest("lornfield-levelfile") {}
    // Every catalogued level's file, exported by the developer tool into this test's folder.
    std::string ExportLevels() {
        const std::string levels = dir_ + "/levels";
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --dev --data-dir " + dir_ + "/data --export-levels " +
                                levels + " >/dev/null 2>&1";
        // EXPECT, because ASSERT does not compile in a function that returns a value; after a
        // failed export the callers still go on with the path.
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return levels;
    }
};

TEST_F(LevelFileRoundTrip, APlayBuildRefusesALevelFileAndEveryDoorLevelHasOne) {
    const std::string levels = ExportLevels();
    EXPECT_NE(std::system((std::string(LORNFIELD_APP) + " --headless --scene Level_001 --level-file " + levels +
                           "/Level_001.json >/dev/null 2>&1").c_str()),
              0)
        << "a developer tool";
    int files = 0;
    // exists adds 1 or 0, so a row without a file is not an error here.
    for (const level_table::Row& row : level_table::Rows()) files += std::filesystem::exists(levels + "/" + row.scene + ".json");
    EXPECT_GE(files, 23) << "every level of the table with a knight door";
}

// Every shipped level with a knight door, built from its exported file inside its shell, is won by
// its winning script as the scene itself is; one case per level, so they run side by side.
class LevelFileWin : public LevelFileRoundTrip, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelFileWin, BuiltFromItsFileItIsWon) {
    // The pointer is used after the loop, so Rows() has to hand out rows that outlive it.
    const level_table::Row* row = nullptr;
    for (const level_table::Row& r : level_table::Rows())
        if (r.scene == GetParam()) row = &r;
    ASSERT_NE(row, nullptr);
    const std::string file = ExportLevels() + "/" + row->scene + ".json";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << row->scene << " has no knight door, so no level file";
    const std::string script = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" + row->scene + "_win.txt";
    // A data folder apart from dir_/data, which the export has already run on.
    std::filesystem::create_directories(dir_ + "/data-" + row->scene);
    const auto log = RunLogged("--dev --scene " + row->scene + " --level-file " + file + " --input " + script + " --frames " +
                                   std::to_string(row->winFrames) + " --seed 1 --data-dir " + dir_ + "/data-" + row->scene,
                               row->scene);
    std::vector<std::string> wanted = {"Phase state changet to PlayerInput"};
    wanted.insert(wanted.end(), row->moves.begin(), row->moves.end());
    wanted.push_back("Win");
    EXPECT_EQ(MissingInOrder(log, wanted), "");
    // The ordered search skips lines in between, so a death on the way to the win needs its own
    // check.
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
}

// Runs before any test has exported a file, so rows without one are listed too and skip themselves
// later.
std::vector<std::string> TableScenes() {
    std::vector<std::string> scenes;
    for (const level_table::Row& r : level_table::Rows()) scenes.push_back(r.scene);
    return scenes;
}
// The scene name becomes the case name, as in
// Shipped/LevelFileWin.BuiltFromItsFileItIsWon/Level_001, so scene names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelFileWin, ::testing::ValuesIn(TableScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
