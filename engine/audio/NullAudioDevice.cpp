/*
 * Imitates playback without producing sound: voices are list entries whose positions advance()
 * moves by the given seconds, and a one-shot is removed when it reaches its clip's length. start()
 * also writes a record of each accepted request, which remains after the voice has gone and is
 * what countStarted() counts.
 */
#include <algorithm>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Time.hpp"

namespace eng {

VoiceId NullAudioDevice::start(const PlayRequest& r) {
    if (!r.clip) return 0;
    Voice v;
    v.id = nextId_++;
    v.clip = r.clip;
    v.volume = std::clamp(r.volume, 0.0f, 1.0f);
    v.loop = r.loop;
    v.music = r.music;
    voices_.push_back(v);
    // Dropping the older half in one go avoids shifting the vector on every start once it is full.
    // countStarted() therefore covers only the records still kept.
    if (records_.size() >= kMaxRecords) records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
    records_.push_back({r.clip->name(), v.volume, r.music, r.loop, time_.frameCount()});
    return v.id;
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
NullAudioDevice::Voice* NullAudioDevice::find(VoiceId id) {
    // Reuses the const lookup; the object is non-const here, so casting the result back is
    // allowed.
    return const_cast<Voice*>(static_cast<const NullAudioDevice*>(this)->find(id));
}

void NullAudioDevice::stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

bool NullAudioDevice::playing(VoiceId id) const {
    const Voice* v = find(id);
    return v && !v->paused && !allPaused_;
}

void NullAudioDevice::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

float NullAudioDevice::volumeOf(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->volume : 0.0f;
}

void NullAudioDevice::setPaused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) v->paused = paused;
}

void NullAudioDevice::advance(double seconds) {
    if (allPaused_) return;
    for (auto& v : voices_)
        if (!v.paused) v.position += seconds;
    // A 0.5 s one-shot advanced by 0.25 s twice is removed on the second call. Looping voices stay
    // until stop().
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->length(); });
}

int NullAudioDevice::countStarted(const std::string& clip) const {
    return int(std::count_if(records_.begin(), records_.end(), [&](const AudioRecord& r) { return r.clip == clip; }));
}

std::vector<std::string> NullAudioDevice::playingClips() const {
    std::vector<std::string> out;
    for (auto& v : voices_)
        if (!v.paused) out.push_back(v.clip->name());
    return out;
}

bool NullAudioDevice::musicPlaying() const {
    if (allPaused_) return false;
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.music && !v.paused; });
}

}  // namespace eng
