// The local level store: the name rule, the listing of a hostile folder, and saves that replace a
// file whole or leave it as it was.
#include <linux/capability.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools_fixture.h"
#include "tools/editor/LevelStore.h"

using namespace tools::editor;
namespace fs = std::filesystem;

namespace {

// Exercises LevelStore on a real folder: Save turns a record into a file named after its levelName
// through a temporary file and a rename, and List reads the folder back into levels. The helpers
// build a small record, save it and collect the listed names, so the tests can mix sound files
// with bad ones written directly. Two tests fork a child, because one save has to die halfway and
// another has to run with its rights given up for good; the parent then checks the file on disk.
class LevelStoreTest : public tools_test::LevelFolderTest {
protected:
    EditorLevelData Named(const std::string& name) {
        EditorLevelData d;
        d.levelName = name;
        d.foregroundVariant = "Tower";
        return d;
    }
    void SaveOk(const EditorLevelData& d) {
        std::string why;
        ASSERT_TRUE(LevelStore::Save(folder, d, why)) << why;
    }
    // Takes the names from inside the files, not from the file names, in the order List returns
    // them.
    std::vector<std::string> ListedNames() {
        std::vector<std::string> out;
        for (auto& item : LevelStore::List(folder)) out.push_back(item.level.levelName);
        return out;
    }
};

TEST_F(LevelStoreTest, NameRule) {
    // The cases pin the rule from both sides: a letter or digit comes first, spaces, dots, hyphens
    // and underscores may follow, but a space or dot may not come last. Path separators, tabs and
    // non-ASCII letters are refused.
    const std::pair<const char*, bool> cases[] = {
        {"Cave", true},         {"My Level 2", true},  {"a", true},           {"v1.2-final_B", true},
        {"", false},            {".", false},          {"..", false},         {".hidden", false},
        {"a/b", false},         {"a\\b", false},       {"/etc/passwd", false}, {"Cave ", false},
        {"Cave.", false},       {" Cave", false},      {"_x", false},         {"-x", false},
        {"a\tb", false},        {"\xc3\xa9t\xc3\xa9", false},
    };
    for (auto& [name, ok] : cases) EXPECT_EQ(IsLevelNameAllowed(name), ok) << name;
    EXPECT_TRUE(IsLevelNameAllowed(std::string(64, 'x')));
    EXPECT_FALSE(IsLevelNameAllowed(std::string(65, 'x')));
    // The explicit length keeps the zero byte inside the string; built from the plain literal it
    // would end after "a" and pass.
    EXPECT_FALSE(IsLevelNameAllowed(std::string("a\0b", 3)));
}

TEST_F(LevelStoreTest, SaveWritesNameDotJsonAndReplacesIt) {
    SaveOk(Named("Cave"));
    EXPECT_EQ(ReadFile(In("Cave.json")), LevelToText(Named("Cave")));
    EditorLevelData again = Named("Cave");
    again.backgroundVariant = 1;
    SaveOk(again);
    EXPECT_EQ(ReadFile(In("Cave.json")), LevelToText(again));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file stays";
}

TEST_F(LevelStoreTest, NamesNotAllowedAreRefusedAtTheFileStep) {
    for (const char* name : {"", "..", "../escape", "/tmp/x", ".hidden"}) {
        std::string why;
        EXPECT_FALSE(LevelStore::Save(folder, Named(name), why)) << name;
        EXPECT_NE(why.find("not allowed"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(Root() / "escape.json"));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(LevelStoreTest, HostileFolderIsListedAroundItsBadFiles) {
    SaveOk(Named("b"));
    SaveOk(Named("B"));
    SaveOk(Named("a"));
    WriteFile(In("broken.json"), "{not json");                     // does not read
    WriteFile(In("array.json"), "[1,2,3]");                         // no object
    WriteFile(In("zbadname.json"), LevelToText(Named("../up")));    // a name not allowed
    WriteFile(In("notes.txt"), LevelToText(Named("txt")));          // not a level file
    // Spaces before {} are valid JSON, so it is the size alone that keeps this file out.
    WriteFile(In("huge.json"), std::string(2 << 20, ' ') + "{}");   // 2 MiB
    fs::create_directory(In("dir.json"));
    // A sound level, so that the link pointing to it is refused for being a link and not for its
    // content.
    WriteFile((Root() / "outside.json").string(), LevelToText(Named("outside")));
    fs::create_symlink(Root() / "outside.json", In("link.json"));   // a symlink out of the folder
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"B", "a", "b"})) << "bytewise order, bad files skipped";
    for (const char* logged : {"broken.json: not a level file", "array.json: not a level file", "zbadname.json is skipped",
                               "huge.json is skipped: it is larger than 1 MiB", "link.json is skipped: it is a symbolic link",
                               "dir.json is skipped"})
        EXPECT_TRUE(engine::Log::Contains(logged)) << logged;
}

TEST_F(LevelStoreTest, AtMostAThousandFilesAreListed) {
    const std::string text = LevelToText(Named("x"));
    for (int i = 0; i < 1001; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d.json", i);
        WriteFile(In(name), text);
    }
    EXPECT_EQ(LevelStore::List(folder).size(), kMaxListedFiles);
    EXPECT_TRUE(engine::Log::Contains("holds 1001 level files; only the first 1000 are listed"));
}

TEST_F(LevelStoreTest, KillMidSaveLeavesTheEarlierFileWhole) {
    SaveOk(Named("Cave"));
    const std::string before = ReadFile(In("Cave.json"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the hook exists in the child alone. SIGKILL cannot be caught, so
        // no cleanup runs and the temporary file stays behind, as after a real crash.
        LevelStore::beforeRename = [] { ::raise(SIGKILL); };
        EditorLevelData other = Named("Cave");
        other.author = "never";
        std::string why;
        LevelStore::Save(folder, other, why);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that got past the hook would exit with 0 and fail here, so this proves that the save
    // really stopped before the rename.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ReadFile(In("Cave.json")), before);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Cave"})) << "the temporary file left behind is no level";
}

// Drops the rights that let root write anywhere, so a read-only folder refuses it too.
void DropFileRights() {
    // Version 3 splits the capability bits over two structs, hence the array of two; zeroed, it
    // clears every set. Pid 0 in the header means the calling process.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    ::syscall(SYS_capset, &header, data);
}

TEST_F(LevelStoreTest, UnwritableFolderLeavesTheEarlierFileWhole) {
    SaveOk(Named("Cave"));
    const std::string before = ReadFile(In("Cave.json"));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The rights are dropped in a child so that the parent can still restore the folder. The child
    // reports through its exit code, since a gtest failure inside it would not reach the parent.
    if (child == 0) {
        DropFileRights();
        EditorLevelData other = Named("Cave");
        other.author = "never";
        std::string why;
        const bool saved = LevelStore::Save(folder, other, why);
        ::_exit(!saved && why.find("cannot write in") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save is refused with its reason";
    EXPECT_EQ(ReadFile(In("Cave.json")), before);

    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
    WriteFile(folder, "a file where the folder should be");
    std::string why;
    EXPECT_FALSE(LevelStore::Save(folder, Named("Cave"), why));
    EXPECT_NE(why.find("cannot be made"), std::string::npos) << why;
    fs::remove(folder);
    fs::create_directories(folder);
}

TEST_F(LevelStoreTest, NoFolderMeansNoLevelsAndNoSave) {
    EXPECT_TRUE(LevelStore::List("").empty());
    std::string why;
    // An empty folder path joined with a file name would mean the working directory, so it has to
    // be refused outright.
    EXPECT_FALSE(LevelStore::Save("", Named("Cave"), why));
    EXPECT_EQ(why, "there is no level folder");
}

}  // namespace
