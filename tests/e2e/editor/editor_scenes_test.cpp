// The editor's three scenes, each started on its own in a headless run with an empty data folder:
// each loads its screens without an error line, and its last frame is kept under screenshots/.
// F10 opens the editor's menu in a developer run only; a level built there with the mouse is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../run_folder.h"
#include <nlohmann/json.hpp>

#include "tools/editor/EditorLevelData.h"
#include "tools/editor/LevelStore.h"

namespace {

class EditorScenesTest : public RunFolderTest {
protected:
    EditorScenesTest() : RunFolderTest("lornfield-editor") {}

    // The lines of a headless run of `frames` frames from `scene` with the given options; the last
    // frame goes to screenshots/editor_<tag>.png in the build folder.
    std::vector<std::string> Run(const std::string& scene, const std::string& tag, const std::string& extra = "",
                                 int frames = 60, const std::string& data = "data") {
        std::filesystem::create_directories("screenshots");
        const std::string shot = (std::filesystem::current_path() / "screenshots" / ("editor_" + tag + ".png")).string();
        const std::string log = dir_ + "/" + tag + ".log";
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --data-dir " + dir_ + "/" + data + " --scene \"" + scene +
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
    // Calls `each` on every object of a --state file, depth first.
    static void StateObjects(const std::string& path, const std::function<void(const nlohmann::json&)>& each) {
        std::ifstream in(path);
        nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(state.is_object()) << path;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& list) {
            for (const auto& o : list) {
                each(o);
                walk(o.value("children", nlohmann::json::array()));
            }
        };
        walk(state["state"]["objects"]);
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
// castle, a pin widened by Plus and turned by the wheel, the knight's door and gold on the floor,
// the way drawn along the floor, points made) is named "Cave" and saved; the play-test is won; from
// the menu "Cave" is reopened in the editor with its objects in place. tests/e2e/editor/play.txt, a
// second run on the same folder, plays "Cave" from the menu and wins it up to the rating panel.
TEST_F(EditorScenesTest, ALevelBuiltWithTheMouseIsSavedWonReopenedAndPlayedFromTheMenu) {
    const std::string scripts = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/editor/";
    // The play-test under way and won, for the pictures, on a folder of their own.
    for (const auto& [tag, frames] : {std::pair<const char*, int>{"playtest", 700}, {"playtest_won", 1290}})
        EXPECT_EQ(Errors(Run("EditorMenu", tag, "--input " + scripts + "build.txt --state " + dir_ + "/" + tag + ".json", frames,
                             std::string("data_") + tag)),
                  "");
    // Won in the play-test: the HUD's win panel gives way to the way back to the menu.
    bool winPanel = false, toMenu = false;
    StateObjects(dir_ + "/playtest_won.json", [&](const nlohmann::json& o) {
        winPanel = winPanel || (o["name"] == "WinPanel" && o["active"].get<bool>());
        toMenu = toMenu || (o["name"] == "ToMenu" && o["active"].get<bool>());
    });
    EXPECT_FALSE(winPanel);
    EXPECT_TRUE(toMenu);
    const std::string built = dir_ + "/built.json";
    const std::vector<std::string> log =
        Run("EditorMenu", "build_cave", "--input " + scripts + "build.txt --state " + built, 1440);
    EXPECT_EQ(Errors(log), "");
    EXPECT_EQ(MissingInOrder(log, {"Play-test starts", "Next point for knight: PathPoint", "Win", "GET GOLD"}), "");

    std::ifstream in(dir_ + "/data/levels/Cave.json", std::ios::binary);
    ASSERT_TRUE(in) << "no Cave.json";
    std::stringstream text;
    text << in.rdbuf();
    const std::string expected =
        R"({"simplyDoorVector2s":[{"x":0,"y":-0.20833331}],"simplyDoorQuaternions":[{"x":0,"y":0,"z":0.087155744,"w":0.9961947}],)"
        R"("simplyDoorSize":[2.1999998],"returnableDoorVector2s":[],"returnableDoorQuaternions":[],"returnableDoorSize":[],)"
        R"("lavaVector2s":[],"lavaCapacities":[],"waterVector2s":[],"waterCapacities":[],"acidVector2s":[],"acidCapacities":[],)"
        R"("oilVector2s":[],"oilCapacities":[],"greenGazVector2s":[],"frozenGazVector2s":[],)"
        R"("coinsVector2s":[{"x":1.3541666,"y":-2.6041667}],"coinsQuaternions":[{"x":0,"y":0,"z":0,"w":1}],)"
        R"("chestVector2s":[],"chestQuaternions":[],"backgroundVariant":1,"foregroundVariant":"Sand Keep",)"
        R"("knightVector2":{"x":-1.25,"y":-2.6875},"levelName":"Cave",)"
        R"("pathPointVector2s":[{"x":-1.25,"y":-2.6875},{"x":-1.25,"y":-2.3958333},{"x":1.3541666,"y":-2.3958333}],)"
        R"("pathPointType":[1,0,0],"pathPointLinks":[1,2,0],)"
        R"("wayLineVector3s":[{"x":-1.25,"y":-2.3958333,"z":0},{"x":-0.7291667,"y":-2.3958333,"z":0},)"
        R"({"x":-0.20833333,"y":-2.3958333,"z":0},{"x":0.3125,"y":-2.3958333,"z":0},{"x":0.8333333,"y":-2.3958333,"z":0},)"
        R"({"x":1.3541666,"y":-2.3958333,"z":0}],"deathballVector2s":[],"cargoVector2s":[],"enemyVector2s":[],)"
        R"("enemyRatVector2s":[],"author":")" +
        tools::editor::LevelStore::LocalUserName() + "\"}\n";
    EXPECT_EQ(text.str(), expected) << "widened to 2.2 by Plus twice, turned 10 degrees by the wheel";

    // Reopened from the editor's list: each placed object stands where the file puts it.
    tools::editor::EditorLevelData d;
    ASSERT_TRUE(tools::editor::LevelFromText(text.str(), d, "Cave.json"));
    std::map<std::string, std::vector<nlohmann::json>> placed;  // settings kind -> active objects
    StateObjects(built, [&](const nlohmann::json& o) {
        for (const auto& c : o["components"])
            for (const char* kind : {"DoorSettings", "OtherSettings", "CoinsSettings"})
                if (c["type"] == kind && o["active"].get<bool>()) placed[kind].push_back(o);
    });
    ASSERT_EQ(placed["DoorSettings"].size(), 1u);
    ASSERT_EQ(placed["OtherSettings"].size(), 1u) << "the knight's door";
    ASSERT_EQ(placed["CoinsSettings"].size(), 1u);
    auto at = [](const nlohmann::json& o) { return engine::Vec2{o["position"][0].get<float>(), o["position"][1].get<float>()}; };
    EXPECT_EQ(at(placed["DoorSettings"][0]), d.simplyDoorVector2s[0]);
    EXPECT_EQ(at(placed["OtherSettings"][0]), d.knightVector2);
    EXPECT_NEAR(at(placed["CoinsSettings"][0]).x, d.coinsVector2s[0].x, 0.01f);
    for (const auto& c : placed["DoorSettings"][0]["components"]) {
        if (c["type"] == "EnvironmentDoor") {
            EXPECT_FLOAT_EQ(c["fields"]["barSize"].get<float>(), d.simplyDoorSize[0]);
        }
    }

    const std::string played = dir_ + "/played.json";
    const std::vector<std::string> second = Run("EditorMenu", "rating", "--input " + scripts + "play.txt --state " + played, 1000);
    EXPECT_EQ(Errors(second), "");
    EXPECT_EQ(MissingInOrder(second, {"Next point for knight: PathPoint", "Win", "GET GOLD"}), "");
    EXPECT_EQ(Count(second, "Play-test starts"), 0) << "played from the menu it starts at once, and is won before the goal panel closes";
    bool rating = false, banner = false;
    StateObjects(played, [&](const nlohmann::json& o) {
        rating = rating || (o["name"] == "RatingPanel" && o["active"].get<bool>());
        if (o["name"] != "WinPanel") return;
        for (const auto& content : o["children"])
            for (const auto& body : content["children"])
                for (const auto& part : body.value("children", nlohmann::json::array()))
                    banner = banner || (part["name"] == "Header" && part["active"].get<bool>());
    });
    EXPECT_TRUE(rating) << "the rating panel shows after the win";
    EXPECT_FALSE(banner) << "in place of the win banner";
}

// A record with an object of every kind the builder's table lacked before (lava, so the liquid rig
// as mixing object; green gas; the rats' enemy) plays from the menu and reopens in the editor, where
// the gas carries its marker, all without an error line.
TEST_F(EditorScenesTest, LiquidGasAndRatEnemyPlayAndReopen) {
    tools::editor::EditorLevelData d;
    d.levelName = "Mix";
    d.foregroundVariant = "Grey Keep";
    d.knightVector2 = {-1.25f, -2.6875f};
    d.lavaVector2s = {{0.5f, 1.0f}};
    d.lavaCapacities = {3};
    d.greenGazVector2s = {{-0.5f, 0.5f}};
    d.enemyRatVector2s = {{1.0f, -2.6f}};
    d.pathPointVector2s = {{-1.25f, -2.6875f}, {1.0f, -2.4f}};
    d.pathPointType = {1, 2};
    d.pathPointLinks = {1, 0};
    std::filesystem::create_directories(dir_ + "/data/levels");
    std::ofstream(dir_ + "/data/levels/Mix.json", std::ios::binary) << tools::editor::LevelToText(d);
    auto kinds = [](const std::string& state) {
        std::map<std::string, int> n;
        StateObjects(state, [&](const nlohmann::json& o) {
            if (!o["active"].get<bool>()) return;
            n[o["name"].get<std::string>()] += 0;
            for (const auto& c : o["components"]) ++n[c["type"].get<std::string>()];
        });
        return n;
    };
    Script("10 down 260 710\n12 up 260 710\n");
    const std::string played = dir_ + "/mix_played.json";
    EXPECT_EQ(Errors(Run("EditorMenu", "mix_play", "--input " + dir_ + "/input.txt --state " + played, 120)), "");
    std::map<std::string, int> n = kinds(played);
    EXPECT_EQ(n.count("Liquid Rig"), 1u) << "lava places the mixing object";
    EXPECT_EQ(n["GreenGaz"], 1);
    EXPECT_EQ(n.count("EnemyRat"), 1u);
    EXPECT_GE(n["Enemy"], 1) << "the rats' enemy fights as an enemy";

    // New, Menu, My levels, "Mix": the editor's variants, the gas with its marker.
    Script("10 down 270 100\n12 up 270 100\n50 down 480 933\n52 up 480 933\n60 down 270 491\n62 up 270 491\n"
           "70 down 260 705\n72 up 260 705\n");
    const std::string reopened = dir_ + "/mix_reopened.json";
    EXPECT_EQ(Errors(Run("EditorMenu", "mix_reopen", "--input " + dir_ + "/input.txt --state " + reopened, 100)), "");
    n = kinds(reopened);
    EXPECT_EQ(n["GreenGazEditor"], 1);
    EXPECT_EQ(n["EnemyRatSettings"], 1);
    EXPECT_EQ(n["EmittersSettings"], 1);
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
