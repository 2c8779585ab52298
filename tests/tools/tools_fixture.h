/*
 * Gives each test that works on level files its own directory tree under the system temp path.
 * SetUp builds the tree and points the level store at its "levels" subfolder; TearDown detaches
 * the store before deleting the tree. Tests build paths with In and move bytes with WriteFile and
 * ReadFile.
 */
#pragma once
// A private level folder per test, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine_test.h"
#include "tools/editor/LevelStore.h"

namespace tools_test {

class LevelFolderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id plus counter keeps parallel runs and successive tests apart.
        root_ = std::filesystem::temp_directory_path() /
                ("lf_tools_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        folder = (root_ / "levels").string();
        std::filesystem::create_directories(folder);
        tools::editor::LevelStore::SetFolderForTests(folder);
    }
    void TearDown() override {
        tools::editor::LevelStore::SetFolderForTests("");
        tools::editor::LevelStore::beforeRename = nullptr;
        std::error_code ec;
        // A test may have made the folder read-only, so its permissions return before the delete;
        // ec keeps failures from throwing.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root_, ec);
        EngineTest::TearDown();
    }
    void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string ReadFile(const std::string& path) {
        // A missing file reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string In(const std::string& name) const { return (std::filesystem::path(folder) / name).string(); }
    std::filesystem::path Root() const { return root_; }

    std::string folder;

private:
    std::filesystem::path root_;
    static inline int counter_ = 0;
};

}  // namespace tools_test
