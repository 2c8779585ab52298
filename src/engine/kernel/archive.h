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
            if (!data_.is_object()) return;
            auto it = data_.find(key);
            if (it == data_.end() || it->is_null()) return;
            if (!ReadAt(*it, value, prefix_ + key)) WrongType(key, *it);
        } else {
            Write(data_[key], value);
        }
    }

    // A number that sizes or counts something: a value outside [lo, hi] keeps the field as it was,
    // with one error, as a value of the wrong type does.
    template <class T>
    void operator()(const char* key, T& value, T lo, T hi) {
        static_assert(std::is_arithmetic_v<T>);
        if (!reading_) {
            Write(data_[key], value);
            return;
        }
        if (!data_.is_object()) return;
        auto it = data_.find(key);
        if (it == data_.end() || it->is_null()) return;
        T v{};
        if (!ReadAt(*it, v, prefix_ + key)) WrongType(key, *it);
        else if (v < lo || v > hi) OutOfRange(key, *it, std::to_string(lo), std::to_string(hi));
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
}  // namespace detail

template <class T>
bool Archive::ReadAt(const json& j, T& v, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) { v = j.get<bool>(); return true; }
        if (j.is_number_integer()) { v = j.get<std::int64_t>() != 0; return true; }
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!j.is_number_integer() || !detail::NumberFrom(j, raw)) return false;
        v = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return detail::NumberFrom(j, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        Vec2 out = j.is_object() ? Vec2{} : v;
        bool ok = j.is_array() ? detail::ReadFloats(j, &out.x, 2) : detail::ReadNamedFloats(j, {{"x", &out.x}, {"y", &out.y}});
        if (ok) v = out;
        return ok;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        Vec3 out{};
        bool ok = j.is_array() ? detail::ReadFloats(j, &out.x, j.size() > 2 ? 3 : 2)
                               : detail::ReadNamedFloats(j, {{"x", &out.x}, {"y", &out.y}, {"z", &out.z}});
        if (ok) v = out;
        return ok;
    } else if constexpr (std::is_same_v<T, Vec4>) {
        float f[4];
        if (!j.is_array() || j.size() != 4 || !detail::ReadFloats(j, f, 4)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    } else if constexpr (std::is_same_v<T, Color>) {
        return detail::ReadColor(j, v);
    } else if constexpr (std::is_same_v<T, Quat>) {
        return detail::ReadQuat(j, v);
    } else if constexpr (std::is_same_v<T, Rect>) {
        float f[4];
        if (!j.is_array() || j.size() != 4 || !detail::ReadFloats(j, f, 4)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (!j.is_string()) return false;
        v.path = j.get<std::string>();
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
    if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::int64_t>(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        j = json::array({v.x, v.y});
    } else if constexpr (std::is_same_v<T, Vec3>) {
        j = json::array({v.x, v.y, v.z});
    } else if constexpr (std::is_same_v<T, Vec4>) {
        j = json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (std::is_same_v<T, Color>) {
        j = json::array({v.r, v.g, v.b, v.a});
    } else if constexpr (std::is_same_v<T, Quat>) {
        j = json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (std::is_same_v<T, Rect>) {
        j = json::array({v.x, v.y, v.width, v.height});
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        j = v.path;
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
