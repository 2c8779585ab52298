#pragma once
// JSON for plain records. A record lists its fields once, in a member template that a writer and a
// reader both visit:
//
//     struct LevelsPart {
//         int aC = 0;
//         std::vector<std::string> lv;
//         template <class V> void Fields(V& v) { v("\xD0\xB0" "C", aC); v("lv", lv); }
//     };
//     std::string text = engine::json::Write(part);  // {"аC":0,"lv":[]}
//     bool ok = engine::json::Read(text, part);
//
// Writing keeps the declaration order and is compact. Reading is tolerant: a missing key keeps the
// field's current value; a value of the wrong type keeps it too and logs a warning; text that does
// not parse logs an error and leaves the record untouched. Keys are raw UTF-8, kept byte for byte.
//
// Field types: bool, the integer types, float, double, std::string, enums (as their integer value),
// Vec2 and Vec3 (as {"x":..,"y":..[,"z":..]}), nested records, std::vector<T> and
// std::map<std::string, T> of any of these.
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"

namespace engine::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Every JSON text from outside the program (data files, the store's records, remote values,
// payloads) is parsed through ParseText. Containers nested deeper than kMaxNesting levels are left
// out of the value: every recursive copy, comparison, dump and reader of a value would otherwise
// run out of stack on text such as 100,000 opening brackets.
inline constexpr int kMaxNesting = 128;
enum class ParseStatus {
    Ok,
    Broken,   // not JSON; `out` is untouched
    TooDeep,  // JSON, but nested too deep; `out` holds what reads, without the too-deep containers
};
// Parses without throwing or logging; `error` (when given) receives the reason of a failure.
ParseStatus ParseText(std::string_view text, Json& out, std::string* error = nullptr);
ParseStatus ParseText(std::string_view text, OrderedJson& out, std::string* error = nullptr);
// Adds a member that `object` does not hold yet, without looking for it (an ordered object looks
// through all of its members at each `[]`, which makes filling a large one quadratic).
void AppendNew(OrderedJson& object, std::string key, OrderedJson value);
// The number of nested levels of a value: 0 for a scalar, 1 for a flat array or object.
int NestingDepth(const Json& value);
int NestingDepth(const OrderedJson& value);

// Parse without throwing; on bad or too deeply nested text logs an error naming the fault and
// returns false, leaving `out` untouched.
bool Parse(std::string_view text, Json& out);
bool Parse(std::string_view text, OrderedJson& out);
// Reads and parses a whole file; false (logged) if it cannot be read or does not parse.
bool LoadFile(const std::string& path, Json& out);
// Compact text, raw UTF-8. Strings that are not valid UTF-8 are logged and written with U+FFFD.
std::string Dump(const OrderedJson& value);
std::string Dump(const Json& value);

namespace detail {
struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};
}  // namespace detail

template <class T>
concept Record = requires(T& t, detail::FieldProbe& probe) {
    t.Fields(probe);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// A float written as the double nearest its shortest decimal form, so 0.1f comes out as 0.1.
double FloatForJson(float f);
void WrongType(const std::string& path, const char* expected, const char* found);
void NotAnObject(const char* found);

template <class T>
OrderedJson ToValue(const T& v);

class Writer {
public:
    explicit Writer(OrderedJson& out) : out_(out) {}
    template <class F>
    void operator()(std::string_view key, const F& field) {
        out_[std::string(key)] = ToValue(field);
    }

private:
    OrderedJson& out_;
};

template <class T>
OrderedJson ToValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatForJson(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        OrderedJson o = OrderedJson::object();
        o["x"] = FloatForJson(v.x);
        o["y"] = FloatForJson(v.y);
        return o;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        OrderedJson o = OrderedJson::object();
        o["x"] = FloatForJson(v.x);
        o["y"] = FloatForJson(v.y);
        o["z"] = FloatForJson(v.z);
        return o;
    } else if constexpr (IsVector<T>::value) {
        OrderedJson a = OrderedJson::array();
        for (const auto& e : v) a.push_back(ToValue(e));
        return a;
    } else if constexpr (IsStringMap<T>::value) {
        OrderedJson o = OrderedJson::object();
        for (const auto& [k, e] : v) o[k] = ToValue(e);
        return o;
    } else {
        static_assert(Record<T>, "unsupported JSON field type");
        OrderedJson o = OrderedJson::object();
        Writer w(o);
        // Fields is one member template for reading and writing; the writer only reads the fields.
        const_cast<T&>(v).Fields(w);
        return o;
    }
}

