// The duel yard run headless from the command line: a scripted tap on "Dash" sends the knight into a
// thrust towards the skeleton warrior, and the screenshot shows both fighters and the duel controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yard_run.h"

namespace {
using yard_run::CountNear;
using yard_run::Rgb;

TEST(DuelYardRun, TheDashThrustsTheKnightForwardAndTheShotShowsFightersAndControls) {
    yard_run::Run run;
    yard_run::RunScene(run, "DuelYard", "duel_yard.txt", 240);
    ASSERT_EQ(run.status, 0);

    std::vector<std::string> wanted{"<color=#6AFF00>[DuelKnight] Execute strike: thrust </color>",
                                    "<color=magenta>Animation complete event, set strike delay</color>"};
    EXPECT_EQ(yard_run::MissingInOrder(run.log, wanted), "") << "missing, in order";

    SDL_Surface* s = run.shot;
    ASSERT_NE(s, nullptr);
    // The knight well ahead of his start (x 141 on screen): tabard blue and plate steel.
    EXPECT_GT(CountNear(s, {0x2f, 0x6d, 0xb5}, 300, 580, 430, 710), 20);
    EXPECT_GT(CountNear(s, {0xc9, 0xce, 0xd6}, 300, 580, 430, 710), 40);
    EXPECT_EQ(CountNear(s, {0x2f, 0x6d, 0xb5}, 90, 580, 200, 710), 0) << "no longer at his start";
    // The skeleton warrior facing him: bone.
    EXPECT_GT(CountNear(s, {0xe6, 0xdc, 0xc3}, 380, 580, 480, 710), 40);
    // The controls cover the floor: the stick bottom left, the strike button bottom right.
    const Rgb floor{0x6b, 0x5a, 0x4a};
    EXPECT_LT(CountNear(s, floor, 85, 715, 145, 765), 50);
    EXPECT_LT(CountNear(s, floor, 430, 715, 490, 745), 50);
    EXPECT_GT(CountNear(s, floor, 200, 850, 280, 950), 2000) << "the floor itself";
}

}  // namespace
