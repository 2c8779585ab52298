#pragma once
// The local level store: the folder "levels" in the data folder, one file "<levelName>.json" per
// level. Names are plain file names of a narrow alphabet (IsLevelNameAllowed), so no name reaches
// outside the folder; a save replaces a file whole or not at all.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/editor/EditorLevelData.h"

namespace tools::editor {

inline constexpr size_t kMaxListedFiles = 1000;
inline constexpr size_t kMaxLevelFileBytes = size_t{1} << 20;
inline constexpr size_t kMaxLevelNameLength = 64;

// 1 to 64 characters, each an ASCII letter, digit, space, '_', '-' or '.'; the first a letter or a
// digit, the last neither a space nor '.'.
bool IsLevelNameAllowed(std::string_view name);

class LevelStore {
public:
    // "<data folder>/levels", or the folder set for this process (tests); empty when the preferences
    // store runs in memory, which leaves the store without a folder.
    static std::string Folder();
    static void SetFolderForTests(std::string folder);

    struct Listed {
        EditorLevelData level;
        std::string path;
    };
    // The level files of the folder in bytewise name order: at most kMaxListedFiles "*.json" regular
    // files (symlinks are not followed) of at most kMaxLevelFileBytes each. A file that does not read
    // is logged by name and skipped, and so is a record whose levelName is not allowed.
    static std::vector<Listed> List(const std::string& folder);

    // Reads one level file under the same rules (a --level-file); false, logged, when it does not read.
    static bool ReadFile(const std::string& path, EditorLevelData& out);

    // Writes the record to "<folder>/<levelName>.json": a temporary file in the folder is written,
    // synced and renamed over the old one. False with the reason in `why` (the old file untouched)
    // when the name is not allowed or the folder cannot be written.
    static bool Save(const std::string& folder, const EditorLevelData& level, std::string& why);

    // The login name of the user running the game, empty when the system does not know it.
    static std::string LocalUserName();

    // Called after the temporary file is written and before it is renamed (tests stop a save there).
    static inline std::function<void()> beforeRename;
};

}  // namespace tools::editor
