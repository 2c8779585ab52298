/*
 * Checks the settings store from single values up to a process killed while saving. Prefs is one
 * static store that takes changes in memory and writes them to an SQLite file at Save, so most
 * tests set, save, close and open again to see what reached the file. The fixture gives each test
 * a temporary folder, begins and ends with the store in memory, and captures the log. Several
 * tests go round Prefs and change the file itself, through SQLite or byte by byte, while Prefs has
 * it closed. The clock is overridden where the name of a damaged file depends on the time.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/kernel/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Reads the file byte for byte, zero bytes included. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Matches by the beginning of the name, so copies with a number behind the time are found as well.
std::vector<fs::path> DamagedFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.sqlite3.damaged-")) found.push_back(e.path());
    return found;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lf-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Prefs is static, so this drops what an earlier test may have left in it.
        Prefs::OpenInMemory();
        Log::SetEcho(false);
        Log::StartCapture();
    }
    void TearDown() override {
        // The store goes back to memory before its folder is deleted.
        Prefs::OpenInMemory();
        Clock::ClearOverride();
        Log::StopCapture();
        Log::SetEcho(true);
        std::error_code ec;
        // With an error code passed in, a failed removal does not throw out of TearDown.
        fs::remove_all(dir_, ec);
    }
    // Close does not save, so unsaved changes are lost here; tests use this to see what the file
    // holds. A failed ASSERT leaves this helper but not the test that called it.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir_.string()));
    }
    fs::path Store() const { return dir_ / Prefs::kFileName; }
    // A store file made straight with SQLite: the table, then `rows` (an INSERT).
    void WriteRawStore(const std::string& rows) const {
        sqlite3* db = nullptr;
        sqlite3_open(Store().c_str(), &db);
        const std::string sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);" + rows;
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    fs::path dir_;
};

TEST_F(PrefsTest, AllTypesRoundTripAcrossCloseAndOpen) {
    const fs::path nested = dir_ / "data" / "lornfield";
    ASSERT_TRUE(Prefs::Open(nested.string()));  // creates the folder
    EXPECT_EQ(Prefs::DataDir(), nested.string());
    // Quotes, SQL text, a line break, a two-byte UTF-8 character and a zero byte. The zero byte is
    // added as a separate character because a string built from a literal would end at it.
    const std::string tricky = std::string("it's \"quoted\"; DROP TABLE prefs;--\n\xD0\xB0") + '\0' + "tail";
    Prefs::SetInt("int", -7);
    Prefs::SetInt("min", INT32_MIN);
    Prefs::SetInt("max", INT32_MAX);
    Prefs::SetFloat("float", 0.1f);
    Prefs::SetString("string", tricky);
    Prefs::SetString("empty", "");
    Prefs::SetString("key with 'quote'", "v");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    Prefs::Close();
    // Nothing is left in memory after Close, so the values read below must come from the file.
    EXPECT_FALSE(Prefs::HasKey("int"));

    ASSERT_TRUE(Prefs::Open(nested.string()));
    EXPECT_EQ(Prefs::GetInt("int"), -7);
    EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT32_MAX);
    // Compared exactly: a float widened to the double SQLite stores and narrowed again is the same
    // float.
    EXPECT_EQ(Prefs::GetFloat("float"), 0.1f);
    EXPECT_EQ(Prefs::GetString("string"), tricky);
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // An empty string is a stored value, not a missing one, so the default is not used.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(Prefs::GetString("key with 'quote'"), "v");
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(PrefsTest, WritesAreSeenAtOnceButReachTheFileOnlyAtSave) {
    ASSERT_TRUE(Prefs::Open(dir_.string()));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("gone", 5);
    ASSERT_TRUE(Prefs::Save());

    Prefs::SetInt("a", 2);
    Prefs::SetString("b", "new");
    // A deletion waits for Save like any other change: it shows at once and is undone by the
    // reopening below.
    Prefs::DeleteKey("gone");
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_EQ(Prefs::GetString("b"), "new");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_TRUE(Prefs::HasUnsavedChanges());

    Reopen();  // as after a killed app: the unsaved changes are lost, the saved ones kept
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("gone"), 5);

    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, DeleteAllClearsTheFileAtSave) {
    ASSERT_TRUE(Prefs::Open(dir_.string()));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    // Reopened without a save, so the clearing is forgotten and the old values are back.
    Reopen();
    EXPECT_EQ(Prefs::GetInt("a"), 1);

    Prefs::DeleteAll();
    Prefs::SetInt("c", 3);  // written after the clear, so it survives it
    // Save has to clear the table first and then write c; the other way round c would be wiped as
    // well.
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

// Nothing is converted between types: the int 4 does not read as a float, nor the text "7" as a
// number. A mismatch looks like a missing key to the getters, while HasKey still reports the key.
TEST_F(PrefsTest, GetOfAnotherTypeGivesTheDefault) {
    Prefs::SetInt("i", 4);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "7");
    EXPECT_EQ(Prefs::GetInt("i", -1), 4);
    EXPECT_EQ(Prefs::GetFloat("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1), -1);
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    EXPECT_TRUE(Prefs::HasKey("s"));

    Prefs::SetString("i", "now text");  // a write may change the type
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, WorksInMemoryWithoutOpen) {
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::DataDir(), "");
    Prefs::SetInt("a", 1);
    // Without a file Save still succeeds, so callers need no special case.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    // A second call begins with an empty store and does not keep the first one's values.
    Prefs::OpenInMemory();
    EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST_F(PrefsTest, DefaultDataDirFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. The old pointers are used below
    // just to tell a variable that was unset from one that was empty.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(Prefs::DefaultDataDir(), "/srv/data/lornfield");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    // A relative XDG_DATA_HOME is ignored, so the folder is derived from HOME.
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/lornfield");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(PrefsTest, UnreadableEntryIsSkippedAndLeftInTheFile) {
    // One row that reads and two that do not: "odd" has a type Prefs does not know, and "big"
    // holds 1000000000000 where an int ends at 2147483647.
    WriteRawStore("INSERT INTO prefs VALUES('good', 'int', 3), ('odd', 'blob', x'00'), ('big', 'int', 1000000000000)");
    ASSERT_TRUE(Prefs::Open(dir_.string()));
    EXPECT_EQ(Prefs::GetInt("good"), 3);
    EXPECT_FALSE(Prefs::HasKey("odd"));
    EXPECT_FALSE(Prefs::HasKey("big"));
    EXPECT_TRUE(Log::Contains("Prefs: skipped unreadable entry \"odd\" in " + Store().string()));
    // Bad rows alone do not make the file count as damaged; it stays in place and in use.
    EXPECT_TRUE(DamagedFiles(dir_).empty());

    Prefs::SetInt("good", 4);
    // Save must touch just the changed rows. Writing the whole table anew from memory would drop
    // the two rows that were not loaded.
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    sqlite3* db = nullptr;
    sqlite3_open(Store().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    // Asked through SQLite, because Prefs does not show these rows.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key IN ('odd', 'big')", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    // SQLite refuses to close a connection that still has an unfinished statement, so this comes
    // first.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A row that does not read (another type, a blob) is kept aside as text before a write can replace
// it: the "saveGame" row of another form would otherwise be gone at the first save.
TEST_F(PrefsTest, AnUnreadableRowIsKeptAsideBeforeItsKeyIsWritten) {
    // "saveGame" has a known type but its value is a blob; "count" has an unknown type, and its
    // number 12 is kept as the text "12".
    WriteRawStore("INSERT INTO prefs VALUES('saveGame', 'string', CAST('{\"bQ\":7}' AS BLOB)), ('count', 'text', 12)");
    ASSERT_TRUE(Prefs::Open(dir_.string()));
    EXPECT_FALSE(Prefs::HasKey("saveGame"));
    EXPECT_EQ(Prefs::GetString("saveGame_corrupt"), "{\"bQ\":7}");
    EXPECT_EQ(Prefs::GetString("count_corrupt"), "12");
    EXPECT_TRUE(Log::Contains("the unreadable entry \"saveGame\" is kept as text under \"saveGame_corrupt\""));
    // The copy is in the file before anything is written, and a second start does not copy twice.
    Prefs::SetString("saveGame", "{}");
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetString("saveGame_corrupt"), "{\"bQ\":7}");
    // After the save the row under "saveGame" reads normally, so the second opening has nothing to
    // set aside.
    EXPECT_FALSE(Prefs::HasKey("saveGame_corrupt_2"));
}

// Damage outside the rows (the free-page list) fails the integrity check, but every row still
// reads: the rows are copied into the fresh store, and the damaged file is kept aside as it was.
TEST_F(PrefsTest, RowsThatStillReadInADamagedFileAreCopiedIntoTheFreshStore) {
    ASSERT_TRUE(Prefs::Open(dir_.string()));
    // 400 values of 200 bytes fill many pages. Deleting 390 of them empties whole pages, which
    // SQLite puts on its free list.
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
    ASSERT_TRUE(Prefs::Save());
    for (int i = 10; i < 400; ++i) Prefs::DeleteKey("key" + std::to_string(i));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    {
        // 64 bytes flipped in the first free-list trunk page, past its header.
        std::fstream f(Store(), std::ios::binary | std::ios::in | std::ios::out);
        unsigned char head[40];
        f.read(reinterpret_cast<char*>(head), sizeof head);
        // Bytes 16 and 17 of the SQLite header hold the page size, high byte first: 0x10 0x00 is
        // 4096. The value 1 stands for 65536, which does not fit in two bytes.
        const unsigned pageSize = (head[16] << 8 | head[17]) == 1 ? 65536u : (head[16] << 8 | head[17]);
        // Bytes 32 to 35 hold the number of the first free-list trunk page, or 0 if there is none.
        const unsigned trunk = head[32] << 24 | head[33] << 16 | head[34] << 8 | head[35];
        ASSERT_GT(trunk, 1u) << "the deletions left free pages";
        // Pages count from 1, so page 5 of 4096 bytes begins at 16384. The 8 bytes skipped are the
        // link to the next trunk page and the count of entries.
        const std::streamoff at = static_cast<std::streamoff>(trunk - 1) * pageSize + 8;
        f.seekg(at);
        char bytes[64];
        f.read(bytes, sizeof bytes);
        // Inverting all bits is sure to change every byte, whatever was there.
        for (char& b : bytes) b = static_cast<char>(~b);
        // Reading moved the shared file position on, and a stream needs a seek between reading and
        // writing.
        f.seekp(at);
        f.write(bytes, sizeof bytes);
    }
    // The time goes into the name of the file set aside. Fixed here, with a local offset of 0, it
    // gives 20260102-030405.
    Clock::SetUtcOverride(DateTime::FromYMDHMS(2026, 1, 2, 3, 4, 5));
    Clock::SetLocalOffsetOverride(0);
    ASSERT_TRUE(Prefs::Open(dir_.string()));
    EXPECT_TRUE(Log::Contains("is damaged"));
    // 400 written less 390 deleted.
    EXPECT_TRUE(Log::Contains("Prefs: copied 10 entries that still read from the damaged store"));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.damaged-20260102-030405"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Prefs::GetString("key" + std::to_string(i)), std::string(200, 'v'));
    Reopen();  // the copies reached the fresh file
    EXPECT_EQ(Prefs::GetString("key9"), std::string(200, 'v'));
    // The reason given for the damage must be what the check found, not "ok".
    EXPECT_FALSE(Log::Contains("Prefs: store file " + Store().string() + " is damaged (integrity check: ok"));
}

// A store file that is not a readable store is kept under a new name and a fresh store begins.
TEST_F(PrefsTest, DamagedFileIsMovedAsideLoggedAndReplaced) {
    auto garbage = [](const fs::path& store) {
        std::ofstream(store, std::ios::binary) << "this is not a database, just some bytes \x01\x02\xff";
    };
    // A sound SQLite file whose prefs table lacks the expected columns, so it opens and fails at a
    // later point than the garbage does.
    auto wrongTable = [](const fs::path& store) {
        sqlite3* db = nullptr;
        sqlite3_open(store.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // Overwrites 8192 bytes from offset 4096. The SQLite header at the start stays, so the file
    // still passes for a database until its pages are read.
    auto corruptPages = [this](const fs::path& store) {
        ASSERT_TRUE(Prefs::Open(dir_.string()));
        for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
        std::fstream f(store, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096);
        f << std::string(8192, '\xA5');
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"garbage bytes", garbage}, {"wrong table", wrongTable}, {"corrupt pages", corruptPages}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The cases share one folder and one fixed time. A copy left by the case before would take
        // the name expected below.
        for (auto& p : DamagedFiles(dir_)) fs::remove(p, ec);
        fs::remove(Store(), ec);
        c.damage(Store());
        // The file set aside has to match this byte for byte: it is moved, not repaired.
        const std::string before = ReadBytes(Store());
        Log::StartCapture();

        Clock::SetUtcOverride(DateTime::FromYMDHMS(2026, 1, 2, 3, 4, 5));
        Clock::SetLocalOffsetOverride(0);
        ASSERT_TRUE(Prefs::Open(dir_.string()));
        const fs::path aside = dir_ / "prefs.sqlite3.damaged-20260102-030405";
        EXPECT_EQ(ReadBytes(aside), before);
        EXPECT_TRUE(Log::Contains("Prefs: store file " + Store().string() + " is damaged"));
        EXPECT_TRUE(Log::Contains(aside.string()));
        EXPECT_EQ(Log::Captured().front().type, LogType::Error);
        // For the corrupt pages key0 had been saved, but its row no longer reads and is not
        // brought over.
        EXPECT_FALSE(Prefs::HasKey("key0"));

        // The replacement has to be a working store that keeps its values across a reopening.
        Prefs::SetInt("fresh", 1);
        ASSERT_TRUE(Prefs::Save());
        Reopen();
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        Prefs::Close();
    }

    // Damaged again within the same second: the earlier copy is not overwritten.
    garbage(Store());
    // The clock still stands at the same second, so the plain name is taken and the new copy gets
    // "-1" at its end.
    ASSERT_TRUE(Prefs::Open(dir_.string()));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.damaged-20260102-030405"));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.damaged-20260102-030405-1"));
    // One from the last case of the loop and one from just now; the loop removed the copies of its
    // earlier cases.
    EXPECT_EQ(DamagedFiles(dir_).size(), 2u);
}

// The child saves a known set once, then keeps rewriting and saving it until it is killed, in the
// middle of a save where possible. Every key of the first save must survive, and since a save is
// one transaction, all keys must come from the same save.
TEST_F(PrefsTest, KillDuringSaveLosesNothingSavedBefore) {
    constexpr int kKeys = 300;
    // Each value is derived from gen, so any key tells which save it came from: in generation 3,
    // i7 is 3, f7 is 3.5 and s7 is "gen3-7". The 900 keys also make a save long enough to be hit.
    auto writeGeneration = [](int gen) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string n = std::to_string(k);
            Prefs::SetInt("i" + n, gen);
            Prefs::SetFloat("f" + n, static_cast<float>(gen) + 0.5f);
            Prefs::SetString("s" + n, "gen" + std::to_string(gen) + "-" + n);
        }
    };
    // When to kill: so many saves' worth of time after the first save, then so far into a save.
    struct Case {
        // Waited after the marker file is seen.
        int afterFirstSaveMs;
        // Waited after the journal is seen, to strike at different depths of the transaction.
        int intoSaveUs;
    };
    for (const Case& c :
         {Case{0, 0}, Case{2, 300}, Case{5, 800}, Case{5, 1500}, Case{10, 2500}, Case{20, 4000}}) {
        SCOPED_TRACE(::testing::Message()
                     << "killed " << c.afterFirstSaveMs << " ms after the first save and " << c.intoSaveUs
                     << " us into a save");
        std::error_code ec;
        // Also removes the marker of the round before, which would otherwise end the wait below at
        // once.
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        const fs::path marker = dir_ / "first-save-done";

        // Prefs has no file open at this point: SetUp left it in memory and each round ends with
        // Close. An SQLite connection must not be carried across a fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetEnabled(false);
            // _exit leaves at once, so the child does not run the test program's exit handlers.
            // The codes 2 and 3 show up in the message of the WIFSIGNALED check.
            if (!Prefs::Open(dir_.string())) _exit(2);
            writeGeneration(0);
            if (!Prefs::Save()) _exit(3);
            // Written after Save has returned, so whoever sees the marker knows that generation 0
            // is in the file.
            std::ofstream(marker) << "1";
            // Has no way out but the kill, which keeps the child from running on into the parent's
            // half of the test.
            for (int gen = 1;; ++gen) {
                writeGeneration(gen);
                Prefs::Save();
            }
        }

        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The deadline keeps the test from hanging if the child ended before it wrote the marker.
        while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.afterFirstSaveMs));
        // Aim at an open write transaction: the rollback journal exists only while one runs.
        const fs::path journal = dir_ / "prefs.sqlite3-journal";
        auto aimUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // Spins without sleeping because the journal may be there for a very short time. If none
        // is seen within a second the child is killed all the same; a kill between two saves must
        // lose nothing either.
        while (!fs::exists(journal) && std::chrono::steady_clock::now() < aimUntil) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(c.intoSaveUs));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, and its file locks with it, before the store is
        // opened here.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

        Log::StartCapture();
        ASSERT_TRUE(Prefs::Open(dir_.string()));
        // SQLite rolls an interrupted transaction back by means of the journal. That is ordinary
        // recovery and must not be reported as damage.
        EXPECT_TRUE(Log::Captured().empty());
        EXPECT_TRUE(DamagedFiles(dir_).empty());
        // Which save was the last to finish is a matter of timing, so any generation from 0 on
        // will do. The default of -1 stands for a lost key.
        const int gen = Prefs::GetInt("i0", -1);
        ASSERT_GE(gen, 0);
        for (int k = 0; k < kKeys; ++k) {
            const std::string n = std::to_string(k);
            ASSERT_EQ(Prefs::GetInt("i" + n, -1), gen) << "key i" << n;
            ASSERT_EQ(Prefs::GetFloat("f" + n, -1), static_cast<float>(gen) + 0.5f) << "key f" << n;
            ASSERT_EQ(Prefs::GetString("s" + n), "gen" + std::to_string(gen) + "-" + n) << "key s" << n;
        }
        // Lets go of the file before the next round deletes the folder and forks again.
        Prefs::Close();
    }
}

}  // namespace
}  // namespace engine
