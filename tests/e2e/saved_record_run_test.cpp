// The game from the boot scene on a data folder whose saved game holds values out of their range: it
// reaches the first level with playable values, and the record as read is kept aside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs.h"
#include "store_file.h"

namespace {
namespace fs = std::filesystem;

// 2026-03-01 09:00:00 UTC as a date-time serial.
constexpr const char* kStart = "2026-03-01 09:00:00";
constexpr const char* kStartSerial = "5250765542427387904";

std::string RunOn(const std::string& dir, int frames) {
    const std::string log = dir + "/run.log";
    const std::string cmd = "timeout 120 " + std::string(LORNFIELD_APP) + " --headless --frames " + std::to_string(frames) +
                            " --utc '" + kStart + "' --data-dir " + dir + " --log " + log + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SavedRecordRun, OutOfRangeValuesReachTheFirstLevelPlayableAndAreKeptAside) {
    struct Case {
        const char* name;
        std::string record;
        const char* savedFragment;  // in the record the level start saves
    };
    const Case cases[] = {
        {"levels complete -5", R"({"lf":"5","lM":["{\"lT\":1,\"lC\":-5}"]})", "\\\"lC\\\":0"},
        {"lives NaN", std::string(R"({"lf":"NaN","lLU":")") + kStartSerial + "\"}", "\"lf\":\"5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char tmpl[] = "/tmp/lornfield-record-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const std::string dir = tmpl;
        engine::Prefs::Open(dir);
        engine::Prefs::SetString("saveGame", c.record);
        engine::Prefs::SetString("videoSave", R"({"vW":true})");  // the film was watched
        ASSERT_TRUE(engine::Prefs::Save());
        engine::Prefs::Close();

        const std::string log = RunOn(dir, 700);
        EXPECT_NE(log.find("Success while get level data Level_001"), std::string::npos) << log;
        EXPECT_EQ(testing_support::ReadStoreFile(dir, "saveGame_corrupt"), c.record);
        const std::string saved = testing_support::ReadStoreFile(dir, "saveGame");
        EXPECT_NE(saved.find(c.savedFragment), std::string::npos) << saved;
        fs::remove_all(dir);
    }
}

}  // namespace
