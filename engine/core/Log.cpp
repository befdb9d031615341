#include "engine/core/Log.hpp"

#include <cstdio>

namespace eng::log {
namespace {
std::function<void(LogLevel, std::string_view)>& sink() {
    static std::function<void(LogLevel, std::string_view)> s;
    return s;
}
bool quiet = false;
void write(LogLevel level, std::string_view line) {
    if (sink()) {
        sink()(level, line);
        return;
    }
    if (level == LogLevel::Info && quiet) return;
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", int(line.size()), line.data());
}
}  // namespace

void info(std::string_view line) { write(LogLevel::Info, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }
void setSink(std::function<void(LogLevel, std::string_view)> s) { sink() = std::move(s); }
void setQuiet(bool q) { quiet = q; }

}  // namespace eng::log
