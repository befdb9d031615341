/*
 * Produces random numbers from one state shared by all callers, so the order of calls decides what
 * each one gets, and an unseeded run starts from a fixed seed and repeats.
 */
#include "engine/core/Random.hpp"

namespace eng {
namespace {
uint64_t s[4];
bool seeded = false;

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
    // splitmix advances seed by reference on each call, so one 64-bit seed yields four different
    // state words.
    for (auto& v : s) v = splitmix(seed);
    seeded = true;
}

uint64_t Random::next() {
    if (!seeded) InitState(0x7a3be1c0ull);
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

float Random::value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    return float(next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the span can exceed int: -2000000000 to 2000000000 gives
    // 4000000000.
    uint64_t span = uint64_t(int64_t(maxExclusive) - min);
    return int(int64_t(min) + int64_t(next() % span));
}

int Random::RangeInclusive(int min, int max) {
    if (max < min) return min;
    return Range(min, max + 1 > max ? max + 1 : max);
}

}  // namespace eng
