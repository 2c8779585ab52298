#pragma once
// Checks on a stored "saveGame" record before its values reach the services, so that a record read
// is one the game can play.
//
// - SalvageMembers reads a record whose text as a whole does not parse member by member: one bad
//   token (a number beyond any range, NaN, an invalid UTF-8 byte, a NUL, a lone surrogate) costs
//   only the member that holds it.
// - RepairRecord checks every count of the record and of the services' parts (each part's fields
//   against its record's declared types, and the counts against their ranges): a value that does
//   not read, or lies outside its range, is removed, so that its field reads as missing (its
//   default), and the other fields of the part are kept. A part that was changed is written anew.
//
// Each finding is named ("rC.r[0].q", "lM[1].lC", "tlP"); the caller logs them and keeps the text
// as read aside before anything is written over it.
#include <string>
#include <string_view>
#include <vector>

#include "core/rig/SaveLoad.h"
#include "engine/json_record.h"

namespace save_check {
// The largest member of a newer version (a key this version does not know) that is kept and written
// back; a larger one is dropped (logged), so that no save has to rewrite it.
inline constexpr size_t kMaxUnknownMemberBytes = 64 * 1024;

struct Dropped {
    std::string key;     // printable form of the member's key
    std::string reason;  // why its value does not read
};
// For a text shaped as a JSON object: `out` receives every member whose key and value read (a
// repeated key keeps its first place and last value, as the whole-text reader does), `dropped` the
// others. False when the text is not shaped as an object at all.
bool SalvageMembers(std::string_view text, engine::json::OrderedJson& out, std::vector<Dropped>& dropped,
                    bool& tooDeep);

// Repairs `record` in place; returns the names of the values removed or reset.
std::vector<std::string> RepairRecord(SaveLoad::SaveInfoPS& record);
}  // namespace save_check
