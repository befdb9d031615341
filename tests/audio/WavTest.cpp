/*
 * Writes a short stereo clip with writeWav, reads the file back as bytes and checks the header
 * fields and samples at their fixed offsets, then checks that a missing folder gives an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Wav.hpp"

namespace fs = std::filesystem;

namespace {
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    // The top byte is widened before the shift, since 128 or more shifted by 24 would not fit in
    // an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<unsigned char>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
}  // namespace

TEST(Wav, WritesAPlainPcmFileOthersCanRead) {
    fs::path file = fs::path(TAMBERLO_BINARY_DIR) / "test-scratch" / "wav-test.wav";
    fs::create_directories(file.parent_path());
    std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};  // three stereo frames
    std::string error;
    ASSERT_TRUE(eng::writeWav(file, samples, 2, 44100, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header plus six samples of 2 bytes.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes: 56 - 8 is 48.
    EXPECT_EQ(le32(b, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le16(b, 20), 1);         // PCM
    EXPECT_EQ(le16(b, 22), 2);         // channels
    EXPECT_EQ(le32(b, 24), 44100u);    // rate
    EXPECT_EQ(le32(b, 28), 44100u * 4);
    EXPECT_EQ(le16(b, 32), 4);         // bytes per frame
    EXPECT_EQ(le16(b, 34), 16);        // bits
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le32(b, 40), 12u);
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(int16_t(le16(b, 44 + 2 * i)), samples[i]);
    fs::remove(file);

    // The folder is not created on demand: the call returns false and fills in the error text.
    EXPECT_FALSE(eng::writeWav(file.parent_path() / "no-such-folder" / "x.wav", samples, 2, 44100, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}
