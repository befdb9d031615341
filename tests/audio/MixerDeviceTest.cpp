/*
 * Plays clips through the real mixer device and checks both the voice states it reports and the
 * samples that come out. SetUp points SDL at its disk driver through environment variables, opens
 * the device and loads the clips; a test then starts voices and may wait for the output file to
 * grow before measuring it. The variables have to be set before the device opens, and TearDown
 * drops the device before it removes the file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/MixerAudioDevice.hpp"

namespace fs = std::filesystem;

namespace {

// SDL's "disk" driver writes what the mixer outputs to a file, in real time:
// the real device path, heard by reading the file back.
class MixerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per test: ctest runs them side by side.
        file = fs::path(TAMBERLO_BINARY_DIR) / "test-scratch" /
               (std::string("mixer-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        fs::create_directories(file.parent_path());
        fs::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        std::string error;
        device = eng::MixerAudioDevice::open(error);
        // The skip returns from SetUp and the test body does not run, but TearDown still does,
        // with a null device.
        if (!device) GTEST_SKIP() << "no disk audio driver in this SDL: " << error;
        lib.refresh();
    }
    void TearDown() override {
        device.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove(file);
    }
    // Waits until the driver has written `seconds` of output (stereo 16-bit).
    void waitForOutput(double seconds) {
        // The deadline keeps a driver that writes nothing from hanging the test.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            std::error_code ec;
            // One second is 44100 frames of 4 bytes, so 0.5 s is 88200 bytes. On an error
            // file_size returns the largest possible value, which would pass the comparison; the
            // check of ec rules that out while the file does not exist yet.
            if (fs::file_size(file, ec) >= size_t(seconds * 44100 * 4) && !ec) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the audio driver wrote nothing";
    }
    int peakWritten() {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int peak = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Joins two little-endian bytes. The casts to uint8_t stop a negative char from
            // spreading its sign over the other byte.
            int16_t s = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
            // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int(s)));
        }
        return peak;
    }

    fs::path file;
    eng::ClipLibrary lib{TAMBERLO_TEST_DIR "/audio/data"};
    std::unique_ptr<eng::MixerAudioDevice> device;
};

}  // namespace

TEST_F(MixerDeviceTest, AClipReachesTheOutputAtItsVolumeAndThenEnds) {
    auto blip = lib.find("blip");  // 0.2 s, peaking at 0.8
    eng::VoiceId id = device->start({blip.clip, 0.5f, false, false});
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(device->playing(id));
    // Half a second of output is well past the end of the 0.2 s clip, so the voice must have
    // finished by itself.
    waitForOutput(0.5);
    EXPECT_FALSE(device->playing(id));
    int peak = peakWritten();
    // 0.8 * 0.5 * 32767 is about 13107; with ten percent either way the peak must lie between
    // 11796 and 14417.
    EXPECT_GT(peak, int(0.8 * 0.5 * 32767 * 0.9));
    EXPECT_LT(peak, int(0.8 * 0.5 * 32767 * 1.1));
}

TEST_F(MixerDeviceTest, LoopsPlayOnUntilStoppedAndPauseHoldsThem) {
    auto tune = lib.find("tune");
    eng::VoiceId id = device->start({tune.clip, 1.0f, true, true});
    device->setPaused(id, true);
    // A held voice does not count as playing, whether it was paused alone or with all the others,
    // and it counts again once released.
    EXPECT_FALSE(device->playing(id));
    device->setPaused(id, false);
    device->pauseAll(true);
    EXPECT_FALSE(device->playing(id));
    device->pauseAll(false);
    EXPECT_TRUE(device->playing(id));
    device->stop(id);
    EXPECT_FALSE(device->playing(id));
    // A later sound gets a new id; the old one stays stopped.
    eng::VoiceId next = device->start({tune.clip, 1.0f, true, true});
    EXPECT_NE(next, id);
    EXPECT_FALSE(device->playing(id));
    EXPECT_TRUE(device->playing(next));
}

TEST_F(MixerDeviceTest, WhenEveryChannelSoundsTheOldestEffectMakesRoom) {
    auto tune = lib.find("tune"), blip = lib.find("blip");
    eng::VoiceId music = device->start({tune.clip, 1.0f, true, true});
    std::vector<eng::VoiceId> shots;
    // Together with the music this asks for more voices than there are channels. The long tune
    // serves as the effect so that the shots are still sounding when the last clip needs room.
    for (int i = 0; i < 40; ++i) shots.push_back(device->start({tune.clip, 0.1f, false, false}));
    eng::VoiceId last = device->start({blip.clip, 0.1f, false, false});
    EXPECT_NE(last, 0u);
    EXPECT_TRUE(device->playing(music));
    EXPECT_TRUE(device->playing(last));
    // The first shot gives way although the music is older: music is passed over when a channel is
    // taken.
    EXPECT_FALSE(device->playing(shots.front()));
    EXPECT_TRUE(device->playing(shots.back()));
}
