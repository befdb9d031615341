#include "engine/core/Log.hpp"

#include <cstdio>
#include <ctime>
#include <mutex>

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

void write(LogLevel level, std::string_view line) {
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
