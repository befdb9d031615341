#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// Writes 16-bit PCM as a RIFF WAVE file, so clips can be heard and inspected
// outside the game. False (and the reason) when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int channels, int sampleRate,
              std::string& error);

}  // namespace eng
