#include "engine/core/Log.hpp"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace eng::log {
namespace {
std::function<void(LogLevel, std::string_view)>& sink() {
    static std::function<void(LogLevel, std::string_view)> s;
    return s;
}
bool quiet = false;
std::mutex fileMutex;
std::FILE* copyFile = nullptr;

void writeCopy(const char* prefix, std::string_view line) {
    std::lock_guard lock(fileMutex);
    if (!copyFile) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(copyFile, "%s %s%.*s\n", stamp, prefix, int(line.size()), line.data());
    std::fflush(copyFile);
}

// A line can quote what a damaged file holds (a class name read from a save,
// say): control bytes and broken UTF-8 are written as \xNN, so such a file can
// neither forge log lines nor drive the terminal.
bool needsEscape(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7f) return true;
    return false;
}

// Length of the valid UTF-8 sequence at s[i] (0 if it is not one).
size_t utf8Length(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    return n;
}

std::string escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
            ++i;
        } else if (size_t n = c >= 0x80 ? utf8Length(s, i) : 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            ++i;
        }
    }
    return out;
}

void write(LogLevel level, std::string_view raw) {
    std::string safe;
    std::string_view line = raw;
    if (needsEscape(raw)) {
        safe = escaped(raw);
        line = safe;
    }
    if (sink()) {
        sink()(level, line);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : "";
    writeCopy(prefix, line);
    if (level == LogLevel::Info && quiet) return;
    std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
}
}  // namespace

void info(std::string_view line) { write(LogLevel::Info, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }
void setSink(std::function<void(LogLevel, std::string_view)> s) { sink() = std::move(s); }
void setQuiet(bool q) { quiet = q; }
void setCopyFile(std::FILE* f) {
    std::lock_guard lock(fileMutex);
    copyFile = f;
}

}  // namespace eng::log
