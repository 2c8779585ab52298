// Headless runs rasterise only the frames something reads. Drawing changes nothing of the game: the
// same run with every frame rasterised ends on the same last frame and writes the same log.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The pixels of a PNG as RGBA bytes; empty when it does not load.
std::vector<Uint8> Pixels(const std::string& png) {
    std::vector<Uint8> out;
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return out;
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            out.insert(out.end(), row, row + rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(s);
    return out;
}

TEST(LazyDrawing, LastFrameIsTheSameWithEveryFrameDrawn) {
    char tmpl[] = "/tmp/lornfield-drawing-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    struct Run {
        const char* tag;
        const char* args;
    };
    // From the boot scene through the logo into the intro film (text, a progress bar, a scene
    // switch); and a level started directly (shapes under physics).
    const Run runs[] = {
        {"film", "--frames 400"},
        {"level", "--scene Level_001 --frames 300"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.tag);
        auto start = [&](bool everyFrame) {
            const std::string tag = std::string(run.tag) + (everyFrame ? "-every" : "-read");
            const std::string cmd = std::string(everyFrame ? "LORNFIELD_DRAW_EVERY_FRAME=1 " : "") + LORNFIELD_APP +
                                    " --headless " + run.args + " --seed 7 --utc '2024-05-01 10:00:00' --data-dir " +
                                    dir + "/" + tag + " --log " + dir + "/" + tag + ".log --screenshot " + dir + "/" +
                                    tag + ".png >/dev/null 2>&1";
            const int rc = std::system(cmd.c_str());
            return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        };
        ASSERT_EQ(start(true), 0);
        ASSERT_EQ(start(false), 0);
        const std::string every = dir + "/" + run.tag + "-every", read = dir + "/" + run.tag + "-read";
        const std::vector<Uint8> drawnEachFrame = Pixels(every + ".png"), drawnOnce = Pixels(read + ".png");
        ASSERT_EQ(drawnEachFrame.size(), 540u * 960u * 4u);
        EXPECT_TRUE(drawnEachFrame == drawnOnce);
        const std::string log = ReadText(read + ".log");
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(ReadText(every + ".log"), log);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
