#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kControlEvery = 32;     // pitch and filter sweeps move at this many samples
constexpr float kNormalPeak = 0.8f;   // where normalised clips peak, leaving room to overlap
constexpr size_t kFadeFrames = 88;    // 2 ms, so a cut-off voice does not click

size_t framesOf(double seconds) { return size_t(std::llround(std::max(0.0, seconds) * kRate)); }

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// Smooths the step of a square or saw wave so high notes do not alias (polyBLEP).
float blep(double t, double dt) {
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
    double g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
    void tune(double cutoff, float resonance) {
        cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
        g = std::tan(3.141592653589793 * cutoff / kRate);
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

double gateOf(const VoiceDef& v, double gate) {
    const Envelope& e = v.envelope;
    return gate < 0 ? double(e.attack) + e.decay + e.sustain : gate;
}

// Loudness while the voice is held, `t` seconds after it began.
double heldLevel(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    // Even an instant attack takes a millisecond, or the voice starts with a click.
    if (t < 0.001) return t / 0.001 * heldLevel(e, 0.001);
    t -= e.attack;
    if (t < e.decay) {
        double x = 1.0 - t / e.decay;
        return e.sustainLevel + (1.0 - e.sustainLevel) * x * x;
    }
    t -= e.decay;
    double level = e.sustainLevel;
    if (e.punch > 0 && e.sustain > 0 && t < e.sustain) level *= 1.0 + 2.0 * e.punch * (1.0 - t / e.sustain);
    return level;
}

}  // namespace

size_t voiceFrames(const VoiceDef& v, double gate) { return framesOf(gateOf(v, gate) + v.envelope.release); }

void renderVoice(const VoiceDef& v, float frequency, double gateIn, float gain, uint32_t seed, float* out,
                 size_t frames) {
    const Envelope& env = v.envelope;
    const double gate = gateOf(v, gateIn);
    const size_t total = std::min(frames, voiceFrames(v, gateIn));
    const double releaseFrom = heldLevel(env, gate);
    const double baseOctave = std::log2(double(frequency));

    Noise noise(seed);
    Svf lp, hp;
    double phase = 0, dt = 0, duty = v.duty;
    float noiseValue = noise.next();
    int noiseSlot = 0;
    size_t fadeLeft = 0;  // counts down once a slide has fallen below minFrequency
    bool dying = false;

    for (size_t i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        if (i % kControlEvery == 0) {
            // sfxr's repeat: pitch, slide, arpeggio and duty start over.
            const double tr = v.repeat > 0 ? std::fmod(t, double(v.repeat)) : t;
            double octave = baseOctave + v.slide * tr + 0.5 * v.deltaSlide * tr * tr;
            double semis = 0;
            if (!v.arpeggio.empty()) {
                auto k = size_t(tr / v.arpeggioInterval);
                if (k > 0) {
                    size_t n = v.arpeggio.size();
                    size_t idx = v.arpeggioLoop ? (k - 1) % (n + 1) : std::min(k - 1, n - 1);
                    semis += (v.arpeggioLoop && idx == n) ? 0.0 : v.arpeggio[idx];
                }
            }
            if (v.vibratoDepth > 0 && t >= v.vibratoDelay)
                semis += v.vibratoDepth * std::sin(kTwoPi * v.vibratoSpeed * (t - v.vibratoDelay));
            double hz = std::exp2(octave + semis / 12.0);
            if (!dying && v.minFrequency > 0 && hz < v.minFrequency) {
                dying = true;
                fadeLeft = kFadeFrames;
            }
            hz = std::min(hz, 20000.0);
            dt = hz / kRate;
            duty = std::clamp(double(v.duty) + v.dutySweep * tr, 0.02, 0.98);
            if (v.lowPass.enabled) lp.tune(v.lowPass.cutoff * std::exp2(v.lowPass.sweep * t), v.lowPass.resonance);
            if (v.highPass.enabled)
                hp.tune(v.highPass.cutoff * std::exp2(v.highPass.sweep * t), v.highPass.resonance);
        }

        double s = 0;
        switch (v.wave) {
            case Wave::Square: {
                s = (phase < duty ? 1.0 : -1.0) + blep(phase, dt) - blep(std::fmod(phase - duty + 1.0, 1.0), dt);
                s -= 2.0 * duty - 1.0;  // no offset for narrow pulses
                break;
            }
            case Wave::Saw: s = 2.0 * phase - 1.0 - blep(phase, dt); break;
            case Wave::Sine: s = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: s = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case Wave::Noise: {
                // As sfxr: a fresh random value 32 times per period.
                int slot = int(phase * 32.0);
                if (slot != noiseSlot || dt * 32.0 >= 1.0) {
                    noiseSlot = slot;
                    noiseValue = noise.next();
                }
                s = noiseValue;
                break;
            }
        }
        phase += dt;
        if (phase >= 1.0) phase -= std::floor(phase);

        if (v.lowPass.enabled || v.highPass.enabled) {
            double low, high;
            if (v.lowPass.enabled) {
                lp.process(s, low, high);
                s = low;
            }
            if (v.highPass.enabled) {
                hp.process(s, low, high);
                s = high;
            }
        }

        double level;
        if (t < gate) {
            level = heldLevel(env, t);
        } else {
            double x = env.release > 0 ? 1.0 - (t - gate) / env.release : 0.0;
            level = releaseFrom * std::max(0.0, x) * std::max(0.0, x);
        }
        if (v.tremoloDepth > 0) level *= 1.0 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * v.tremoloSpeed * t));
        if (dying) {
            if (fadeLeft == 0) break;
            level *= double(fadeLeft--) / double(kFadeFrames);
        }
        // A voice without a release still ends softly.
        size_t left = total - i;
        if (left < kFadeFrames && env.release < 0.002f) level *= double(left) / double(kFadeFrames);
        out[i] += float(s * level * gain);
    }
}

