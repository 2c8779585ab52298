/*
 * Turns a level record into one line of JSON and back. Writing appends the members by hand, so
 * their order and number format are fixed. Reading fetches each member through LevelReader as a
 * list of optionals, which keeps bad entries in place until the bad indexes of a whole group are
 * merged; the same indexes are then dropped from each of its lists, so entries that belong
 * together still share an index. The record is filled locally and moved to the caller at the end,
 * so a refused text leaves the caller's record untouched.
 */
#include "tools/editor/EditorLevelData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "engine/json_record.h"
#include "engine/kernel/log.h"

namespace tools::editor {

using engine::Log;
using Json = engine::json::Json;

// ---------------------------------------------------------------- writing

std::string FloatText(float f) {
    if (!std::isfinite(f)) f = 0;  // JSON has no text for them; callers keep them out
    // "-0" reads back as the integer 0, which has no sign.
    if (f == 0 && std::signbit(f)) return "-0.0";
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float,
    // whatever the locale. It writes no terminator, so the string is built from the range up to
    // end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

namespace {

std::string Text(const std::string& s) {
    // dump adds the quotes and escapes. The replace handler swaps invalid UTF-8 for the
    // replacement character, where the default handler would throw in the middle of a save.
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One Point overload per element type lets LineWriter::List write any of the record's lists with
// the same template.
std::string Point(Vec2 p) { return "{\"x\":" + FloatText(p.x) + ",\"y\":" + FloatText(p.y) + "}"; }
std::string Point(Vec3 p) {
    return "{\"x\":" + FloatText(p.x) + ",\"y\":" + FloatText(p.y) + ",\"z\":" + FloatText(p.z) + "}";
}
std::string Point(Quat q) {
    return "{\"x\":" + FloatText(q.x) + ",\"y\":" + FloatText(q.y) + ",\"z\":" + FloatText(q.z) +
           ",\"w\":" + FloatText(q.w) + "}";
}
std::string Point(float f) { return FloatText(f); }
std::string Point(int i) { return std::to_string(i); }

// Builds the object as plain text, member by member. It does not check names for duplicates or
// escape them, so they have to be plain literals.
class LineWriter {
public:
    template <class T>
    void List(const char* name, const std::vector<T>& items) {
        Key(name);
        out_ += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out_ += ',';
            out_ += Point(items[i]);
        }
        out_ += ']';
    }
    // The raw text goes in as it is, so it must already be valid JSON: a number, a Point or a
    // string that went through Text.
    void Value(const char* name, const std::string& raw) {
        Key(name);
        out_ += raw;
    }
    std::string Finish() { return out_ + "}\n"; }

private:
    void Key(const char* name) {
        // out_ starts as "{", so a length above 1 means a member has been written and a comma is
        // due.
        out_ += out_.size() > 1 ? ",\"" : "\"";
        out_ += name;
        out_ += "\":";
    }
    std::string out_ = "{";
};

}  // namespace

// The order of these calls is the order of members in the file. LevelFromText looks members up by
// the same names, so a renamed or added member has to change in both functions.
std::string LevelToText(const EditorLevelData& d) {
    LineWriter w;
    w.List("simplyDoorVector2s", d.simplyDoorVector2s);
    w.List("simplyDoorQuaternions", d.simplyDoorQuaternions);
    w.List("simplyDoorSize", d.simplyDoorSize);
    w.List("returnableDoorVector2s", d.returnableDoorVector2s);
    w.List("returnableDoorQuaternions", d.returnableDoorQuaternions);
    w.List("returnableDoorSize", d.returnableDoorSize);
    w.List("lavaVector2s", d.lavaVector2s);
    w.List("lavaCapacities", d.lavaCapacities);
    w.List("waterVector2s", d.waterVector2s);
    w.List("waterCapacities", d.waterCapacities);
    w.List("acidVector2s", d.acidVector2s);
    w.List("acidCapacities", d.acidCapacities);
    w.List("oilVector2s", d.oilVector2s);
    w.List("oilCapacities", d.oilCapacities);
    w.List("greenGazVector2s", d.greenGazVector2s);
    w.List("frozenGazVector2s", d.frozenGazVector2s);
    w.List("coinsVector2s", d.coinsVector2s);
    w.List("coinsQuaternions", d.coinsQuaternions);
    w.List("chestVector2s", d.chestVector2s);
    w.List("chestQuaternions", d.chestQuaternions);
    w.Value("backgroundVariant", std::to_string(d.backgroundVariant));
    w.Value("foregroundVariant", Text(d.foregroundVariant));
    w.Value("knightVector2", Point(d.knightVector2));
    w.Value("levelName", Text(d.levelName));
    w.List("pathPointVector2s", d.pathPointVector2s);
    w.List("pathPointType", d.pathPointType);
    w.List("pathPointLinks", d.pathPointLinks);
    w.List("wayLineVector3s", d.wayLineVector3s);
    w.List("deathballVector2s", d.deathballVector2s);
    w.List("cargoVector2s", d.cargoVector2s);
    w.List("enemyVector2s", d.enemyVector2s);
    w.List("enemyRatVector2s", d.enemyRatVector2s);
    w.Value("author", Text(d.author));
    return w.Finish();
}

// ---------------------------------------------------------------- reading

namespace {

// The float a JSON number stands for. The parser gives the double nearest the text; its nearest
// float can differ by one step from the float nearest the text, so the step whose shortest text
// reads as that same double wins (it is the float the writer wrote).
float FloatOf(double d) {
    const float f = static_cast<float>(d);
    // The plain conversion is tried first, then its lower and upper neighbours. The text 0.1, for
    // example, arrives as the double 0.1; the nearest float prints as "0.1", which reads back as
    // that double, so the first candidate is returned.
    for (float c : {f, std::nextafter(f, -INFINITY), std::nextafter(f, INFINITY)}) {
        const std::string s = FloatText(c);
        double back = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), back);
        if (ec == std::errc() && back == d) return c;
    }
    // Reached when the text has more digits than a float's shortest form, such as 0.12345678901:
    // no candidate reads back as that double, so the ordinary nearest float is used.
    return f;
}

// Positions are bounded by kMaxCoordinate; rotations and sizes pass bounded as false and need only
// fit a finite float. On failure out keeps its old value.
bool Coordinate(const Json& j, float& out, bool bounded = true) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The range is tested on the double, before narrowing, because converting a value outside
    // float's range is undefined. The limit itself is allowed: 100000 passes and 100000.5 does
    // not.
    if (!std::isfinite(d) || std::fabs(d) > (bounded ? kMaxCoordinate : std::numeric_limits<float>::max()))
        return false;
    out = FloatOf(d);
    return true;
}

