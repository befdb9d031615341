#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// The wall clock the game reads (local and UTC). Real by default; tests and
// `--clock` set it to a given moment, after which it moves on with game time
// (manual mode) or with real time.
class Clock {
public:
    // Microseconds since 1970-01-01 00:00 UTC.
    int64_t utcNowMicros() const;
    // Offset of local time from UTC at the current moment, in seconds.
    int64_t localOffsetSeconds() const;
    // Offset of local time from UTC at the given UTC moment (zone rules apply
    // to that moment, not to now), in seconds.
    int64_t localOffsetSecondsAt(int64_t utcMicros) const;
    int64_t localNowMicros() const { return utcNowMicros() + localOffsetSeconds() * 1000000; }

    // Sets the current local time; the clock then moves only through advance().
    void setLocalNow(int64_t localMicros);
    void setUtcNow(int64_t utcMicros);
    // A fixed offset for local time instead of the system's zone (tests).
    void setLocalOffset(std::optional<int64_t> seconds) { fixedOffset_ = seconds; }
    void advance(double seconds);
    bool isManual() const { return manual_; }
    void useRealTime();

    // "2026-12-23T10:30:00" (local) to microseconds of local time.
    static std::optional<int64_t> parseIso8601Local(const std::string& text);

private:
    bool manual_ = false;
    int64_t manualUtc_ = 0;
    double fraction_ = 0;
    std::optional<int64_t> fixedOffset_;
};

}  // namespace eng
