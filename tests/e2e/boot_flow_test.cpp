// The game headless from the boot scene through the logo scene to the first level: the log of each
// switch in order, and a screenshot of each stage. The intro film plays on the first run only.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

class BootFlow : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lornfield-boot-XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir_ = d;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
        else std::fprintf(stderr, "screenshots and logs kept in %s\n", dir_.c_str());
    }
    // Runs `frames` frames of 1/60 s on the data folder `data` (fresh unless an earlier run used it);
    // returns the exit code. Screenshot and log are named after `tag`.
    int Run(int frames, const std::string& data, const std::string& tag) {
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --frames " + std::to_string(frames) +
                                " --data-dir " + dir_ + "/" + data + " --log " + Log(tag) + " --screenshot " + Shot(tag) +
                                " >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string Shot(const std::string& tag) const { return dir_ + "/" + tag + ".png"; }
    std::string Log(const std::string& tag) const { return dir_ + "/" + tag + ".log"; }
    std::vector<std::string> LogLines(const std::string& tag) const {
        std::ifstream in(Log(tag));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static long IndexOf(const std::vector<std::string>& lines, const std::string& fragment) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    // The colour at a pixel and how many distinct colours three columns across the frame show.
    static bool Inspect(const std::string& png, int x, int y, Rgb& at, int& columnColours) {
        SDL_Surface* s = IMG_Load(png.c_str());
        if (!s) return false;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        auto px = [&](int px_, int py_) {
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + py_ * rgba->pitch;
            return Rgb{row[px_ * 4], row[px_ * 4 + 1], row[px_ * 4 + 2]};
        };
        at = px(x, y);
        std::vector<Uint32> seen;
        for (int xx : {rgba->w / 3, rgba->w / 2, rgba->w * 2 / 3})
            for (int yy = 0; yy < rgba->h; yy += 4) {
                Rgb c = px(xx, yy);
                Uint32 key = (c.r << 16) | (c.g << 8) | c.b;
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        columnColours = static_cast<int>(seen.size());
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        return true;
    }
    static void ExpectNear(Rgb a, Rgb b) {
        EXPECT_NEAR(a.r, b.r, 3);
        EXPECT_NEAR(a.g, b.g, 3);
        EXPECT_NEAR(a.b, b.b, 3);
    }
    std::string dir_;
};

TEST_F(BootFlow, BootThenLogoThenTheFirstLevel) {
    struct Stage {
        int frames;
        const char* data;
        const char* tag;
        Rgb background;
    };
    // Boot: the logo loads in the background and takes over after 90 % and 1.5 s. Logo: the rig
    // starts; on the first run the intro film plays (12 s), then the start animation and the
    // hand-over to the first level, which shows after the 0.67 s hold. A second run on the same data
    // folder skips the film.
    const Stage stages[] = {
        {60, "boot", "boot", {0x10, 0x14, 0x18}},
        {200, "film", "film", {0x10, 0x14, 0x26}},
        {1100, "first", "first-level", {0x4A, 0x6B, 0x8A}},
        {140, "first", "second-logo", {0x1B, 0x24, 0x40}},
        {400, "first", "second-level", {0x4A, 0x6B, 0x8A}},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.tag);
        ASSERT_EQ(Run(s.frames, s.data, s.tag), 0);
        Rgb corner{};
        int colours = 0;
        ASSERT_TRUE(Inspect(Shot(s.tag), 4, 4, corner, colours));
        ExpectNear(corner, s.background);
        EXPECT_GE(colours, 2);  // a title or shapes, not a blank frame
    }

    // The boot scene alone starts nothing of the rig.
    EXPECT_EQ(IndexOf(LogLines("boot"), "[CORE] SaveLoad.Init"), -1);

    const std::vector<std::string> log = LogLines("first-level");
    const long rig = IndexOf(log, "<color=cyan>[CORE] SaveLoad.Init</color>");
    const long catalogue = IndexOf(log, "LevelData for level: Logo not found");
    const long startUp = IndexOf(log, "<color=yellow>Set target frame rate 30</color>");
    const long film = IndexOf(log, "the placeholder film plays");
    const long toLevel = IndexOf(log, "<color=purple> --- Adjust Event TT Start</color>");
    const long inLevel = IndexOf(log, "<color=green> Success while get level data Level_001 </color>");
    ASSERT_GE(rig, 0);
    EXPECT_LT(rig, catalogue);
    EXPECT_LT(catalogue, startUp);
    EXPECT_LT(startUp, film);
    EXPECT_LT(film, toLevel);
    EXPECT_LT(toLevel, inLevel);
    EXPECT_EQ(IndexOf(log, "Async load is null"), -1);
    EXPECT_EQ(IndexOf(log, "SceneLoader:"), -1);

    // The film was watched: the second run goes straight to the start animation.
    const std::vector<std::string> second = LogLines("second-level");
    EXPECT_EQ(IndexOf(second, "the placeholder film plays"), -1);
    EXPECT_GE(IndexOf(second, "<color=green> Success while get level data Level_001 </color>"), 0);
}

}  // namespace
