// Replays of the developer tools from the command line: a play build ignores every debug key and
// click, and a developer run's console adds coins and wins the level by typed commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_folder.h"

namespace {
namespace fs = std::filesystem;

class DebugConsoleReplay : public RunFolderTest {
protected:
    DebugConsoleReplay() : RunFolderTest("lornfield-debug-replay") {}
    // Runs Level_001 from a fresh data folder with the script, in the run folder (the screenshot keys
    // write into the working folder).
    std::vector<std::string> Run(const std::string& script, int frames, const std::string& tag, bool dev) {
        std::ofstream(dir_ + "/" + tag + ".txt") << script;
        const fs::path back = fs::current_path();
        fs::current_path(dir_);
        auto log = RunLogged(std::string(dev ? "--dev " : "") + "--scene Level_001 --data-dir " + dir_ + "/" + tag + "-data --input " +
                                 dir_ + "/" + tag + ".txt --frames " + std::to_string(frames) + " --state " + dir_ + "/" + tag + ".json",
                             tag);
        fs::current_path(back);
        return log;
    }
    nlohmann::json State(const std::string& tag) const {
        std::ifstream in(dir_ + "/" + tag + ".json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    // Whether any component field "text" in the state reads `text`.
    static bool ShowsText(const nlohmann::json& j, const std::string& text) { return Holds(j, "text", text); }
    // Whether any object in the state holds the field `key` with this value.
    static bool Holds(const nlohmann::json& j, const std::string& key, const nlohmann::json& value) {
        if (j.is_object()) {
            if (auto t = j.find(key); t != j.end() && *t == value) return true;
            for (const auto& [k, v] : j.items())
                if (Holds(v, key, value)) return true;
        } else if (j.is_array()) {
            for (const auto& v : j)
                if (Holds(v, key, value)) return true;
        }
        return false;
    }
    // Keeps a run's screenshot in the build folder's screenshots/ to be looked at.
    void KeepShot(const std::string& tag, const std::string& name) const {
        fs::create_directories("screenshots");
        std::error_code ec;
        fs::copy_file(dir_ + "/" + tag + ".png", fs::path("screenshots") / name, fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
    }
    int Pngs() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename().string().find("_.png") != std::string::npos;
        return n;
    }
};

TEST_F(DebugConsoleReplay, APlayBuildIgnoresEveryDebugKeyAndClick) {
    const char* script =
        "30 key BackQuote\n"
        "40 text WIN\n"
        "50 key Return\n"
        "60 key K\n"
        "70 key L\n"
        "80 keydown R\n"
        "100 keyup R\n"
        "200 rdown 5 400\n"
        "201 rup 5 400\n";
    const auto log = Run(script, 260, "gate", false);
    EXPECT_EQ(Count(log, "Success while get level data Level_001"), 1) << "reloaded or switched";
    EXPECT_EQ(Count(log, "Success while get level data"), 1);
    EXPECT_EQ(Count(log, "BY_SKIP"), 0);
    EXPECT_EQ(Count(log, "Debug tool refused"), 0);
    EXPECT_EQ(Count(log, "debuild"), 0);
    EXPECT_EQ(Pngs(), 0);
}

TEST_F(DebugConsoleReplay, TypedCoinsReachTheHudCounter) {
    // K afterwards: the same key that a play build ignores writes its shot here
    const auto log = Run("60 key BackQuote\n70 text add 99999 coins\n80 key Return\n90 key BackQuote\n100 key K\n110 key BackQuote\n",
                         420, "coins", true);
    EXPECT_EQ(Pngs(), 1);
    EXPECT_EQ(Count(log, "Debug tool refused"), 0);
    EXPECT_EQ(Count(log, "> add 99999 coins"), 1);
    EXPECT_TRUE(ShowsText(State("coins"), "499995")) << "the HUD's coin counter";
    KeepShot("coins", "debug_replay_coins.png");
}

TEST_F(DebugConsoleReplay, TypedWinEndsTheLevelAndBackQuoteHidesTheConsole) {
    const auto log = Run("60 key BackQuote\n240 text win\n250 key Return\n260 key BackQuote\n", 600, "win", true);
    EXPECT_EQ(Count(log, "Condition reported: BY_SKIP"), 1);
    EXPECT_EQ(Count(log, "WinPanel - Show"), 1);
    const nlohmann::json state = State("win");
    EXPECT_TRUE(ShowsText(state, "> win"));
    EXPECT_TRUE(Holds(state, "isVisible", false)) << "the console is still shown";
    EXPECT_FALSE(Holds(state, "isVisible", true));
    KeepShot("win", "debug_replay_win.png");
}

}  // namespace
