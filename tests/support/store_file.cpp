/*
 * Looks one key up in the preferences database through a read-only connection, giving an empty
 * string when any step fails.
 */
#include "store_file.h"

#include <sqlite3.h>

#include "engine/prefs.h"

namespace testing_support {

std::string ReadStoreFile(const std::string& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out;
    const std::string path = dir + "/" + engine::Prefs::kFileName;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                if (t) out.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            }
        }
        sqlite3_finalize(st);
    }
    // SQLite can hand back a handle even when opening fails, so the close sits outside the success
    // branch; closing null does nothing.
    sqlite3_close(db);
    return out;
}

}  // namespace testing_support
