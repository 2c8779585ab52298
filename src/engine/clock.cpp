/*
 * Converts between 100 ns tick counts, calendar fields and a 64-bit serial form, and answers what
 * time it is. Calendar work goes through std::chrono by shifting day counts between the year 1
 * origin and the Unix epoch. The current time comes from one shared state of optional overrides:
 * LocalNow and Advance both start from UtcNow, so a frozen instant reaches them too. The DateTime
 * constructor clamps, which lets the arithmetic here hand it results slightly out of range.
 */
#include "engine/clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"

namespace engine {
namespace {
using namespace std::chrono;

// kMaxTicks is about 3.16e18 and 2^62 about 4.61e18, so a valid tick count never reaches the two
// kind bits.
constexpr int64_t kTicksMask = (int64_t{1} << 62) - 1;
// The division is exact: 719162 days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

// Ticks are never negative in a DateTime, so the division rounds down to the day. Tick 0 gives day
// -719162 from the Unix epoch, which is 0001-01-01.
year_month_day CivilDate(int64_t ticks) {
    return year_month_day{sys_days{days{ticks / DateTime::kTicksPerDay - kUnixEpochDays}}};
}

// An empty field means the real value is used. The two are independent: the offset can be fixed
// while the time still runs.
struct ClockState {
    std::optional<int64_t> utcTicks;
    std::optional<int64_t> offsetSeconds;
};
// A function-local static is built on first use, so static initialisers elsewhere can call Clock
// in any order.
ClockState& S() {
    static ClockState s;
    return s;
}
// The variable exists for its initialiser, which registers the callback before main code needs it;
// nothing reads its value.
[[maybe_unused]] const int kResetRegistered = RunState::OnReset([] { Clock::ClearOverride(); });
}  // namespace

DateTime DateTime::FromYMDHMS(int year, int month, int day, int hour, int minute, int second, Kind kind) {
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not. A leap
    // second (60) is refused.
    if (year < 1 || year > 9999 || month < 1 || day < 1 || !ymd.ok() || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        char text[96];
        std::snprintf(text, sizeof text, "DateTime: invalid date or time %d-%d-%d %d:%d:%d", year, month, day,
                      hour, minute, second);
        Log::Error(text);
        return DateTime(0, kind);
    }
    int64_t dayIndex = sys_days{ymd}.time_since_epoch().count() + kUnixEpochDays;
    // dayIndex is 64-bit, which keeps the product from overflowing. 1970-01-02 00:00:01 gives
    // 719163 * 86400 + 1 = 62135683201.
    int64_t secs = dayIndex * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(secs * kTicksPerSecond, kind);
}

int64_t DateTime::ToBinary() const {
    // The shift is done unsigned because Local (2) lands in the sign bit; local serials therefore
    // come out negative.
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62));
}

DateTime DateTime::FromBinary(int64_t serial) {
    unsigned bits = static_cast<unsigned>(static_cast<uint64_t>(serial) >> 62);
    Kind kind = bits == 0 ? Kind::Unspecified : (bits == 1 ? Kind::Utc : Kind::Local);
    return DateTime(serial & kTicksMask, kind);
}

std::string DateTime::ToBinaryString() const { return std::to_string(ToBinary()); }

bool DateTime::FromBinaryString(std::string_view text, DateTime& out) {
    int64_t serial = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, serial);
    // from_chars accepts neither leading spaces nor a plus sign, and the end check refuses
    // trailing characters.
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    // Must come before FromBinary, whose clamping would turn an out-of-range serial into a
    // valid-looking date.
    if ((serial & kTicksMask) > kMaxTicks) return false;
    out = FromBinary(serial);
    return true;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Both operands lie within [-kMaxTicks, kMaxTicks] after the clamp, so the sum cannot overflow.
    int64_t t = ticks < -kMaxTicks ? -kMaxTicks : (ticks > kMaxTicks ? kMaxTicks : ticks);
    return DateTime(ticks_ + t, kind_);
}

DateTime DateTime::AddSeconds(double seconds) const {
    double t = std::round(seconds * static_cast<double>(kTicksPerSecond));
    // NaN fails both comparisons below and would reach the integer cast, so it leaves the time
    // unchanged. The comparisons keep infinities and huge values from that cast, which is
    // undefined outside the int64 range.
    if (std::isnan(t)) return *this;
    if (t > static_cast<double>(kMaxTicks)) return DateTime(kMaxTicks, kind_);
    if (t < -static_cast<double>(kMaxTicks)) return DateTime(0, kind_);
    return AddTicks(static_cast<int64_t>(t));
}

int DateTime::Year() const { return static_cast<int>(CivilDate(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day())); }

std::string DateTime::ToDisplayString() const {
    auto ymd = CivilDate(ticks_);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), Hour(), Minute(),
                  Second());
    return text;
}

DateTime Clock::UtcNow() {
    if (S().utcTicks) return DateTime(*S().utcTicks, DateTime::Kind::Utc);
    auto sinceEpoch =
        duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
    return DateTime(DateTime::kUnixEpochTicks + sinceEpoch.count(), DateTime::Kind::Utc);
}

DateTime Clock::LocalNow() { return ToLocal(UtcNow()); }

DateTime Clock::ToLocal(DateTime utc) {
    // An offset of 7200 s adds 72,000,000,000 ticks. WithKind only relabels the result, so the
    // shift has to come first.
    return utc.AddTicks(LocalOffsetSeconds(utc) * DateTime::kTicksPerSecond).WithKind(DateTime::Kind::Local);
}

int64_t Clock::LocalOffsetSeconds(DateTime utc) {
    if (S().offsetSeconds) return *S().offsetSeconds;
    std::time_t t =
        static_cast<std::time_t>((utc.Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    // The system applies its zone rules for this very instant, so daylight saving follows the date
    // asked about, not today's. On failure local time equals UTC.
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

void Clock::SetUtcOverride(DateTime utc) { S().utcTicks = utc.Ticks(); }

void Clock::Advance(double seconds) { S().utcTicks = UtcNow().AddSeconds(seconds).Ticks(); }

void Clock::SetLocalOffsetOverride(int64_t seconds) { S().offsetSeconds = seconds; }

// Reports the frozen instant only; an offset override alone leaves this false.
bool Clock::HasOverride() { return S().utcTicks.has_value(); }

void Clock::ClearOverride() { S() = ClockState{}; }

}  // namespace engine
