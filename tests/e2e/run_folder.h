#pragma once
// A test that runs the game from the command line in a temporary folder of its own: the folder is
// removed after a passing test and kept, with a line naming it, after a failing one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

    std::string dir_;

private:
    std::string prefix_;
};
