// The ambient yard run headless from the command line: the replay taps "Release" (the hanging cow
// drops) and "Fill" (the bar fills to half); the screenshot shows both cows on the floor, the crow on
// its perch and the bar half full.
#include <gtest/gtest.h>

#include "yard_run.h"

namespace {
using yard_run::CountNear;
using yard_run::Rgb;

TEST(AmbientYardRun, BothCowsStandOnTheFloorTheCrowOnItsPerchAndTheBarIsHalfFull) {
    yard_run::Run run;
    yard_run::RunScene(run, "AmbientYard", "ambient.txt", 600);
    ASSERT_EQ(run.status, 0);
    ASSERT_NE(run.shot, nullptr);
    SDL_Surface* s = run.shot;
    const Rgb hide{0xef, 0xe6, 0xd6}, crow{0x3b, 0x3f, 0x4a}, fill{0x5f, 0xb5, 0x48};
    // Both cows just above the floor's edge (y 786): the dropped one on the left, the released one
    // on the right; nothing of a cow is left up where the rope held it.
    EXPECT_GT(CountNear(s, hide, 60, 660, 260, 786, 10), 400);
    EXPECT_GT(CountNear(s, hide, 300, 660, 500, 786, 10), 400);
    EXPECT_LT(CountNear(s, hide, 300, 250, 500, 560, 10), 20);
    // The crow on its ledge.
    EXPECT_GT(CountNear(s, crow, 70, 290, 160, 342, 10), 60);
    // The bar (x 138 to 348) filled to its middle.
    EXPECT_GT(CountNear(s, fill, 140, 118, 236, 142, 10), 600);
    EXPECT_LT(CountNear(s, fill, 252, 118, 348, 142, 10), 10);
}

}  // namespace
