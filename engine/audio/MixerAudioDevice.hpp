#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"

struct Mix_Chunk;

namespace eng {

// The sound card, through SDL2_mixer: every sound plays on a mixer channel,
// the music on one like the rest (it is a clip in memory too).
class MixerAudioDevice final : public AudioDevice {
public:
    // Opens the default output; nullptr (and the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudioDevice> open(std::string& error);
    ~MixerAudioDevice() override;

    const char* name() const override { return "SDL2_mixer"; }
    // Converts a clip to the device's format ahead of its first use; may run
    // on another thread while the device plays.
    void prepare(const std::shared_ptr<const AudioClip>& clip);
    // While clips are still being prepared elsewhere, a clip not ready yet
    // waits (its voice counts as playing) and starts once it is, instead of
    // holding up the frame that asked for it.
    void setWarming(bool warming) { warming_ = warming; }
    void advance(double seconds) override;
    VoiceId start(const PlayRequest& request) override;
    void stop(VoiceId id) override;
    bool playing(VoiceId id) const override;
    void setVolume(VoiceId id, float volume) override;
    void setPaused(VoiceId id, bool paused) override;
    void pauseAll(bool paused) override;

private:
    MixerAudioDevice() = default;
    struct Converted {
        std::shared_ptr<const AudioClip> clip;
        std::vector<uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        VoiceId owner = 0;
        bool music = false;
        bool loop = false;
        bool paused = false;
        uint64_t started = 0;
    };
    struct Waiting {
        VoiceId id;
        PlayRequest request;
        double waited = 0;
        bool paused = false;
    };
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    Mix_Chunk* readyChunk(const AudioClip* clip);
    VoiceId play(const PlayRequest& request, Mix_Chunk* chunk, VoiceId id, bool paused);
    Waiting* waiting(VoiceId id);
    int channelOf(VoiceId id) const;
    int freeChannel();

    int rate_ = 0, outChannels_ = 0;
    uint16_t format_ = 0;
    std::map<const AudioClip*, Converted> converted_;  // guarded by convertedMutex_
    mutable std::mutex convertedMutex_;
    std::atomic<bool> warming_{false};
    std::vector<Waiting> waiting_;
    std::vector<Channel> channels_;
    VoiceId nextId_ = 1;
    uint64_t startCount_ = 0;
    bool allPaused_ = false;
};

}  // namespace eng
