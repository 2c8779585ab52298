/*
 * Keeps typed preferences in a map and stores them in one SQLite table. Open reads the table into
 * the map, getters and setters touch only the map, and Save writes the changed keys back in one
 * transaction. A damaged file is moved aside and a fresh one started in its place. Without a
 * usable file the connection stays null and everything works from memory. Saves can be put on
 * hold, and are then made when the outermost hold is released.
 */
#include "engine/prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include "engine/clock.h"
#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"

// Beyond what prefs.h says: every entry that still reads in a damaged file is copied into the fresh
// store (the log says what could not be read), and a single entry that does not read as an int,
// float or string (another type, a blob) is kept aside as text under "<key>_corrupt" before anything
// can write over it.
namespace engine {
namespace {
namespace fs = std::filesystem;

using Value = std::variant<int32_t, float, std::string>;
// The order must follow the alternatives of Value, because Save picks the name by index. ReadRow
// compares against the same three words, so a changed name makes old rows unreadable.
constexpr const char* kTypeNames[] = {"int", "float", "string"};  // by Value's index

// The default state is the memory-only store: a null db means that nothing reaches a file.
struct PrefsState {
    std::map<std::string, Value> values;
    // Whether a key here is written or deleted is decided at save time: present in values means
    // write, absent means delete.
    std::set<std::string> dirty;  // written or deleted since the last save
    bool cleared = false;         // DeleteAll since the last save
    sqlite3* db = nullptr;
    std::string dataDir;
    std::string path;
};
// Built on first use, so static initialisers elsewhere can reach it in any order.
PrefsState& S() {
    static PrefsState s;
    return s;
}
// A run-state reset closes the store and drops changes not yet saved.
[[maybe_unused]] const int kResetRegistered = RunState::OnReset([] { Prefs::OpenInMemory(); });

// Finalises its statement at the end of the scope. A failed prepare leaves a null statement, which
// sqlite3_finalize accepts; the code is kept so that the caller can tell damage from a busy file.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Open acts on the difference: Damaged moves the file away and starts again, Unavailable leaves it
// where it is and falls back to memory.
enum class LoadResult { Ok, Damaged, Unavailable };

// Damage is what the file says about itself; anything else (locked, no permission, disk full)
// leaves the file alone.
LoadResult Classify(int rc) {
    // Extended codes carry the primary one in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? LoadResult::Damaged
                                                                 : LoadResult::Unavailable;
}

// Adds the row to values only when the type name and the stored type agree; otherwise it returns
// false and leaves values alone.
bool ReadRow(sqlite3_stmt* row, std::map<std::string, Value>& values) {
    auto text = [row](int col) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
        // The length comes from SQLite, so text with NUL bytes inside survives. It is asked for
        // after the text, since fetching the text may convert the value and change its size.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(row, col))) : std::string();
    };
    // SQLite allows NULL in a TEXT primary key, so the key's type is checked too.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    std::string key = text(0), type = text(1);
    int storage = sqlite3_column_type(row, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(row, 2);
        // 2147483648 is refused rather than wrapped to a negative number.
        if (v < INT32_MIN || v > INT32_MAX) return false;
        values[key] = static_cast<int32_t>(v);
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        // A whole number stored as an integer is accepted here, so 3 reads as 3.0.
        values[key] = static_cast<float>(sqlite3_column_double(row, 2));
    } else if (type == "string" && storage == SQLITE_TEXT) {
        values[key] = text(2);
    } else {
        return false;
    }
    return true;
}

// A row that does not read as one of our values, as raw text (a blob's bytes as they are), so that
// it can be kept aside before its key is written over.
std::string RawText(sqlite3_stmt* row, int col) {
    if (sqlite3_column_type(row, col) == SQLITE_BLOB) {
        auto p = static_cast<const char*>(sqlite3_column_blob(row, col));
        // An empty blob comes back as a null pointer and becomes an empty string.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(row, col))) : std::string();
    }
    // SQLite converts numbers to text here, so an integer 42 becomes "42"; NULL becomes an empty
    // string.
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(row, col))) : std::string();
}

// Carries results from Load to Open. The salvaged rows need a place of their own because a failing
// Load empties its values.
struct LoadExtras {
    std::vector<std::pair<std::string, std::string>> unread;  // key and raw value of unreadable rows
    std::map<std::string, Value> salvaged;                    // what still reads in a damaged file
    std::string salvageStop;                                  // why reading the damaged file stopped
};

