// The shipped puzzle levels played headless by the command line with their scripts (one row of the
// table per level, see level_table.h; the scripts are tests/e2e/levels/<scene>_win.txt and _lose.txt).
// Each row is a set of cases that ctest runs side by side: under each of two seeds the winning script
// ends in a win after the knight's entrance and each move, and the losing one (a wrong move) in a
// lost level that spends one life. In the normal build each level is also played with no input (no
// win in 90 s), with each other move of the winning script made first at three delays, or with each
// wrong choice of a level of choices (no win either way), and restarted at three moments before its
// winning moves (won). A screenshot of each level at its start is kept under screenshots/.
//
// The walk and fight checks follow the knight of the first two levels stage by stage.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/kernel/object.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "in_process_run.h"
#include "level_table.h"
#include "mechanics/InteractableObject.h"
#include "store_file.h"
#include "run_folder.h"

namespace {
namespace fs = std::filesystem;

const std::string kClick = "Click", kPull = " DOOR MOTION TRUE";

[[maybe_unused]] const bool kRows = level_table::Add({
    {"Level_001", 1100, 900, {kClick, kPull}},
    {"Level_002", 1400, 900, {kClick, kPull, kClick, kPull}},
    {"Level_003", 1100, 900, {kClick, kClick, kPull}},  // the slider, then the gate
    {"Level_004", 1000, 900, {kClick, kPull, kClick, kPull}},
    {"Level_005", 1300, 1300, {kClick, kPull, kClick, kPull}},
});

class Levels : public RunFolderTest {
protected:
    Levels() : RunFolderTest("lornfield-levels") {}
    static std::string Script(const std::string& scene, const char* kind) {
        return std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" + scene + "_" + kind + ".txt";
    }
    // One run of the scene for `frames` frames on a fresh data folder named `tag`; its log lines.
    std::vector<std::string> Run(const std::string& scene, const std::string& input, int frames, const std::string& tag,
                                 int seed = 1) {
        const std::string data = dir_ + "/data-" + tag;
        fs::create_directories(data);
        return RunLogged("--scene " + scene + (input.empty() ? "" : " --input " + input) + " --frames " +
                             std::to_string(frames) + " --seed " + std::to_string(seed) + " --data-dir " + data,
                         tag);
    }
    // Each fragment found after the previous one.
    static void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& fragments,
                              const std::string& what) {
        size_t at = 0;
        for (const std::string& f : fragments) {
            while (at < log.size() && log[at].find(f) == std::string::npos) ++at;
            EXPECT_LT(at, log.size()) << what << ": not found in order: " << f;
            if (at == log.size()) return;
            ++at;
        }
    }
    static int CountExact(const std::vector<std::string>& log, const std::string& f) {
        int n = 0;
        for (const std::string& l : log) n += l == f;
        return n;
    }
    // The life count of the saved game ("lf").
    int SavedLives(const std::string& tag) const {
        auto record = nlohmann::json::parse(testing_support::ReadStoreFile(dir_ + "/data-" + tag, "saveGame"), nullptr, false);
        if (!record.is_object() || !record.contains("lf") || !record["lf"].is_string()) return -1;
        return std::atoi(record["lf"].get<std::string>().c_str());
    }
    void KeepShot(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
};

// One case of the table: a level won and lost under a seed, or (normal build only, one seed) played
// with no input, with a wrong first move at a delay, with a wrong choice, or restarted at a moment.
struct Case {
    level_table::Row row;
    enum Kind { Play, NoInput, WrongFirst, WrongChoice, Restart } kind = Play;
    int seed = 1;
    size_t move = 0;  // WrongFirst: the move made first; WrongChoice: n; Restart: the moment 0..2
    int delay = 0;    // WrongFirst: frames after that move before the others
};

// gtest names a case by CaseName; this keeps its failure messages free of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.row.scene << " kind " << c.kind << " move " << c.move; }

std::string ScriptPath(const std::string& name) {
    return std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" + name + ".txt";
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<level_table::Gesture> WinningMoves(const std::string& scene) {
    return level_table::Gestures(ReadText(ScriptPath(scene + "_win")));
}

// The delays after a wrong first move before the remaining moves: 0.25 s, 1 s and 3 s.
constexpr int kDelays[] = {15, 60, 180};

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (const level_table::Row& row : level_table::Rows()) {
        for (int seed : {1, 20261226}) out.push_back({row, Case::Play, seed});
#ifndef LORNFIELD_SANITIZE
        // The longer rows run in the normal build only, with one seed: the sanitizer build replays
        // the wins and losses above.
        out.push_back({row, Case::NoInput});
        if (level_table::IsChoiceLevel(row.scene)) {
            for (size_t n = 1; fs::exists(ScriptPath(row.scene + "_wrong_" + std::to_string(n))); ++n)
                out.push_back({row, Case::WrongChoice, 1, n});
        } else {
            const size_t moves = WinningMoves(row.scene).size();
            for (size_t m = 1; m < moves; ++m)
                for (int d : kDelays) out.push_back({row, Case::WrongFirst, 1, m, d});
        }
        for (size_t moment = 0; moment < 3; ++moment) out.push_back({row, Case::Restart, 1, moment});
#endif
    }
    return out;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    switch (c.kind) {
        case Case::Play: return c.row.scene + "_seed" + std::to_string(c.seed);
        case Case::NoInput: return c.row.scene + "_none";
        case Case::WrongFirst: return c.row.scene + "_move" + std::to_string(c.move + 1) + "_first_after" + std::to_string(c.delay);
        case Case::WrongChoice: return c.row.scene + "_wrong_" + std::to_string(c.move);
        case Case::Restart: return c.row.scene + "_restart" + std::to_string(c.move + 1);
    }
    return c.row.scene;
}

// Rows that fail for a fault mended elsewhere, by case name, with the fault.
const std::map<std::string, std::string> kKnownFaults = {
    // The chain's later moves are made in its next link, Level_021_2, which a restart there
    // reloads by itself: the chain's winning script from its first link does not apply.
    {"Level_021_restart2", "restart in the chain's next link"},
    {"Level_021_restart3", "restart in the chain's next link"},
    // The replayed moves start from the release of "Yes", so they come 42 frames earlier in the
    // reloaded level than in a fresh one: the oil falls before the knight is out of the door and he
    // stands stuck. Replayed from the reload itself, they win.
    {"Level_020_restart1", "the replayed oil comes before the knight is out of the door"},
};

// Logical screen pixels, origin bottom-left, of the level HUD's restart button and its
// confirmation's "Yes" (as tests/e2e/hud_replay_test.cpp taps them).
constexpr const char* kRestartButton = "55 65";
constexpr const char* kRestartYes = "170 380";
// Frames from the press on the restart button to the press on "Yes".
constexpr int kConfirmAfter = 20;
// 90 seconds of play after the knight's entrance.
constexpr int kNoInputFrames = 330 + 90 * 60;
// Frames a derived script runs on after its last line beyond the winning script's own run-out.
constexpr int kRunOn = 300;

class LevelTable : public Levels, public testing::WithParamInterface<Case> {
protected:
    // The winning run's checks: the entrance, each move, the win; no death, no lose panel.
    void ExpectWon(const std::vector<std::string>& win, const std::string& tag) {
        std::vector<std::string> wanted = {"Phase state changet to WaitCharacterMotionDone",
                                           "Phase state changet to PlayerInput"};
        wanted.insert(wanted.end(), GetParam().row.moves.begin(), GetParam().row.moves.end());
        wanted.insert(wanted.end(), {"Win", "<color=cyan>[GAMEPLAY] GAMESTATE state changet to GameOver"});
        ExpectInOrder(win, wanted, tag);
        EXPECT_EQ(Count(win, "Hero DIE!"), 0) << tag;
        EXPECT_EQ(Count(win, "LosePanel - Show"), 0) << tag;
    }
    // Runs the derived script and expects no win by the end of the run.
    void ExpectNotWon(const std::vector<level_table::Line>& lines, int frames, const std::string& tag) {
        const std::string path = dir_ + "/" + tag + ".txt";
        std::ofstream(path) << level_table::Text(lines);
        const auto log = Run(GetParam().row.scene, path, frames, tag);
        EXPECT_EQ(CountExact(log, "Win"), 0) << tag << " is won by:\n" << level_table::Text(lines);
    }
};

TEST_P(LevelTable, Plays) {
    const Case& c = GetParam();
    const level_table::Row& row = c.row;
    const std::string& scene = row.scene;
    if (auto known = kKnownFaults.find(CaseName({c, 0})); known != kKnownFaults.end()) GTEST_SKIP() << known->second;
    const auto moves = WinningMoves(scene);
    ASSERT_FALSE(moves.empty()) << scene << ": no moves in its winning script";
    const int winLast = moves.back().back().frame;
    switch (c.kind) {
        case Case::Play: {
            const std::string tag = scene + "-win-" + std::to_string(c.seed);
            ExpectWon(Run(scene, Script(scene, "win"), row.winFrames, tag, c.seed), tag);
            const std::string lost = scene + "-lose-" + std::to_string(c.seed);
            const auto lose = Run(scene, Script(scene, "lose"), row.loseFrames, lost, c.seed);
            ExpectInOrder(lose, {"Phase state changet to PlayerInput", row.loseMove,
                                 "<color=cyan>[GAMEPLAY] GAMESTATE state changet to GameOver", "LosePanel - Show"},
                          lost);
            EXPECT_EQ(CountExact(lose, "Win"), 0) << lost;
            EXPECT_EQ(SavedLives(lost), SavedLives(tag) - 1) << lost << ": one life spent";
            if (c.seed == 1) {
                Run(scene, "", 330, scene + "-start");
                KeepShot(scene + "-start", scene + "_start.png");
            }
            break;
        }
        case Case::NoInput: {
            const auto log = Run(scene, "", kNoInputFrames, scene + "-none");
            EXPECT_EQ(CountExact(log, "Win"), 0) << scene << " is won with no input";
            break;
        }
        case Case::WrongFirst: {
            const auto lines = level_table::WrongFirstMove(moves, c.move, c.delay);
            int last = 0;
            for (const auto& l : lines) last = std::max(last, l.frame);
            ExpectNotWon(lines, last + (row.winFrames - winLast) + kRunOn, CaseName({c, 0}));
            break;
        }
        case Case::WrongChoice: {
            const std::string name = scene + "_wrong_" + std::to_string(c.move);
            const auto wrong = level_table::Gestures(ReadText(ScriptPath(name)));
            ASSERT_FALSE(wrong.empty()) << name;
            std::vector<level_table::Line> lines;
            for (const auto& g : wrong) lines.insert(lines.end(), g.begin(), g.end());
            ExpectNotWon(lines, std::max(row.winFrames, wrong.back().back().frame + row.winFrames - winLast) + kRunOn, name);
            break;
        }
        case Case::Restart: {
            // Before the first move, in the longest pause between two moves (or just after a single
            // one), and after the last one while its result is still to come.
            int between = moves[0].back().frame + 10, pause = 0;
            for (size_t i = 1; i < moves.size(); ++i)
                if (const int gap = moves[i].front().frame - moves[i - 1].back().frame; gap > pause)
                    pause = gap, between = moves[i - 1].back().frame + gap / 2;
            const int moment = c.move == 0 ? moves.front().front().frame - 60 : c.move == 1 ? between : winLast + 5;
            std::vector<level_table::Line> lines;
            for (const auto& g : moves)
                for (const auto& l : g)
                    if (l.frame < moment) lines.push_back(l);
            // A gesture cut by the restart is let go first.
            if (!lines.empty() && lines.back().event.rfind("up", 0) != 0 && lines.back().event.rfind("key", 0) != 0) {
                std::string at = lines.back().event.substr(lines.back().event.find(' '));
                lines.push_back({moment - 1, "up" + at});
            }
            const int yes = moment + kConfirmAfter;
            lines.push_back({moment, std::string("down ") + kRestartButton});
            lines.push_back({moment + 1, std::string("up ") + kRestartButton});
            lines.push_back({yes, std::string("down ") + kRestartYes});
            lines.push_back({yes + 1, std::string("up ") + kRestartYes});
            for (const auto& g : moves)
                for (const auto& l : level_table::Shifted(g, yes + 1)) lines.push_back(l);
            const std::string tag = CaseName({c, 0});
            const std::string path = dir_ + "/" + tag + ".txt";
            std::ofstream(path) << level_table::Text(lines);
            const auto log = Run(scene, path, row.winFrames + yes + 1 + kRunOn, tag);
            // A move can decide the level at once, so a win before the reload is no fault here: the
            // replayed moves win the reloaded level, once.
            size_t reload = 0;
            while (reload < log.size() && log[reload].find("RestartPanel - Show") == std::string::npos) ++reload;
            while (reload < log.size() && log[reload].find("Success while get level data " + scene) == std::string::npos)
                ++reload;
            ASSERT_LT(reload, log.size()) << tag << ": no restart";
            const std::vector<std::string> after(log.begin() + static_cast<long>(reload), log.end());
            ExpectWon(after, tag);
            EXPECT_EQ(CountExact(after, "Win"), 1) << tag << ":\n" << level_table::Text(lines);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelTable, testing::ValuesIn(AllCases()), CaseName);

// ---------------------------------------------------------------- layout at the start
// Every shipped level at its start (its knight out of his door, before any move): what the player
// can touch is drawn whole on the screen, off the HUD's buttons.

// The shipped levels: the build list's scenes with level data.
std::vector<std::string> ShippedLevels() {
    const fs::path content = LORNFIELD_CONTENT_DIR;
    std::ifstream in(content / "scenes" / "build.json");
    const auto build = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> out;
    if (!build.is_object() || !build.contains("scenes")) return out;
    for (const auto& entry : build["scenes"]) {
        const std::string level = fs::path(entry.get<std::string>()).stem().string();
        if (fs::exists(content / "resources" / "LevelData" / (level + ".json"))) out.push_back(level);
    }
    return out;
}

struct DrawnRect {
    std::string what;
    engine::Rect screen;  // logical pixels, origin bottom-left
};

// The screen rectangle of what an interactable draws: every visible sprite of its object tree.
bool DrawnBounds(engine::GameObject* root, const engine::Camera2D& cam, engine::Rect& out) {
    bool any = false;
    engine::Vec2 mn, mx;
    for (engine::SpriteRenderer* r : root->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!r->enabled() || !r->visible || r->color.a <= 0 || !r->gameObject()->activeInHierarchy()) continue;
        const engine::Bounds b = r->bounds();
        const engine::Vec2 lo = cam.WorldToScreen(b.Min().xy()), hi = cam.WorldToScreen(b.Max().xy());
        if (!any) mn = lo, mx = hi, any = true;
        mn = {std::min(mn.x, lo.x), std::min(mn.y, lo.y)};
        mx = {std::max(mx.x, hi.x), std::max(mx.y, hi.y)};
    }
    if (any) out = engine::Rect::MinMax(mn, mx);
    return any;
}

class LevelLayout : public testing::TestWithParam<std::string> {};

TEST_P(LevelLayout, EveryInteractableIsDrawnOnTheScreenClearOfTheHudButtons) {
    const std::string level = GetParam();
    char tmpl[] = "/tmp/lornfield-layout-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    constexpr int kStart = 300;  // the entrance is over, no move made yet
    std::vector<DrawnRect> touchable, buttons;
    int frame = 0;
    const int rc = in_process::Run(level, kStart + 1, dir, [&] {
        if (++frame != kStart) return;
        const engine::Camera2D& cam = engine::Renderer::Get().MainCamera();
        for (InteractableObject* o : engine::World::FindObjectsOfType<InteractableObject>()) {
            engine::Rect r;
            if (DrawnBounds(o->gameObject(), cam, r)) touchable.push_back({o->gameObject()->name(), r});
        }
        for (engine::Button* b : engine::World::FindObjectsOfType<engine::Button>())
            if (auto* rt = b->gameObject()->GetComponent<engine::RectTransform>())
                buttons.push_back({b->gameObject()->name(), rt->screenRect()});
    });
    EXPECT_EQ(rc, 0);
    const engine::Camera2D& cam = engine::Renderer::Get().MainCamera();
    const engine::Rect screen{0, 0, static_cast<float>(cam.pixelWidth), static_cast<float>(cam.pixelHeight)};
    auto text = [](const engine::Rect& r) {
        return "[" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + " .. " +
               std::to_string(int(r.x + r.width)) + ", " + std::to_string(int(r.y + r.height)) + "]";
    };
    for (const DrawnRect& t : touchable) {
        EXPECT_TRUE(screen.Contains(t.screen.Min()) && screen.Contains(t.screen.Max()))
            << level << ": " << t.what << " drawn at " << text(t.screen) << " leaves the screen";
        for (const DrawnRect& b : buttons)
            EXPECT_FALSE(t.screen.Overlaps(b.screen))
                << level << ": " << t.what << " drawn at " << text(t.screen) << " under the HUD's " << b.what << " at "
                << text(b.screen);
    }
    EXPECT_FALSE(buttons.empty()) << level << ": no HUD buttons found";
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelLayout, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(LevelScripts, MovesAreGesturesAndAWrongFirstMoveKeepsTheOthersSpacing) {
    const auto moves = level_table::Gestures(
        "# two swipes and a key\n330 down 1 2\n332 move 3 4\n334 up 3 4\n\n400 key Space\n500 down 5 6  # tap\n501 up 5 6\n");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].size(), 3u);
    EXPECT_EQ(moves[1].size(), 1u);
    EXPECT_EQ(moves[2].back().event, "up 5 6");
    // The tap first at the first swipe's frame, then 60 frames after it the swipe and the key, 66
    // frames apart as in the winning order.
    EXPECT_EQ(level_table::Text(level_table::WrongFirstMove(moves, 2, 60)),
              "330 down 5 6\n331 up 5 6\n391 down 1 2\n393 move 3 4\n395 up 3 4\n461 key Space\n");
}

// A pulled gate flies off the way it was pulled (up, off the top of the screen) instead of falling
// back down across the floor and the HUD's buttons under it.
TEST_F(Levels, APulledGateLeavesTheScreenUpwards) {
    const std::string data = dir_ + "/data-gate";
    fs::create_directories(data);
    // Level_009's gate is pulled at frame 600; 2 s later.
    RunLogged("--scene Level_009 --input " + Script("Level_009", "win") + " --frames 720 --data-dir " + data +
                  " --state " + dir_ + "/gate.json",
              "gate");
    std::ifstream in(dir_ + "/gate.json");
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc.contains("state"));
    std::vector<const nlohmann::json*> todo = {&doc["state"]};
    const nlohmann::json* gate = nullptr;
    while (!todo.empty() && !gate) {
        const nlohmann::json* n = todo.back();
        todo.pop_back();
        if (n->is_object() && n->value("name", "") == "Gate" && n->contains("children")) gate = n;
        else if (n->is_object() || n->is_array())
            for (const auto& v : *n) todo.push_back(&v);
    }
    ASSERT_NE(gate, nullptr) << "no gate in the state";
    float motionX = 0;
    for (const auto& c : (*gate)["children"])
        if (c.value("name", "") == "Motion") motionX = c["position"][0].get<float>();
    // The gate is turned -90 degrees: its local x runs down, so its motion part is |x| above it.
    const float y = (*gate)["position"][1].get<float>() - motionX;
    EXPECT_GT(y, 5.0f) << "the pulled gate is still on the screen";
}

TEST_F(Levels, TheKnightWalksOverTheRampAndTheStepToTheGold) {
    const auto log = Run("Level_001", Script("Level_001", "win"), 1100, "walk");
    ExpectInOrder(log, {"Next point for knight: Ramp top", "<color=green> Point Ramp top passed", "Next point for knight: Step",
                        "<color=green> Point Step passed", "Win", "GET GOLD",
                        "[GAMEPLAY] GAMESTATE state changet to GameOver", "On game over"},
                  "walk");
    EXPECT_EQ(Count(log, "GET GOLD"), 1);
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
}

TEST_F(Levels, TheKnightFightsTheSkeletonThenTakesTheGold) {
    const auto log = Run("Level_002", Script("Level_002", "win"), 1400, "fight");
    ExpectInOrder(log, {"Phase state changet to WaithHeroCombat", "Enemy recive damage: 15", "<color=magenta> Creature die Enemy",
                        "Phase state changet to HeroMovement", "Next point for knight: ", "Win", "GET GOLD",
                        "[GAMEPLAY] GAMESTATE state changet to GameOver", "On game over"},
                  "fight");
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
}

}  // namespace
