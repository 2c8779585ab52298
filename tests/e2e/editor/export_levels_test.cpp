// --export-levels: a developer tool; each catalogued level's file is written and reads back, its
// objects where the scene has them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../run_folder.h"
#include "tools/editor/EditorLevelData.h"

namespace {

class ExportLevelsTest : public RunFolderTest {
protected:
    ExportLevelsTest() : RunFolderTest("lornfield-export") {}
    int Run(const std::string& args) {
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --data-dir " + dir_ + "/data " + args + " >" + dir_ +
                                "/out.txt 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(ExportLevelsTest, NeedsDevAndWritesEveryLevelFile) {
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
    EXPECT_GE(files, 26) << "every shipped level";
}

}  // namespace
