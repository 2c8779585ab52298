// The creature yard run headless from the command line: a scripted tap on "Walk" sends the knight
// along his path, and the screenshot shows the knight and the skeleton warrior drawn from their parts.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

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

TEST(CreatureYardRun, TheTapSendsTheKnightAlongHisPathAndTheShotShowsBothCreatures) {
    char tmpl[] = "/tmp/lornfield-yard-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    const std::string walk = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/actors/walk.txt";
    const std::string png = dir + "/yard.png", log = dir + "/yard.log";
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene CreatureYard --input " + walk +
                            " --frames 300 --data-dir " + dir + " --screenshot " + png + " --log " + log + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);

    std::vector<std::string> wanted{"Next point: A", "<color=green> Point A passed </color>", "Next point: Finish",
                                    "<color=green> Point Finish passed </color>"};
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
    // The knight by the finish flag on the walkway: his tabard and shield blue, his plate steel.
    EXPECT_GT(CountNear(s, {0x2f, 0x6d, 0xb5}, 420, 320, 520, 440), 20);
    EXPECT_GT(CountNear(s, {0xc9, 0xce, 0xd6}, 420, 320, 520, 440), 40);
    // The skeleton warrior at the kerb under the wall: bone.
    EXPECT_GT(CountNear(s, {0xe6, 0xdc, 0xc3}, 380, 640, 480, 780), 40);
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

}  // namespace
