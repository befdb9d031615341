#pragma once
#include <filesystem>
#include <string>

namespace eng {

// One game per data directory: an advisory lock on "<dir>/lock" held for the
// life of the object. The kernel lets go of it when the process ends, however
// it ends, so a killed game never blocks the next start.
class DataDirLock {
public:
    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool inUse() const { return inUse_; }  // another process holds it
    const std::string& error() const { return error_; }  // why it is not held

    static constexpr const char* FileName = "lock";

private:
    int fd_ = -1;
    bool inUse_ = false;
    std::string error_;
};

}  // namespace eng
