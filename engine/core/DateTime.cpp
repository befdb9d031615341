/*
 * Converts between tick counts, calendar fields and text. Calendar work goes through a day number
 * counted from 1970-01-01: the field constructor turns a date into days and then ticks, while
 * Year, Month, Day and ToString go the other way. The constructors and FromBinaryRaw check the
 * tick range, so arithmetic that leaves the calendar throws. Zone conversions take their offset
 * from the Clock passed in and keep no state here.
 */
#include "engine/core/DateTime.hpp"

#include "engine/core/Clock.hpp"

namespace eng {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    // An era is 400 years or 146097 days, after which the calendar repeats. Subtracting 399 makes
    // the division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // The fraction yields the days before each month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date gives era 4, year
    // 369 of the era and day 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month, day;
};

Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out the leap days so that dividing by 365 gives the right year. For the
    // era's last day, 146096, they leave 145999 and so year 399; a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Reverses the month formula of daysFromCivil; 0 is March, while 10 and 11 are January and
    // February, which the return moves into the next calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), m, d};
}

Civil civilOf(int64_t ticks) {
    // Division truncates toward zero, so a moment before 1970 that is not at midnight needs one
    // day less: a single tick before the epoch divides to 0 but belongs to day -1.
    return civilFromDays((ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerDay -
                         ((ticks - DateTime::UnixEpochTicks) % TimeSpan::TicksPerDay < 0 ? 1 : 0));
}

void checkTicks(int64_t ticks) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
        throw std::out_of_range("date-time ticks out of range: " + std::to_string(ticks));
}

// Pads with zeros but never cuts, so 7 at width 2 gives 07 and a longer number comes out whole.
void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width) out.append(size_t(width) - digits.size(), '0');
    out += digits;
}

// Length of a run of the same character starting at i.
size_t runLength(std::string_view s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && s[i + n] == s[i]) ++n;
    return n;
}

bool isFieldChar(char c) { return c == 'd' || c == 'M' || c == 'y' || c == 'H' || c == 'm' || c == 's'; }

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) {
    // Must precede the packing: a tick count in range is not negative and stays below 2^62, so it
    // cannot spill into the kind bits.
    checkTicks(ticks);
    raw_ = uint64_t(ticks) | (uint64_t(kind) << 62);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    // The month is tested before DaysInMonth uses it, and the short circuit keeps that order.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("invalid date-time fields");
    int64_t days = daysFromCivil(year, unsigned(month), unsigned(day));
    int64_t ticks = UnixEpochTicks + days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                    minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
    *this = DateTime(ticks, kind);
}

DateTime DateTime::FromBinaryRaw(uint64_t raw) {
    checkTicks(int64_t(raw & TicksMask));
    DateTime d;
    // The raw value is stored directly because the constructor takes a DateTimeKind, and Kind()
    // folds 3 into Local; a rebuilt date would carry 2 instead.
    d.raw_ = raw;
    return d;
}

DateTimeKind DateTime::Kind() const {
    switch (raw_ >> 62) {
        case 0: return DateTimeKind::Unspecified;
        case 1: return DateTimeKind::Utc;
        default: return DateTimeKind::Local;  // 2, and 3 for an ambiguous daylight-saving hour
    }
}

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("month out of range");
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DateTime::Year() const { return civilOf(Ticks()).year; }
int DateTime::Month() const { return int(civilOf(Ticks()).month); }
int DateTime::Day() const { return int(civilOf(Ticks()).day); }

DateTime DateTime::FromUnixMicros(int64_t micros, DateTimeKind kind) {
    // One microsecond is ten ticks.
    return DateTime(UnixEpochTicks + micros * 10, kind);
}

DateTime DateTime::Now(const Clock& clock) { return FromUnixMicros(clock.localNowMicros(), DateTimeKind::Local); }
DateTime DateTime::UtcNow(const Clock& clock) { return FromUnixMicros(clock.utcNowMicros(), DateTimeKind::Utc); }

