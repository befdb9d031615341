/*
 * Renders clip definitions to 16-bit samples, mono for effects and interleaved stereo for music.
 * Both kinds send their voices through renderVoiceInto(), which picks a renderer specialised for
 * the wave and filters and adds its output to a float buffer; finish() then scales and rounds the
 * mix. Noise is seeded from the definition or the clip's name and music is cut into fixed
 * segments, so the result does not depend on thread timing. Frame counts come from the same timing
 * helpers as the rendering, which lets buffers be sized before any sample exists.
 */
#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

namespace eng {

namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kControlEvery = 32;     // pitch and filter sweeps move at this many samples
constexpr float kNormalPeak = 0.8f;   // where normalised clips peak, leaving room to overlap
constexpr size_t kFadeFrames = 88;    // 2 ms, so a cut-off voice does not click

// Negative times count as zero, and the rest round to the nearest frame.
size_t framesOf(double seconds) { return size_t(std::llround(std::max(0.0, seconds) * kRate)); }

// An FNV-1a hash, which unlike std::hash gives the same value with every standard library, so a
// clip's noise does not change between platforms.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

struct Noise {
    uint32_t state;
    // A xorshift generator with state 0 would return 0 forever, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto roughly -1..1.
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// sin(2 pi phase) for phase in [0, 1), within 2e-4: far below what 16 bits
// resolve, at a fraction of std::sin's cost.
double fastSine(double phase) {
    double x = kTwoPi * (phase < 0.5 ? phase : phase - 1.0);  // -pi .. pi
    // Folds the angle into -pi/2..pi/2, where the short series is accurate, using sin(pi - x) =
    // sin(x). Phase 0.4 gives x = 2.513, which folds to 0.628.
    if (x > 1.5707963267948966) x = 3.141592653589793 - x;
    else if (x < -1.5707963267948966) x = -3.141592653589793 - x;
    double x2 = x * x;
    return x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0)));
}