// Reads every row it can of the table; the first error ends the reading and is returned.
int ReadRows(sqlite3* db, std::map<std::string, Value>& values, LoadExtras* extras, const std::string& path) {
    Statement rows(db, "SELECT key, type, value FROM prefs");
    if (!rows.Ok()) return rows.PrepareCode();
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        // Good rows stay in values even if a later step fails, which is what makes salvaging part
        // of a damaged table possible.
        if (ReadRow(rows.get(), values)) continue;
        // A single unreadable entry is left in the file as it is, and kept aside under a key of its own.
        const std::string key = RawText(rows.get(), 0);
        Log::Error("Prefs: skipped unreadable entry \"" + key + "\" in " + path);
        if (extras) extras->unread.emplace_back(key, RawText(rows.get(), 2));
    }
    // The normal end of the rows is turned into SQLITE_OK, so callers have one success code to
    // test.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The table must be exactly prefs(key TEXT PRIMARY KEY, type, value).
bool SchemaMatches(sqlite3* db, int& rc) {
    // False has two meanings, told apart by rc: SQLITE_OK says the table was read but has another
    // layout, anything else is the error that stopped the reading.
    Statement columns(db, "SELECT name, pk FROM pragma_table_info('prefs')");
    if (!columns.Ok()) {
        rc = columns.PrepareCode();
        return false;
    }
    std::map<std::string, int> found;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
        found[reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0))] =
            sqlite3_column_int(columns.get(), 1);
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    // pk is 1 for the single primary key column and 0 for the others. A missing or additional
    // column fails the comparison; declared types are not looked at.
    return found == std::map<std::string, int>{{"key", 1}, {"type", 0}, {"value", 0}};
}

// Opens the store file and reads it whole. On failure the connection is closed again.
LoadResult Load(const std::string& path, sqlite3*& db, std::map<std::string, Value>& values,
                std::string& why, LoadExtras& extras) {
    values.clear();
    // The create flag makes a new file when there is none, which Open relies on after moving a
    // damaged one away.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The reason is taken as a string, so SQLite's message is copied before the connection that
    // owns it closes. sqlite3_close_v2 is needed because a Statement may still be alive in the
    // calling scope; the connection then lingers until that statement is finalised.
    auto fail = [&](LoadResult result, std::string reason) {
        why = std::move(reason);
        sqlite3_close_v2(db);
        db = nullptr;
        values.clear();
        return result;
    };
    // The handle can be null when SQLite couldn't allocate it, so the text then comes from the
    // code alone.
    if (rc != SQLITE_OK) return fail(LoadResult::Unavailable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Waits up to two seconds for another connection's lock before reporting the file as busy.
    sqlite3_busy_timeout(db, 2000);

    {
        Statement check(db, "PRAGMA quick_check");
        rc = check.PrepareCode();
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(Classify(rc), sqlite3_errmsg(db));
        // A sound file gives the single row "ok"; otherwise the first row of the report is used.
        std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict != "ok") {
            // The report can run to many lines; its start says enough for the log.
            for (char& ch : verdict)
                if (ch == '\n') ch = ' ';
            if (verdict.size() > 120) verdict = verdict.substr(0, 120) + "...";
            // Damage in one place often leaves the rows themselves readable: what reads is copied
            // into the fresh store.
            extras.salvaged.clear();
            // Without extras, unreadable rows are only logged. Rows read before an error are kept,
            // and salvageStop notes why the rest is missing.
            const int readRc = ReadRows(db, extras.salvaged, nullptr, path);
            if (readRc != SQLITE_OK) extras.salvageStop = sqlite3_errstr(readRc);
            return fail(LoadResult::Damaged, "integrity check: " + verdict);
        }
    }
    // Creates the table in a new file. An existing table is left as it is whatever its columns,
    // hence the layout check that follows.
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"))
        return fail(Classify(sqlite3_errcode(db)), sqlite3_errmsg(db));
    if (!SchemaMatches(db, rc))
        return fail(rc == SQLITE_OK ? LoadResult::Damaged : Classify(rc),
                    rc == SQLITE_OK ? "table prefs has another layout" : sqlite3_errmsg(db));

    // Open passes the same extras to a second Load, so rows noted by the first are dropped.
    // salvageStop is left alone because Open still reports it.
    extras.unread.clear();
    rc = ReadRows(db, values, &extras, path);
    if (rc != SQLITE_OK) return fail(Classify(rc), sqlite3_errmsg(db));
    return LoadResult::Ok;
}

