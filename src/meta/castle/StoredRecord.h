#pragma once
// Reading the castle's stored records strictly. The preferences store can be edited by hand on a
// desktop, so a record only counts when every field it holds has the declared type: a value of
// another type, an integer out of its range or text that is not JSON fails the whole record, and
// the caller treats the key as absent (after logging an error that names it). A missing field keeps
// its default, as a record written by an older version would need.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/clock.h"
#include "engine/json_record.h"

namespace castle {

class StrictReader {
public:
    StrictReader(const engine::json::Json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    template <class T>
    void operator()(const char* name, T& value) {
        if (!error_.empty()) return;
        auto it = object_.find(name);
        if (it == object_.end()) return;
        if (!ReadValue(*it, value, path_ + name) && error_.empty()) error_ = path_ + name + " has the wrong type";
    }

private:
    template <class T>
    bool ReadValue(const engine::json::Json& j, T& value, const std::string& path) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return false;
            value = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadValue(j, raw, path)) return false;
            value = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return false;
            const auto v = j.get<std::int64_t>();
            if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return false;
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return false;
            value = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return false;
            value = static_cast<T>(j.get<double>());
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return false;
            value = j.get<std::string>();
            return true;
        } else if constexpr (requires { typename T::value_type; value.push_back(typename T::value_type{}); }) {
            if (!j.is_array()) return false;
            T out;
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type item{};
                if (!ReadValue(j[i], item, path + "[" + std::to_string(i) + "]")) return false;
                out.push_back(std::move(item));
            }
            value = std::move(out);
            return true;
        } else {
            if (!j.is_object()) return false;
            StrictReader inner(j, path + ".", error_);
            value.Fields(inner);
            return error_.empty();
        }
    }

    const engine::json::Json& object_;
    std::string path_;
    std::string& error_;
};

// Reads `text` into `record`; false with `error` set (and `record` untouched) when it is not a JSON
// object or a field does not read.
template <class T>
bool ReadStrict(std::string_view text, T& record, std::string& error) {
    engine::json::Json value;
    std::string why;
    if (engine::json::ParseText(text, value, &why) != engine::json::ParseStatus::Ok) {
        error = "not JSON" + (why.empty() ? std::string() : " (" + why + ")");
        return false;
    }
    if (!value.is_object()) {
        error = "not a JSON object";
        return false;
    }
    T out = record;
    error.clear();
    StrictReader reader(value, "", error);
    out.Fields(reader);
    if (!error.empty()) return false;
    record = std::move(out);
    return true;
}

// Stored date-times are the decimal text of the 64-bit serial; empty text is the earliest
// date-time. False for any other text that is not such a serial.
inline bool ReadStoredTime(const std::string& text, engine::DateTime& out) {
    if (text.empty()) {
        out = engine::DateTime::MinValue();
        return true;
    }
    return engine::DateTime::FromBinaryString(text, out);
}

// Seconds from `from` to `to`, never below 0: a clock set back counts as no time passed.
inline double ElapsedSeconds(engine::DateTime from, engine::DateTime to) {
    const double s = (to - from).TotalSeconds();
    return s > 0 ? s : 0;
}

// "YYYY-MM-DD HH:MM:SS" in UTC, and back; the form does not depend on the device's culture.
std::string UtcText(engine::DateTime utc);
bool ParseUtcText(const std::string& text, engine::DateTime& out);

}  // namespace castle
