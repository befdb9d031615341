#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace eng {

// A new random (version 4) identifier from the system's entropy source, not
// the game's seeded random numbers: two runs with the same seed must not share it.
std::array<uint8_t, 16> newUuidV4();
// 32 lower-case hexadecimal digits, no hyphens or braces.
std::string uuidHex(const std::array<uint8_t, 16>& id);

}  // namespace eng
