// The step tutorial yard played from the command line: taps on its laser, which no step names, end
// no step, so its first pin still comes out afterwards and ends the first step alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "run_folder.h"

namespace {

class StepTutorial : public RunFolderTest {
protected:
    StepTutorial() : RunFolderTest("lornfield-step-tutorial") {}
    static long Count(const std::vector<std::string>& log, const std::string& fragment) {
        long n = 0;
        for (const std::string& l : log) n += l.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(StepTutorial, LaserTapsEndNoStepAndTheNamedPinStillEndsItsOwn) {
    // Logical screen pixels, origin bottom-left: the laser on the floor, tapped four times half a
    // second apart, then P1 (the first step's pin) swiped out.
    std::string script;
    for (int frame : {330, 362, 394, 426})
        script += std::to_string(frame) + " down 289 230\n" + std::to_string(frame + 2) + " up 289 230\n";
    script += "500 down 424 595\n502 move 438 595\n504 move 452 595\n506 move 467 595\n508 move 481 595\n510 up 481 595\n";
    std::ofstream(dir_ + "/laser.txt") << script;
    const auto log = RunLogged("--scene TutorialYard --input " + dir_ + "/laser.txt --frames 700 --data-dir " + dir_ + "/data",
                               "laser");
    // P1 came out once, and only step 1 ended.
    EXPECT_EQ(Count(log, " DOOR MOTION TRUE"), 1);
    EXPECT_EQ(Count(log, "Marker 1 - Show"), 1);
    for (const char* later : {"Marker 2 - Show", "Marker 3 - Show", "Marker 4 - Show"}) EXPECT_EQ(Count(log, later), 0) << later;
}

}  // namespace