// Smooths the step of a square or saw wave so high notes do not alias (polyBLEP).
float blep(double t, double dt) {
    // t is the phase and dt its advance per sample, so only samples within one step of the wrap
    // are corrected: the value nears +1 just before it, is -1 at it and returns to 0 one step
    // later.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// A state-variable filter (trapezoidal form: stable while the cutoff sweeps).
struct Svf {
    // ic1 and ic2 are the filter's memory between samples; the others are coefficients. tune()
    // changes only the coefficients, so a moving cutoff does not interrupt the signal.
    double g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
    void tune(double cutoff, float resonance) {
        // The tangent grows without bound towards half the sample rate, so the cutoff stops at
        // 0.45 of the rate.
        cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
        g = std::tan(3.141592653589793 * cutoff / kRate);
        // Resonance 0 gives a damping of 2, and resonance 1 gives none at all.
        k = 2.0 - 2.0 * resonance;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void process(double v0, double& low, double& high) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        high = v0 - k * v1 - v2;
    }
};

// A negative gate means that the voice plays its own attack, decay and sustain; otherwise the
// caller decides how long it is held.
double gateOf(const VoiceDef& v, double gate) {
    const Envelope& e = v.envelope;
    return gate < 0 ? double(e.attack) + e.decay + e.sustain : gate;
}

// The envelope in frames, evaluated sample by sample without divisions.
struct EnvelopeFrames {
    // The stage ends are cumulative frame positions, not durations. The inverses below are 0 for
    // an empty stage, which avoids a division by zero.
    double attackEnd, decayEnd, sustainEnd, gate, sustainLevel, punch;
    double invAttack, invDecay, invHeld, invRelease, releaseFrom = 0;

    EnvelopeFrames(const Envelope& e, double gateSeconds) {
        attackEnd = e.attack * kRate;
        decayEnd = attackEnd + e.decay * kRate;
        sustainEnd = decayEnd + e.sustain * kRate;
        gate = gateSeconds * kRate;
        sustainLevel = e.sustainLevel;
        punch = e.sustain > 0 ? e.punch : 0.0;
        invAttack = attackEnd > 0 ? 1.0 / attackEnd : 0;
        invDecay = decayEnd > attackEnd ? 1.0 / (decayEnd - attackEnd) : 0;
        invHeld = sustainEnd > 0 ? 1.0 / sustainEnd : 0;
        invRelease = e.release > 0 ? 1.0 / (e.release * kRate) : 0;
        // Must come last, since held() reads the fields set above. The release starts from the
        // level really reached: a gate of 0.05 s in a 0.1 s attack releases from 0.5, not from the
        // sustain level.
        releaseFrom = held(gate);
    }
    // Loudness while held, `f` frames in.
    double held(double f) const {
        double level;
        if (f < attackEnd) {
            level = f * invAttack;
        } else if (f < decayEnd) {
            // The decay is a quadratic curve, steep at first: halfway down to a sustain level of
            // 0.5 it is at 0.5 + 0.5 * 0.25 = 0.625.
            double x = 1.0 - (f - attackEnd) * invDecay;
            level = sustainLevel + (1.0 - sustainLevel) * x * x;
        } else {
            level = sustainLevel;
        }
        // The punch fades from the first sample to the end of the sustain, so it never jumps.
        if (punch > 0 && f < sustainEnd) level *= 1.0 + 2.0 * punch * (1.0 - f * invHeld);
        // Even an instant attack takes a millisecond, or the voice starts with a click.
        if (f < 44.1) level *= f * (1.0 / 44.1);
        return level;
    }
    double at(double f) const {
        if (f < gate) return held(f);
        // With no release invRelease is 0 and the level holds at releaseFrom; the voice's frame
        // count then ends it at the gate.
        double x = 1.0 - (f - gate) * invRelease;
        return x > 0 ? releaseFrom * x * x : 0.0;
    }
};

struct Oscillator {
    double phase = 0, dt = 0, duty = 0.5;
    Noise noise;
    float noiseValue;
    int noiseSlot = 0;
    // noise must stay declared before noiseValue, because members are initialised in declaration
    // order and the first value is drawn from it.
    explicit Oscillator(uint32_t seed) : noise(seed), noiseValue(noise.next()) {}

    template <Wave W>
    double next() {
        double s;
        if constexpr (W == Wave::Square) {
            // Shifts the phase so that the falling edge, at phase == duty, lands on 0 where blep()
            // expects a step. With duty 0.5, phase 0.2 becomes 0.7.
            double fall = phase - duty;
            if (fall < 0) fall += 1.0;
            s = (phase < duty ? 1.0 : -1.0) + blep(phase, dt) - blep(fall, dt);
            // Subtracts the pulse's mean: at duty 0.25 the mean is -0.5, so the levels become 1.5
            // and -0.5.
            s -= 2.0 * duty - 1.0;  // no offset for narrow pulses
        } else if constexpr (W == Wave::Saw) {
            s = 2.0 * phase - 1.0 - blep(phase, dt);
        } else if constexpr (W == Wave::Sine) {
            s = fastSine(phase);
        } else if constexpr (W == Wave::Triangle) {
            s = 1.0 - 4.0 * std::abs(phase - 0.5);
        } else {
            // As sfxr: a fresh random value 32 times per period.
            int slot = int(phase * 32.0);
            // When one sample spans a whole slot or more, the slot number could repeat by chance,
            // so each sample draws a new value. At 44100 Hz this begins near 1378 Hz.
            if (slot != noiseSlot || dt * 32.0 >= 1.0) {
                noiseSlot = slot;
                noiseValue = noise.next();
            }
            s = noiseValue;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;  // dt is below 1: pitches stay under half the rate
        return s;
    }
};

// Where a voice goes: added into mono, or panned into interleaved stereo.
struct VoiceOut {
    float* data;
    float left, right;  // gains (mono uses left)
    bool stereo;
};

// Works in blocks of kControlEvery samples: set pitch, duty and cutoffs, fill wave[], apply fades,
// then add it to the output under the envelope. The wave and filter choices are template
// parameters, so the sample loop does not branch on them.
template <Wave W, bool LowPass, bool HighPass>
void renderVoiceWith(const VoiceDef& v, float frequency, double gate, uint32_t seed, const VoiceOut& out,
                     size_t total) {
    const EnvelopeFrames env(v.envelope, gate);
    Oscillator osc(seed);
    if constexpr (W == Wave::Triangle) osc.phase = 0.25;  // starts from zero, like the sine
    const double baseOctave = std::log2(double(frequency));
    const bool tremolo = v.tremoloDepth > 0;
    // A voice without a release still ends softly.
    const size_t fadeOutFrom = v.envelope.release < 0.002f && total > kFadeFrames ? total - kFadeFrames : total;
    Svf lp, hp;
    size_t dyingFrom = SIZE_MAX;  // where a slide fell below minFrequency
    float wave[kControlEvery];

    auto loudness = [&](size_t i) {
        double l = env.at(double(i));
        if (tremolo) l *= 1.0 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * v.tremoloSpeed * double(i) / kRate));
        return l;
    };

    for (size_t block = 0; block < total; block += kControlEvery) {
        // Pitch, duty and filter sweeps move once per block.
        const double t = double(block) / kRate;
        // The repeat restarts the slide, arpeggio and duty sweep, which use tr. Vibrato, filter
        // sweeps and the envelope follow t and run on.
        const double tr = v.repeat > 0 ? std::fmod(t, double(v.repeat)) : t;  // sfxr's repeat
        // Pitch is summed in octaves, so slides sound even at any frequency. With slide 1 and
        // deltaSlide 2, half a second adds 0.5 + 0.25 = 0.75 octave.
        double octave = baseOctave + v.slide * tr + 0.5 * v.deltaSlide * tr * tr;
        double semis = 0;
        if (!v.arpeggio.empty()) {
            auto k = size_t(tr / v.arpeggioInterval);
            // The first interval plays the base note. Looping [4, 7] then gives 4, 7, base, 4, 7
            // and so on, the extra index n standing for the base; without looping the last entry
            // holds.
            if (k > 0) {
                size_t n = v.arpeggio.size();
                size_t idx = v.arpeggioLoop ? (k - 1) % (n + 1) : std::min(k - 1, n - 1);
                semis += (v.arpeggioLoop && idx == n) ? 0.0 : v.arpeggio[idx];
            }
        }
        if (v.vibratoDepth > 0 && t >= v.vibratoDelay)
            semis += v.vibratoDepth * std::sin(kTwoPi * v.vibratoSpeed * (t - v.vibratoDelay));
        double hz = std::exp2(octave + semis / 12.0);
        // Set once and never cleared, so a slide that climbs back does not revive the voice.
        if (dyingFrom == SIZE_MAX && v.minFrequency > 0 && hz < v.minFrequency) dyingFrom = block;
        // The fade must be complete before leaving: a voice dying from frame 320 is silent at 408,
        // and the block at 416 returns.
        if (dyingFrom != SIZE_MAX && block >= dyingFrom + kFadeFrames) return;
        // The cap keeps dt below 1, which the single subtraction in the oscillator's phase wrap
        // relies on.
        osc.dt = std::min(hz, 20000.0) / kRate;
        osc.duty = std::clamp(double(v.duty) + v.dutySweep * tr, 0.02, 0.98);
        // Sweeps are in octaves per second: a cutoff of 1000 with sweep 1 is 2000 after one
        // second.
        if constexpr (LowPass) lp.tune(v.lowPass.cutoff * std::exp2(v.lowPass.sweep * t), v.lowPass.resonance);
        if constexpr (HighPass) hp.tune(v.highPass.cutoff * std::exp2(v.highPass.sweep * t), v.highPass.resonance);

        const size_t n = std::min(total - block, size_t(kControlEvery));
        for (size_t i = 0; i < n; ++i) {
            double x = osc.next<W>();
            double low, high;
            if constexpr (LowPass) {
                lp.process(x, low, high);
                x = low;
            }
            // With both filters on, this one takes the low-passed sample, so they run in series.
            if constexpr (HighPass) {
                hp.process(x, low, high);
                x = high;
            }
            wave[i] = float(x);
        }
        // The envelope moves little within a block: a straight line between its ends.
        const double l0 = loudness(block), l1 = loudness(block + kControlEvery);
        float lv = float(l0);
        // Divides by the full block length even for a short last block, because l1 is taken a full
        // block ahead.
        const float step = float((l1 - l0) / kControlEvery);
        if (dyingFrom != SIZE_MAX || block + n > fadeOutFrom) {
            for (size_t i = 0; i < n; ++i) {
                size_t f = block + i;
                float fade = 1.0f;
                if (dyingFrom != SIZE_MAX)
                    fade = f >= dyingFrom + kFadeFrames ? 0.0f : float(dyingFrom + kFadeFrames - f) / kFadeFrames;
                // Multiplied in, because a dying slide and the closing fade can overlap.
                if (f >= fadeOutFrom) fade *= float(total - f) / kFadeFrames;
                wave[i] *= fade;
            }
        }
        // Samples are added, never assigned, so overlapping voices mix in one buffer.
        if (out.stereo) {
            float* o = out.data + 2 * block;
            for (size_t i = 0; i < n; ++i, lv += step) {
                float x = wave[i] * lv;
                o[2 * i] += x * out.left;
                o[2 * i + 1] += x * out.right;
            }
        } else {
            float* o = out.data + block;
            for (size_t i = 0; i < n; ++i, lv += step) o[i] += wave[i] * lv * out.left;
        }
    }
}

