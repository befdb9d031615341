#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <functional>

namespace eng {

// The platform log: plain text lines at information and error level.
enum class LogLevel { Info, Error };

namespace log {
void info(std::string_view line);
void error(std::string_view line);
// Tests capture lines here; pass an empty function to restore stderr output.
void setSink(std::function<void(LogLevel, std::string_view)> sink);
void setQuiet(bool quiet);  // info lines are dropped when quiet (headless runs)
// Every line is also written, with its time, to this file (nullptr: none).
void setCopyFile(std::FILE* file);
}  // namespace log

}  // namespace eng
