// The duel yard run headless from the command line: a scripted tap on "Dash" sends the knight into a
// thrust towards the skeleton warrior, and the screenshot shows both fighters and the duel controls.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screenshot_pixels.h"

namespace {
namespace fs = std::filesystem;

using e2e::CountNear;
using e2e::Rgb;

TEST(DuelYardRun, TheDashThrustsTheKnightForwardAndTheShotShowsFightersAndControls) {
    char tmpl[] = "/tmp/lornfield-duel-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    const std::string input = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/actors/duel_yard.txt";
    const std::string png = dir + "/yard.png", log = dir + "/yard.log";
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene DuelYard --input " + input +
                            " --frames 240 --data-dir " + dir + " --screenshot " + png + " --log " + log +
                            " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);

    std::vector<std::string> wanted{"<color=#6AFF00>[DuelKnight] Execute strike: thrust </color>",
                                    "<color=magenta>Animation complete event, set strike delay</color>"};
    std::ifstream in(log);
    std::string line;
    size_t next = 0;
    while (std::getline(in, line) && next < wanted.size())
        if (line.find(wanted[next]) != std::string::npos) ++next;
    EXPECT_EQ(next, wanted.size()) << "missing, in order: " << (next < wanted.size() ? wanted[next] : "");

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    // The knight well ahead of his start (x 141 on screen): tabard blue and plate steel.
    EXPECT_GT(CountNear(s, {0x2f, 0x6d, 0xb5}, 300, 580, 430, 710), 20);
    EXPECT_GT(CountNear(s, {0xc9, 0xce, 0xd6}, 300, 580, 430, 710), 40);
    EXPECT_EQ(CountNear(s, {0x2f, 0x6d, 0xb5}, 90, 580, 200, 710), 0) << "no longer at his start";
    // The skeleton warrior facing him: bone.
    EXPECT_GT(CountNear(s, {0xe6, 0xdc, 0xc3}, 380, 580, 480, 710), 40);
    // The controls cover the floor: the stick bottom left, the strike button bottom right.
    const Rgb floor{0x6b, 0x5a, 0x4a};
    EXPECT_LT(CountNear(s, floor, 85, 800, 145, 850), 50);
    EXPECT_LT(CountNear(s, floor, 425, 830, 485, 880), 50);
    EXPECT_GT(CountNear(s, floor, 200, 850, 280, 950), 2000) << "the floor itself";
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

}  // namespace
