#pragma once
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

class AudioSystem;

// A sound source on an object: its own clip (Play, Stop, isPlaying), and any
// number of overlapping one-shots (PlayOneShot). Disabling or destroying the
// source silences everything it started.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1.0f;        // 0..1; changes apply to what plays
    bool playOnAwake = false;   // plays its clip whenever it is enabled
    bool music = false;         // this source is the music (the device keeps it apart from the effects)

    static void Fields(FieldSet& f);

    // (Re)starts the clip from its beginning. Does nothing without a clip or
    // while the source is disabled.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Plays `oneShot` once at volume * volumeScale, over whatever plays.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioDevice* device() const;
    void silence();

    VoiceId voice_ = 0;
    float playingVolume_ = -1;  // what the device has for voice_
    std::vector<VoiceId> oneShots_;
    bool paused_ = false;
};

}  // namespace eng
