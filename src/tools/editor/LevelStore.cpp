/*
 * Turns level records into JSON files in one folder and back. Reading goes through a single
 * checked path, whether one file is asked for or the whole folder is listed, and its failures are
 * logged here; a save instead hands its reason back as text. The functions share no open state:
 * the caller passes the folder in, and only the test override of the default folder lasts between
 * calls.
 */
#include "tools/editor/LevelStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/kernel/log.h"
#include "engine/prefs.h"

namespace tools::editor {

using engine::Log;
namespace fs = std::filesystem;

namespace {
std::string& FolderOverride() {
    static std::string f;
    return f;
}

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string Errno() { return std::strerror(errno); }

// Reads a regular file (not through a symlink) of at most kMaxLevelFileBytes.
bool ReadSmallFile(const std::string& path, std::string& text, std::string& why) {
    // With O_NOFOLLOW a link as the last path component fails with ELOOP, which gets its own
    // message below. O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the type
    // check then turns the pipe away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : "it cannot be opened (" + Errno() + ")";
        return false;
    }
    struct stat st {};
    // The type and size are asked of the open descriptor, not of the path, so they describe the
    // very file that is read even if the name is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxLevelFileBytes) {
        ::close(fd);
        why = "it is larger than 1 MiB";
        return false;
    }
    text.clear();
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "reading failed (" + Errno() + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // The file may grow after its size was taken, so the limit is applied again to what has
        // arrived; the text passes it by one buffer at most.
        if (text.size() > kMaxLevelFileBytes) {
            ::close(fd);
            why = "it is larger than 1 MiB";
            return false;
        }
    }
    ::close(fd);
    return true;
}

// A write may take fewer bytes than offered, so each round goes on from `done`. An empty text
// writes nothing and succeeds.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool IsLevelNameAllowed(std::string_view name) {
    if (name.empty() || name.size() > kMaxLevelNameLength) return false;
    for (char c : name)
        if (!IsAlnum(c) && c != ' ' && c != '_' && c != '-' && c != '.') return false;
    // The length test above makes front() and back() valid. "a.b" passes, while "..", ".a" and
    // "a." fail.
    return IsAlnum(name.front()) && name.back() != ' ' && name.back() != '.';
}

std::string LevelStore::Folder() {
    if (!FolderOverride().empty()) return FolderOverride();
    const std::string& data = engine::Prefs::DataDir();
    return data.empty() ? std::string() : (fs::path(data) / "levels").string();
}

void LevelStore::SetFolderForTests(std::string folder) { FolderOverride() = std::move(folder); }

bool LevelStore::ReadFile(const std::string& path, EditorLevelData& out) {
    std::string text, why;
    if (!ReadSmallFile(path, text, why)) {
        Log::Error("Level file " + path + " is skipped: " + why);
        return false;
    }
    // Parsed into a local record, so `out` keeps its old value when the text does not read.
    EditorLevelData level;
    if (!LevelFromText(text, level, "Level file " + path)) return false;
    out = std::move(level);
    return true;
}

std::vector<LevelStore::Listed> LevelStore::List(const std::string& folder) {
    std::vector<Listed> out;
    if (folder.empty()) return out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;  // no level saved yet
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test leaves out a file called just ".json". A temporary file left by a
        // stopped save has a further suffix after ".json", so it is not listed.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) names.push_back(name);
    }
    if (ec) Log::Error("Level folder " + folder + " cannot be read in full: " + ec.message());
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxListedFiles) {
        Log::Error("Level folder " + folder + " holds " + std::to_string(names.size()) + " level files; only the first " +
                   std::to_string(kMaxListedFiles) + " are listed");
        // Cut after sorting, so the names decide which files stay, not the order the directory
        // gives them in. Files past the cut are not opened.
        names.resize(kMaxListedFiles);
    }
    for (const std::string& name : names) {
        const std::string path = (fs::path(folder) / name).string();
        Listed item;
        if (!ReadFile(path, item.level)) continue;
        // The name inside the record counts, not the file's: Save builds its target from
        // levelName, so a record "a" read from "b.json" is saved to "a.json".
        if (!IsLevelNameAllowed(item.level.levelName)) {
            Log::Error("Level file " + path + " is skipped: its levelName is not an allowed level name");
            continue;
        }
        item.path = path;
        out.push_back(std::move(item));
    }
    return out;
}

bool LevelStore::Save(const std::string& folder, const EditorLevelData& level, std::string& why) {
    if (!IsLevelNameAllowed(level.levelName)) {
        why = "the level name is not allowed (1 to 64 letters, digits, spaces, '_', '-' or '.')";
        return false;
    }
    if (folder.empty()) {
        why = "there is no level folder";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Replaces any error left by create_directories; whether a directory is there in the end
    // decides.
    const fs::path dir = fs::weakly_canonical(folder, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        why = "the level folder " + folder + " cannot be made";
        return false;
    }
    const fs::path target = dir / (level.levelName + ".json");
    if (target.parent_path() != dir) {
        why = "the level name leaves the level folder";
        return false;
    }
    std::string temp = (dir / ("." + level.levelName + ".json.XXXXXX")).string();
    // mkstemp fills in the X characters within `temp`, so the later calls use the real name. The
    // file lies in the target's own folder because rename cannot cross file systems.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = "cannot write in " + dir.string() + " (" + Errno() + ")";
        return false;
    }
    // Synced before the rename, so that after a crash the level's name does not stand for data
    // that never reached the disk.
    const bool written = WriteAll(fd, LevelToText(level)) && ::fsync(fd) == 0;
    // Taken at once, because close and unlink may change errno.
    const std::string writeError = Errno();
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        why = "writing " + temp + " failed (" + writeError + ")";
        return false;
    }
    ::chmod(temp.c_str(), 0644);
    if (beforeRename) beforeRename();
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        why = "cannot replace " + target.string() + " (" + Errno() + ")";
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the directory makes the rename itself last. A failure here is not reported, as the
    // new file is already in place.
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string LevelStore::LocalUserName() {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    // An unknown user also returns 0 but leaves `found` null, so both are tested. The name points
    // into `buf` and is copied into the returned string.
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return {};
}

}  // namespace tools::editor