// Renames the damaged file, and any journal beside it, to a name not yet taken.
bool MoveAside(const std::string& path, std::string& aside) {
    DateTime now = Clock::LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    std::string base = path + ".damaged-" + stamp;
    std::error_code ec;
    aside = base;
    // Tries the plain name, then "-1", "-2" and so on. symlink_status doesn't follow links, so a
    // dangling link also counts as taken.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return false;
    // A journal left beside a new store would be played back into it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) return false;
    }
    return true;
}

// Marks the key as changed even when the value is the same as before.
void Write(const std::string& key, Value value) {
    S().values[key] = std::move(value);
    S().dirty.insert(key);
}

// Doesn't convert between types: a key stored as a float and asked for as an int gives the
// default, as a missing key does.
template <class T>
T Get(const std::string& key, const T& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : defaultValue;
}
}  // namespace

std::string Prefs::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules call for an absolute path, so a relative one is passed over in favour of HOME.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "lornfield").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "lornfield").string();
    // With neither variable usable the result is empty, which Open answers by staying in memory.
    return {};
}

// False means memory only, not unusable: getters and setters work either way.
bool Prefs::Open(const std::string& dataDir) {
    // Closes the store open before, without saving its pending changes.
    OpenInMemory();
    if (dataDir.empty()) {
        Log::Error("Prefs: no data folder; preferences are kept in memory only");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("Prefs: cannot create data folder " + dataDir + " (" + ec.message() +
                   "); preferences are kept in memory only");
        return false;
    }
    std::string path = (fs::path(dataDir) / kFileName).string();
    auto& s = S();
    std::string why;
    LoadExtras extras;
    LoadResult result = Load(path, s.db, s.values, why, extras);
    std::map<std::string, Value> salvaged;
    if (result == LoadResult::Damaged) {
        salvaged = std::move(extras.salvaged);
        std::string aside;
        // Load has already closed the connection, so the file can be renamed and a new one made at
        // the same path.
        if (!MoveAside(path, aside)) {
            Log::Error("Prefs: store file " + path + " is damaged (" + why +
                       ") and cannot be moved aside; preferences are kept in memory only");
            return false;
        }
        Log::Error("Prefs: store file " + path + " is damaged (" + why + "); moved it to " + aside +
                   " and started a fresh store");
        result = Load(path, s.db, s.values, why, extras);
    }
    if (result != LoadResult::Ok) {
        Log::Error("Prefs: cannot use store file " + path + " (" + why +
                   "); preferences are kept in memory only");
        return false;
    }
    // Set only on success, so DataDir stays empty for a memory-only store.
    s.dataDir = dataDir;
    s.path = path;
    bool changed = false;
    // Also entered when no row was copied but reading stopped early, so that the loss is logged.
    if (!salvaged.empty() || !extras.salvageStop.empty()) {
        const size_t copied = salvaged.size();
        // Going through Write marks the rows as changed; the fresh file holds none of them until
        // the Save below.
        for (auto& [key, value] : salvaged) Write(key, std::move(value));
        changed = copied > 0;
        Log::Error("Prefs: copied " + std::to_string(copied) + " entries that still read from the damaged store" +
                   (extras.salvageStop.empty() ? std::string()
                                               : "; reading it stopped at an error (" + extras.salvageStop +
                                                     "), so entries after that point are lost"));
    }
    for (auto& [key, raw] : extras.unread) {
        // Kept aside before anything writes the key: "<key>_corrupt", or "_corrupt_2" and so on.
        std::string aside = key + "_corrupt";
        bool kept = false;
        // For "volume" this tries "volume_corrupt", then "volume_corrupt_2" and on to
        // "volume_corrupt_1000", stopping at a free name or at one that already holds the same
        // text. The unreadable row stays in the file and turns up at each Open, so without that
        // comparison it would be copied again every time.
        for (int n = 2; HasKey(aside) && !kept && n <= 1000; ++n) {
            kept = GetString(aside) == raw;
            if (!kept) aside = key + "_corrupt_" + std::to_string(n);
        }
        if (kept) continue;
        // True only when the loop ran out of numbers with its last name taken as well.
        if (HasKey(aside)) {
            Log::Error("Prefs: no free key to keep the unreadable entry \"" + key + "\" aside");
            continue;
        }
        Write(aside, raw);
        changed = true;
        Log::Error("Prefs: the unreadable entry \"" + key + "\" is kept as text under \"" + aside + "\"");
    }
    // If saves are on hold, this only notes the request.
    if (changed) Save();
    return true;
}

// Drops unsaved changes; a caller who wants them has to call Save first.
void Prefs::Close() {
    auto& s = S();
    if (s.db) sqlite3_close_v2(s.db);
    s = PrefsState{};
}

