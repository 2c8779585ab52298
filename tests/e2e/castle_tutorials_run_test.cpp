// The castle tutorials along a first play-through, headless by the command line on one data folder:
// the level that opens the castle makes the knight's tutorial due and its result screen sends the
// player to the castle, where the knight's first words show; the visit after the level that wins
// Olivia is hers alone; the next level makes the frog's due, and the next castle visit brings the
// frog in with its words; the level after makes Olivia's due, shown on the next visit. Each shows
// once, and no run logs an error line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_folder.h"

namespace {

class CastleTutorialsRun : public RunFolderTest {
protected:
    CastleTutorialsRun() : RunFolderTest("lornfield-castle-tutorials") {}
    std::vector<std::string> Level(const std::string& scene, const std::string& script, int frames, const char* utc) {
        const std::string levels = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/";
        const std::string input = script.empty() ? "" : " --input " + levels + script;
        return Play("--scene " + scene + input + " --frames " + std::to_string(frames), utc, scene);
    }
    std::vector<std::string> Castle(const char* utc, const std::string& tag) { return Play("--scene Castle --frames 120", utc, tag); }
    std::vector<std::string> Play(const std::string& options, const char* utc, const std::string& tag) {
        auto log = RunLogged(options + " --utc \"" + std::string(utc) + "\" --data-dir " + dir_ + "/data", tag);
        EXPECT_EQ(Count(log, "[error]"), 0) << tag << " logs an error line";
        return log;
    }
};

TEST_F(CastleTutorialsRun, EachCastleTutorialShowsOnceOnTheVisitAfterItsLevel) {
    const auto opening = Level("Level_015", "Level_015_win.txt", 2200, "2026-03-10 10:00:00");
    EXPECT_GE(Count(opening, "Character - Show"), 1) << "the result screen sends the player to the castle";

    const auto first = Castle("2026-03-10 10:05:00", "castle1");
    EXPECT_EQ(Count(first, "KnightPanel1 - Show"), 1);
    EXPECT_EQ(Count(first, "FrogSayPanel1 - Show"), 0);

    const auto olivia = Level("Level_021", "Level_021_win.txt", 2600, "2026-03-10 11:00:00");
    ASSERT_GE(Count(olivia, "[PRINCESS] Princess unlocked, princess count: 1"), 1);
    const auto hers = Castle("2026-03-10 11:05:00", "castle_olivia");
    EXPECT_EQ(Count(hers, "FrogSayPanel1 - Show") + Count(hers, "PrincessPanel1 - Show") + Count(hers, "KnightPanel1 - Show"), 0);

    Level("Level_022", "", 120, "2026-03-10 11:30:00");
    const auto second = Castle("2026-03-10 11:35:00", "castle2");
    EXPECT_EQ(Count(second, "FrogSayPanel1 - Show"), 1);
    EXPECT_GE(Count(second, "Spawn Princess Skin Frog"), 1) << "the frog joins the castle at once";
    EXPECT_EQ(Count(second, "KnightPanel1 - Show"), 0) << "the knight's tutorial showed once";
    EXPECT_EQ(Count(second, "PrincessPanel1 - Show"), 0);

    Level("Level_023", "", 120, "2026-03-10 12:00:00");
    const auto third = Castle("2026-03-10 12:05:00", "castle3");
    EXPECT_EQ(Count(third, "PrincessPanel1 - Show"), 1);
    EXPECT_EQ(Count(third, "FrogSayPanel1 - Show"), 0) << "the frog's tutorial showed once";

    const auto fourth = Castle("2026-03-10 12:10:00", "castle4");
    EXPECT_EQ(Count(fourth, "PrincessPanel1 - Show"), 0) << "Olivia's tutorial showed once";
    EXPECT_EQ(Count(fourth, "KnightPanel1 - Show") + Count(fourth, "FrogSayPanel1 - Show"), 0);
}

}  // namespace
