/*
 * Gives the time from the system clock or from a stored UTC moment, with manual_ choosing between
 * them. Local time is not stored but derived from UTC plus an offset, either the fixed one or the
 * zone's at that moment. Setting a time switches to manual mode, the only mode in which advance
 * has an effect.
 */
#include "engine/core/Clock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

static int64_t systemUtcMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::utcNowMicros() const { return manual_ ? manualUtc_ : systemUtcMicros(); }

int64_t Clock::localOffsetSeconds() const { return localOffsetSecondsAt(utcNowMicros()); }

int64_t Clock::localOffsetSecondsAt(int64_t utcMicros) const {
    if (fixedOffset_) return *fixedOffset_;
    std::time_t t = std::time_t(utcMicros / 1000000);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

void Clock::setUtcNow(int64_t utcMicros) {
    manual_ = true;
    manualUtc_ = utcMicros;
    fraction_ = 0;
}

void Clock::setLocalNow(int64_t localMicros) {
    // The zone offset depends on the moment itself; two passes settle it.
    setUtcNow(localMicros);
    // For local 12:00 at two hours ahead, the clock first holds 12:00 UTC, and this pass moves it
    // to 10:00. The next pass reads the offset again there, in case a zone change lies between the
    // two.
    setUtcNow(localMicros - localOffsetSeconds() * 1000000);
    setUtcNow(localMicros - localOffsetSeconds() * 1000000);
}

void Clock::advance(double seconds) {
    if (!manual_) return;
    // The part below a microsecond is carried over so that short frames do not drift: two steps of
    // 16666.67 add 16666 and then 16667.
    fraction_ += seconds * 1e6;
    double whole = std::floor(fraction_);
    manualUtc_ += int64_t(whole);
    fraction_ -= whole;
}

void Clock::useRealTime() { manual_ = false; }

std::optional<int64_t> Clock::parseIso8601Local(const std::string& text) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    char sep = 'T';
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
    // Three fields are a date alone, meaning midnight; six add hour and minute, with seconds left
    // at 0. An hour without minutes is refused.
    if (n != 3 && n < 6) return std::nullopt;
    if (n > 3 && sep != 'T' && sep != ' ') return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return std::nullopt;
    // Days from civil (proleptic Gregorian), treating the fields as UTC.
    int yy = y - (mo <= 2);
    int era = (yy >= 0 ? yy : yy - 399) / 400;
    unsigned yoe = unsigned(yy - era * 400);
    unsigned doy = unsigned((153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t days = int64_t(era) * 146097 + int64_t(doe) - 719468;
    return ((days * 24 + h) * 60 + mi) * int64_t(60000000) + int64_t(s) * 1000000;
}

}  // namespace eng
