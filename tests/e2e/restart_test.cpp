// A level restarted from the HUD (Restart, then Yes) is the level as a fresh start makes it: for
// every shipped puzzle level the saved state one frame after the reload equals a fresh start's one
// frame in, object by object (names, fields, bodies), apart from what is meant to run on (the lives
// spent and their refill clock, the music, one-shot sounds). And Level_007's winning moves, made
// after a restart at three moments, win with the lift starting once.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_folder.h"

namespace {
using Json = nlohmann::json;

// The HUD's restart button and the confirmation's "Yes", in logical screen pixels. The reload
// comes 42 frames after "Yes" (the shadow's fade), at frame 382 of this script.
const char* kRestart = "300 down 55 65\n301 up 55 65\n340 down 170 380\n341 up 170 380\n";
constexpr int kReloadFrames = 384, kFreshFrames = 2;

// Objects and fields that are meant to run on over a restart: the lives and their refill clock, the
// music, one-shot sounds.
const std::set<std::string> kRunOnObjects = {"/BackgroundMusicManager", "/One shot audio",
                                             "/GameCanvas/HUD/TopBar/Lives/LifeCountdown",
                                             "/GameCanvas/HUD/TopBar/Lives/LifeCountdown/LifeTimer",
                                             "/GameCanvas/HUD/TopBar/Lives/Heart/Count"};
const std::set<std::string> kRunOnFields = {"nextLifeTimer"};
// The game's random generator runs on as well, so what a level draws from it at its start differs:
// the pooled rocks and vapour, the coins' looks and the places they fall to (and what they land on),
// the liquid sounds' pitch and the darkness hand's shake.
const std::vector<std::string> kDrawnObjects = {"/RocksPool", "/VaporPool"};
const std::set<std::string> kDrawnFields = {"indexType", "sprite", "radius", "pitch", "life"};
const std::vector<std::string> kDrawnPlaces = {"/Coin(Clone)", "/Gold/Pile/Coin", "/Chest", "/Wall",
                                               "/Darkness/Bones/", "/Liquid Rig/Liquid Sounds",
                                               "/FluidSolver/Emitter ",
                                               // Swings from its creation, and the reload of its
                                               // level is activated a frame later than a fresh load.
                                               "/Axe"};
bool Under(const std::string& path, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (path.rfind(p, 0) == 0) return true;
    return false;
}

// References differ in their ids only: a reference reads as whether it is set.
Json Normal(const Json& j) {
    if (j.is_object()) {
        if (j.size() == 1 && j.contains("live")) return "ref";
        Json out = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kRunOnFields.count(it.key())) out[it.key()] = Normal(it.value());
        return out;
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const Json& v : j) out.push_back(Normal(v));
        return out;
    }
    return j;
}

// Every object by its path of names (a repeated name gets #n), without its children.
void Flatten(const Json& objects, const std::string& prefix, std::map<std::string, Json>& out) {
    for (const Json& o : objects) {
        std::string path = prefix + "/" + o.value("name", std::string("?"));
        for (int n = 1; out.count(path); ++n) path = prefix + "/" + o.value("name", std::string("?")) + "#" + std::to_string(n);
        Json self = o;
        self.erase("children");
        if (Under(path, kDrawnPlaces)) {
            self.erase("position");
            self.erase("rotation");
            for (Json& c : self["components"]) {
                c.erase("velocity");
                c.erase("angularVelocity");
                for (const std::string& f : kDrawnFields) c["fields"].erase(f);
                c["fields"].erase("velocity");
                c["fields"].erase("angularVelocity");
            }
        }
        if (!kRunOnObjects.count(path) && !Under(path, kDrawnObjects)) out[path] = Normal(self);
        if (o.contains("children")) Flatten(o["children"], path, out);
    }
}

// The shipped puzzle levels, from the build list.
std::vector<std::string> PuzzleLevels() {
    std::ifstream in(std::string(LORNFIELD_CONTENT_DIR) + "/scenes/build.json");
    const Json build = Json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    for (const Json& s : build["scenes"]) {
        const std::string path = s.get<std::string>();
        const std::string name = path.substr(path.find('/') + 1, path.rfind('.') - path.find('/') - 1);
        // The puzzle levels; the rats round and the duel have HUDs of their own, and the
        // darkness level's second room is reached from its first.
        if (name.rfind("Level_0", 0) == 0 && name != "Level_021_2") levels.push_back(name);
    }
    return levels;
}

