// The saved game in the preferences store file: a headless run on a fresh data folder leaves a
// "saveGame" with the twenty keys in order, and a kill in the middle of saving leaves the previous
// record whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/rig/CoreSingleton.h"
#include "core/rig/SaveLoad.h"
#include "core/flow/LevelsManager.h"
#include "engine/json_record.h"
#include "engine/prefs.h"
#include "neighbours.h"
#include "store_file.h"

namespace {
namespace fs = std::filesystem;
using engine::json::OrderedJson;

std::string TempDataDir() {
    char tmpl[] = "/tmp/lornfield-core-store-XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? d : "/tmp/lornfield-core-store";
}

using testing_support::ReadStoreFile;

std::vector<std::string> Keys(const OrderedJson& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

class SaveGameStore : public neighbours::CoreRigTest {
protected:
    void TearDown() override {
        engine::Prefs::Close();
        neighbours::CoreRigTest::TearDown();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string dir_ = TempDataDir();
};

TEST_F(SaveGameStore, HeadlessRunOnAFreshDataFolderLeavesTheRecordInKeyOrder) {
    ASSERT_TRUE(engine::Prefs::Open(dir_));
    ASSERT_NE(CoreSingleton<LevelsManager>::Get(), nullptr);  // the first scene asks for a service
    ASSERT_TRUE(StepUntilInited());
    Steps(30);
    // Quitting: the application pause goes out before the store closes.
    engine::World::SendApplicationPause(true);
    engine::World::SendApplicationQuit();
    engine::World::Reset();
    engine::Prefs::Close();

    const std::string text = ReadStoreFile(dir_, "saveGame");
    OrderedJson record = OrderedJson::parse(text, nullptr, false);
    ASSERT_TRUE(record.is_object()) << text;
    EXPECT_EQ(Keys(record), (std::vector<std::string>{"lf", "cQ", "rC", "bQ", "lLU", "sR", "f", "sV", "lM", "cBL", "sC",
                                                      "tlP", "lC", "nRs", "hC", "aTC", "pM", "tC", "rM", "aC"}));
    // The last key is the Latin "aC"; level records carry the Cyrillic one, as raw UTF-8.
    EXPECT_EQ(text.find("\\u0430"), std::string::npos);
    ASSERT_TRUE(record["lM"].is_array());
    for (const auto& entry : record["lM"]) EXPECT_NE(entry.get<std::string>().find("\xD0\xB0" "C"), std::string::npos);

    // The sqlite3 command reads it too.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        const std::string cmd = "sqlite3 '" + dir_ + "/prefs.sqlite3' \"SELECT value FROM prefs WHERE key='saveGame'\"";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
        EXPECT_EQ(out, text + "\n");
    }
}

TEST_F(SaveGameStore, KillDuringSavesLeavesAWholeRecord) {
    // The child saves once, says so with a marker file, then saves over and over with a growing
    // beetle count and a large record; the parent waits for the marker and kills it with SIGKILL at
    // a different moment each round, inside a save where it can aim at one.
    const int afterFirstSaveMs[] = {0, 3, 20};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(::testing::Message() << "killed " << afterFirstSaveMs[round] << " ms after the first save");
        const fs::path marker = fs::path(dir_) / ("first-save-done-" + std::to_string(round));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetEnabled(false);
            if (!engine::Prefs::Open(dir_)) _exit(2);
            engine::Prefs::SetString("saveGame", R"({"lM":[")" + std::string(200000, 'x') + R"("]})");
            CoreSingleton<LevelsManager>::Get();
            SaveLoad* save = SaveLoad::instance();
            if (!save) _exit(3);
            save->AddBugs(1);
            std::ofstream(marker) << "1";
            for (;;) save->AddBugs(1);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool saved = fs::exists(marker);
        std::this_thread::sleep_for(std::chrono::milliseconds(afterFirstSaveMs[round]));
        // Aim at an open write transaction: the rollback journal exists only while one runs.
        const fs::path journal = fs::path(dir_) / (std::string(engine::Prefs::kFileName) + "-journal");
        const auto aimUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (saved && !fs::exists(journal) && std::chrono::steady_clock::now() < aimUntil) {
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(saved) << "the child never finished its first save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);

        // The next start opens the store as the game does (a killed save's journal is rolled back).
        ASSERT_TRUE(engine::Prefs::Open(dir_));
        const std::string text = engine::Prefs::GetString("saveGame");
        engine::Prefs::Close();
        OrderedJson record = OrderedJson::parse(text, nullptr, false);
        ASSERT_TRUE(record.is_object()) << text.substr(0, 80);
        EXPECT_EQ(record.size(), 20u);
        EXPECT_GT(record["bQ"].get<int>(), 0) << "the first save, made before the marker, is kept";
        ASSERT_EQ(record["lM"].size(), 1u);
        EXPECT_EQ(record["lM"][0].get<std::string>().size(), 200000u);
    }
}

}  // namespace
