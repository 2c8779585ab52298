// The executable end to end: a headless run writes a screenshot; bad arguments exit 2.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/application.h"

namespace {
namespace fs = std::filesystem;

std::string TempDir() {
    char tmpl[] = "/tmp/lornfield-e2e-XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

int RunApp(const std::string& args) {
    std::string cmd = std::string(LORNFIELD_APP) + " " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(AppTest, HeadlessRunWritesScreenshotOfTheScene) {
    std::string dir = TempDir();
    std::string png = dir + "/out.png";
    ASSERT_EQ(RunApp("--headless --frames 120 --data-dir " + dir + " --screenshot " + png), 0);
    ASSERT_TRUE(fs::exists(png));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    // Not a blank frame: more than one colour appears down the middle column.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto* px = static_cast<Uint32*>(rgba->pixels);
    Uint32 first = px[0];
    int differing = 0;
    for (int y = 0; y < rgba->h; y += 8)
        if (px[y * (rgba->pitch / 4) + rgba->w / 2] != first) ++differing;
    EXPECT_GT(differing, 5);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    EXPECT_TRUE(fs::exists(dir + "/prefs.sqlite3"));
    fs::remove_all(dir);
}

TEST(AppTest, BadArgumentsExitWithUsage) {
    for (const char* args : {"--frames", "--frames -3", "--dt abc", "--bogus", "--utc yesterday", "--scene NoSuchScene --headless --frames 1"})
        EXPECT_EQ(RunApp(args), 2) << args;
}

TEST(AppTest, ParseReadsEveryOption) {
    engine::AppOptions o;
    std::string err;
    ASSERT_TRUE(engine::Application::Parse({"--headless", "--frames", "5", "--dt", "0.02", "--seed", "7", "--dev",
                                            "--utc", "2026-01-02T03:04:05", "--scene", "Demo"},
                                           o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed.value(), 7u);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.scene, "Demo");
}

}  // namespace
