// The editor's three scenes, each started on its own in a headless run with an empty data folder:
// each loads its screens without an error line, and its last frame is kept under screenshots/.
// F10 opens the editor's menu in a developer run only; a level built there with the mouse is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../run_folder.h"
#include "tools/editor/EditorLevelData.h"

namespace {

class EditorScenesTest : public RunFolderTest {
protected:
    EditorScenesTest() : RunFolderTest("lornfield-editor") {}

    // The lines of a headless run of `frames` frames from `scene` with the given options; the last
    // frame goes to screenshots/editor_<tag>.png in the build folder.
    std::vector<std::string> Run(const std::string& scene, const std::string& tag, const std::string& extra = "",
                                 int frames = 60) {
        std::filesystem::create_directories("screenshots");
        const std::string shot = (std::filesystem::current_path() / "screenshots" / ("editor_" + tag + ".png")).string();
        const std::string log = dir_ + "/" + tag + ".log";
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --data-dir " + dir_ + "/data --scene \"" + scene +
                                "\" --frames " + std::to_string(frames) + " " + extra + " --log " + log + " --screenshot " + shot + " >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Errors(const std::vector<std::string>& log) {
        std::string out;
        for (const std::string& l : log)
            if (l.find("[error]") != std::string::npos) out += l + "\n";
        return out;
    }
    void Script(const std::string& text) {
        std::ofstream(dir_ + "/input.txt") << text;
    }
};

TEST_F(EditorScenesTest, EachSceneLoadsWithoutAnErrorLine) {
    for (const char* scene : {"EditorMenu", "Editor", "EditorEmpty"}) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(Errors(Run(scene, scene)), "");
    }
}

// tests/e2e/editor/build.txt: a new level built with the mouse from the editor's menu (backdrop,
// castle, a pin, the knight's door and gold dragged in, the way drawn, points made) is named "Cave"
// and saved; its file holds what was placed, and the play-test opens.
TEST_F(EditorScenesTest, ANewLevelBuiltWithTheMouseIsSavedUnderItsName) {
    const std::vector<std::string> log =
        Run("EditorMenu", "build_cave", "--input " + std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/editor/build.txt", 400);
    EXPECT_EQ(Errors(log), "");
    std::ifstream in(dir_ + "/data/levels/Cave.json");
    ASSERT_TRUE(in) << "no Cave.json";
    std::stringstream text;
    text << in.rdbuf();
    tools::editor::EditorLevelData d;
    ASSERT_TRUE(tools::editor::LevelFromText(text.str(), d, "Cave.json"));
    EXPECT_EQ(d.levelName, "Cave");
    EXPECT_EQ(d.backgroundVariant, 1) << "the second backdrop";
    EXPECT_FALSE(d.foregroundVariant.empty());
    EXPECT_EQ(d.simplyDoorVector2s.size(), 1u) << "one pin";
    EXPECT_EQ(d.coinsVector2s.size(), 1u) << "one heap of gold";
    ASSERT_GE(d.pathPointVector2s.size(), 2u) << "the start point and points on the drawn way";
    EXPECT_EQ(d.pathPointType[0], 1) << "the start point leads";
    EXPECT_EQ(d.pathPointVector2s[0].x, d.knightVector2.x) << "at the knight's door";
}

TEST_F(EditorScenesTest, F10OpensTheMenuInDeveloperRunsOnly) {
    Script("10 key F10\n");
    const std::string input = "--input " + dir_ + "/input.txt";
    const std::vector<std::string> dev = Run("Map", "f10_dev", "--dev " + input);
    EXPECT_EQ(Count(dev, "Editor opened (F10)"), 1);
    EXPECT_EQ(Errors(dev), "");
    const std::vector<std::string> plain = Run("Map", "f10_plain", input);
    EXPECT_EQ(Count(plain, "Editor opened (F10)"), 0);
}

}  // namespace
