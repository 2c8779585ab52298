#pragma once
// Reading and writing the serialised fields of components and assets.
//
//   void Serialize(engine::Archive& ar) override {
//       ar("speed", speed);
//       ar("target", target);        // Ref<T>: {"ref": <id in the same file>}
//       ar("door", doorTemplate);    // TemplateRef: "Templates/Door"
//       ar("data", levelData);       // AssetRef<T>: "LevelData/Level_1"
//       ar("onOpen", onOpen);        // PersistentEvent: [{"target": {"ref": 4}, "method": "Open"}]
//   }
//
// Reads are tolerant: a missing key keeps the default; a value of the wrong type, or a number outside
// the field's range, keeps it too and is logged once, naming the file, the object and the field. Plain records used as fields declare `void Serialize(engine::Archive&)` the same way.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/kernel/asset.h"
#include "engine/kernel/json_number.h"
#include "engine/math.h"
#include "engine/kernel/object.h"

namespace engine {

template <class... Args>
class PersistentEvent;

// Maps the ids used inside one data file to the objects made from it (and back, when writing).
struct LoadContext {
    std::unordered_map<std::int64_t, Object*> byFileId;
    std::unordered_map<std::uint64_t, std::int64_t> fileIdOf;  // live id -> file id (writing)
    std::string source;                                         // file name, for messages
    std::string object;                                         // what is being read, for messages
    Object* Resolve(const nlohmann::json& j) const;
};

class Archive {
public:
    using json = nlohmann::json;
    Archive(bool reading, json& data, LoadContext* ctx, std::string prefix = {})
        : reading_(reading), data_(data), ctx_(ctx), prefix_(std::move(prefix)) {}
    bool reading() const { return reading_; }
    bool writing() const { return !reading_; }
    json& data() { return data_; }
    LoadContext* context() const { return ctx_; }

    template <class T>
    void operator()(const char* key, T& value) {
        if (reading_) {
            const json* found = Field(key);
            if (!found) return;
            if (!ReadAt(*found, value, prefix_ + key)) WrongType(key, *found);
        } else {
            Write(Slot(key), value);
        }
    }

    // A number that sizes or counts something: a value outside [lo, hi] keeps the field as it was,
    // with one error, as a value of the wrong type does.
    template <class T>
    void operator()(const char* key, T& value, T lo, T hi) {
        static_assert(std::is_arithmetic_v<T>);
        if (!reading_) {
            Write(Slot(key), value);
            return;
        }
        const json* found = Field(key);
        if (!found) return;
        T v{};
        if (!ReadAt(*found, v, prefix_ + key)) WrongType(key, *found);
        else if (v < lo || v > hi) OutOfRange(key, *found, std::to_string(lo), std::to_string(hi));
        else value = v;
    }

    // Value conversions, also used by plain records and the level editor. A value of the wrong
    // type, or a number outside the field's range, reads as false and leaves `v` as it was.
    template <class T>
    bool Read(const json& j, T& v) { return ReadAt(j, v, prefix_); }
    template <class T>
    void Write(json& j, const T& v);