template <Wave W>
void renderVoiceFiltered(const VoiceDef& v, float frequency, double gate, uint32_t seed, const VoiceOut& out,
                         size_t total) {
    // The flags are tested once per voice here to choose among the compiled variants.
    const bool lp = v.lowPass.enabled, hp = v.highPass.enabled;
    if (lp && hp) renderVoiceWith<W, true, true>(v, frequency, gate, seed, out, total);
    else if (lp) renderVoiceWith<W, true, false>(v, frequency, gate, seed, out, total);
    else if (hp) renderVoiceWith<W, false, true>(v, frequency, gate, seed, out, total);
    else renderVoiceWith<W, false, false>(v, frequency, gate, seed, out, total);
}

void renderVoiceInto(const VoiceDef& v, float frequency, double gateIn, uint32_t seed, const VoiceOut& out,
                     size_t frames) {
    const double gate = gateOf(v, gateIn);
    // Never writes past the room the caller has, even if the voice would last longer.
    // voiceFrames() gets the original gate because it resolves a negative one itself.
    const size_t total = std::min(frames, voiceFrames(v, gateIn));
    switch (v.wave) {
        case Wave::Square: renderVoiceFiltered<Wave::Square>(v, frequency, gate, seed, out, total); break;
        case Wave::Saw: renderVoiceFiltered<Wave::Saw>(v, frequency, gate, seed, out, total); break;
        case Wave::Sine: renderVoiceFiltered<Wave::Sine>(v, frequency, gate, seed, out, total); break;
        case Wave::Triangle: renderVoiceFiltered<Wave::Triangle>(v, frequency, gate, seed, out, total); break;
        case Wave::Noise: renderVoiceFiltered<Wave::Noise>(v, frequency, gate, seed, out, total); break;
    }
}

}  // namespace

