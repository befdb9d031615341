/*
 * Turns the JSON files below a data folder's audio/ directory into named clips, and turns a clip
 * into samples the first time they are asked for. refresh() builds fresh tables from disk and
 * swaps them in under the mutex, while find() and all() hand out shared references from those
 * tables, so a clip outlives a later refresh for whoever still holds it. Rendering runs outside
 * the library's lock, in AudioClip::samples(), which renders once per clip object however many
 * threads call it.
 */
#include "engine/audio/ClipLibrary.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/Synth.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Loader.hpp"

namespace eng {

namespace fs = std::filesystem;

// --- AudioClip ---------------------------------------------------------------------

AudioClip::AudioClip(std::shared_ptr<const ClipDefinition> def)
    : def_(std::move(def)), channels_(clipChannels(*def_)), frames_(clipFrames(*def_)) {}

int AudioClip::sampleRate() const { return kAudioSampleRate; }
double AudioClip::length() const { return double(frames_) / kAudioSampleRate; }
bool AudioClip::rendered() const { return rendered_.load(); }

// The first caller renders and concurrent callers block until it is done, so all of them see the
// finished vector. If renderClip throws, the once-flag stays unset and the next call tries again.
const std::vector<int16_t>& AudioClip::samples() const {
    std::call_once(once_, [this] {
        samples_ = renderClip(*def_);
        rendered_ = true;
    });
    return samples_;
}

// Null clears the reference. A name is looked up in the library of the context's data root, which
// is loaded here if nothing has refreshed it yet.
void readField(const nlohmann::json& j, AudioClipRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected the name of a sound clip");
    if (!ctx.assets) ctx.fail("sound clips cannot be named here");
    ClipLibrary& lib = ClipLibrary::forDataRoot(ctx.assets->root());
    if (!lib.loaded()) lib.refresh();
    std::string name = j.get<std::string>();
    v = lib.find(name);
    if (!v) ctx.fail("no sound clip \"" + name + "\" (there is no audio/" + name + ".json)");
}

// --- ClipLibrary -------------------------------------------------------------------

ClipLibrary& ClipLibrary::forDataRoot(const fs::path& dataRoot) {
    static std::mutex m;
    static std::map<fs::path, std::unique_ptr<ClipLibrary>> libraries;
    std::lock_guard lock(m);
    // Different spellings of one folder, such as "data" and "data/../data", must reach the same
    // library, or its clips would be parsed and rendered twice.
    fs::path key = fs::weakly_canonical(dataRoot);
    auto& lib = libraries[key];
    if (!lib) lib = std::make_unique<ClipLibrary>(key);
    return *lib;
}

ClipLibrary::ClipLibrary(fs::path dataRoot) : root_(std::move(dataRoot)) {}

static std::string readWhole(const fs::path& p, const std::string& display) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw LoadError(display, "", "cannot open the file");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::shared_ptr<const ClipDefinition> ClipLibrary::parse(const std::string& text, const std::string& name,
                                                        const std::string& display) {
    nlohmann::json j = Assets::parseJson(text, display);
    auto def = std::make_shared<const ClipDefinition>(parseClipDefinition(j, name, display));
    constexpr double kLongestClip = kLongestClipSeconds;
    // The length follows from the definition alone, so an overlong clip is refused before any
    // sample memory is allocated. Exactly 600 s still passes.
    double seconds = double(clipFrames(*def)) / kAudioSampleRate;
    if (seconds > kLongestClip)
        throw LoadError(display, "", "the clip would last " + std::to_string(int(seconds)) + " s; at most " +
                                         std::to_string(int(kLongestClip)) + " s are allowed");
    return def;
}

std::shared_ptr<const ClipDefinition> ClipLibrary::loadFile(const fs::path& file, const std::string& display) {
    return parse(readWhole(file, display), file.stem().string(), display);
}

// Everything is built in local maps first, so an exception from any file leaves the previous clips
// in place.
void ClipLibrary::refresh() {
    std::lock_guard lock(mutex_);
    std::vector<fs::path> files;
    fs::path dir = root_ / "audio";
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting makes a duplicate name report the same pair of files
    // on each run.
    std::sort(files.begin(), files.end());

    std::map<std::string, Entry> byFile;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> byName;
    std::map<std::string, std::string> fileOfName;
    for (const fs::path& p : files) {
        std::string display = fs::relative(p, root_).generic_string();
        std::string text = readWhole(p, display);
        std::string name = p.stem().string();
        Entry entry;
        auto old = byFile_.find(display);
        // The whole text is compared, not a timestamp. Copying the old entry shares its clip
        // object, and with it any samples already rendered.
        if (old != byFile_.end() && old->second.text == text) {
            entry = old->second;
        } else {
            entry.text = std::move(text);
            entry.clip = std::make_shared<const AudioClip>(parse(entry.text, name, display));
        }
        if (auto dup = fileOfName.find(name); dup != fileOfName.end())
            throw LoadError(display, "", "the clip name \"" + name + "\" is already defined by " + dup->second);
        fileOfName[name] = display;
        byName[name] = entry.clip;
        byFile[display] = std::move(entry);
    }
    byFile_ = std::move(byFile);
    byName_ = std::move(byName);
    loaded_ = true;
}

AudioClipRef ClipLibrary::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    return {it->second};
}

std::vector<AudioClipRef> ClipLibrary::all() const {
    std::lock_guard lock(mutex_);
    std::vector<AudioClipRef> out;
    for (auto& [n, c] : byName_) out.push_back({c});
    return out;
}

void ClipLibrary::renderAll(unsigned threads, const std::function<void(const AudioClipRef&)>& then) const {
    std::vector<AudioClipRef> clips = all();
    // Longest first, so one long track does not finish last on its own.
    std::sort(clips.begin(), clips.end(), [](auto& a, auto& b) { return a->frames() > b->frames(); });
    // With no clips the inner minimum is 0, which is raised to 1: the calling thread then runs
    // work() once and finds nothing to do.
    threads = std::max(1u, std::min<unsigned>(threads, unsigned(clips.size())));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to exactly one thread, so no clip is passed to
        // `then` twice.
        for (size_t i; (i = next++) < clips.size();) {
            clips[i]->samples();
            if (then) then(clips[i]);
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread is a worker too: 8 threads asked for and 3 clips
    // means 2 are spawned.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

}  // namespace eng
