// libFuzzer target for the preferences file: whatever the file holds, the
// store opens (a damaged file is set aside), and what it opened with is what
// it writes and reads back after a change.
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/Preferences.hpp"
#include "tools/fuzz/FuzzSupport.hpp"

namespace {

using Entries = std::map<std::string, eng::Preferences::Entry, std::less<>>;

bool same(const Entries& a, const Entries& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        // Floats compare by value; every one the store keeps is finite.
        if (ia->second != ib->second) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Scratch scratch("preferences");
    static bool quiet = (eng::log::setSink([](eng::LogLevel, std::string_view) {}), true);
    (void)quiet;
    fuzz::fs::path dir = scratch.path() / "run";
    fuzz::fs::remove_all(dir);
    fuzz::fs::create_directories(dir);
    fuzz::fs::path file = dir / eng::FilePreferences::FileName;
    fuzz::writeFile(file, data, size);

    Entries first;
    {
        eng::FilePreferences prefs(file);
        first = prefs.entries();
        // A change rewrites the whole file from what was read.
        prefs.SetInt("fuzz.touched", 1);
        first = prefs.entries();
    }
    eng::FilePreferences again(file);
    if (!same(first, again.entries())) fuzz::fail("preferences written after a load did not load back the same");
    return 0;
}
