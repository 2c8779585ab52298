// The out-of-line half of the archive: key lookups and the plain field types. Compiled here once, so
// that a component's Serialize instantiates no JSON code for its numbers, strings and vectors.
#include "engine/kernel/archive.h"

namespace engine {

// The pointer leads into the document itself, so it holds only while that element stays in place.
// Because null counts as missing, an empty reference that was written as null keeps the field's
// default on reading, without an error.
const Archive::json* Archive::Field(const char* key) const {
    if (!data_.is_object()) return nullptr;
    auto it = data_.find(key);
    if (it == data_.end() || it->is_null()) return nullptr;
    return &*it;
}

// A default-constructed json becomes an object on the first call here, so writers can start from
// an empty value. A key that exists already is overwritten.
Archive::json& Archive::Slot(const char* key) { return data_[key]; }

namespace detail {
namespace {
using json = nlohmann::json;

template <class T>
bool ReadNumber(const json& j, T& v) {
    // NumberFrom does not accept bool as a target, hence this branch. Integers are taken as flags,
    // so 0 is false and 2 is true, while 1.0 is a float and does not read.
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) { v = j.get<bool>(); return true; }
        if (j.is_number_integer()) { v = j.get<std::int64_t>() != 0; return true; }
        return false;
    } else {
        return NumberFrom(j, v);
    }
}

// Exactly four numbers in an array, into a record of four floats.
template <class T>
bool ReadFour(const json& j, T& v) {
    float f[4];
    // ReadFloats ignores extra entries, so the exact size has to be checked here: five numbers are
    // refused.
    if (!j.is_array() || j.size() != 4 || !ReadFloats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
}  // namespace

// Reads go through the range checks of NumberFrom: 300 into an unsigned char fails, and 2.7 into
// an int gives 2.
#define LF_ARCHIVE_NUMBER(T)                                                 \
    bool ReadPlain(const json& j, T& v) { return ReadNumber(j, v); }         \
    void WritePlain(json& j, const T& v) { j = v; }
LF_ARCHIVE_NUMBER(bool) LF_ARCHIVE_NUMBER(char) LF_ARCHIVE_NUMBER(signed char)
LF_ARCHIVE_NUMBER(unsigned char) LF_ARCHIVE_NUMBER(short) LF_ARCHIVE_NUMBER(unsigned short)
LF_ARCHIVE_NUMBER(int) LF_ARCHIVE_NUMBER(unsigned) LF_ARCHIVE_NUMBER(long) LF_ARCHIVE_NUMBER(unsigned long)
LF_ARCHIVE_NUMBER(long long) LF_ARCHIVE_NUMBER(unsigned long long) LF_ARCHIVE_NUMBER(float)
LF_ARCHIVE_NUMBER(double) LF_ARCHIVE_NUMBER(long double)
#undef LF_ARCHIVE_NUMBER

#define LF_ARCHIVE_INTEGER(T) \
    bool ReadInteger(const json& j, T& v) { return j.is_number_integer() && NumberFrom(j, v); }
LF_ARCHIVE_INTEGER(char) LF_ARCHIVE_INTEGER(signed char) LF_ARCHIVE_INTEGER(unsigned char)
LF_ARCHIVE_INTEGER(short) LF_ARCHIVE_INTEGER(unsigned short) LF_ARCHIVE_INTEGER(int)
LF_ARCHIVE_INTEGER(unsigned) LF_ARCHIVE_INTEGER(long) LF_ARCHIVE_INTEGER(unsigned long)
LF_ARCHIVE_INTEGER(long long) LF_ARCHIVE_INTEGER(unsigned long long)
#undef LF_ARCHIVE_INTEGER

bool ReadPlain(const json& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}
void WritePlain(json& j, const std::string& v) { j = v; }

bool ReadPlain(const json& j, Vec2& v) {
    // An object is read over a default Vec2, so a component it does not name takes the default,
    // not the field's old value. The array form needs y to lie directly after x.
    Vec2 out = j.is_object() ? Vec2{} : v;
    bool ok = j.is_array() ? ReadFloats(j, &out.x, 2) : ReadNamedFloats(j, {{"x", &out.x}, {"y", &out.y}});
    if (ok) v = out;
    return ok;
}
void WritePlain(json& j, const Vec2& v) { j = json::array({v.x, v.y}); }

bool ReadPlain(const json& j, Vec3& v) {
    Vec3 out{};
    // Two numbers are enough and leave z at its default: [4, 5] sets x and y only. A single number
    // fails in ReadFloats.
    bool ok = j.is_array() ? ReadFloats(j, &out.x, j.size() > 2 ? 3 : 2)
                           : ReadNamedFloats(j, {{"x", &out.x}, {"y", &out.y}, {"z", &out.z}});
    if (ok) v = out;
    return ok;
}
void WritePlain(json& j, const Vec3& v) { j = json::array({v.x, v.y, v.z}); }

bool ReadPlain(const json& j, Vec4& v) { return ReadFour(j, v); }
void WritePlain(json& j, const Vec4& v) { j = json::array({v.x, v.y, v.z, v.w}); }

bool ReadPlain(const json& j, Color& v) { return ReadColor(j, v); }
void WritePlain(json& j, const Color& v) { j = json::array({v.r, v.g, v.b, v.a}); }

bool ReadPlain(const json& j, Quat& v) { return ReadQuat(j, v); }
// Four numbers, because ReadQuat takes an array of three as Euler angles.
void WritePlain(json& j, const Quat& v) { j = json::array({v.x, v.y, v.z, v.w}); }

bool ReadPlain(const json& j, Rect& v) { return ReadFour(j, v); }
void WritePlain(json& j, const Rect& v) { j = json::array({v.x, v.y, v.width, v.height}); }

bool ReadPlain(const json& j, TemplateRef& v) {
    if (!j.is_string()) return false;
    // Only the path is stored; nothing is loaded here.
    v.path = j.get<std::string>();
    return true;
}
void WritePlain(json& j, const TemplateRef& v) { j = v.path; }

}  // namespace detail
}  // namespace engine
