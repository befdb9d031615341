/*
 * Makes random 16-byte identifiers, four bytes per draw from the entropy source, and prints them
 * as hexadecimal text.
 */
#include "engine/core/Uuid.hpp"

#include <random>

namespace eng {

std::array<uint8_t, 16> newUuidV4() {
    std::random_device entropy;
    std::array<uint8_t, 16> id{};
    for (size_t i = 0; i < id.size(); i += 4) {
        uint32_t r = entropy();
        for (size_t b = 0; b < 4; ++b) id[i + b] = uint8_t(r >> (8 * b));
    }
    // Overwrites only the high half: 0xab becomes 0x4b.
    id[6] = uint8_t((id[6] & 0x0f) | 0x40);  // version 4
    id[8] = uint8_t((id[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return id;
}

std::string uuidHex(const std::array<uint8_t, 16>& id) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : id) {
        // High half first, so 0x4b prints as "4b".
        out += digits[b >> 4];
        out += digits[b & 0xf];
    }
    return out;
}

}  // namespace eng
