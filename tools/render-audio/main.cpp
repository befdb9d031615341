// render-audio: renders the game's sound definitions (data/audio/*.json) to
// WAV files, to listen to them or inspect them with sox.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/audio/Wav.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static const char* kHelp =
    "usage: render-audio [--data DIR] [--out DIR] [--time] [NAME | FILE.json]...\n"
    "  Renders sound clips to DIR/NAME.wav (44.1 kHz, 16-bit; effects mono, music stereo).\n"
    "  NAME is a clip of the data folder's audio/ (default: every clip); FILE.json any definition.\n"
    "  --data DIR   the designer data folder (default: the game's)\n"
    "  --out DIR    where the WAV files go (default: the current folder)\n"
    "  --time       only measure: render every clip of the data folder as the game does at start-up\n";

// Time elapsed since a, on a clock that changes to the system time do not disturb.
static double seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// Works in int because the lowest sample, -32768, has the magnitude 32768, which does not fit in
// 16 bits. An empty clip gives 0.
static int peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

int main(int argc, char** argv) {
    fs::path data = eng::Assets::defaultRoot(), out = ".";
    bool timeOnly = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The inner choice picks which path receives the value. Without a following value the
        // option drops to the branch for unknown options and the run ends with 2.
        if ((a == "--data" || a == "--out") && i + 1 < argc) (a == "--data" ? data : out) = argv[++i];
        else if (a == "--time") timeOnly = true;
        else if (a == "--help" || a == "-h") return std::fputs(kHelp, stdout), 0;
        else if (!a.empty() && a[0] == '-') return std::fprintf(stderr, "render-audio: unknown option %s\n%s", a.c_str(), kHelp), 2;
        else names.push_back(a);
    }
    try {
        eng::ClipLibrary lib(data);
        auto t0 = Clock::now();
        lib.refresh();
        double parse = seconds(t0);
        if (timeOnly) {
            // The library may report 0 when the number of cores is unknown, so at least one thread
            // is asked for.
            unsigned threads = std::max(1u, std::thread::hardware_concurrency());
            auto t1 = Clock::now();
            lib.renderAll(threads);
            double render = seconds(t1);
            double audio = 0;
            for (auto& c : lib.all()) audio += c->length();
            std::printf("%zu clips, %.1f s of sound: read in %.1f ms, rendered in %.1f ms on %u threads\n",
                        lib.all().size(), audio, parse * 1000, render * 1000, threads);
            return 0;
        }
        // All definitions are gathered before anything is rendered, so an unknown name or a
        // definition that fails to load ends the run before a WAV file is written.
        std::vector<std::shared_ptr<const eng::ClipDefinition>> defs;
        if (names.empty())
            for (auto& c : lib.all()) defs.push_back(std::make_shared<eng::ClipDefinition>(c->definition()));
        for (auto& n : names) {
            // The extension alone decides: an argument ending in .json is loaded as a file, while
            // any other is looked up among the library's clips.
            if (fs::path(n).extension() == ".json") {
                defs.push_back(eng::ClipLibrary::loadFile(n, n));
            } else {
                auto c = lib.find(n);
                if (!c) return std::fprintf(stderr, "render-audio: no clip \"%s\" in %s/audio\n", n.c_str(), data.c_str()), 1;
                defs.push_back(std::make_shared<eng::ClipDefinition>(c->definition()));
            }
        }
        fs::create_directories(out);
        for (auto& d : defs) {
            auto t = Clock::now();
            std::vector<int16_t> pcm = eng::renderClip(*d);
            double ms = seconds(t) * 1000;
            int ch = eng::clipChannels(*d);
            fs::path file = out / (d->name + ".wav");
            std::string error;
            if (!eng::writeWav(file, pcm, ch, eng::kAudioSampleRate, error))
                return std::fprintf(stderr, "render-audio: %s\n", error.c_str()), 1;
            // The vector counts the samples of all channels, so it is divided by the channels
            // first: 88200 stereo samples are 44100 frames, one second at 44.1 kHz.
            double len = double(pcm.size() / size_t(ch)) / eng::kAudioSampleRate;
            int peak = peakOf(pcm);
            // The peak is relative to full scale: 16384 of 32767 prints as -6.0. Silence has no
            // logarithm, so -99 stands in for it.
            std::printf("%-18s %7.3f s  %s  peak %5.1f dBFS  rendered in %6.1f ms -> %s\n", d->name.c_str(), len,
                        ch == 2 ? "stereo" : "mono  ", peak ? 20 * std::log10(peak / 32767.0) : -99.0, ms,
                        file.c_str());
        }
    } catch (const eng::LoadError& e) {
        // Load errors from the library or a named file arrive here and end with 1, while wrong
        // options give 2.
        std::fprintf(stderr, "render-audio: %s\n", e.what());
        return 1;
    }
    return 0;
}
