/*
 * Turns a clip's JSON into a checked ClipDefinition and stops at the first fault found with a
 * LoadError that carries the file and the place inside it. parseClipDefinition reads "type" and
 * hands the root object to the effect or the music parser; both read their sounds through
 * parseVoice. Effects become a flat list of voices, with note sequences already expanded into
 * timed copies. Music is read in dependency order, instruments and patterns before the channels
 * that name them, and the patterns are then flattened into one note list per channel. Defaults and
 * ranges are applied here, while the values are read.
 */
#include "engine/audio/SynthDefinition.hpp"

#include <cmath>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Error.hpp"

namespace eng {

using Json = nlohmann::json;

namespace {

// Walks one JSON object, knowing where it is for messages, and refuses keys
// it was not told about (a misspelt "atack" would otherwise pass silently).
class Reader {
public:
    // Throws at once on anything but an object, so code that has built a Reader for a value may
    // iterate its keys without a further check.
    Reader(const Json& j, std::string file, std::string place)
        : j_(j), file_(std::move(file)), place_(std::move(place)) {
        if (!j_.is_object()) fail("expected an object");
    }

    [[noreturn]] void fail(const std::string& what, const std::string& key = "") const {
        throw LoadError(file_, at(key), what);
    }
    // Builds a dotted path for messages: place "voices[2]" with key "envelope" gives
    // "voices[2].envelope". At the root, where the place is empty, the key stands alone.
    std::string at(const std::string& key) const {
        if (key.empty()) return place_;
        return place_.empty() ? key : place_ + "." + key;
    }
    bool has(const char* key) const { return j_.contains(key); }
    // The key must exist, because const operator[] on a missing key is undefined in
    // nlohmann::json. Test with has() first; the same goes for child().
    const Json& raw(const char* key) const { return j_[key]; }
    const std::string& file() const { return file_; }

    // "comment" is accepted in every object checked here, so data files can carry notes.
    void allow(std::initializer_list<const char*> keys) const {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool known = it.key() == "comment";
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) fail("unknown key \"" + it.key() + "\"", it.key());
        }
    }

    // The fallback is returned unchecked and may lie outside lo..hi, as the arpeggio's interval of
    // 0 does. Callers for which a missing value is not acceptable test has() themselves.
    float number(const char* key, float fallback, float lo, float hi) const {
        if (!has(key)) return fallback;
        const Json& v = j_[key];
        if (!v.is_number()) fail("expected a number", key);
        double d = v.get<double>();
        // Written as a negated "inside" test so that a NaN, which fails every comparison, would be
        // refused too.
        if (!(d >= lo && d <= hi)) {
            std::ostringstream s;
            s << "expected a number from " << lo << " to " << hi << ", found " << d;
            fail(s.str(), key);
        }
        return float(d);
    }
    int integer(const char* key, int fallback, int lo, int hi) const {
        if (!has(key)) return fallback;
        const Json& v = j_[key];
        // Compared as 64-bit before narrowing to int, so that 5000000000 is reported as out of
        // range instead of wrapping into it. A value written as 4.0 is a float to the JSON library
        // and is refused.
        if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
            fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), key);
        return v.get<int>();
    }
    bool boolean(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        if (!j_[key].is_boolean()) fail("expected true or false", key);
        return j_[key].get<bool>();
    }
    // Unlike number(), integer() and boolean() this has no fallback: a missing key throws.
    // Optional texts need a has() test before the call.
    std::string text(const char* key) const {
        if (!has(key)) fail(std::string("missing \"") + key + "\"");
        if (!j_[key].is_string()) fail("expected a text", key);
        return j_[key].get<std::string>();
    }
    Reader child(const char* key) const { return Reader(j_[key], file_, at(key)); }

private:
    // A reference into the caller's document, not a copy, so the JSON must outlive the Reader and
    // every child made from it.
    const Json& j_;
    std::string file_;
    std::string place_;
};

constexpr float kMaxHz = 20000.0f;
constexpr float kMaxSeconds = 600.0f;

