/*
 * Plays clips on SDL_mixer channels after converting each to the format the output was opened
 * with. start() plays at once when a converted chunk is at hand; while warming_ is set it may
 * instead queue the request in waiting_, and advance() starts it later under the same voice id.
 * Calls that take an id therefore look in both waiting_ and channels_. converted_ has its own
 * mutex so that prepare() can run on another thread, but waiting_ and channels_ have no lock and
 * must stay with one thread.
 */
#include "engine/audio/MixerAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/Synth.hpp"

namespace eng {

namespace {
constexpr int kMixChannels = 32;
constexpr int kBufferFrames = 1024;  // ~23 ms: short enough for a jump to feel immediate
// Maps 0..1 onto SDL_mixer's 0..128, so 0.5 becomes 64; values outside the range are clamped
// first.
int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    // chunkFor() converts to the format reported here, not to the one requested above.
    Mix_QuerySpec(&d->rate_, &d->format_, &d->outChannels_);
    Mix_AllocateChannels(kMixChannels);
    // Entry i describes mixer channel i, so the two counts must match.
    d->channels_.resize(kMixChannels);
    return d;
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels read straight from the converted buffers, so they are halted before any chunk is
    // freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : converted_) Mix_FreeChunk(c.chunk);
    converted_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::prepare(const std::shared_ptr<const AudioClip>& clip) { chunkFor(clip); }

// The pointer stays usable after the lock is released, because entries leave converted_ only in
// the destructor.
Mix_Chunk* MixerAudioDevice::readyChunk(const AudioClip* clip) {
    std::lock_guard lock(convertedMutex_);
    auto it = converted_.find(clip);
    return it == converted_.end() ? nullptr : it->second.chunk;
}

Mix_Chunk* MixerAudioDevice::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (Mix_Chunk* ready = readyChunk(clip.get())) return ready;
    // Converted outside the lock: the music takes a while, and the main thread may want another clip meanwhile.
    const auto& samples = clip->samples();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, uint8_t(clip->channels()), clip->sampleRate(), format_,
                          uint8_t(outChannels_), rate_) < 0)
        return nullptr;
    Converted c;
    // Holding the clip keeps its address from being reused by another clip, which would then match
    // this entry's key.
    c.clip = clip;
    cvt.len = int(samples.size() * sizeof(int16_t));
    // SDL converts in place, and intermediate stages can need len_mult times the input size.
    c.data.resize(size_t(cvt.len) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(c.data.data(), samples.data(), size_t(cvt.len));
    size_t len = size_t(cvt.len);
    if (cvt.needed) {
        cvt.buf = c.data.data();
        if (SDL_ConvertAudio(&cvt) < 0) return nullptr;
        len = size_t(cvt.len_cvt);
    }
    c.data.resize(len);
    // The chunk points into c.data without copying it. Moving the vector into the map below keeps
    // its heap block, so the pointer stays good; resizing it from here on could break that.
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), uint32_t(len));
    if (!c.chunk) return nullptr;
    std::lock_guard lock(convertedMutex_);
    if (auto it = converted_.find(clip.get()); it != converted_.end()) {
        Mix_FreeChunk(c.chunk);  // converted twice at once: keep the first
        return it->second.chunk;
    }
    return converted_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

// Finds the channel last given to a voice. The owner stays recorded after a sound ends by itself,
// so a match does not prove that it still sounds.
int MixerAudioDevice::channelOf(VoiceId id) const {
    // Unused channels have owner 0, so without this check the "no voice" id would match one of
    // them.
    if (id == 0) return -1;
    for (int i = 0; i < int(channels_.size()); ++i)
        if (channels_[i].owner == id) return i;
    return -1;
}

