#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SynthDefinition.hpp"

namespace eng {

// Every clip is rendered at this rate, 16-bit, effects mono and music stereo.
constexpr int kAudioSampleRate = 44100;

int clipChannels(const ClipDefinition& def);
// Length in sample frames, known before (and without) rendering.
size_t clipFrames(const ClipDefinition& def);
// Interleaved 16-bit samples, clipFrames() * clipChannels() of them. The same
// definition always gives the same samples.
std::vector<int16_t> renderClip(const ClipDefinition& def);

// One voice added into `out` (mono, `frames` long, starting at the voice's
// start). `gate` is how long the voice is held before its release; a negative
// one takes the envelope's own attack + decay + sustain.
void renderVoice(const VoiceDef& v, float frequency, double gate, float gain, uint32_t seed, float* out,
                 size_t frames);
// Frames a voice lasts for a given gate (see renderVoice).
size_t voiceFrames(const VoiceDef& v, double gate);

}  // namespace eng
