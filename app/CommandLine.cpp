/*
 * Turns the program's arguments into engine options and a folder for logs, and builds the help
 * text. Parsing fills in the defaults first, then walks the arguments once from left to right, so
 * a repeated option keeps its last value. The first bad argument ends the walk with a message and
 * leaves the result partly filled, so a caller has to check the return value before using it. The
 * folders are only worked out as paths here; nothing is created or opened.
 */
#include "app/CommandLine.hpp"

#include <cstdlib>
#include <cstring>

#include "app/App.hpp"

namespace app {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The default scene comes from the same constant the parser starts with, which keeps the two in
// step.
const std::string& commandLineHelp() {
    static const std::string text =
        std::string("usage: ") + kProgram + " [options]\n" +
           "  --help                 show this text\n"
           "  --version              show the version and build\n"
           "  --data-dir DIR         where saves and preferences live (default: the per-user data directory)\n"
           "  --headless             no window and no sound device; fixed frame time\n"
           "  --scene NAME           start on this scene (default: " + kFirstScene + ")\n"
           "  --frames N             stop after N frames\n"
           "  --input FILE           scripted input by frame (JSON)\n"
           "  --screenshot FILE      write the last frame as PNG\n"
           "  --window WxH           window or off-screen size (default: 1280x720)\n"
           "  --seed N               seed of the random numbers\n"
           "  --clock ISO8601        start the clock at this local time, e.g. 2026-12-23T10:00:00\n"
           "  --assets DIR           the designer data folder (default: the installed data)\n"
           "Exit status: 0 when the game ends normally, 1 when the game data or the data folder cannot\n"
           "be used, 2 for a wrong command line, 3 when another game runs on the same data folder.\n";
    return text;
}

// The base-directory rules: the variable when it holds an absolute path, else
// the folder under HOME.
static std::filesystem::path xdgDir(const char* variable, const char* underHome) {
    // A relative value counts as unset: XDG_DATA_HOME=/srv/data gives /srv/data/tamberlo, while
    // XDG_DATA_HOME=data falls through to HOME.
    if (const char* x = std::getenv(variable); x && *x == '/') return std::filesystem::path(x) / kProgram;
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / underHome / kProgram;
    // Without a usable variable or HOME, the data and state folders both come out as tamberlo-data
    // under the working directory.
    return std::filesystem::current_path() / (std::string(kProgram) + "-data");
}

std::filesystem::path defaultDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path defaultStateDir() { return xdgDir("XDG_STATE_HOME", ".local/state"); }

// The whole text has to be one base-10 number: "12x" stops at the x and is refused, and so is an
// empty string. v is written only on success. A minus sign is accepted, so callers that need a
// range check it themselves.
static bool parseInt(const char* s, int64_t& v) {
    if (!s || !*s) return false;
    char* end = nullptr;
    long long x = std::strtoll(s, &end, 10);
    if (*end) return false;
    v = x;
    return true;
}

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    out.options.dataDir = defaultDataDir();
    out.stateDir = defaultStateDir();
    bool dataDirGiven = false;
    out.options.scene = kFirstScene;
    out.options.windowTitle = kTitle;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop's own ++i then
        // skips the value. When the option is the last argument it sets the error and leaves i
        // alone.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        // Only a flag is set and the loop goes on, so a later mistake still fails: "--help
        // --bogus" is an error.
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.options.headless = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            // An empty argument is still an argument, so value() lets it through and it has to be
            // caught here.
            if (!*v) {
                error = "--data-dir needs a folder";
                return false;
            }
            out.options.dataDir = v;
            dataDirGiven = true;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            out.options.assetsDir = v;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            out.options.scene = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // 0 is accepted; -1 parses as a number and is then turned down by the range check.
            if (!parseInt(v, out.options.frames) || out.options.frames < 0) {
                error = "--frames needs a whole number of frames";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            int64_t s;
            if (!parseInt(v, s)) {
                error = "--seed needs a whole number";
                return false;
            }
            // Negative seeds wrap around, so -1 becomes 18446744073709551615. The separate flag
            // marks a seed as given even when it is 0.
            out.options.seed = uint64_t(s);
            out.options.seeded = true;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            auto t = eng::Clock::parseIso8601Local(v);
            if (!t) {
                error = "--clock needs a local time like 2026-12-23T10:00:00";
                return false;
            }
            out.options.clockLocalMicros = *t;
        } else if (a == "--input") {
            if (!value(v)) return false;
            out.options.inputFile = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.options.screenshotFile = v;
        } else if (a == "--window") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0;
            // For 1280x720 the three conversions give 1280, 'x' and 720. Both sides may run from
            // 64 to 8192 inclusive, and the options are not touched until every check has passed.
            if (std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 || w > 8192 ||
                h > 8192) {
                error = "--window needs a size like 1280x720";
                return false;
            }
            out.options.windowWidth = w;
            out.options.windowHeight = h;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Done after the loop so that the last --data-dir decides both folders.
    if (dataDirGiven) out.stateDir = out.options.dataDir;
    return true;
}

}  // namespace app