// A missing key and a value of the wrong kind both give false. A point can therefore be half
// filled when its second member fails, and callers must discard it.
bool Member(const Json& j, const char* key, float& out, bool bounded = true) {
    auto it = j.find(key);
    return it != j.end() && Coordinate(*it, out, bounded);
}

bool Parse(const Json& j, Vec2& p) { return j.is_object() && Member(j, "x", p.x) && Member(j, "y", p.y); }
bool Parse(const Json& j, Vec3& p) {
    return j.is_object() && Member(j, "x", p.x) && Member(j, "y", p.y) && Member(j, "z", p.z);
}
bool Parse(const Json& j, Quat& q) {
    if (!j.is_object() || !Member(j, "x", q.x, false) || !Member(j, "y", q.y, false) ||
        !Member(j, "z", q.z, false) || !Member(j, "w", q.w, false))
        return false;
    // Four zeros describe no rotation. Any other quaternion passes with the length it was written
    // with, as nothing here normalises it.
    return q.x != 0 || q.y != 0 || q.z != 0 || q.w != 0;
}
bool Parse(const Json& j, float& f) { return Coordinate(j, f, false); }
// Accepts whole numbers from lo to hi, both included, and writes out only after the upper bound
// holds. A number held as floating point is refused even if its value is whole.
bool Integer(const Json& j, int lo, int hi, int& out) {
    if (!j.is_number_integer()) return false;  // also true for unsigned numbers
    // Large unsigned values are compared as unsigned, since reading them as int64 could wrap them
    // to negative numbers that look in range. The cast of hi relies on hi not being negative,
    // which holds for the callers here.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<int>(u);
        return out >= lo;
    }
    const auto s = j.get<std::int64_t>();
    if (s < lo || s > hi) return false;
    out = static_cast<int>(s);
    return true;
}

