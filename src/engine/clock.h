#pragma once
// Calendar time: a DateTime value counted in 100 ns ticks since 0001-01-01 00:00:00 (proleptic
// Gregorian calendar), and the wall clock that game code reads through Clock, which tests and
// headless runs can freeze and move by hand.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A span between two DateTimes, in ticks.
struct TimeSpan {
    int64_t ticks = 0;
    double TotalSeconds() const { return static_cast<double>(ticks) / 1e7; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }
};

class DateTime {
public:
    enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

    constexpr DateTime() = default;
    // Ticks outside [0, kMaxTicks] are clamped into it.
    explicit constexpr DateTime(int64_t ticks, Kind kind = Kind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    // An invalid date or time of day is logged and gives MinValue (with the given kind).
    static DateTime FromYMDHMS(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               Kind kind = Kind::Unspecified);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr Kind GetKind() const { return kind_; }
    constexpr DateTime WithKind(Kind kind) const { return DateTime(ticks_, kind); }

    // The 64-bit serial form: the low 62 bits hold the ticks, the top two bits the kind
    // (01 UTC, 10 local, 00 unspecified). A local value keeps the ticks of its own wall clock.
    int64_t ToBinary() const;
    // The kind bits 11 read as local. Ticks beyond kMaxTicks are clamped.
    static DateTime FromBinary(int64_t serial);
    // The serial as decimal text, the form the save records keep.
    std::string ToBinaryString() const;
    // False (and `out` unchanged) unless the whole text is one decimal integer whose ticks are in range.
    static bool FromBinaryString(std::string_view text, DateTime& out);

    // Arithmetic keeps the kind; results are clamped to [MinValue, MaxValue].
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

    // Midnight at the start of the same day, same kind.
    constexpr DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>(ticks_ / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(ticks_ / (60 * kTicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / 10'000 % 1000); }

    // "2026-12-26 01:42:00": for fields that are shown or logged, never read back.
    std::string ToDisplayString() const;

    // Order and equality look at the ticks only, not the kind.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }
    friend constexpr TimeSpan operator-(const DateTime& a, const DateTime& b) {
        return {a.ticks_ - b.ticks_};
    }

private:
    int64_t ticks_ = 0;
    Kind kind_ = Kind::Unspecified;
};

// The wall clock. By default it reads the system clock; an override freezes it at a chosen UTC
// instant, which Advance then moves. Local time is UTC plus the machine's offset from UTC at that
// instant (or an overriding offset), with the local kind.
class Clock {
public:
    static DateTime UtcNow();
    static DateTime LocalNow();
    // The local wall-clock time of a UTC instant.
    static DateTime ToLocal(DateTime utc);
    static int64_t LocalOffsetSeconds(DateTime utc);

    static void SetUtcOverride(DateTime utc);  // the kind is set to UTC
    // Moves the overriding time on; without an override, freezes the clock at the real now first.
    static void Advance(double seconds);
    static void SetLocalOffsetOverride(int64_t seconds);
    static bool HasOverride();
    // Back to the system clock and the machine's own offset.
    static void ClearOverride();
};

}  // namespace engine