namespace {

struct NoteTiming {
    size_t start;
    double gate;
};

NoteTiming noteTiming(const MusicDef& m, const Instrument& inst, const NoteEvent& n) {
    const double step = m.stepSeconds();
    auto at = [&](int s) { return s * step + ((s & 1) ? m.swing * step : 0.0); };
    double begin = at(n.step);
    double gate = inst.fixedLength ? -1.0 : at(n.step + n.length) - begin;
    return {framesOf(begin), gate};
}

size_t songFrames(const MusicDef& m) { return framesOf(m.songSteps * m.stepSeconds()); }

size_t musicFrames(const MusicDef& m) {
    size_t frames = std::max<size_t>(songFrames(m), 1);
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
    if (normalize && peak > 1e-6f) scale *= kNormalPeak / peak;
    out.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        float s = std::clamp(mix[i] * scale, -1.0f, 1.0f);
        out[i] = int16_t(std::lrint(s * 32767.0f));
    }
}

std::vector<int16_t> renderEffect(const ClipDefinition& def, const EffectDef& e) {
    std::vector<float> mix(effectFrames(e), 0.0f);
    uint32_t base = hashName(def.name);
    for (size_t i = 0; i < e.voices.size(); ++i) {
        const VoiceDef& v = e.voices[i];
        size_t start = framesOf(v.start);
        uint32_t seed = v.seed ? v.seed : base + uint32_t(i) * 0x9e3779b9u;
        renderVoice(v, v.frequency, -1, v.gain, seed, mix.data() + start, mix.size() - start);
    }
    std::vector<int16_t> out;
    finish(mix, e.normalize, e.volume, out);
    return out;
}

std::vector<int16_t> renderMusic(const ClipDefinition& def, const MusicDef& m) {
    const size_t frames = musicFrames(m);
    const size_t song = std::max<size_t>(songFrames(m), 1);
    std::vector<float> mix(frames * 2, 0.0f);
    std::vector<float> voice;
    uint32_t base = hashName(def.name);
    for (size_t ci = 0; ci < m.channels.size(); ++ci) {
        const MusicChannel& c = m.channels[ci];
        const Instrument& inst = m.instruments.at(c.instrument);
        // Equal-power panning.
        const double angle = (double(c.pan) + 1.0) * 0.7853981633974483;
        const float left = float(std::cos(angle) * 1.4142135623730951);
        const float right = float(std::sin(angle) * 1.4142135623730951);
        for (size_t ni = 0; ni < c.notes.size(); ++ni) {
            const NoteEvent& n = c.notes[ni];
            NoteTiming nt = noteTiming(m, inst, n);
            size_t len = voiceFrames(inst.voice, nt.gate);
            voice.assign(len, 0.0f);
            uint32_t seed = (inst.voice.seed ? inst.voice.seed : base) + uint32_t(ci * 7919 + ni) * 0x9e3779b9u;
            float hz = n.frequency > 0 ? n.frequency : inst.voice.frequency;
            renderVoice(inst.voice, hz, nt.gate, inst.voice.gain * c.gain * n.velocity, seed, voice.data(), len);
            for (size_t i = 0; i < len; ++i) {
                size_t f = nt.start + i;
                if (m.loop) f %= song;  // the tail rings on into the loop's start
                else if (f >= frames) break;
                mix[2 * f] += voice[i] * left;
                mix[2 * f + 1] += voice[i] * right;
            }
        }
    }
    std::vector<int16_t> out;
    finish(mix, m.normalize, m.volume, out);
    return out;
}

}  // namespace

int clipChannels(const ClipDefinition& def) { return def.isMusic() ? 2 : 1; }

size_t clipFrames(const ClipDefinition& def) {
    if (auto* e = std::get_if<EffectDef>(&def.body)) return effectFrames(*e);
    return musicFrames(std::get<MusicDef>(def.body));
}

std::vector<int16_t> renderClip(const ClipDefinition& def) {
    if (auto* e = std::get_if<EffectDef>(&def.body)) return renderEffect(def, *e);
    return renderMusic(def, std::get<MusicDef>(def.body));
}

}  // namespace eng