// Chooses the range Ints accepts: 0 to 9 for a capacity, 0 to 3 for a point type, the full int
// range for a link. Links stay that wide because a negative one, or one past the list, is legal
// and simply names no point.
enum class IntKind { Capacity, PointType, Link };

// Fetches members by name, logs what is wrong and returns an empty or zero value, so the caller
// needs no error path per member. It holds references to the root and the source name, and both
// must outlive it.
class LevelReader {
public:
    LevelReader(const Json& root, const std::string& source) : root_(root), source_(source) {}

    // A list member: its entries, each empty where it is out of shape (logged).
    template <class T>
    std::vector<std::optional<T>> List(const char* name) {
        std::vector<std::optional<T>> out;
        size_t n = 0;
        const Json* a = Array(name, n);
        if (!a) return out;
        // Every slot starts empty and a bad entry stays so at its own index; skipping it here
        // would shift the later entries away from their partners.
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            T v{};
            if (Parse((*a)[i], v))
                out[i] = v;
            else
                OutOfShape(name, i);
        }
        return out;
    }
    // Works like List, but the accepted range depends on kind, which the element type alone could
    // not tell.
    std::vector<std::optional<int>> Ints(const char* name, IntKind kind) {
        std::vector<std::optional<int>> out;
        size_t n = 0;
        const Json* a = Array(name, n);
        if (!a) return out;
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            int v = 0;
            const bool ok = kind == IntKind::Capacity    ? Integer((*a)[i], 0, 9, v)
                            : kind == IntKind::PointType ? Integer((*a)[i], 0, 3, v)
                                                         : Integer((*a)[i], std::numeric_limits<int>::min(),
                                                                   std::numeric_limits<int>::max(), v);
            if (ok)
                out[i] = v;
            else
                OutOfShape(name, i);
        }
        return out;
    }
    std::string Text(const char* name) {
        const Json* s = Find(name, "a text", &Json::is_string);
        if (!s) return {};
        std::string v = s->get<std::string>();
        if (v.size() > kMaxTextBytes) {
            // The cut must not split a UTF-8 character, so it moves back while the first dropped
            // byte is a continuation byte. If a two-byte character fills bytes 255 and 256, byte
            // 256 is a continuation, the cut becomes 255 and the whole character goes.
            size_t cut = kMaxTextBytes;
            while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80) --cut;
            v.resize(cut);
            Log::Error(source_ + ": " + name + " is longer than " + std::to_string(kMaxTextBytes) +
                       " bytes; the rest is dropped");
        }
        return v;
    }
    int Int(const char* name) {
        const Json* j = Find(name, "an integer", &Json::is_number_integer);
        int v = 0;
        // Integer leaves v alone when the number does not fit, so the 0 it started with is
        // returned.
        if (j && !Integer(*j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
            Log::Error(source_ + ": " + name + " is out of range; read as 0");
        return v;
    }
    Vec2 OnePoint(const char* name) {
        const Json* j = Find(name, "a point", &Json::is_object);
        Vec2 p;
        if (j && !Parse(*j, p)) {
            Log::Error(source_ + ": " + name + " is out of shape; read as (0, 0)");
            // x may already have been stored when y failed; the reset keeps half a point from
            // getting through.
            p = {};
        }
        return p;
    }

private:
    // A list member and how many of its entries are read.
    const Json* Array(const char* name, size_t& n) {
        const Json* a = Find(name, "an array", &Json::is_array);
        if (!a) return nullptr;
        n = a->size();
        if (n > kMaxListEntries) {
            Log::Error(source_ + ": " + name + " has " + std::to_string(n) + " entries; only the first " +
                       std::to_string(kMaxListEntries) + " are read");
            // Each list is cut at the same limit, so the lists of a group still match index by
            // index after the cut.
            n = kMaxListEntries;
        }
        return a;
    }
    // The predicate is one of Json's own type tests, passed as a member pointer. The result points
    // into root_ and is null when the member is missing or of the wrong type, after logging which.
    const Json* Find(const char* name, const char* what, bool (Json::*test)() const noexcept) {
        auto it = root_.find(name);
        if (it == root_.end()) {
            Log::Error(source_ + ": member " + name + " is missing; read as empty");
            return nullptr;
        }
        if (!((*it).*test)()) {
            Log::Error(source_ + ": member " + name + " is not " + what + "; read as empty");
            return nullptr;
        }
        return &*it;
    }
    void OutOfShape(const char* name, size_t i) {
        Log::Error(source_ + ": " + name + "[" + std::to_string(i) + "] is out of shape; it and its partners are left out");
    }
    const Json& root_;
    const std::string& source_;
};

// Adds the indexes of the list's empty entries to a set shared by the group, so an index bad in
// two lists is counted once.
template <class T>
void Bad(const std::vector<std::optional<T>>& list, std::set<size_t>& bad) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) bad.insert(i);
}

