/*
 * Writes a 44-byte header and then the samples as one data chunk, taking the sizes from the sample
 * count beforehand so that nothing has to be patched afterwards.
 */
#include "engine/audio/Wav.hpp"

#include <fstream>

namespace eng {

namespace {
void put16(std::ofstream& o, uint16_t v) {
    char b[2] = {char(v & 0xff), char(v >> 8)};
    o.write(b, 2);
}
void put32(std::ofstream& o, uint32_t v) {
    char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    o.write(b, 4);
}
}  // namespace

bool writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int channels, int sampleRate,
              std::string& error) {
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    if (!o) {
        error = "cannot write " + file.string();
        return false;
    }
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    o.write("RIFF", 4);
    // This size counts what follows the field: the other 36 header bytes plus the data, so 100
    // samples give 236.
    put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, uint16_t(channels));
    put32(o, uint32_t(sampleRate));
    put32(o, uint32_t(sampleRate * channels * 2));
    put16(o, uint16_t(channels * 2));
    put16(o, 16);
    o.write("data", 4);
    put32(o, dataBytes);
    std::vector<char> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {  // little-endian whatever the host
        // The unsigned cast makes the shift below well defined for negative samples: -2 becomes
        // 0xFFFE and is stored as FE FF.
        bytes[2 * i] = char(uint16_t(samples[i]) & 0xff);
        bytes[2 * i + 1] = char(uint16_t(samples[i]) >> 8);
    }
    o.write(bytes.data(), std::streamsize(bytes.size()));
    // A stream failure sticks, so this one test also covers the header writes above.
    if (!o) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace eng
