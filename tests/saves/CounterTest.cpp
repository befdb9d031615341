// Counters read from a save may sit at either end of int32; adding to them
// stops there instead of wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "game/core/Counter.hpp"

TEST(Counter, AddingStopsAtTheEndsOfTheRange) {
    struct Case {
        int32_t value;
        int64_t amount;
        int32_t want;
    } cases[] = {
        {10, 5, 15},
        {10, -15, -5},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 3, 10, INT_MAX},
        {INT_MAX, -1, INT_MAX - 1},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, 1, INT_MIN + 1},
        {INT_MIN, INT64_MAX, INT_MAX},
        {INT_MAX, INT64_MIN, INT_MIN},
        {0, int64_t(INT_MAX) + 1, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Counter::Sum(c.value, c.amount), c.want) << c.value << " + " << c.amount;
        int32_t counter = c.value;
        Counter::Add(counter, c.amount);
        EXPECT_EQ(counter, c.want);
    }
}
