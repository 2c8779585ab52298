/*
 * Checks the DateTime value type and the Clock that hands out current times. A DateTime is a tick
 * count from the start of year 1, ten million ticks to the second, plus a kind: UTC, local or
 * unspecified. The tests go from known tick values through the 64-bit binary form and its text to
 * calendar fields and arithmetic, and end with the clock under an override and under a changed
 * time zone.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/kernel/log.h"

namespace engine {
namespace {
using Kind = DateTime::Kind;

// The clock override and the log capture are static state shared by the whole process, so both are
// reset before and after each test. Echo is off while a test runs because some of them provoke log
// messages on purpose.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::ClearOverride();
        Log::SetEcho(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Clock::ClearOverride();
        Log::StopCapture();
        Log::SetEcho(true);
    }
};

TEST_F(ClockTest, KnownTicks) {
    EXPECT_EQ(DateTime::FromYMDHMS(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime::FromYMDHMS(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromYMDHMS(2000, 1, 1, 0, 0, 0, Kind::Utc).Ticks(), 630822816000000000);
    // The last whole second of year 9999 still has 9,999,999 ticks after its first one, which is
    // why one second less one tick is added to reach the maximum.
    EXPECT_EQ(DateTime::FromYMDHMS(9999, 12, 31, 23, 59, 59).Ticks() + DateTime::kTicksPerSecond - 1,
              DateTime::kMaxTicks);
}

TEST_F(ClockTest, SerialLayoutAndRoundTrip) {
    struct Case {
        const char* name;
        DateTime value;
        uint64_t kindBits;
    };
    const Case cases[] = {
        {"utc", DateTime::FromYMDHMS(2026, 12, 26, 1, 42, 0, Kind::Utc), 1},
        {"local", DateTime::FromYMDHMS(2026, 12, 26, 0, 0, 0, Kind::Local), 2},
        {"unspecified", DateTime::FromYMDHMS(2001, 2, 3, 4, 5, 6), 0},
        {"min", DateTime::MinValue(), 0},
        {"far future", DateTime::FromYMDHMS(9999, 12, 31, 23, 59, 59, Kind::Utc).AddTicks(9'999'999), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t serial = c.value.ToBinary();
        auto bits = static_cast<uint64_t>(serial);
        // The kind sits in the top two bits and the ticks in the lower 62. The shift is done on
        // the unsigned copy, since a negative local value would otherwise drag its sign bit down
        // and not give 2.
        EXPECT_EQ(bits >> 62, c.kindBits);
        EXPECT_EQ(static_cast<int64_t>(bits & ((uint64_t{1} << 62) - 1)), c.value.Ticks());

        DateTime back = DateTime::FromBinary(serial);
        EXPECT_EQ(back.Ticks(), c.value.Ticks());
        EXPECT_EQ(back.GetKind(), c.value.GetKind());

        DateTime parsed;
        ASSERT_TRUE(DateTime::FromBinaryString(c.value.ToBinaryString(), parsed));
        EXPECT_EQ(parsed.Ticks(), c.value.Ticks());
        EXPECT_EQ(parsed.GetKind(), c.value.GetKind());
    }
    // A local value keeps its wall-clock ticks and sets the top bit, so its text is negative.
    DateTime local = DateTime::FromYMDHMS(2026, 12, 26, 0, 0, 0, Kind::Local);
    EXPECT_EQ(local.ToBinaryString()[0], '-');
    EXPECT_EQ(DateTime::FromBinary(local.ToBinary()).ToDisplayString(), "2026-12-26 00:00:00");
}

TEST_F(ClockTest, BinaryTextRejectsWhatIsNotOneNumber) {
    const DateTime before = DateTime::FromYMDHMS(2020, 5, 5, 0, 0, 0, Kind::Utc);
    // This number fits in 64 bits but lies one tick past the last valid date, so it must fail on
    // range, while the row of twenty nines does not fit in 64 bits at all.
    const std::string tooLate = std::to_string(DateTime::kMaxTicks + 1);
    for (const char* text :
         {"", "abc", "12x", " 12", "12 ", "1.5", "+12", "0x10", "99999999999999999999", tooLate.c_str()}) {
        SCOPED_TRACE(text);
        DateTime out = before;
        EXPECT_FALSE(DateTime::FromBinaryString(text, out));
        // A failed parse must leave the output as it was, both ticks and kind.
        EXPECT_EQ(out.Ticks(), before.Ticks());
        EXPECT_EQ(out.GetKind(), Kind::Utc);
    }
    // Zero is a valid value, the first tick of year 1, and must not be mistaken for a failed
    // parse.
    DateTime zero = before;
    EXPECT_TRUE(DateTime::FromBinaryString("0", zero));
    EXPECT_EQ(zero.Ticks(), 0);
}

TEST_F(ClockTest, CalendarFieldsAndDisplayText) {
    DateTime t = DateTime::FromYMDHMS(2024, 2, 29, 13, 7, 9);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 7);
    EXPECT_EQ(t.Second(), 9);
    EXPECT_EQ(t.ToDisplayString(), "2024-02-29 13:07:09");
    EXPECT_EQ(DateTime::FromYMDHMS(2026, 12, 26, 1, 42, 0).ToDisplayString(), "2026-12-26 01:42:00");
    EXPECT_EQ(DateTime::MinValue().ToDisplayString(), "0001-01-01 00:00:00");
}

TEST_F(ClockTest, InvalidDateIsLoggedAndGivesMinValue) {
    // 2023 is not a leap year, so it has no 29 February. The result keeps the requested UTC kind
    // and still equals the unspecified MinValue, because equality looks at the ticks and not at
    // the kind.
    DateTime t = DateTime::FromYMDHMS(2023, 2, 29, 0, 0, 0, Kind::Utc);
    EXPECT_EQ(t, DateTime::MinValue());
    EXPECT_EQ(t.GetKind(), Kind::Utc);
    EXPECT_TRUE(Log::Contains("DateTime: invalid date or time 2023-2-29"));
}

TEST_F(ClockTest, ArithmeticDifferenceAndMidnight) {
    DateTime t = DateTime::FromYMDHMS(2025, 12, 31, 23, 30, 0, Kind::Local);
    // 23:30 plus 45 minutes crosses midnight, month and year at once, and the kind must survive
    // the addition.
    DateTime next = t.AddMinutes(45);
    EXPECT_EQ(next.ToDisplayString(), "2026-01-01 00:15:00");
    EXPECT_EQ(next.GetKind(), Kind::Local);
    EXPECT_EQ(t.AddDays(1).AddHours(-24), t);
    EXPECT_EQ(t.AddSeconds(1.5).Ticks() - t.Ticks(), 15'000'000);
    EXPECT_DOUBLE_EQ((next - t).TotalMinutes(), 45.0);
    // Differences are signed: the earlier time minus the later one gives -45 minutes, or -2700
    // seconds.
    EXPECT_DOUBLE_EQ((t - next).TotalSeconds(), -2700.0);
    EXPECT_DOUBLE_EQ((t.AddDays(2) - t).TotalHours(), 48.0);

    EXPECT_EQ(next.Date().ToDisplayString(), "2026-01-01 00:00:00");
    EXPECT_EQ(next.Date().GetKind(), Kind::Local);
    EXPECT_EQ(next.Date().Date(), next.Date());
    EXPECT_LT(t.Date(), next.Date());

    // Going past either end stops at that end instead of wrapping round.
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
}

TEST_F(ClockTest, OverrideFreezesAndAdvances) {
    DateTime start = DateTime::FromYMDHMS(2026, 3, 1, 12, 0, 0);
    Clock::SetUtcOverride(start);
    EXPECT_TRUE(Clock::HasOverride());
    EXPECT_EQ(Clock::UtcNow(), start);
    // The override was given with an unspecified kind, yet UtcNow must report UTC.
    EXPECT_EQ(Clock::UtcNow().GetKind(), Kind::Utc);
    Clock::Advance(90);
    EXPECT_EQ(Clock::UtcNow().ToDisplayString(), "2026-03-01 12:01:30");

    // Five hours west: 12:01:30 UTC, after the 90 second advance, reads 07:01:30 local.
    Clock::SetLocalOffsetOverride(-5 * 3600);
    DateTime local = Clock::LocalNow();
    EXPECT_EQ(local.ToDisplayString(), "2026-03-01 07:01:30");
    EXPECT_EQ(local.GetKind(), Kind::Local);

    Clock::ClearOverride();
    EXPECT_FALSE(Clock::HasOverride());
    auto realSeconds = (Clock::UtcNow().Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
    // Two seconds of slack cover the truncated division and the time that passes between the two
    // clock reads.
    EXPECT_NEAR(static_cast<double>(realSeconds), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST_F(ClockTest, LocalTimeUsesTheMachineOffset) {
    std::optional<std::string> savedTz;
    // The value is copied into a string because the setenv below may invalidate the pointer from
    // getenv.
    if (const char* tz = std::getenv("TZ")) savedTz = tz;
    ::setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no daylight saving
    ::tzset();
    // 22:00 UTC plus three hours falls on the next day and in the next month, so the date has to
    // carry too.
    Clock::SetUtcOverride(DateTime::FromYMDHMS(2026, 6, 30, 22, 0, 0));
    EXPECT_EQ(Clock::LocalOffsetSeconds(Clock::UtcNow()), 3 * 3600);
    EXPECT_EQ(Clock::LocalNow().ToDisplayString(), "2026-07-01 01:00:00");
    // The zone is process-wide, so it is put back, or removed if there was none, and tzset reloads
    // it for later tests. The checks above are EXPECTs, which carry on after a failure, so this is
    // still reached.
    if (savedTz)
        ::setenv("TZ", savedTz->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
}  // namespace engine
