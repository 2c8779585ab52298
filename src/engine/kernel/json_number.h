#pragma once
// Numbers of data files read into C++ types without an undefined conversion: a value outside the
// target type's range (1e300 into an int or a float, -1 into an unsigned) does not read, instead of
// reading as a wrapped or undefined value. A fractional number read into an integer is truncated
// toward zero, as a cast would.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine::detail {

template <class T, class J>
bool NumberFrom(const J& j, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.template get<std::uint64_t>();
        if constexpr (std::is_integral_v<T>)
            if (u > static_cast<std::uint64_t>(L::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const std::int64_t s = j.template get<std::int64_t>();
        if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            if (s < static_cast<std::int64_t>(L::min()) || s > static_cast<std::int64_t>(L::max())) return false;
        } else if constexpr (std::is_integral_v<T>) {
            if (s < 0 || static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(L::max())) return false;
        }
        out = static_cast<T>(s);
        return true;
    }
    if (!j.is_number_float()) return false;
    const double d = j.template get<double>();
    if (!std::isfinite(d)) return false;
    if constexpr (std::is_integral_v<T>) {
        // Both bounds are powers of two, exact in a double: [min, max + 1).
        const double t = std::trunc(d);
        const double upper = 2.0 * static_cast<double>(L::max() / 2 + 1);
        if (t < static_cast<double>(L::min()) || t >= upper) return false;
        out = static_cast<T>(t);
    } else {
        if (std::fabs(d) > static_cast<double>(L::max())) return false;
        out = static_cast<T>(d);
    }
    return true;
}

}  // namespace engine::detail
