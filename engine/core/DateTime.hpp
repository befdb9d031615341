#pragma once
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class Clock;

// A length of time in 100-nanosecond ticks, as the save files and the
// preferences store it.
struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
    static TimeSpan FromDays(double d) { return TimeSpan(int64_t(d * double(TicksPerDay))); }
    static TimeSpan FromHours(double h) { return TimeSpan(int64_t(h * double(TicksPerHour))); }
    static TimeSpan FromMinutes(double m) { return TimeSpan(int64_t(m * double(TicksPerMinute))); }
    static TimeSpan FromSeconds(double s) { return TimeSpan(int64_t(s * double(TicksPerSecond))); }

    double TotalDays() const { return double(ticks) / double(TicksPerDay); }
    double TotalHours() const { return double(ticks) / double(TicksPerHour); }
    double TotalMinutes() const { return double(ticks) / double(TicksPerMinute); }
    double TotalSeconds() const { return double(ticks) / double(TicksPerSecond); }
    double TotalMilliseconds() const { return double(ticks) / double(TicksPerMillisecond); }
    // Whole components, truncated toward zero as .NET does.
    int Days() const { return int(ticks / TicksPerDay); }
    int Hours() const { return int(ticks / TicksPerHour % 24); }
    int Minutes() const { return int(ticks / TicksPerMinute % 60); }
    int Seconds() const { return int(ticks / TicksPerSecond % 60); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar moment: 100-ns ticks since 0001-01-01 00:00 in the low 62 bits
// and the kind in the top two bits, the layout .NET stores. The raw value is
// kept whole so that a date read from a file is written back bit for bit
// (including the local "ambiguous daylight time" flag, kind bits 3).
class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Throws std::out_of_range outside 0001-01-01 .. 9999-12-31.
    DateTime(int64_t ticks, DateTimeKind kind);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The 64-bit form of the files. Throws std::out_of_range for ticks above
    // MaxTicks.
    static DateTime FromBinaryRaw(uint64_t raw);
    uint64_t ToBinaryRaw() const { return raw_; }

    int64_t Ticks() const { return int64_t(raw_ & TicksMask); }
    DateTimeKind Kind() const;
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(Ticks() / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return int(Ticks() / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return int(Ticks() / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return int(Ticks() / TimeSpan::TicksPerMillisecond % 1000); }
    DateTime Date() const { return DateTime(Ticks() - Ticks() % TimeSpan::TicksPerDay, Kind()); }

    // The clock's current time as a local (kind Local) or UTC (kind Utc) date.
    static DateTime Now(const Clock& clock);
    static DateTime UtcNow(const Clock& clock);
    // Microseconds since 1970-01-01 of the same wall-clock reading.
    int64_t ToUnixMicros() const { return (Ticks() - UnixEpochTicks) / 10; }
    static DateTime FromUnixMicros(int64_t micros, DateTimeKind kind);
    // Conversions between zones with the clock's offset at that moment.
    // Unspecified counts as local for ToUniversalTime and as UTC for
    // ToLocalTime, as .NET does.
    DateTime ToUniversalTime(const Clock& clock) const;
    DateTime ToLocalTime(const Clock& clock) const;

    DateTime Add(TimeSpan span) const { return DateTime(Ticks() + span.ticks, Kind()); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddTicks(int64_t t) const { return DateTime(Ticks() + t, Kind()); }

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(Ticks() - o.Ticks()); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    // Like .NET, comparison looks at the ticks only, never at the kind.
    bool operator==(const DateTime& o) const { return Ticks() == o.Ticks(); }
    std::strong_ordering operator<=>(const DateTime& o) const { return Ticks() <=> o.Ticks(); }

    // Custom patterns with the tokens d, dd, M, MM, yyyy, H, HH, m, mm, s, ss
    // and any other character taken literally ("dd:MM:yyyy HH:mm").
    std::string ToString(std::string_view pattern) const;
    // Exact parse against the same patterns, culture-independent; every field
    // token demands its digit count (two for dd, one or two for d ...).
    // Throws FormatError when the text does not match.
    static DateTime ParseExact(std::string_view text, std::string_view pattern,
                               DateTimeKind kind = DateTimeKind::Unspecified);
    static bool TryParseExact(std::string_view text, std::string_view pattern, DateTimeKind kind,
                              DateTime& out);

    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

private:
    static constexpr uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    uint64_t raw_ = 0;
};

}  // namespace eng