    // Logs the one error of a field (`key` of this archive) that keeps its default: the file, the
    // object and the field.
    void WrongType(const std::string& key, const json& found) const;
    void OutOfRange(const std::string& key, const json& found, const std::string& lo, const std::string& hi) const;

private:
    // The field `key` of the record being read; null when it is missing or null (or the record is
    // not an object). The field `key` of the record being written.
    const json* Field(const char* key) const;
    json& Slot(const char* key);
    template <class T>
    bool ReadAt(const json& j, T& v, const std::string& path);
    bool reading_;
    json& data_;
    LoadContext* ctx_;
    std::string prefix_;  // "outer." inside a nested record, for messages
};

namespace detail {
template <class T, class = void>
struct HasSerialize : std::false_type {};
template <class T>
struct HasSerialize<T, std::void_t<decltype(std::declval<T&>().Serialize(std::declval<Archive&>()))>>
    : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
template <class T> struct IsAssetRef : std::false_type {};
template <class T> struct IsAssetRef<AssetRef<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class T> struct IsMap<std::map<std::string, T>> : std::true_type {};
template <class T> struct IsPersistentEvent : std::false_type {};
template <class... A> struct IsPersistentEvent<PersistentEvent<A...>> : std::true_type {};

// `count` numbers from the start of an array of at least `count` entries (more are ignored).
bool ReadFloats(const nlohmann::json& j, float* out, size_t count);
// The named numbers of an object; a missing one keeps its value, a present one must be a number
// (on false some may have been written).
bool ReadNamedFloats(const nlohmann::json& j, std::initializer_list<std::pair<const char*, float*>> fields);
bool ReadColor(const nlohmann::json& j, Color& c);
bool ReadQuat(const nlohmann::json& j, Quat& q);
Object* AdaptRef(Object* o, const std::type_info& want, bool (*accept)(Object*));
// "<source>: <object>: field '<field>' has a value of the wrong type (<type>); default kept"
void FieldError(const std::string& source, const std::string& object, const std::string& field,
                const nlohmann::json& found);

// The plain field types (numbers, strings, vectors, colours, template references), read and written
// in archive.cpp once rather than in every file that serialises a component. A read that does not
// fit the type returns false and leaves `v` as it was.
#define LF_ARCHIVE_PLAIN_TYPES(X)                                                                    \
    X(bool) X(char) X(signed char) X(unsigned char) X(short) X(unsigned short) X(int) X(unsigned)     \
    X(long) X(unsigned long) X(long long) X(unsigned long long) X(float) X(double) X(long double)     \
    X(std::string) X(Vec2) X(Vec3) X(Vec4) X(Color) X(Quat) X(Rect) X(TemplateRef)
#define LF_ARCHIVE_DECLARE(T)                            \
    bool ReadPlain(const nlohmann::json& j, T& v);       \
    void WritePlain(nlohmann::json& j, const T& v);
LF_ARCHIVE_PLAIN_TYPES(LF_ARCHIVE_DECLARE)
#undef LF_ARCHIVE_DECLARE
// An enumeration's number: an integer that fits its underlying type.
#define LF_ARCHIVE_DECLARE(T) bool ReadInteger(const nlohmann::json& j, T& v);
LF_ARCHIVE_DECLARE(char) LF_ARCHIVE_DECLARE(signed char) LF_ARCHIVE_DECLARE(unsigned char)
LF_ARCHIVE_DECLARE(short) LF_ARCHIVE_DECLARE(unsigned short) LF_ARCHIVE_DECLARE(int)
LF_ARCHIVE_DECLARE(unsigned) LF_ARCHIVE_DECLARE(long) LF_ARCHIVE_DECLARE(unsigned long)
LF_ARCHIVE_DECLARE(long long) LF_ARCHIVE_DECLARE(unsigned long long)
#undef LF_ARCHIVE_DECLARE
template <class T>
inline constexpr bool kPlainField = std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                                    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                    std::is_same_v<T, Vec4> || std::is_same_v<T, Color> ||
                                    std::is_same_v<T, Quat> || std::is_same_v<T, Rect> ||
                                    std::is_same_v<T, TemplateRef>;
}  // namespace detail

template <class T>
bool Archive::ReadAt(const json& j, T& v, const std::string& path) {
    if constexpr (detail::kPlainField<T>) {
        return detail::ReadPlain(j, v);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!detail::ReadInteger(j, raw)) return false;
        v = static_cast<T>(raw);
        return true;
    } else if constexpr (detail::IsAssetRef<T>::value) {
        if (!j.is_string()) return false;
        v.SetPath(j.get<std::string>());
        return true;
    } else if constexpr (detail::IsRef<T>::value) {
        using U = typename detail::IsRef<T>::type;
        if (!ctx_) return false;
        Object* o = ctx_->Resolve(j);
        if (!o) return j.is_object() || j.is_number();  // a dangling id reads as none
        o = detail::AdaptRef(o, typeid(U), [](Object* x) { return dynamic_cast<U*>(x) != nullptr; });
        v = Ref<U>(dynamic_cast<U*>(o));
        return static_cast<bool>(v);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) return false;
        T out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            bool ok;
            if constexpr (detail::HasSerialize<typename T::value_type>::value)
                ok = ReadAt(j[i], item, path + "[" + std::to_string(i) + "]");
            else
                ok = ReadAt(j[i], item, path);
            if (!ok) return false;
            out.push_back(std::move(item));
        }
        v = std::move(out);
        return true;
    } else if constexpr (detail::IsMap<T>::value) {
        if (!j.is_object()) return false;
        T out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type item{};
            if (!ReadAt(it.value(), item, path + "." + it.key())) return false;
            out.emplace(it.key(), std::move(item));
        }
        v = std::move(out);
        return true;
    } else if constexpr (detail::IsPersistentEvent<T>::value) {
        return v.ReadFrom(j, ctx_);
    } else if constexpr (detail::HasSerialize<T>::value) {
        if (!j.is_object()) return false;
        Archive sub(true, const_cast<json&>(j), ctx_, path.empty() ? std::string() : path + ".");
        v.Serialize(sub);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
        return false;
    }
}

template <class T>
void Archive::Write(json& j, const T& v) {
    if constexpr (detail::kPlainField<T>) {
        detail::WritePlain(j, v);
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::int64_t>(v);
    } else if constexpr (detail::IsAssetRef<T>::value) {
        j = v.path();
    } else if constexpr (detail::IsRef<T>::value) {
        std::uint64_t id = v.get() ? v.id() : 0;
        if (id == 0) { j = nullptr; return; }
        if (ctx_) {
            auto it = ctx_->fileIdOf.find(id);
            if (it != ctx_->fileIdOf.end()) { j = json{{"ref", it->second}}; return; }
        }
        j = json{{"live", id}};  // outside the written tree: keep pointing at the live object
    } else if constexpr (detail::IsVector<T>::value) {
        j = json::array();
        for (auto& e : v) {
            json item;
            Write(item, e);
            j.push_back(std::move(item));
        }
    } else if constexpr (detail::IsMap<T>::value) {
        j = json::object();
        for (auto& [k, e] : v) Write(j[k], e);
    } else if constexpr (detail::IsPersistentEvent<T>::value) {
        v.WriteTo(j, ctx_);
    } else if constexpr (detail::HasSerialize<T>::value) {
        j = json::object();
        Archive sub(false, j, ctx_);
        const_cast<T&>(v).Serialize(sub);
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

}  // namespace engine

#include "engine/kernel/persistent_event.h"