// Returns -1 when every channel holds music or a loop, since those are never cut off for a new
// sound.
int MixerAudioDevice::freeChannel() {
    for (int i = 0; i < int(channels_.size()); ++i)
        if (!Mix_Playing(i)) return i;
    // Every channel sounds: the oldest one-shot effect makes room.
    int oldest = -1;
    for (int i = 0; i < int(channels_.size()); ++i) {
        const Channel& c = channels_[i];
        if (c.music || c.loop) continue;
        if (oldest < 0 || c.started < channels_[oldest].started) oldest = i;
    }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

VoiceId MixerAudioDevice::start(const PlayRequest& r) {
    if (!r.clip) return 0;
    // While warming, only finished chunks are used, because chunkFor() could render the clip and
    // stall this frame.
    Mix_Chunk* chunk = warming_ ? readyChunk(r.clip.get()) : chunkFor(r.clip);
    if (!chunk) {
        if (!warming_) return 0;
        waiting_.push_back({nextId_++, r});
        return waiting_.back().id;
    }
    return play(r, chunk, nextId_++, false);
}

VoiceId MixerAudioDevice::play(const PlayRequest& r, Mix_Chunk* chunk, VoiceId id, bool paused) {
    int ch = freeChannel();
    if (ch < 0) return 0;
    Mix_Volume(ch, mixVolume(r.volume));  // before it starts, so it never blips at the old level
    if (Mix_PlayChannel(ch, chunk, r.loop ? -1 : 0) < 0) return 0;
    if (allPaused_ || paused) Mix_Pause(ch);
    Channel& c = channels_[size_t(ch)];
    // Overwriting the record also retires the previous owner's id, so late calls with that id no
    // longer touch this channel.
    c = {id, r.music, r.loop, paused, ++startCount_};
    return c.owner;
}

MixerAudioDevice::Waiting* MixerAudioDevice::waiting(VoiceId id) {
    for (auto& w : waiting_)
        if (w.id == id) return &w;
    return nullptr;
}

void MixerAudioDevice::advance(double seconds) {
    // A short effect that could not start at its moment is better left out;
    // the music and loops start late rather than never.
    constexpr double kLongestEffectDelay = 0.25;
    std::erase_if(waiting_, [&](Waiting& w) {
        w.waited += seconds;
        Mix_Chunk* chunk = warming_ ? readyChunk(w.request.clip.get()) : chunkFor(w.request.clip);
        if (chunk) {
            if (w.request.loop || w.request.music || w.waited <= kLongestEffectDelay) play(w.request, chunk, w.id, w.paused);
            return true;
        }
        // Once warming is over, a null chunk means the conversion failed, so the request is
        // dropped. During warming an effect is dropped after 0.25 s: ready at 0.2 s it plays, at
        // 0.3 s it does not.
        return !warming_ || (!w.request.loop && !w.request.music && w.waited > kLongestEffectDelay);
    });
}

void MixerAudioDevice::stop(VoiceId id) {
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
    int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[size_t(ch)] = {};
}

bool MixerAudioDevice::playing(VoiceId id) const {
    for (auto& w : waiting_)
        if (w.id == id) return !allPaused_ && !w.paused;
    int ch = channelOf(id);
    // Mix_Playing still reports a paused channel as playing, so the pause flags are checked as
    // well.
    return ch >= 0 && !allPaused_ && !channels_[size_t(ch)].paused && Mix_Playing(ch);
}

void MixerAudioDevice::setVolume(VoiceId id, float volume) {
    if (Waiting* w = waiting(id)) w->request.volume = volume;
    int ch = channelOf(id);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void MixerAudioDevice::setPaused(VoiceId id, bool paused) {
    if (Waiting* w = waiting(id)) w->paused = paused;
    int ch = channelOf(id);
    if (ch < 0) return;
    // Stored even while everything is paused, so that pauseAll(false) knows to leave this voice
    // silent.
    channels_[size_t(ch)].paused = paused;
    if (paused) Mix_Pause(ch);
    else if (!allPaused_) Mix_Resume(ch);
}

void MixerAudioDevice::pauseAll(bool paused) {
    allPaused_ = paused;
    for (int i = 0; i < int(channels_.size()); ++i) {
        if (paused) Mix_Pause(i);
        else if (!channels_[size_t(i)].paused) Mix_Resume(i);
    }
}

}  // namespace eng
