#pragma once
#include <cstdint>

namespace eng {

// The one seedable source of random numbers (xoshiro256**).
class Random {
public:
    static void InitState(uint64_t seed);
    static float value();                          // [0, 1]
    static float Range(float min, float max);      // both ends included
    static int Range(int min, int maxExclusive);   // max excluded; min when the range is empty
    static int RangeInclusive(int min, int max);   // both ends included
    static uint64_t next();
};

}  // namespace eng
