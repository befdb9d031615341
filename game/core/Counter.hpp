#pragma once
#include <cstdint>
#include <limits>

// The counters of the records (coins, power-ups, meals, experience, plays,
// copies of a card) come from files that may hold any 32-bit value. Adding
// to one stops at the ends of the range: a wallet at its top stays full on
// the next coin instead of wrapping to a debt (or being undefined).
namespace Counter {

constexpr int32_t Sum(int32_t value, int64_t amount) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Clamped to the width of the range, the sum cannot overflow int64 and
    // still reaches either end from any value.
    if (amount > hi - lo) amount = hi - lo;
    if (amount < lo - hi) amount = lo - hi;
    int64_t sum = int64_t(value) + amount;
    return int32_t(sum < lo ? lo : sum > hi ? hi : sum);
}

constexpr void Add(int32_t& counter, int64_t amount) { counter = Sum(counter, amount); }

}  // namespace Counter
