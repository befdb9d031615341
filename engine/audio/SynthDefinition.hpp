#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// Every clip of the game is rendered from one of these definitions
// (data/audio/*.json). Times are in seconds, pitches in Hz, slides in octaves
// per second, so a designer can reason about them without the generator's
// internals.

enum class Wave { Square, Saw, Sine, Triangle, Noise };

struct Envelope {
    float attack = 0.005f;      // silence to full
    float decay = 0.0f;         // full to the sustain level
    float sustainLevel = 1.0f;  // 0..1
    float sustain = 0.1f;       // held at the sustain level (for notes: the rest of the note)
    float release = 0.1f;       // to silence
    float punch = 0.0f;         // extra loudness at the start, fading until the sustain ends
    float total() const { return attack + decay + sustain + release; }
};

struct FilterDef {
    bool enabled = false;
    float cutoff = 1000.0f;  // Hz
    float resonance = 0.0f;  // 0..1 (near 1 rings)
    float sweep = 0.0f;      // octaves per second
};

struct VoiceDef {
    Wave wave = Wave::Square;
    float frequency = 440.0f;
    float minFrequency = 0.0f;  // a slide below this ends the voice
    float slide = 0.0f;         // octaves per second
    float deltaSlide = 0.0f;    // change of the slide, octaves per second per second
    float vibratoDepth = 0.0f;  // semitones
    float vibratoSpeed = 0.0f;  // Hz
    float vibratoDelay = 0.0f;
    std::vector<float> arpeggio;  // semitone offsets taken in turn, one per arpeggioInterval
    float arpeggioInterval = 0.0f;
    bool arpeggioLoop = false;
    float duty = 0.5f;       // square waves: share of the period spent high
    float dutySweep = 0.0f;  // per second
    float tremoloDepth = 0.0f;  // 0..1
    float tremoloSpeed = 0.0f;  // Hz
    Envelope envelope;
    FilterDef lowPass, highPass;
    float repeat = 0.0f;  // restarts pitch, slide, arpeggio and duty every so often
    float gain = 1.0f;
    float start = 0.0f;   // offset into the clip
    uint32_t seed = 0;    // noise; 0 derives one from the clip's name
    float length() const { return envelope.total(); }
};

// A sound effect: one voice or several layered or sequenced voices.
struct EffectDef {
    std::vector<VoiceDef> voices;
    float volume = 1.0f;
    bool normalize = true;  // scale the peak to a common level before `volume`
};

// One note or drum hit of a music channel.
struct NoteEvent {
    int step = 0;
    int length = 1;          // steps until the note is released
    float frequency = 0.0f;  // 0: the instrument's own frequency (drum hits)
    float velocity = 1.0f;
};

struct Instrument {
    VoiceDef voice;
    bool fixedLength = false;  // drums: the envelope ignores how long the note is held
};

struct MusicChannel {
    std::string name;
    std::string instrument;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    int transpose = 0;
    int offset = 0;  // steps late (an echo of another channel)
    std::vector<NoteEvent> notes;  // the whole channel, steps from the song's start
    int steps = 0;                 // the channel's own length
    bool repeat = false;           // cycles to fill the song
};

// A music track made from note patterns on several channels.
struct MusicDef {
    float tempo = 120.0f;  // beats per minute
    int stepsPerBeat = 4;
    float swing = 0.0f;    // 0..0.5: odd steps come this share of a step late
    bool loop = true;      // tails wrap to the start so the loop is seamless
    float volume = 1.0f;
    bool normalize = true;
    std::map<std::string, Instrument> instruments;
    std::vector<MusicChannel> channels;
    int songSteps = 0;
    double stepSeconds() const { return 60.0 / (double(tempo) * stepsPerBeat); }
};

struct ClipDefinition {
    std::string name;  // the file's stem: what designer fields name
    std::string file;  // for messages
    std::variant<EffectDef, MusicDef> body;
    bool isMusic() const { return std::holds_alternative<MusicDef>(body); }
};

// Reads a definition; a bad one throws LoadError naming `file` and the place.
ClipDefinition parseClipDefinition(const nlohmann::json& j, const std::string& name, const std::string& file);

// "C4", "F#5", "Bb3" -> Hz (A4 = 440). False when the text is not a note.
bool noteFrequency(std::string_view note, float& hz);

}  // namespace eng