// Copies the entries whose index is not in bad, in their old order. It dereferences without a
// check, so bad must contain at least the empty indexes of this very list.
template <class T>
std::vector<T> Keep(const std::vector<std::optional<T>>& list, const std::set<size_t>& bad) {
    std::vector<T> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (!bad.count(i)) out.push_back(*list[i]);
    return out;
}

// Merges the bad indexes of lists with different element types. With a position bad at 1 and a
// size bad at 3 the result is {1, 3}, and each list of the group then loses both entries.
template <class... L>
std::set<size_t> BadOf(const L&... lists) {
    std::set<size_t> bad;
    (Bad(lists, bad), ...);
    return bad;
}

}  // namespace

bool LevelFromText(std::string_view text, EditorLevelData& out, const std::string& source) {
    Json root;
    std::string why;
    const auto status = engine::json::ParseText(text, root, &why);
    if (status == engine::json::ParseStatus::Broken) {
        Log::Error(source + ": not a level file (" + why + ")");
        return false;
    }
    // Too much nesting is no reason to refuse the file; reading goes on with the values that were
    // kept.
    if (status == engine::json::ParseStatus::TooDeep)
        Log::Error(source + ": " + why + "; the deeper values are left out");
    if (!root.is_object()) {
        Log::Error(source + ": not a level file (the text is not a JSON object)");
        return false;
    }
    LevelReader r(root, source);
    EditorLevelData d;

    // The three lists describe one object per index, so they must be filtered with one common set.
    // Filtering each by itself would pair a position with another object's rotation or size.
    auto pins = [&](const char* at, const char* rot, const char* size, std::vector<Vec2>& p, std::vector<Quat>& q,
                    std::vector<float>& s) {
        auto lp = r.List<Vec2>(at);
        auto lq = r.List<Quat>(rot);
        auto ls = r.List<float>(size);
        const auto bad = BadOf(lp, lq, ls);
        p = Keep(lp, bad);
        q = Keep(lq, bad);
        s = Keep(ls, bad);
    };
    pins("simplyDoorVector2s", "simplyDoorQuaternions", "simplyDoorSize", d.simplyDoorVector2s,
         d.simplyDoorQuaternions, d.simplyDoorSize);
    pins("returnableDoorVector2s", "returnableDoorQuaternions", "returnableDoorSize", d.returnableDoorVector2s,
         d.returnableDoorQuaternions, d.returnableDoorSize);

    // Same scheme for a position and its capacity: one bad half removes the pair.
    auto emitters = [&](const char* at, const char* cap, std::vector<Vec2>& p, std::vector<int>& c) {
        auto lp = r.List<Vec2>(at);
        auto lc = r.Ints(cap, IntKind::Capacity);
        const auto bad = BadOf(lp, lc);
        p = Keep(lp, bad);
        c = Keep(lc, bad);
    };
    emitters("lavaVector2s", "lavaCapacities", d.lavaVector2s, d.lavaCapacities);
    emitters("waterVector2s", "waterCapacities", d.waterVector2s, d.waterCapacities);
    emitters("acidVector2s", "acidCapacities", d.acidVector2s, d.acidCapacities);
    emitters("oilVector2s", "oilCapacities", d.oilVector2s, d.oilCapacities);

    // These lists have no partners, so just their own bad entries are dropped.
    auto alone = [&](const char* at, std::vector<Vec2>& p) {
        auto lp = r.List<Vec2>(at);
        p = Keep(lp, BadOf(lp));
    };
    alone("greenGazVector2s", d.greenGazVector2s);
    alone("frozenGazVector2s", d.frozenGazVector2s);

    auto turned = [&](const char* at, const char* rot, std::vector<Vec2>& p, std::vector<Quat>& q) {
        auto lp = r.List<Vec2>(at);
        auto lq = r.List<Quat>(rot);
        const auto bad = BadOf(lp, lq);
        p = Keep(lp, bad);
        q = Keep(lq, bad);
    };
    turned("coinsVector2s", "coinsQuaternions", d.coinsVector2s, d.coinsQuaternions);
    turned("chestVector2s", "chestQuaternions", d.chestVector2s, d.chestQuaternions);

    d.backgroundVariant = r.Int("backgroundVariant");
    d.foregroundVariant = r.Text("foregroundVariant");
    d.knightVector2 = r.OnePoint("knightVector2");
    d.levelName = r.Text("levelName");

    {
        auto lp = r.List<Vec2>("pathPointVector2s");
        auto lt = r.Ints("pathPointType", IntKind::PointType);
        auto ll = r.Ints("pathPointLinks", IntKind::Link);
        const auto bad = BadOf(lp, lt, ll);
        d.pathPointVector2s = Keep(lp, bad);
        d.pathPointType = Keep(lt, bad);
        d.pathPointLinks = Keep(ll, bad);
        // With nothing left out the positions have not moved, and the links stay exactly as read.
        if (!bad.empty()) {
            // Links are positions in the point list: the points left out move the later ones down,
            // and a link to a point left out names none.
            for (int& link : d.pathPointLinks) {
                // Links count positions in the list as read, so the test uses lp.size() and not
                // the shorter filtered list. Links outside it are left unchanged.
                if (link < 0 || static_cast<size_t>(link) >= lp.size()) continue;
                if (bad.count(static_cast<size_t>(link))) {
                    link = -1;
                    continue;
                }
                // The link drops by the number of removed points before it. With points 1 and 4
                // left out of six, link 3 has one removed point before it and becomes 2, link 5
                // becomes 3, link 0 stays and link 4 was set to -1 above.
                link -= static_cast<int>(std::distance(bad.begin(), bad.lower_bound(static_cast<size_t>(link))));
            }
        }
    }
    {
        auto lw = r.List<Vec3>("wayLineVector3s");
        d.wayLineVector3s = Keep(lw, BadOf(lw));
    }
    alone("deathballVector2s", d.deathballVector2s);
    alone("cargoVector2s", d.cargoVector2s);
    alone("enemyVector2s", d.enemyVector2s);
    alone("enemyRatVector2s", d.enemyRatVector2s);
    d.author = r.Text("author");
    out = std::move(d);
    return true;
}

}  // namespace tools::editor
