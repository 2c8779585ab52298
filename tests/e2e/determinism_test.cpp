// The whole game is deterministic headless: the same seed, start time and scripted input, run twice
// from the boot scene (through the logo, the skipped intro film and into the first level) on fresh
// data folders, give the same game state, the same saved store and the same last frame.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/state_snapshot.h"

namespace {
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every key of the store with its type and value, in key order.
std::string StoreDump(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < 3; ++i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    out += t ? reinterpret_cast<const char*>(t) : "";
                    out += i < 2 ? '\t' : '\n';
                }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The hash of the pixels of a PNG, or "" when it does not load.
std::string PixelHash(const fs::path& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    std::string pixels;
    for (int y = 0; y < rgba->h; ++y)
        pixels.append(static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                      static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return engine::Fnv1a64Hex(pixels);
}

class Determinism : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lornfield-determinism-XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir_ = d;
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
        else
            std::fprintf(stderr, "states, screenshots and logs kept in %s\n", dir_.c_str());
    }
    // One run on a fresh data folder named `tag`; returns the exit code.
    int Run(const std::string& tag) {
        const fs::path run = dir_ / tag;
        fs::create_directories(run);
        const std::string cmd = std::string(LORNFIELD_APP) +
                                " --headless --frames 760 --seed 20260102 --utc '2026-01-02 03:04:05'" +
                                " --input " + (dir_ / "input.txt").string() + " --data-dir " +
                                (run / "data").string() + " --state " + (run / "state.json").string() +
                                " --screenshot " + (run / "last.png").string() + " --log " +
                                (run / "run.log").string() + " >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    fs::path dir_;
};

TEST_F(Determinism, TwoRunsFromBootIntoALevelGiveTheSameStateAndLastFrame) {
    // Skip the intro film (its button at the top right), then tap, drag and press keys in the level.
    std::ofstream(dir_ / "input.txt")
        << "240 down 475 905\n241 up 475 905\n"
           "620 down 270 480\n622 move 300 470\n624 move 330 460\n626 up 330 460\n"
           "650 key Space\n700 down 120 300\n701 up 120 300\n";
    ASSERT_EQ(Run("a"), 0);
    ASSERT_EQ(Run("b"), 0);

    const std::string a = ReadText(dir_ / "a" / "state.json"), b = ReadText(dir_ / "b" / "state.json");
    const auto state = nlohmann::json::parse(a, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["state"]["scene"]["name"], "Level_001") << "the run reached the first level";
    EXPECT_EQ(state["state"]["frameCount"], 760);
    EXPECT_GT(state["state"]["objects"].size(), 5u);
    EXPECT_EQ(nlohmann::json::parse(b, nullptr, false)["hash"], state["hash"]);
    EXPECT_TRUE(a == b) << "the two states differ: compare " << (dir_ / "a" / "state.json") << " with "
                        << (dir_ / "b" / "state.json");

    const std::string storeA = StoreDump(dir_ / "a" / "data" / "prefs.sqlite3");
    EXPECT_NE(storeA.find("saveGame\t"), std::string::npos);
    EXPECT_EQ(storeA, StoreDump(dir_ / "b" / "data" / "prefs.sqlite3"));

    const std::string frame = PixelHash(dir_ / "a" / "last.png");
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame, PixelHash(dir_ / "b" / "last.png"));
}

}  // namespace
