// The princess-run chain played headless by the command line: in Level_021 the gate lets the knight
// through, the princess flees through the run door, he follows her once his walk ends, and the
// chain's second link Level_021_2 loads, where the rope over the enemy is cut.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

TEST(PrincessRunChain, TheFirstLinkLeadsIntoTheSecondThroughTheRunDoor) {
    char tmpl[] = "/tmp/lornfield-princess-XXXXXX";
    char* d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    const std::string dir = d;
    const std::string script = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/Level_021_win.txt";
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene Level_021 --input " + script +
                            " --frames 1700 --data-dir " + dir + " --log " + dir + "/run.log --screenshot " + dir +
                            "/run.png >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream in(dir + "/run.log");
    std::vector<std::string> log;
    for (std::string line; std::getline(in, line);) log.push_back(line);
    size_t at = 0;
    for (const char* f : {"[PrincessRun]Первого уровня нет, это уровень становится первым: Level_021",
                          "Princess will run from Knight", "Override material", "Override material",
                          "Success while get level data Level_021_2", "<color=yellow> Перерезал веревку </color>"}) {
        while (at < log.size() && log[at].find(f) == std::string::npos) ++at;
        ASSERT_LT(at, log.size()) << "not found in order: " << f;
        ++at;
    }
    fs::create_directories("screenshots");
    fs::copy_file(dir + "/run.png", "screenshots/Level_021_run.png", fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
}

}  // namespace
