/*
 * Turns the component's fields into device voices and keeps the ids so that it can stop or adjust
 * them later. The main clip has a single slot, voice_, while one-shots collect in a list that only
 * silence() empties in full. Each call looks the device up afresh and, where there is none, starts
 * nothing.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

void AudioSource::Fields(FieldSet& f) {
    f("clip", &AudioSource::clip)("loop", &AudioSource::loop)("volume", &AudioSource::volume)(
        "playOnAwake", &AudioSource::playOnAwake)("music", &AudioSource::music);
    f.method("Play", &AudioSource::Play).method("Stop", &AudioSource::Stop);
}

AudioDevice* AudioSource::device() const {
    AudioSystem* s = AudioSystem::of(scene().engine());
    return s ? &s->device() : nullptr;
}

void AudioSource::Play() {
    AudioDevice* d = device();
    if (!d || !clip || !isActiveAndEnabled()) return;
    // Without this the old voice would play on under the new one, its id lost once voice_ is
    // overwritten.
    if (voice_) d->stop(voice_);
    float v = std::clamp(volume, 0.0f, 1.0f);
    voice_ = d->start({clip.clip, v, loop, music});
    playingVolume_ = v;
    paused_ = false;
}

void AudioSource::Stop() {
    if (AudioDevice* d = device(); d && voice_) d->stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    AudioDevice* d = device();
    if (!d || !voice_ || paused_) return;
    d->setPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioDevice* d = device();
    if (!d || !voice_ || !paused_) return;
    d->setPaused(voice_, false);
    paused_ = false;
}

// voice_ keeps its id after a clip ends by itself, so the device has to be asked.
bool AudioSource::isPlaying() const {
    AudioDevice* d = device();
    return d && voice_ && d->playing(voice_);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    AudioDevice* d = device();
    if (!d || !oneShot || !isActiveAndEnabled()) return;
    // The product is clamped, not each factor: volume 0.5 with scale 3 gives 1.5, played at 1.
    float v = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    // Forget the finished ones, so a source that fires all level long stays small.
    std::erase_if(oneShots_, [d](VoiceId id) { return !d->playing(id); });
    // An id of 0 means nothing started, so it is not kept.
    if (VoiceId id = d->start({oneShot.clip, v, false, music})) oneShots_.push_back(id);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !gameObject().isDestroying()) Play();
}

void AudioSource::Update() {
    // A designer or a script may change the volume while the clip plays.
    float v = std::clamp(volume, 0.0f, 1.0f);
    // Compares clamped values: raising volume from 1 to 1.5 sends nothing to the device.
    if (voice_ && v != playingVolume_) {
        if (AudioDevice* d = device()) d->setVolume(voice_, v);
        playingVolume_ = v;
    }
}

void AudioSource::silence() {
    AudioDevice* d = device();
    if (d) {
        if (voice_) d->stop(voice_);
        for (VoiceId id : oneShots_) d->stop(id);
    }
    voice_ = 0;
    oneShots_.clear();
    paused_ = false;
}

// A second silence() finds no ids left and stops nothing.
void AudioSource::OnDisable() { silence(); }
void AudioSource::OnDestroy() { silence(); }

}  // namespace eng
