#pragma once
// A test that runs the game from the command line in a temporary folder of its own: the folder is
// removed after a passing test and kept, with a line naming it, after a failing one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class RunFolderTest : public ::testing::Test {
protected:
    explicit RunFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        std::string tmpl = "/tmp/" + prefix_ + "-XXXXXX";
        char* d = mkdtemp(tmpl.data());
        ASSERT_NE(d, nullptr);
        dir_ = d;
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir_);
        else std::fprintf(stderr, "the runs' files are kept in %s\n", dir_.c_str());
    }

    // One headless run of the game with `options`, its log written to <tag>.log and its last frame
    // to <tag>.png in the folder; the log's lines.
    std::vector<std::string> RunLogged(const std::string& options, const std::string& tag) {
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless " + options + " --log " + dir_ + "/" + tag +
                                ".log --screenshot " + dir_ + "/" + tag + ".png >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        std::ifstream in(dir_ + "/" + tag + ".log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The run <tag>'s last frame kept as screenshots/<name>.png in the test's working folder.
    void Keep(const std::string& tag, const std::string& name) {
        std::filesystem::create_directories("screenshots");
        std::filesystem::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // How many lines hold `fragment`.
    static int Count(const std::vector<std::string>& log, const std::string& fragment) {
        int n = 0;
        for (const std::string& l : log) n += l.find(fragment) != std::string::npos;
        return n;
    }

    // Each fragment found on a line after the previous one's; the first missing one, or empty.
    static std::string MissingInOrder(const std::vector<std::string>& log, const std::vector<std::string>& fragments) {
        size_t at = 0;
        for (const std::string& f : fragments) {
            while (at < log.size() && log[at].find(f) == std::string::npos) ++at;
            if (at == log.size()) return f;
            ++at;
        }
        return {};
    }

    std::string dir_;

private:
    std::string prefix_;
};
