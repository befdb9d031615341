#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Time.hpp"

namespace eng {

// One playing sound; 0 is none. Ids are never reused, so an old id of a
// finished sound reads as not playing.
using VoiceId = uint64_t;

struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool music = false;   // on the music source rather than with the effects
};

// Where sound goes: the sound card through SDL2_mixer, or nowhere (headless
// runs and tests), keeping a record of what was started.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    virtual VoiceId start(const PlayRequest& request) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual bool playing(VoiceId id) const = 0;  // false while paused
    virtual void setVolume(VoiceId id, float volume) = 0;
    virtual void setPaused(VoiceId id, bool paused) = 0;
    virtual void pauseAll(bool paused) = 0;      // the application went to the background
    // Called once per frame with the frame's time.
    virtual void advance(double /*seconds*/) {}
};

// What the null device saw start.
struct AudioRecord {
    std::string clip;
    float volume = 0;
    bool music = false;
    bool loop = false;
    uint64_t frame = 0;  // the engine's frame count when it started
};

// Plays nothing, but follows each sound's length in game time, so a finished
// one-shot reads as stopped just as on a real device. The record keeps the
// latest kMaxRecords starts, so a long headless run does not grow without end.
class NullAudioDevice final : public AudioDevice {
public:
    static constexpr size_t kMaxRecords = 1 << 16;
    explicit NullAudioDevice(const Time& time) : time_(time) {}

    const char* name() const override { return "null"; }
    VoiceId start(const PlayRequest& request) override;
    void stop(VoiceId id) override;
    bool playing(VoiceId id) const override;
    void setVolume(VoiceId id, float volume) override;
    void setPaused(VoiceId id, bool paused) override;
    void pauseAll(bool paused) override { allPaused_ = paused; }
    void advance(double seconds) override;

    const std::vector<AudioRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    // How many times a clip was started (since the last clearRecords).
    int countStarted(const std::string& clip) const;
    // Names of what sounds right now.
    std::vector<std::string> playingClips() const;
    bool musicPlaying() const;
    float volumeOf(VoiceId id) const;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        float volume = 1;
        bool loop = false;
        bool music = false;
        bool paused = false;
    };
    const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id);

    const Time& time_;
    std::vector<Voice> voices_;
    std::vector<AudioRecord> records_;
    VoiceId nextId_ = 1;
    bool allPaused_ = false;
};

}  // namespace eng
