// The creature yard run headless from the command line: a scripted tap on "Walk" sends the knight
// along his path, and the screenshot shows the knight and the skeleton warrior drawn from their parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yard_run.h"

namespace {
using yard_run::CountNear;

TEST(CreatureYardRun, TheTapSendsTheKnightAlongHisPathAndTheShotShowsBothCreatures) {
    yard_run::Run run;
    yard_run::RunScene(run, "CreatureYard", "walk.txt", 300);
    ASSERT_EQ(run.status, 0);

    std::vector<std::string> wanted{"Next point: A", "<color=green> Point A passed </color>", "Next point: Finish",
                                    "<color=green> Point Finish passed </color>"};
    EXPECT_EQ(yard_run::MissingInOrder(run.log, wanted), "") << "missing, in order";

    ASSERT_NE(run.shot, nullptr);
    SDL_Surface* s = run.shot;
    // The knight by the finish flag on the walkway: his tabard and shield blue, his plate steel.
    EXPECT_GT(CountNear(s, {0x2f, 0x6d, 0xb5}, 420, 320, 520, 440), 20);
    EXPECT_GT(CountNear(s, {0xc9, 0xce, 0xd6}, 420, 320, 520, 440), 40);
    // The skeleton warrior at the kerb under the wall: bone.
    EXPECT_GT(CountNear(s, {0xe6, 0xdc, 0xc3}, 380, 640, 480, 780), 40);
}

}  // namespace