// The release comes after the gate: a gate of 0.3 s and a release of 0.1 s make 17640 frames at
// 44100 Hz.
size_t voiceFrames(const VoiceDef& v, double gate) { return framesOf(gateOf(v, gate) + v.envelope.release); }

void renderVoice(const VoiceDef& v, float frequency, double gate, float gain, uint32_t seed, float* out,
                 size_t frames) {
    renderVoiceInto(v, frequency, gate, seed, {out, gain, 0.0f, false}, frames);
}

namespace {

struct NoteTiming {
    size_t start;
    double gate;
};

NoteTiming noteTiming(const MusicDef& m, const Instrument& inst, const NoteEvent& n) {
    const double step = m.stepSeconds();
    // Swing delays the odd steps only. With 0.1 s steps and swing 0.5, step 3 falls at 0.35 s and
    // step 4 at 0.4 s.
    auto at = [&](int s) { return s * step + ((s & 1) ? m.swing * step : 0.0); };
    double begin = at(n.step);
    // Measured between swung times, so a note ends where the following step begins: one step from
    // step 2 lasts 0.15 s, from step 3 only 0.05 s. Fixed-length instruments pass -1 and use their
    // envelope's own length.
    double gate = inst.fixedLength ? -1.0 : at(n.step + n.length) - begin;
    return {framesOf(begin), gate};
}

size_t songFrames(const MusicDef& m) { return framesOf(m.songSteps * m.stepSeconds()); }

size_t musicFrames(const MusicDef& m) {
    // At least one frame, so that an empty song still yields a buffer.
    size_t frames = std::max<size_t>(songFrames(m), 1);
    // A loop has to be exactly one song long to repeat in time; its tails are folded back by
    // renderMusic(). Otherwise the clip grows until the last tail has ended.
    if (m.loop) return frames;
    for (const auto& c : m.channels) {
        const Instrument& inst = m.instruments.at(c.instrument);
        for (const auto& n : c.notes) {
            NoteTiming nt = noteTiming(m, inst, n);
            frames = std::max(frames, nt.start + voiceFrames(inst.voice, nt.gate));
        }
    }
    return frames;
}

size_t effectFrames(const EffectDef& e) {
    size_t frames = 1;
    for (const auto& v : e.voices) frames = std::max(frames, framesOf(v.start) + voiceFrames(v, -1));
    return frames;
}

void finish(std::vector<float>& mix, bool normalize, float volume, std::vector<int16_t>& out) {
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    float scale = volume;
    // A nearly silent mix is not normalised, which would divide by almost zero. A peak of 1.6 at
    // volume 1 gives a scale of 0.5.
    if (normalize && peak > 1e-6f) scale *= kNormalPeak / peak;
    out.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Keeps loud mixes within the 16-bit range; without it the conversion below could
        // overflow.
        float s = std::clamp(mix[i] * scale, -1.0f, 1.0f);
        float scaled = s * 32767.0f;
        out[i] = int16_t(scaled + (scaled >= 0 ? 0.5f : -0.5f));  // rounds half away from zero
    }
}