class Restart : public RunFolderTest {
protected:
    Restart() : RunFolderTest("lornfield-restart") {}
    std::map<std::string, Json> State(const std::string& tag) {
        std::ifstream in(dir_ + "/" + tag + ".json");
        Json doc = Json::parse(in, nullptr, false);
        std::map<std::string, Json> out;
        if (doc.is_object() && doc.contains("state")) Flatten(doc["state"]["objects"], "", out);
        return out;
    }
    std::vector<std::string> Play(const std::string& scene, const std::string& script, int frames, const std::string& tag) {
        std::ofstream(dir_ + "/" + tag + ".txt") << script;
        return RunLogged("--scene " + scene + " --input " + dir_ + "/" + tag + ".txt --frames " + std::to_string(frames) +
                             " --seed 1 --data-dir " + dir_ + "/data-" + tag + " --state " + dir_ + "/" + tag + ".json",
                         tag);
    }
};

// One case per level, so the levels run side by side.
class RestartEachLevel : public Restart, public ::testing::WithParamInterface<std::string> {};

TEST(RestartLevels, EveryPuzzleLevelIsChecked) { EXPECT_GE(PuzzleLevels().size(), 20u); }

TEST_P(RestartEachLevel, AReloadedLevelEqualsAFreshStartObjectByObject) {
    const std::string& level = GetParam();
    const auto log = Play(level, kRestart, kReloadFrames, level + "-restart");
    ASSERT_EQ(Count(log, "Success while get level data " + level), 2) << "loaded, then reloaded";
    Play(level, "", kFreshFrames, level + "-fresh");
    const auto restarted = State(level + "-restart"), fresh = State(level + "-fresh");
    ASSERT_FALSE(fresh.empty());
    for (const auto& [path, object] : fresh) {
        auto it = restarted.find(path);
        if (it == restarted.end()) {
            ADD_FAILURE() << path << " is missing after the restart";
            continue;
        }
        EXPECT_EQ(it->second, object) << path;
    }
    for (const auto& [path, object] : restarted)
        EXPECT_TRUE(fresh.count(path)) << path << " outlives the restart";
}

INSTANTIATE_TEST_SUITE_P(Shipped, RestartEachLevel, ::testing::ValuesIn(PuzzleLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(Restart, Level007IsWonAfterARestartAtThreeMomentsWithTheLiftStartingOnce) {
    std::ifstream in(std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/Level_007_win.txt");
    std::vector<std::pair<int, std::string>> moves;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        int frame = 0;
        l >> frame;
        std::string rest;
        std::getline(l, rest);
        moves.emplace_back(frame, rest);
    }
    ASSERT_FALSE(moves.empty());
    for (int yes : {340, 370, 400}) {
        SCOPED_TRACE(yes);
        // The reload comes 42 frames after "Yes"; the winning moves keep their times from there on.
        std::ostringstream script;
        script << yes - 40 << " down 55 65\n" << yes - 39 << " up 55 65\n" << yes << " down 170 380\n" << yes + 1 << " up 170 380\n";
        for (const auto& [frame, rest] : moves) script << frame + yes + 42 << rest << "\n";
        const auto log = Play("Level_007", script.str(), yes + 42 + 1700, "yes" + std::to_string(yes));
        size_t reload = 0;
        int loads = 0;
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].find("Success while get level data Level_007") != std::string::npos) ++loads, reload = i;
        ASSERT_EQ(loads, 2);
        int lifts = 0;
        for (size_t i = reload; i < log.size(); ++i) lifts += log[i] == "Elevator start";
        EXPECT_EQ(lifts, 1);
        EXPECT_EQ(Count(log, "WinPanel - Show"), 1);
        EXPECT_EQ(Count(log, "Hero DIE!"), 0);
    }
}

}  // namespace
