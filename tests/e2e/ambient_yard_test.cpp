// The ambient yard run headless from the command line: the replay taps "Release" (the hanging cow
// drops) and "Fill" (the bar fills to half); the screenshot shows both cows on the floor, the crow on
// its perch and the bar half full.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// Pixels within `tol` of a colour inside a box of the screenshot (top-left origin, pixels).
int CountNear(SDL_Surface* s, Rgb c, int x0, int y0, int x1, int y1, int tol = 10) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
            Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 r, g, b, a;
            SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
            if (std::abs(r - c.r) <= tol && std::abs(g - c.g) <= tol && std::abs(b - c.b) <= tol) ++n;
        }
    return n;
}

TEST(AmbientYardRun, BothCowsStandOnTheFloorTheCrowOnItsPerchAndTheBarIsHalfFull) {
    char tmpl[] = "/tmp/lornfield-ambient-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    const std::string input = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/actors/ambient.txt";
    const std::string png = dir + "/ambient.png", log = dir + "/ambient.log";
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene AmbientYard --input " + input +
                            " --frames 600 --data-dir " + dir + " --screenshot " + png + " --log " + log + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    const Rgb hide{0xef, 0xe6, 0xd6}, crow{0x3b, 0x3f, 0x4a}, fill{0x5f, 0xb5, 0x48};
    // Both cows just above the floor's edge (y 786): the dropped one on the left, the released one
    // on the right; nothing of a cow is left up where the rope held it.
    EXPECT_GT(CountNear(s, hide, 60, 660, 260, 786), 400);
    EXPECT_GT(CountNear(s, hide, 300, 660, 500, 786), 400);
    EXPECT_LT(CountNear(s, hide, 300, 250, 500, 560), 20);
    // The crow on its ledge.
    EXPECT_GT(CountNear(s, crow, 70, 290, 160, 342), 60);
    // The bar (x 138 to 348) filled to its middle.
    EXPECT_GT(CountNear(s, fill, 140, 118, 236, 142), 600);
    EXPECT_LT(CountNear(s, fill, 252, 118, 348, 142), 10);
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

}  // namespace
