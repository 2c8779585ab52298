// The creature yard run headless from the command line: a scripted tap on "Walk" sends the knight
// along his path, and the screenshot shows the knight and the skeleton warrior drawn from their parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_run.h"

namespace {
namespace fs = std::filesystem;

using e2e::CountNear;
using e2e::Rgb;

TEST(CreatureYardRun, TheTapSendsTheKnightAlongHisPathAndTheShotShowsBothCreatures) {
    char tmpl[] = "/tmp/lornfield-yard-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    const std::string input = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/actors/walk.txt";
    ASSERT_TRUE(e2e::RunScene("CreatureYard", input, 300, dir));

    std::vector<std::string> wanted{"Next point: A", "<color=green> Point A passed </color>",
                                    "Next point: Finish", "<color=green> Point Finish passed </color>"};
    const std::string missing = e2e::MissingInOrder(dir + "/run.log", wanted);
    EXPECT_EQ(missing, "") << "missing, in order";

    SDL_Surface* s = e2e::LoadShot(dir + "/shot.png");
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