template <class J, class T>
bool FromValue(const J& j, T& v, const std::string& path);

template <class J>
class Reader {
public:
    Reader(const J& object, std::string prefix) : object_(object), prefix_(std::move(prefix)) {}
    template <class F>
    void operator()(std::string_view key, F& field) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        FromValue(*it, field, prefix_ + std::string(key));
    }

private:
    const J& object_;
    std::string prefix_;
};

template <class I, class J>
bool ReadInteger(const J& j, I& v) {
    using Lim = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
        auto u = j.template get<uint64_t>();
        if (u > static_cast<uint64_t>(Lim::max())) return false;
        v = static_cast<I>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto s = j.template get<int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (s < static_cast<int64_t>(Lim::min()) || s > static_cast<int64_t>(Lim::max())) return false;
        } else {
            if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(Lim::max())) return false;
        }
        v = static_cast<I>(s);
        return true;
    }
    return false;
}

template <class F, class J>
bool ReadReal(const J& j, F& v) {
    if (!j.is_number()) return false;
    auto d = j.template get<double>();
    if constexpr (std::is_same_v<F, float>) {
        if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
    }
    v = static_cast<F>(d);
    return true;
}

// Reads one value into `v`; on a type mismatch logs a warning, leaves `v` as it was and returns false.
template <class J, class T>
bool FromValue(const J& j, T& v, const std::string& path) {
    const char* expected = nullptr;
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) {
            v = j.template get<bool>();
            return true;
        }
        expected = "boolean";
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (ReadInteger(j, raw)) {
            v = static_cast<T>(raw);
            return true;
        }
        expected = "integer";
    } else if constexpr (std::is_integral_v<T>) {
        if (ReadInteger(j, v)) return true;
        expected = "integer in range";
    } else if constexpr (std::is_floating_point_v<T>) {
        if (ReadReal(j, v)) return true;
        expected = "number in range";
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) {
            v = j.template get<std::string>();
            return true;
        }
        expected = "string";
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        if (j.is_object()) {
            Reader<J> r(j, path + ".");
            r("x", v.x);
            r("y", v.y);
            if constexpr (std::is_same_v<T, Vec3>) r("z", v.z);
            return true;
        }
        expected = "object";
    } else if constexpr (IsVector<T>::value) {
        if (j.is_array()) {
            T items;
            items.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                // An element of the wrong type stays default, so the others keep their positions.
                typename T::value_type item{};
                FromValue(j[i], item, path + "[" + std::to_string(i) + "]");
                items.push_back(std::move(item));
            }
            v = std::move(items);
            return true;
        }
        expected = "array";
    } else if constexpr (IsStringMap<T>::value) {
        if (j.is_object()) {
            T items;
            for (auto it = j.begin(); it != j.end(); ++it)
                FromValue(*it, items[it.key()], path + "." + it.key());
            v = std::move(items);
            return true;
        }
        expected = "object";
    } else {
        static_assert(Record<T>, "unsupported JSON field type");
        if (j.is_object()) {
            Reader<J> r(j, path + ".");
            v.Fields(r);
            return true;
        }
        expected = "object";
    }
    WrongType(path, expected, j.type_name());
    return false;
}
}  // namespace detail

template <Record T>
OrderedJson ToJson(const T& record) {
    return detail::ToValue(record);
}

// Tolerant read from a parsed value; false (logged) if the value is not an object.
template <Record T, class J>
bool FromJson(const J& value, T& record) {
    if (!value.is_object()) {
        detail::NotAnObject(value.type_name());
        return false;
    }
    detail::Reader<J> r(value, "");
    record.Fields(r);
    return true;
}

template <Record T>
std::string Write(const T& record) {
    return Dump(ToJson(record));
}

// False, with the record untouched, when the text does not parse or is not a JSON object.
template <Record T>
bool Read(std::string_view text, T& record) {
    Json value;
    return Parse(text, value) && FromJson(value, record);
}

template <Record T>
bool ReadFile(const std::string& path, T& record) {
    Json value;
    return LoadFile(path, value) && FromJson(value, record);
}

}  // namespace engine::json