std::vector<int16_t> renderEffect(const ClipDefinition& def, const EffectDef& e) {
    std::vector<float> mix(effectFrames(e), 0.0f);
    uint32_t base = hashName(def.name);
    for (size_t i = 0; i < e.voices.size(); ++i) {
        const VoiceDef& v = e.voices[i];
        size_t start = framesOf(v.start);
        // The voice's index varies the derived seed, so unseeded noise voices in one effect do not
        // play identical noise.
        uint32_t seed = v.seed ? v.seed : base + uint32_t(i) * 0x9e3779b9u;
        // effectFrames() covers each voice's start and length, so the subtraction cannot go below
        // zero.
        renderVoice(v, v.frequency, -1, v.gain, seed, mix.data() + start, mix.size() - start);
    }
    std::vector<int16_t> out;
    finish(mix, e.normalize, e.volume, out);
    return out;
}

// The song is cut into this many stretches that render side by side; the cut
// is fixed, so the samples do not depend on how many cores the machine has.
constexpr size_t kMusicSegments = 8;

// Sorts the notes into segments by start time, renders each segment into a buffer of its own in
// parallel, then sums the buffers on the calling thread.
std::vector<int16_t> renderMusic(const ClipDefinition& def, const MusicDef& m) {
    const size_t frames = musicFrames(m);
    const size_t song = std::max<size_t>(songFrames(m), 1);
    const uint32_t base = hashName(def.name);

    struct Job {
        size_t channel, note, start, length;
        double gate;
    };
    struct Segment {
        std::vector<Job> jobs;
        size_t begin = 0;
        std::vector<float> mix;  // stereo, from `begin`
    };
    std::vector<Segment> segments(kMusicSegments);
    for (size_t ci = 0; ci < m.channels.size(); ++ci) {
        const MusicChannel& c = m.channels[ci];
        const Instrument& inst = m.instruments.at(c.instrument);
        for (size_t ni = 0; ni < c.notes.size(); ++ni) {
            NoteTiming nt = noteTiming(m, inst, c.notes[ni]);
            // Looping, a note past the end (an echo's last ones) comes round to the start.
            size_t start = m.loop ? nt.start % song : nt.start;
            // Only the start decides the segment: in a song of 800 frames, frame 250 gives 250 * 8
            // / 800 = 2. The minimum catches notes that start at or past the song's end without
            // looping.
            size_t seg = std::min(kMusicSegments - 1, start * kMusicSegments / song);
            segments[seg].jobs.push_back({ci, ni, start, voiceFrames(inst.voice, nt.gate), nt.gate});
        }
    }

    // The buffer runs from the earliest start to the latest end of its notes, so it may reach
    // beyond its segment. Each call writes only to its own segment, so no lock is needed.
    auto renderSegment = [&](Segment& sg) {
        if (sg.jobs.empty()) return;
        sg.begin = sg.jobs.front().start;
        size_t end = 0;
        for (auto& j : sg.jobs) {
            sg.begin = std::min(sg.begin, j.start);
            end = std::max(end, j.start + j.length);
        }
        sg.mix.assign((end - sg.begin) * 2, 0.0f);
        for (const Job& j : sg.jobs) {
            const MusicChannel& c = m.channels[j.channel];
            const Instrument& inst = m.instruments.at(c.instrument);
            const NoteEvent& n = c.notes[j.note];
            // Equal-power panning.
            const double angle = (double(c.pan) + 1.0) * 0.7853981633974483;
            // The factor sqrt(2) makes a centred pan give gain 1 on both sides; pan -1 gives about
            // 1.414 left and 0 right.
            const float left = float(std::cos(angle) * 1.4142135623730951);
            const float right = float(std::sin(angle) * 1.4142135623730951);
            // Channel and note number vary the seed, so repeated drum hits do not share the same
            // noise.
            uint32_t seed = (inst.voice.seed ? inst.voice.seed : base) + uint32_t(j.channel * 7919 + j.note) * 0x9e3779b9u;
            // A note without a frequency of its own plays at the instrument's.
            float hz = n.frequency > 0 ? n.frequency : inst.voice.frequency;
            float gain = inst.voice.gain * c.gain * n.velocity;
            renderVoiceInto(inst.voice, hz, j.gate, seed, {sg.mix.data() + 2 * (j.start - sg.begin), gain * left, gain * right, true},
                            j.length);
        }
    };
    // hardware_concurrency() may return 0, which the clamp turns into 1; more threads than
    // segments would be idle.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kMusicSegments));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < segments.size();) renderSegment(segments[i]);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // Every segment must be finished before the sums below read it.
    for (auto& t : pool) t.join();

    // Summed in a fixed order; looping, tails ring on into the loop's start.
    std::vector<float> mix(frames * 2, 0.0f);
    for (const Segment& sg : segments) {
        size_t f = sg.begin;
        for (size_t i = 0; i < sg.mix.size(); i += 2, ++f) {
            // In a loop the position returns to 0 each time it reaches the end, so a tail longer
            // than the whole song wraps more than once.
            if (f >= frames) {
                if (!m.loop) break;
                f = 0;
            }
            mix[2 * f] += sg.mix[i];
            mix[2 * f + 1] += sg.mix[i + 1];
        }
    }
    std::vector<int16_t> out;
    finish(mix, m.normalize, m.volume, out);
    return out;
}

}  // namespace

int clipChannels(const ClipDefinition& def) { return def.isMusic() ? 2 : 1; }

// Counts frames, not samples: stereo music holds two samples for each. It must agree with what
// renderClip() produces, because AudioClip takes its length from here before rendering.
size_t clipFrames(const ClipDefinition& def) {
    if (auto* e = std::get_if<EffectDef>(&def.body)) return effectFrames(*e);
    return musicFrames(std::get<MusicDef>(def.body));
}

std::vector<int16_t> renderClip(const ClipDefinition& def) {
    if (auto* e = std::get_if<EffectDef>(&def.body)) return renderEffect(def, *e);
    return renderMusic(def, std::get<MusicDef>(def.body));
}

}  // namespace eng