void Prefs::OpenInMemory() { Close(); }
bool Prefs::IsOpen() { return S().db != nullptr; }
const std::string& Prefs::DataDir() { return S().dataDir; }

bool Prefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }
int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) { return Get(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int32_t value) { Write(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Write(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Write(key, value); }

// The key is marked even if it wasn't in the map; deleting an absent row does no harm.
void Prefs::DeleteKey(const std::string& key) {
    S().values.erase(key);
    S().dirty.insert(key);
}

void Prefs::DeleteAll() {
    S().values.clear();
    // Earlier changes no longer matter once the whole table is to be emptied. Keys set after this
    // are marked again and written after the emptying.
    S().dirty.clear();
    S().cleared = true;
}

bool Prefs::HasUnsavedChanges() { return S().cleared || !S().dirty.empty(); }

namespace {
// Kept apart from PrefsState so that closing or reopening the store doesn't end a hold.
struct SaveHold {
    int depth = 0;
    bool asked = false;
};
SaveHold& Hold() {
    static SaveHold h;
    return h;
}
[[maybe_unused]] const int kHoldReset = RunState::OnReset([] { Hold() = SaveHold{}; });
}  // namespace

void Prefs::HoldSaves() { ++Hold().depth; }
bool Prefs::SavesHeld() { return Hold().depth > 0; }

// Holds nest, and only the last release saves. After two holds and one Save, the first release
// brings depth from 2 to 1 and returns true; the second brings it to 0 and makes the one real
// save. A release without a hold does nothing.
bool Prefs::ReleaseSaves(bool saveAnyway) {
    SaveHold& h = Hold();
    if (h.depth == 0) return true;
    h.asked = h.asked || saveAnyway;
    if (--h.depth > 0) return true;
    const bool save = h.asked;
    // Cleared before saving, so a failed save doesn't carry the request over to the next hold.
    h.asked = false;
    return save ? Save() : true;
}

// True can also mean that the save was put off by a hold or that there is no file to write to;
// false means SQLite reported a failure.
bool Prefs::Save() {
    if (Hold().depth > 0) {
        Hold().asked = true;
        return true;
    }
    auto& s = S();
    if (!s.db || !HasUnsavedChanges()) {
        // In memory-only mode the marks are cleared too, so HasUnsavedChanges turns false although
        // nothing was stored.
        s.dirty.clear();
        s.cleared = false;
        return true;
    }
    // Takes the write lock at the start, so a competing writer is met before anything is changed.
    bool ok = Exec(s.db, "BEGIN IMMEDIATE");
    // Has to come before the writes below, or it would delete the rows they add.
    if (ok && s.cleared) ok = Exec(s.db, "DELETE FROM prefs");
    {
        // Both statements are prepared once and reused for the changed keys. The block ends before
        // COMMIT, so they are finalised by then.
        Statement put(s.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
        Statement del(s.db, "DELETE FROM prefs WHERE key = ?1");
        ok = ok && put.Ok() && del.Ok();
        for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
            const std::string& key = *it;
            auto found = s.values.find(key);
            sqlite3_stmt* st = found == s.values.end() ? del.get() : put.get();
            // SQLITE_STATIC means SQLite doesn't copy the text. The strings live in dirty and
            // values, which don't change until the statement has run.
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (found != s.values.end()) {
                const Value& v = found->second;
                sqlite3_bind_text(st, 2, kTypeNames[v.index()], -1, SQLITE_STATIC);
                if (auto i = std::get_if<int32_t>(&v)) sqlite3_bind_int(st, 3, *i);
                if (auto f = std::get_if<float>(&v)) sqlite3_bind_double(st, 3, *f);
                if (auto t = std::get_if<std::string>(&v))
                    sqlite3_bind_text(st, 3, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
            }
            ok = sqlite3_step(st) == SQLITE_DONE;
            // A statement must be reset before it can be bound again; clearing the bindings also
            // lets go of the pointers to this key's strings.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
    if (ok) ok = Exec(s.db, "COMMIT");
    if (!ok) {
        Log::Error("Prefs: saving to " + s.path + " failed (" + sqlite3_errmsg(s.db) +
                   "); the changes are kept for the next save");
        // SQLite ends the transaction by itself after some errors, and a failed BEGIN never opened
        // one; ROLLBACK is sent only while one is open.
        if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
        return false;
    }
    // Reached only after COMMIT. On the failure path the marks stay, so the next Save tries the
    // same changes again.
    s.dirty.clear();
    s.cleared = false;
    return true;
}

}  // namespace engine
