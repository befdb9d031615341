/*
 * Opens a log file, hands it to the log as its copy target and takes it back before closing.
 */
#include "engine/core/LogFile.hpp"

#include <string>
#include <system_error>

#include "engine/core/Log.hpp"

namespace eng::log {

LogFile::LogFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Opening with "w" empties the file, so the old one is moved aside first.
    if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, file.string() + ".1", ec);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        error("log: cannot write " + file.string() + "; the log goes to the terminal only");
        return;
    }
    setCopyFile(file_);
}

LogFile::~LogFile() {
    if (!file_) return;
    // Waits on the log's file mutex, so a line being written is finished before the close.
    setCopyFile(nullptr);
    std::fclose(file_);
}

}  // namespace eng::log