DateTime DateTime::ToUniversalTime(const Clock& clock) const {
    if (Kind() == DateTimeKind::Utc) return *this;
    // The offset depends on the UTC moment we are looking for; two passes
    // settle it except inside a daylight-saving jump.
    int64_t local = ToUnixMicros();
    int64_t utc = local - clock.localOffsetSecondsAt(local) * 1000000;
    // The second offset is applied to the original local reading, not to the first estimate, which
    // would subtract it twice.
    utc = local - clock.localOffsetSecondsAt(utc) * 1000000;
    return FromUnixMicros(utc, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(const Clock& clock) const {
    if (Kind() == DateTimeKind::Local) return *this;
    int64_t utc = ToUnixMicros();
    return FromUnixMicros(utc + clock.localOffsetSecondsAt(utc) * 1000000, DateTimeKind::Local);
}

std::string DateTime::ToString(std::string_view pattern) const {
    Civil c = civilOf(Ticks());
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char ch = pattern[i];
        if (!isFieldChar(ch)) {
            out += ch;
            ++i;
            continue;
        }
        size_t n = runLength(pattern, i);
        // Longer runs of anything but y count as two, so ddd prints the day number just like dd.
        int width = int(n > 2 && ch != 'y' ? 2 : n);
        switch (ch) {
            case 'd': appendNumber(out, int(c.day), width); break;
            case 'M': appendNumber(out, int(c.month), width); break;
            // One or two letters print the year within its century, so 2005 is 5 for y and 05 for
            // yy; longer runs print the full year padded to their length.
            case 'y': appendNumber(out, n <= 2 ? c.year % 100 : c.year, int(n)); break;
            case 'H': appendNumber(out, Hour(), width); break;
            case 'm': appendNumber(out, Minute(), width); break;
            case 's': appendNumber(out, Second(), width); break;
        }
        i += n;
    }
    return out;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view pattern, DateTimeKind kind, DateTime& out) {
    // Fields the pattern does not mention keep these values, so 10:30 read with HH:mm becomes
    // 0001-01-01 10:30.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    size_t t = 0;
    for (size_t i = 0; i < pattern.size();) {
        char ch = pattern[i];
        if (!isFieldChar(ch)) {
            if (t >= text.size() || text[t] != ch) return false;
            ++t;
            ++i;
            continue;
        }
        size_t n = runLength(pattern, i);
        if (ch == 'y' && n != 4) return false;  // only four-digit years are unambiguous
        if (ch != 'y' && n > 2) return false;
        // "dd" takes exactly two digits; "d" one or two.
        size_t minDigits = n, maxDigits = n == 1 ? 2 : n;
        size_t digits = 0;
        int value = 0;
        // Digits are taken greedily and never given back: 112 against dMM reads day 11, leaves one
        // digit for the month and fails. At most four digits are read, so value cannot overflow.
        while (digits < maxDigits && t + digits < text.size() && text[t + digits] >= '0' && text[t + digits] <= '9') {
            value = value * 10 + (text[t + digits] - '0');
            ++digits;
        }
        if (digits < minDigits) return false;
        t += digits;
        switch (ch) {
            case 'd': day = value; break;
            case 'M': month = value; break;
            case 'y': year = value; break;
            case 'H': hour = value; break;
            case 'm': minute = value; break;
            case 's': second = value; break;
        }
        i += n;
    }
    // Text left over after the pattern is a mismatch.
    if (t != text.size()) return false;
    // DaysInMonth throws on a bad month, so the month test before it keeps this a false return
    // instead of an exception.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    // The only write to out, so a failed parse leaves the caller's value as it was.
    out = DateTime(year, month, day, hour, minute, second, kind);
    return true;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view pattern, DateTimeKind kind) {
    DateTime d;
    if (!TryParseExact(text, pattern, kind, d))
        throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime in the format '" +
                          std::string(pattern) + "'.");
    return d;
}

}  // namespace eng
