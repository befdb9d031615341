/*
 * Renders small clip definitions and measures the samples, checking length, pitch, loudness,
 * panning and repeatability. define() parses JSON text into a definition, renderClip turns that
 * into interleaved 16-bit samples, and pitchOf and rms measure a time window of the first channel.
 * Time windows are chosen to stay clear of the moments where the sound changes, and tolerances
 * allow for the coarse counting of pitch. Where absolute loudness matters the definition turns
 * normalizing off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/Synth.hpp"

using eng::ClipDefinition;

namespace {

// The name is part of the input and not just a label: noise is derived from it, so the same text
// under two names renders differently.
ClipDefinition define(const std::string& text, const std::string& name = "test") {
    return eng::parseClipDefinition(nlohmann::json::parse(text), name, "audio/" + name + ".json");
}

double seconds(size_t frames) { return double(frames) / eng::kAudioSampleRate; }

// Upward zero crossings per second over [from, to) seconds of channel 0.
double pitchOf(const std::vector<int16_t>& s, int channels, double from, double to) {
    size_t a = size_t(from * eng::kAudioSampleRate), b = size_t(to * eng::kAudioSampleRate);
    int crossings = 0;
    // Starts one frame in, because each test looks at the frame before. A cycle has one step from
    // below zero to zero or above, so it is counted once.
    for (size_t i = a + 1; i < b; ++i)
        if (s[(i - 1) * channels] < 0 && s[i * channels] >= 0) ++crossings;
    // The count is whole, so the result moves in steps of one over the window length: 1.25 Hz for
    // 0.8 s, but 25 Hz for 0.04 s.
    return crossings / (to - from);
}

double rms(const std::vector<int16_t>& s, int channels, double from, double to) {
    size_t a = size_t(from * eng::kAudioSampleRate), b = size_t(to * eng::kAudioSampleRate);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s[i * channels]) * s[i * channels];
    // The average is scaled to full range, where a sine of amplitude 1 gives about 0.707. The
    // window must not be empty, since its length is the divisor.
    return std::sqrt(sum / double(b - a)) / 32768.0;
}

}  // namespace

TEST(Synth, LengthIsKnownBeforeRenderingAndMatchesIt) {
    struct Case {
        const char* what;
        const char* json;
        double seconds;
        int channels;
    };
    // The expected lengths add up by hand. The four-note sequence starts its last note at 3 * 0.1
    // s and adds 0.05 + 0.1, giving 0.45 s. At tempo 120 a step is 0.125 s, so two patterns of 8
    // steps loop after 2.0 s whatever the release. The song that does not loop holds its note for
    // one step and releases for 0.5 s, so its 0.625 s outlast the four steps.
    const Case cases[] = {
        {"one voice: attack + decay + sustain + release",
         R"({"type":"effect","voices":[{"envelope":{"attack":0.01,"decay":0.04,"sustain":0.2,"release":0.25}}]})", 0.5, 1},
        {"a layer starting late ends the clip",
         R"({"type":"effect","voices":[{"envelope":{"sustain":0.1,"release":0.1}},
             {"start":0.3,"envelope":{"attack":0,"sustain":0.05,"release":0.05}}]})", 0.4, 1},
        {"a note sequence: the last note's start plus its envelope",
         R"({"type":"effect","voices":[{"notes":["C5","E5",".","C6"],"noteStep":0.1,
             "envelope":{"attack":0,"sustain":0.05,"release":0.1}}]})", 0.45, 1},
        {"a looping song: its steps exactly, however long the tails",
         R"({"type":"music","tempo":120,"instruments":{"i":{"envelope":{"release":1.0}}},
             "patterns":{"p":"C4 - - - E4 . G4 ."},"channels":[{"instrument":"i","sequence":["p","p"]}]})", 2.0, 2},
        {"a song that does not loop keeps its last tail",
         R"({"type":"music","tempo":120,"loop":false,"instruments":{"i":{"envelope":{"attack":0,"release":0.5}}},
             "patterns":{"p":"C4 . . ."},"channels":[{"instrument":"i","sequence":["p"]}]})", 0.5 + 0.125, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipDefinition d = define(c.json);
        size_t frames = eng::clipFrames(d);
        // The rendered length is a whole number of frames, so it may be off by one of them.
        EXPECT_NEAR(seconds(frames), c.seconds, 1.0 / eng::kAudioSampleRate);
        EXPECT_EQ(eng::clipChannels(d), c.channels);
        EXPECT_EQ(eng::renderClip(d).size(), frames * size_t(c.channels));
    }
}

TEST(Synth, SameDefinitionGivesTheSameSamples) {
    const char* json = R"({"type":"effect","voices":[
        {"wave":"noise","frequency":3000,"envelope":{"sustain":0.1,"release":0.1},"lowPass":{"cutoff":4000,"sweep":-2}},
        {"wave":"square","note":"C5","slide":1.5,"vibrato":{"depth":0.5,"speed":8},"duty":0.3,"dutySweep":0.5}]})";
    std::vector<int16_t> a = eng::renderClip(define(json, "jump"));
    std::vector<int16_t> b = eng::renderClip(define(json, "jump"));
    EXPECT_EQ(a, b);
    // The noise comes from the clip's name: two clips from one text differ.
    EXPECT_NE(a, eng::renderClip(define(json, "other")));
}

TEST(Synth, MusicRendersTheSameWhateverTheCores) {
    // Rendered twice in one process the stretches may land on different threads.
    const char* json = R"({"type":"music","tempo":150,"swing":0.1,
        "instruments":{"a":{"wave":"square","duty":0.25,"envelope":{"release":0.3}},"n":{"wave":"noise","fixedLength":true}},
        "patterns":{"m":"C5 E5 G5 C6 G5 E5 C5 - E5+G5 . . . x x x x"},
        "channels":[{"instrument":"a","pan":-0.5,"sequence":["m","m","m","m"]},
                    {"instrument":"n","pan":0.5,"repeat":true,"sequence":["m"]}]})";
    // Parsed once and rendered twice, so a difference can only come from the rendering.
    ClipDefinition d = define(json);
    EXPECT_EQ(eng::renderClip(d), eng::renderClip(d));
}

TEST(Synth, PitchFollowsNotesSlidesAndArpeggios) {
    auto s = eng::renderClip(define(
        R"({"type":"effect","normalize":false,"volume":0.5,"voices":[{"wave":"sine","note":"A4","envelope":{"attack":0,"sustain":1,"release":0}}]})"));
    EXPECT_NEAR(pitchOf(s, 1, 0.1, 0.9), 440, 3);

    // One octave per second up: twice the pitch one second later.
    s = eng::renderClip(define(
        R"({"type":"effect","voices":[{"wave":"sine","frequency":300,"slide":1,"envelope":{"attack":0,"sustain":1.2,"release":0}}]})"));
    // The windows lie exactly one second apart, which at one octave per second doubles the pitch.
    // Each 0.1 s window counts in steps of 10 Hz and the first result is doubled too, hence the
    // wide tolerance.
    EXPECT_NEAR(pitchOf(s, 1, 0.05, 0.15) * 2, pitchOf(s, 1, 1.05, 1.15), 25);

    // The arpeggio's steps come in turn: root, a fifth, an octave.
    s = eng::renderClip(define(
        R"({"type":"effect","voices":[{"wave":"triangle","note":"A4","arpeggio":{"steps":[7,12],"interval":0.2},
             "envelope":{"attack":0,"sustain":0.6,"release":0}}]})"));
    // Each window keeps 0.02 s away from the changes at 0.2 s and 0.4 s. Seven semitones above 440
    // Hz is 659.3 Hz, twelve is 880 Hz.
    EXPECT_NEAR(pitchOf(s, 1, 0.02, 0.18), 440, 8);
    EXPECT_NEAR(pitchOf(s, 1, 0.22, 0.38), 659.3, 10);
    EXPECT_NEAR(pitchOf(s, 1, 0.42, 0.58), 880, 10);

    // Repeat starts the slide over.
    s = eng::renderClip(define(
        R"({"type":"effect","voices":[{"wave":"sine","frequency":400,"slide":2,"repeat":0.25,
             "envelope":{"attack":0,"sustain":0.5,"release":0}}]})"));
    // Both windows start 0.01 s into a round of the slide. Had the slide run on, the later one
    // would be half an octave higher, near 590 Hz instead of 417 Hz, far outside the tolerance.
    EXPECT_NEAR(pitchOf(s, 1, 0.26, 0.3), pitchOf(s, 1, 0.01, 0.05), 60);
}

TEST(Synth, EnvelopeShapesLoudness) {
    auto s = eng::renderClip(define(
        R"({"type":"effect","normalize":false,"voices":[{"wave":"sine","note":"A4","gain":0.5,
             "envelope":{"attack":0.2,"decay":0.2,"sustainLevel":0.25,"sustain":0.2,"release":0.2}}]})"));
    // The four parts last 0.2 s each. The windows take the first quarter of the attack, the top
    // around 0.2 s, the middle of the sustain and the last quarter of the release.
    double attack = rms(s, 1, 0.0, 0.05), peak = rms(s, 1, 0.18, 0.22), sustain = rms(s, 1, 0.45, 0.55),
           late = rms(s, 1, 0.75, 0.8);
    EXPECT_LT(attack, peak * 0.3);
    EXPECT_NEAR(peak, 0.5 * 0.707, 0.03);
    // The sustain level multiplies the gain: 0.25 * 0.5 * 0.707 is about 0.088.
    EXPECT_NEAR(sustain, 0.25 * 0.5 * 0.707, 0.01);
    EXPECT_LT(late, sustain * 0.3);
    EXPECT_EQ(s.back(), 0);
}

TEST(Synth, ASlideBelowTheMinimumFrequencyEndsTheVoice) {
    auto s = eng::renderClip(define(
        R"({"type":"effect","voices":[{"wave":"square","frequency":800,"slide":-8,"minFrequency":200,
             "envelope":{"attack":0,"sustain":1,"release":0}}]})"));
    // 800 Hz falls to 200 Hz (two octaves) after a quarter of a second.
    EXPECT_GT(rms(s, 1, 0.1, 0.2), 0.1);
    // Exact silence is expected, not just a low level. The clip keeps the full second its envelope
    // asks for, so the window up to 1.0 s still lies inside the samples.
    EXPECT_EQ(rms(s, 1, 0.27, 1.0), 0.0);
}

TEST(Synth, LoopingTailsRingIntoTheStartAndSwingDelaysOddSteps) {
    // One note on the last step with a long release; nothing at the start.
    auto looped = eng::renderClip(define(R"({"type":"music","tempo":120,
        "instruments":{"i":{"wave":"sine","envelope":{"attack":0,"sustain":0,"release":0.5}}},
        "patterns":{"p":". . . . . . . A4"},"channels":[{"instrument":"i","sequence":["p"]}]})"));
    // The loop is 8 steps or 1 s long and the note starts at 0.875 s, so most of its release falls
    // past the end and has to be added at the front.
    EXPECT_GT(rms(looped, 2, 0.0, 0.1), 0.05);

    auto swung = eng::renderClip(define(R"({"type":"music","tempo":120,"swing":0.4,"normalize":false,"loop":false,
        "instruments":{"i":{"wave":"sine","fixedLength":true,"envelope":{"attack":0,"sustain":0.02,"release":0}}},
        "patterns":{"p":". x"},"channels":[{"instrument":"i","sequence":["p"]}]})"));
    // Step 1 begins at 0.125 s; swung by 0.4 of a step it begins at 0.175 s.
    EXPECT_EQ(rms(swung, 2, 0.125, 0.17), 0.0);
    // With fixedLength the note lasts its own 0.02 s, from 0.175 s to 0.195 s, and the window sits
    // inside that.
    EXPECT_GT(rms(swung, 2, 0.18, 0.19), 0.1);
}

TEST(Synth, ChannelsPanAndEchoesComeLate) {
    auto s = eng::renderClip(define(R"({"type":"music","tempo":120,"loop":false,"normalize":false,
        "instruments":{"i":{"wave":"sine","envelope":{"attack":0,"sustain":0,"release":0}}},
        "patterns":{"p":"A4 . . ."},
        "channels":[{"instrument":"i","pan":-1,"sequence":["p"]},{"instrument":"i","pan":1,"offset":2,"sequence":["p"]}]})"));
    auto right = [&](double a, double b) {
        // Dropping the first sample moves the right channel to the even places, where rms looks
        // for the first channel.
        std::vector<int16_t> r(s.begin() + 1, s.end());
        return rms(r, 2, a, b);
    };
    EXPECT_GT(rms(s, 2, 0.01, 0.1), 0.3);
    EXPECT_LT(right(0.01, 0.1), 0.001);
    // An offset of 2 steps of 0.125 s brings the right channel in at 0.25 s, just before this
    // window.
    EXPECT_GT(right(0.26, 0.35), 0.3);
}

TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    // Octave numbers change at C, so Bb3 lies a semitone below B3 and C4 above both. In "C-1" the
    // minus belongs to the octave: five octaves under C4, 261.626 / 32 is 8.176 Hz.
    const Case good[] = {{"A4", 440.0f}, {"C4", 261.626f}, {"F#5", 739.989f}, {"Bb3", 233.082f}, {"C-1", 8.176f}};
    for (const Case& c : good) {
        float hz = 0;
        EXPECT_TRUE(eng::noteFrequency(c.name, hz)) << c.name;
        EXPECT_NEAR(hz, c.hz, 0.01) << c.name;
    }
    // Refused are a letter outside A to G, a missing octave, a lower-case letter, an octave of two
    // digits and an empty name.
    for (const char* bad : {"H2", "C", "C#", "c4", "A44", "", "Ab"}) {
        float hz = 0;
        EXPECT_FALSE(eng::noteFrequency(bad, hz)) << bad;
    }
}
