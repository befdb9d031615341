/*
 * Pins the tick count, the packed 64-bit form, the text patterns and the clock conversions of
 * eng::DateTime. Ticks count 100 ns steps from the first day of year 1, and the two bits above
 * them hold the kind. The clock test sets the time and the zone offset by hand, so no result
 * depends on the machine's own.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.hpp"
#include "engine/core/DateTime.hpp"

using eng::DateTime;
using eng::DateTimeKind;
using eng::TimeSpan;

TEST(DateTime, TicksMatchTheDotNetCalendar) {
    // Values as .NET's DateTime reports them.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime(2023, 12, 7, 10, 0, 0).Ticks(), 638375400000000000);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    // A second has 10,000,000 ticks, so 23:59:59 without a fraction lies 9,999,999 before the last
    // tick of the range.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).Ticks(), DateTime::MaxTicks - 9999999);
    DateTime leap(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 23);
    EXPECT_EQ(leap.Minute(), 59);
    EXPECT_EQ(leap.Second(), 58);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

TEST(DateTime, KindLivesInTheTopTwoBits) {
    DateTime local(2024, 5, 1, 8, 30, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToBinaryRaw() >> 62, 2u);
    EXPECT_EQ(DateTime(2024, 5, 1, 8, 30, 0, DateTimeKind::Utc).ToBinaryRaw() >> 62, 1u);
    EXPECT_EQ(DateTime().ToBinaryRaw(), 0u);
    // Bits 3: a local time in the repeated daylight-saving hour; kept as is.
    uint64_t ambiguous = uint64_t(local.Ticks()) | (3ull << 62);
    EXPECT_EQ(DateTime::FromBinaryRaw(ambiguous).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinaryRaw(ambiguous).ToBinaryRaw(), ambiguous);
    // The kind bits are zero here; it is the tick count, one past the range, that is refused.
    EXPECT_THROW(DateTime::FromBinaryRaw(uint64_t(DateTime::MaxTicks) + 1), std::out_of_range);
    // Comparison ignores the kind, as .NET does.
    EXPECT_EQ(local, DateTime(local.Ticks(), DateTimeKind::Utc));
}

TEST(DateTime, ExactPatternFormatsAndParses) {
    DateTime d(2023, 12, 7, 10, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(d.ToString("dd:MM:yyyy HH:mm"), "07:12:2023 10:00");
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5).ToString("d/M/yyyy H:mm:ss"), "2/1/2024 3:04:05");
    DateTime p = DateTime::ParseExact("07:12:2023 10:00", "dd:MM:yyyy HH:mm", DateTimeKind::Utc);
    EXPECT_EQ(p.Ticks(), d.Ticks());
    EXPECT_EQ(p.Kind(), DateTimeKind::Utc);
    // Each text breaks one rule: a missing digit, another separator, month 13, a 31st of November,
    // hour 24, a trailing space, no text, a two-digit year.
    for (const char* bad : {"7:12:2023 10:00", "07:12:2023 10:0", "07-12-2023 10:00", "07:13:2023 10:00",
                            "31:11:2023 10:00", "07:12:2023 24:00", "07:12:2023 10:00 ", "", "07:12:23 10:00"})
        EXPECT_THROW(DateTime::ParseExact(bad, "dd:MM:yyyy HH:mm"), DateTime::FormatError) << bad;
}

TEST(DateTime, ClockConversionsAndSpans) {
    eng::Clock clock;
    clock.setLocalOffset(2 * 3600);
    clock.setUtcNow(int64_t(1'700'000'000) * 1'000'000);  // 2023-11-14 22:13:20 UTC
    DateTime utc = DateTime::UtcNow(clock);
    DateTime local = DateTime::Now(clock);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.ToString("dd:MM:yyyy HH:mm"), "14:11:2023 22:13");
    EXPECT_EQ(local.ToString("dd:MM:yyyy HH:mm"), "15:11:2023 00:13");
    // Subtraction works on the ticks and ignores the kinds, so two readings of one instant lie the
    // zone's offset apart.
    EXPECT_EQ((local - utc).TotalHours(), 2.0);
    EXPECT_EQ(local.ToUniversalTime(clock).Ticks(), utc.Ticks());
    EXPECT_EQ(utc.ToLocalTime(clock).Ticks(), local.Ticks());
    TimeSpan span = local.AddMinutes(90) - local;
    EXPECT_EQ(span.TotalMinutes(), 90.0);
    // Hours() and Minutes() split the span into 1 and 30, where TotalMinutes() gives it whole.
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_LT(local, local.AddTicks(1));
}
