#pragma once
#include <cstdio>
#include <filesystem>

namespace eng::log {

// Keeps a copy of the log in a file for the life of the object; the previous
// run's file is kept beside it as NAME.1. A folder that cannot be written
// leaves the log on stderr only.
class LogFile {
public:
    explicit LogFile(const std::filesystem::path& file);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace eng::log
