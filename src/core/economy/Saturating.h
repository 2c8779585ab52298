#pragma once
// Counts that grow saturate at the int limits instead of wrapping around: a stored count near the
// limit (a saved record, a grant) must never turn into its opposite.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace saturating {
inline int32_t Clamp(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
inline int32_t Add(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) + b); }
inline int32_t Mul(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) * b); }
// A real number as an int, clamped into the int range (NaN reads 0): the conversion of a float at
// or beyond the limits is undefined.
inline int32_t FromReal(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}
}  // namespace saturating
