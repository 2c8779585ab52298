#pragma once
// The preferences store: a key/value store of ints, floats and strings, as a device keeps for an
// app. The values in memory are the truth: a write is seen by every later read at once, and reaches
// the file only at Save(), which writes every change since the last Save as one SQLite transaction,
// so a crash keeps either all of a save or none of it.
//
// Without Open() (tests, tools) the store lives in memory only. A store file that is not a
// readable store (not a database, corrupt, wrong table) is moved aside as
// "prefs.sqlite3.damaged-YYYYMMDD-HHMMSS", logged, and a fresh store is started; it is never
// overwritten.
#include <cstdint>
#include <string>

namespace engine {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // `$XDG_DATA_HOME/lornfield` (when absolute), else `$HOME/.local/share/lornfield`;
    // empty if neither is set.
    static std::string DefaultDataDir();
    // Creates the folder if needed and loads the store file in it, replacing the values in memory.
    // False (logged) if no file store could be used; the store then works in memory only.
    static bool Open(const std::string& dataDir);
    // Closes the file and forgets every value. Does not save: the game saves before it quits.
    static void Close();
    // Closes any file and starts an empty store that lives in memory only.
    static void OpenInMemory();
    static bool IsOpen();                 // a file store is in use
    static const std::string& DataDir();  // empty in memory only

    static bool HasKey(const std::string& key);
    // A key that is missing or holds another type gives the default.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the changes since the last Save in one transaction. False (logged) if the transaction
    // failed; the changes are then kept for the next Save.
    static bool Save();
    static bool HasUnsavedChanges();

    // While a hold is open, Save() only notes that a save was asked for: everything written meanwhile
    // reaches the file together, in the one transaction that closing the outermost hold makes (when
    // a save was asked for or `saveAnyway`). Holds nest; closing returns that save's result (true
    // when no save was made).
    static void HoldSaves();
    static bool ReleaseSaves(bool saveAnyway = false);
    static bool SavesHeld();
};

}  // namespace engine