// A missing "wave" means a square wave. The function can end without a return because fail() is
// [[noreturn]].
Wave parseWave(const Reader& r) {
    if (!r.has("wave")) return Wave::Square;
    std::string w = r.text("wave");
    static const std::pair<const char*, Wave> names[] = {
        {"square", Wave::Square}, {"saw", Wave::Saw}, {"sine", Wave::Sine},
        {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
    for (auto& [n, v] : names)
        if (w == n) return v;
    r.fail("unknown wave \"" + w + "\" (square, saw, sine, triangle or noise)", "wave");
}

// The presence of the object is what switches the filter on; without it `f` keeps its disabled
// default. The cutoff is mandatory, so the 1000 passed as its fallback below is never used.
void parseFilter(const Reader& parent, const char* key, FilterDef& f) {
    if (!parent.has(key)) return;
    Reader r = parent.child(key);
    r.allow({"cutoff", "resonance", "sweep"});
    if (!r.has("cutoff")) r.fail("a filter needs a \"cutoff\"");
    f.enabled = true;
    f.cutoff = r.number("cutoff", 1000, 20, kMaxHz);
    f.resonance = r.number("resonance", 0, 0, 0.97f);
    f.sweep = r.number("sweep", 0, -64, 64);
}

// Fills `v` from the object's keys but does not look for unknown ones: effects and instruments
// accept different extra keys, so each caller checks its own set first. Expects a freshly made
// VoiceDef, since arpeggio steps are appended and envelope fields that are absent keep the values
// already in `v`.
void parseVoice(const Reader& r, VoiceDef& v) {
    v.wave = parseWave(r);
    // Instruments take their pitch from the notes; theirs is for drum hits.
    if (r.has("note") && r.has("frequency")) r.fail("give \"note\" or \"frequency\", not both");
    if (r.has("note") && !noteFrequency(r.text("note"), v.frequency))
        r.fail("not a note name (like \"C5\" or \"F#4\")", "note");
    // Has to follow the note lookup: with "note" given, v.frequency already holds its pitch and
    // passes through here as the fallback. With neither key the struct's default stays.
    v.frequency = r.number("frequency", v.frequency, 1, kMaxHz);
    v.minFrequency = r.number("minFrequency", 0, 0, kMaxHz);
    v.slide = r.number("slide", 0, -64, 64);
    v.deltaSlide = r.number("deltaSlide", 0, -512, 512);
    if (r.has("vibrato")) {
        Reader vr = r.child("vibrato");
        vr.allow({"depth", "speed", "delay"});
        v.vibratoDepth = vr.number("depth", 0, 0, 24);
        v.vibratoSpeed = vr.number("speed", 0, 0, 200);
        v.vibratoDelay = vr.number("delay", 0, 0, kMaxSeconds);
    }
    if (r.has("arpeggio")) {
        Reader ar = r.child("arpeggio");
        ar.allow({"steps", "interval", "loop"});
        // All three tests must come in this order, as raw() needs the key to exist. An empty list
        // is refused, so an arpeggio that is present has at least one step.
        if (!ar.has("steps") || !ar.raw("steps").is_array() || ar.raw("steps").empty())
            ar.fail("expected \"steps\": a list of semitone offsets", "steps");
        for (size_t i = 0; i < ar.raw("steps").size(); ++i) {
            const Json& s = ar.raw("steps")[i];
            if (!s.is_number() || std::abs(s.get<double>()) > 48)
                ar.fail("expected semitones from -48 to 48", "steps[" + std::to_string(i) + "]");
            v.arpeggio.push_back(s.get<float>());
        }
        if (!ar.has("interval")) ar.fail("an arpeggio needs an \"interval\"");
        v.arpeggioInterval = ar.number("interval", 0, 0.001f, kMaxSeconds);
        v.arpeggioLoop = ar.boolean("loop", false);
    }
    v.duty = r.number("duty", 0.5f, 0, 1);
    v.dutySweep = r.number("dutySweep", 0, -10, 10);
    if (r.has("tremolo")) {
        Reader tr = r.child("tremolo");
        tr.allow({"depth", "speed"});
        v.tremoloDepth = tr.number("depth", 0, 0, 1);
        v.tremoloSpeed = tr.number("speed", 0, 0, 200);
    }
    if (r.has("envelope")) {
        Reader er = r.child("envelope");
        er.allow({"attack", "decay", "sustainLevel", "sustain", "release", "punch"});
        // Each fallback is the struct's own default, so an envelope that gives only "release"
        // still has the standard attack and sustain.
        Envelope& e = v.envelope;
        e.attack = er.number("attack", e.attack, 0, kMaxSeconds);
        e.decay = er.number("decay", e.decay, 0, kMaxSeconds);
        e.sustainLevel = er.number("sustainLevel", e.sustainLevel, 0, 1);
        e.sustain = er.number("sustain", e.sustain, 0, kMaxSeconds);
        e.release = er.number("release", e.release, 0, kMaxSeconds);
        e.punch = er.number("punch", e.punch, 0, 4);
    }
    parseFilter(r, "lowPass", v.lowPass);
    parseFilter(r, "highPass", v.highPass);
    v.repeat = r.number("repeat", 0, 0, kMaxSeconds);
    v.gain = r.number("gain", 1, 0, 8);
    v.start = r.number("start", 0, 0, kMaxSeconds);
    v.seed = uint32_t(r.integer("seed", 0, 0, 1 << 30));
}

// Must be kept in step with parseVoice: a key read there but not listed here is refused by both
// the effect and the instrument loop before parseVoice runs.
const std::initializer_list<const char*> kVoiceKeys = {
    "wave", "note", "frequency", "minFrequency", "slide", "deltaSlide", "vibrato", "arpeggio", "duty",
    "dutySweep", "tremolo", "envelope", "lowPass", "highPass", "repeat", "gain", "start", "seed"};

// A voice, or with "notes" a little sequence of copies of it, one per note.
void parseEffectVoice(const Reader& r, std::vector<VoiceDef>& out) {
    VoiceDef v;
    parseVoice(r, v);
    // Only fails when attack, decay, sustain and release are all 0. A voice without an envelope
    // passes, as the defaults add up to 0.005 + 0 + 0.1 + 0.1 = 0.205 seconds.
    if (v.envelope.total() <= 0) r.fail("the voice has no length: give its envelope a sustain or a release", "envelope");
    if (!r.has("notes")) {
        out.push_back(v);
        return;
    }
    // Each copy's frequency is overwritten by its note, so a pitch on the voice itself would be
    // silently lost.
    if (r.has("note") || r.has("frequency")) r.fail("give \"notes\" or one \"note\"/\"frequency\", not both");
    const Json& notes = r.raw("notes");
    if (!notes.is_array() || notes.empty()) r.fail("expected a list of note names", "notes");
    if (!r.has("noteStep")) r.fail("a sequence of \"notes\" needs a \"noteStep\" (seconds between notes)");
    float step = r.number("noteStep", 0, 0.001f, kMaxSeconds);
    for (size_t i = 0; i < notes.size(); ++i) {
        const Json& n = notes[i];
        // A rest adds no voice but still uses up its index, so time moves on. With start 0.2,
        // noteStep 0.1 and notes C5, ".", E5, the voices start at 0.2 and 0.4.
        if (n.is_null() || (n.is_string() && n.get<std::string>() == ".")) continue;  // a rest
        VoiceDef copy = v;
        if (!n.is_string() || !noteFrequency(n.get<std::string>(), copy.frequency))
            r.fail("not a note name (like \"C5\") or \".\"", "notes[" + std::to_string(i) + "]");
        copy.start = v.start + step * float(i);
        // Seed 7 becomes 7, 8, 9 along the sequence. A seed of 0 must stay 0 in every copy,
        // because it means "derive one from the clip's name".
        if (copy.seed) copy.seed += uint32_t(i);
        out.push_back(copy);
    }
}

EffectDef parseEffect(const Reader& r) {
    r.allow({"type", "volume", "normalize", "voices"});
    EffectDef e;
    e.volume = r.number("volume", 1, 0, 4);
    e.normalize = r.boolean("normalize", true);
    if (!r.has("voices") || !r.raw("voices").is_array() || r.raw("voices").empty())
        r.fail("an effect needs \"voices\": a list of one or more voices", "voices");
    const Json& voices = r.raw("voices");
    for (size_t i = 0; i < voices.size(); ++i) {
        // Built before the key loop because its constructor rejects entries that are not objects.
        Reader vr(voices[i], r.file(), r.at("voices[" + std::to_string(i) + "]"));
        // The voice keys plus the two of a note sequence.
        for (auto it = voices[i].begin(); it != voices[i].end(); ++it) {
            bool known = it.key() == "comment" || it.key() == "notes" || it.key() == "noteStep";
            for (const char* k : kVoiceKeys) known = known || it.key() == k;
            if (!known) vr.fail("unknown key \"" + it.key() + "\"", it.key());
        }
        // May append several voices for one entry, so e.voices does not line up by index with the
        // JSON list.
        parseEffectVoice(vr, e.voices);
    }
    return e;
}

// --- music ---------------------------------------------------------------------

// A pattern is text: one token per step, "|" between bars for the reader.
//   C5  a note (with :0.6 a softer one), C4+E4+G4 a chord,
//   x   a hit at the instrument's own pitch (o a soft one),
//   -   holds the note before, .  silence.
struct Pattern {
    std::vector<NoteEvent> notes;  // steps from the pattern's start
    // Counts holds and rests too, so it can reach past the last note; the next pattern of a
    // sequence starts this many steps later.
    int steps = 0;
};

// Splits the text at white space and gives each token except "|" one step. "C5 - E5 . | G5" has 5
// steps: C5 at step 0 with length 2, E5 at 2, G5 at 4. Tokens need blanks around them, the bar
// sign included.
Pattern parsePattern(const Json& j, const std::string& file, const std::string& place) {
    std::string text;
    if (j.is_string()) {
        text = j.get<std::string>();
    } else if (j.is_array()) {
        for (const auto& line : j) {
            if (!line.is_string()) throw LoadError(file, place, "expected the pattern's lines as texts");
            // The added blank keeps the last token of one line apart from the first of the next.
            text += line.get<std::string>() + " ";
        }
    } else {
        throw LoadError(file, place, "expected a pattern: a text of steps like \"C5 - E5 . | G5 ...\"");
    }
    Pattern p;
    std::istringstream in(text);
    std::string tok;
    std::vector<size_t> open;  // notes still held, by index into p.notes
    while (in >> tok) {
        if (tok == "|") continue;
        int step = p.steps++;
        if (tok == "-") {
            // Lengthens every note of the last chord. At the start of a pattern or after a rest
            // nothing is open, so "-" is then just a silent step and a hold never reaches back
            // into the pattern before.
            for (size_t i : open) ++p.notes[i].length;
            continue;
        }
        // Comes before the rest test so that "." also ends the held notes.
        open.clear();
        if (tok == ".") continue;
        std::istringstream parts(tok);
        std::string part;
        // Each part of a chord carries its own loudness: in "C4:0.5+E4" only C4 is softened.
        while (std::getline(parts, part, '+')) {
            NoteEvent n;
            n.step = step;
            std::string name = part;
            if (auto colon = part.find(':'); colon != std::string::npos) {
                name = part.substr(0, colon);
                char* end = nullptr;
                std::string vel = part.substr(colon + 1);
                n.velocity = std::strtof(vel.c_str(), &end);
                if (vel.empty() || *end || !(n.velocity >= 0 && n.velocity <= 1))
                    throw LoadError(file, place,
                                    "step " + std::to_string(step + 1) + " \"" + tok + "\": the loudness after ':' must be 0 to 1");
            }
            if (name == "x") {
                n.frequency = 0;
            } else if (name == "o") {
                n.frequency = 0;
                // Halves whatever loudness was given, so "o" is 0.5 and "o:0.8" is 0.4.
                n.velocity *= 0.5f;
            } else if (!noteFrequency(name, n.frequency)) {
                throw LoadError(file, place,
                                "step " + std::to_string(step + 1) + " \"" + tok +
                                    "\" is not a note (C5, F#4+A4), a hit (x, o), a hold (-) or a rest (.)");
            }
            // Taken before the push, so it is the index of the note about to be added. Indices
            // stay valid when the vector grows, where pointers would not.
            open.push_back(p.notes.size());
            p.notes.push_back(n);
        }
    }
    // Beyond giving a clear message, this guarantees that every channel is at least one step long,
    // which the loop that cycles repeating channels in parseMusic needs to end.
    if (p.steps == 0) throw LoadError(file, place, "the pattern has no steps");
    return p;
}

// Resolves the names in each channel's sequence and copies the pattern notes into the channel with
// absolute steps. The patterns themselves are dropped at the end; only instruments and channels
// stay in the result. Song length, cycling and offsets follow once all channels are read, in that
// order, as each step uses the one before.
MusicDef parseMusic(const Reader& r) {
    r.allow({"type", "tempo", "stepsPerBeat", "swing", "loop", "volume", "normalize", "instruments", "patterns",
             "channels"});
    MusicDef m;
    m.tempo = r.number("tempo", 120, 20, 400);
    m.stepsPerBeat = r.integer("stepsPerBeat", 4, 1, 16);
    m.swing = r.number("swing", 0, 0, 0.5f);
    m.loop = r.boolean("loop", true);
    m.volume = r.number("volume", 1, 0, 4);
    m.normalize = r.boolean("normalize", true);

    if (!r.has("instruments")) r.fail("music needs \"instruments\"");
    // Also proves that "instruments" is an object before the loop below iterates it; `pr` does the
    // same for the patterns.
    Reader ir = r.child("instruments");
    for (auto it = r.raw("instruments").begin(); it != r.raw("instruments").end(); ++it) {
        if (it.key() == "comment") continue;
        Reader vr(it.value(), r.file(), ir.at(it.key()));
        for (auto k = it.value().begin(); k != it.value().end(); ++k) {
            bool known = k.key() == "comment" || k.key() == "fixedLength";
            // "start" is the one voice key refused here, as a note's time comes from its step.
            for (const char* name : kVoiceKeys) known = known || (k.key() == name && k.key() != "start");
            if (!known) vr.fail("unknown key \"" + k.key() + "\"", k.key());
        }
        Instrument inst;
        parseVoice(vr, inst.voice);
        inst.fixedLength = vr.boolean("fixedLength", false);
        // Such an instrument ignores how long its note is held, so its envelope alone has to give
        // the sound a length.
        if (inst.fixedLength && inst.voice.envelope.total() <= 0)
            vr.fail("a fixed-length instrument needs an envelope with a sustain or a release", "envelope");
        m.instruments.emplace(it.key(), inst);
    }

    if (!r.has("patterns")) r.fail("music needs \"patterns\"");
    Reader pr = r.child("patterns");
    std::map<std::string, Pattern> patterns;
    for (auto it = r.raw("patterns").begin(); it != r.raw("patterns").end(); ++it) {
        if (it.key() == "comment") continue;
        // Every pattern is parsed, used or not, so a mistake in an unused one still stops the
        // load.
        patterns.emplace(it.key(), parsePattern(it.value(), r.file(), pr.at(it.key())));
    }

    if (!r.has("channels") || !r.raw("channels").is_array() || r.raw("channels").empty())
        r.fail("music needs \"channels\": a list of one or more channels", "channels");
    const Json& chans = r.raw("channels");
    for (size_t i = 0; i < chans.size(); ++i) {
        Reader cr(chans[i], r.file(), r.at("channels[" + std::to_string(i) + "]"));
        cr.allow({"name", "instrument", "gain", "pan", "transpose", "offset", "sequence", "repeat"});
        MusicChannel c;
        c.name = cr.has("name") ? cr.text("name") : "channel " + std::to_string(i + 1);
        c.instrument = cr.text("instrument");
        if (!m.instruments.count(c.instrument)) cr.fail("no instrument \"" + c.instrument + "\"", "instrument");
        c.gain = cr.number("gain", 1, 0, 8);
        c.pan = cr.number("pan", 0, -1, 1);
        c.transpose = cr.integer("transpose", 0, -48, 48);
        c.repeat = cr.boolean("repeat", false);
        c.offset = cr.integer("offset", 0, 0, 256);
        if (!cr.has("sequence") || !cr.raw("sequence").is_array() || cr.raw("sequence").empty())
            cr.fail("expected \"sequence\": a list of pattern names", "sequence");
        const Json& seq = cr.raw("sequence");
        // Twelve semitones double the frequency: transpose 12 gives 2, -12 gives 0.5.
        float shift = std::exp2(float(c.transpose) / 12.0f);
        for (size_t k = 0; k < seq.size(); ++k) {
            std::string place = "sequence[" + std::to_string(k) + "]";
            if (!seq[k].is_string()) cr.fail("expected a pattern name", place);
            auto p = patterns.find(seq[k].get<std::string>());
            if (p == patterns.end()) cr.fail("no pattern \"" + seq[k].get<std::string>() + "\"", place);
            for (NoteEvent n : p->second.notes) {
                // c.steps is the length of the patterns placed so far: after a 16-step pattern,
                // step 3 of the next becomes 19. It may only be advanced once all notes of the
                // pattern are copied.
                n.step += c.steps;
                // A frequency of 0 marks a hit at the instrument's own pitch, so transposing does
                // not affect "x" and "o".
                if (n.frequency > 0) n.frequency *= shift;
                c.notes.push_back(n);
            }
            c.steps += p->second.steps;
        }
        m.channels.push_back(std::move(c));
    }
    // The song lasts as long as its longest channel that does not cycle.
    for (auto& c : m.channels)
        if (!c.repeat) m.songSteps = std::max(m.songSteps, c.steps);
    // Still 0 only when every channel repeats; the longest cycle then sets the length.
    if (m.songSteps == 0)
        for (auto& c : m.channels) m.songSteps = std::max(m.songSteps, c.steps);
    for (auto& c : m.channels) {
        if (!c.repeat || c.steps >= m.songSteps) continue;
        // A copy of the first cycle, since appending to c.notes while iterating it would
        // invalidate the iterators.
        std::vector<NoteEvent> one = c.notes;
        // With a 16-step cycle in a 40-step song, copies go in at 16 and 32, and the last one
        // keeps only its steps 0 to 7. c.steps remains the length of one cycle.
        for (int offset = c.steps; offset < m.songSteps; offset += c.steps)
            for (NoteEvent n : one) {
                n.step += offset;
                if (n.step < m.songSteps) c.notes.push_back(n);
            }
    }
    // Done last so that a delayed channel neither lengthens the song nor shifts where its cycle is
    // cut. Steps may therefore end up at or past songSteps: an offset of 3 in a 64-step song moves
    // a note from 63 to 66.
    for (auto& c : m.channels)
        for (auto& n : c.notes) n.step += c.offset;
    return m;
}

}  // namespace

// Takes a capital letter, an optional # or b, an optional minus and exactly one octave digit. `hz`
// is written only on success, so callers keep their old value after a false.
bool noteFrequency(std::string_view s, float& hz) {
    if (s.size() < 2 || s.size() > 4) return false;
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = s[0];
    if (letter < 'A' || letter > 'G') return false;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++semi;
        ++i;
    } else if (s[i] == 'b') {
        // May drop below 0, which the sum further down handles: "Cb4" gives -1 + 60 = 59, the same
        // pitch as "B3".
        --semi;
        ++i;
    }
    if (i >= s.size()) return false;
    bool negative = false;
    if (s[i] == '-') {
        negative = true;
        ++i;
    }
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return false;
    int octave = (s[i] - '0') * (negative ? -1 : 1);
    // MIDI numbering, where C-1 is 0 and A4 is 69. "C5" gives 6 * 12 + 0 = 72, three semitones
    // above A4, so 440 * 2^(3/12), about 523.25 Hz.
    int midi = (octave + 1) * 12 + semi;
    hz = 440.0f * std::exp2(float(midi - 69) / 12.0f);
    return true;
}

// The root Reader gets an empty place, so messages name top-level keys without a prefix. "type" is
// read here, yet both parsers must list it as allowed because they check the same root object.
ClipDefinition parseClipDefinition(const Json& j, const std::string& name, const std::string& file) {
    Reader r(j, file, "");
    ClipDefinition d;
    d.name = name;
    d.file = file;
    std::string type = r.text("type");
    if (type == "effect") d.body = parseEffect(r);
    else if (type == "music") d.body = parseMusic(r);
    else r.fail("unknown type \"" + type + "\" (effect or music)", "type");
    return d;
}

}  // namespace eng
