/*
 * Takes an exclusive flock on a file in the data directory during construction and keeps the
 * descriptor open, so the lock lasts as long as the object. A failure does not throw: the
 * constructor returns early with fd_ still -1 and the reason in error_, so held() has to be
 * checked afterwards.
 */
#include "engine/platform/DataDirLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error_ = "cannot use the data directory " + dir.string() + ": " +
                 (ec ? ec.message() : std::string("it is not a folder"));
        return;
    }
    std::filesystem::path file = dir / FileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = "cannot use the data directory " + dir.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close may overwrite errno before it is examined.
        int err = errno;
        char pid[32] = {};
        ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            inUse_ = true;
            std::string digits;
            for (ssize_t i = 0; i < n && pid[i] >= '0' && pid[i] <= '9'; ++i) digits += pid[i];
            error_ = "the game is already running with the data directory " + dir.string() +
                     (digits.empty() ? "" : " (process " + digits + ")");
        } else {
            error_ = "cannot lock the data directory " + dir.string() + ": " + std::strerror(err);
        }
        return;
    }
    // Who holds it, for the message a second start prints.
    std::string pid = std::to_string(::getpid());
    // Emptied first, since writing 421 over an older 98765 would leave 42165. This runs only under
    // the lock, so a refused start never wipes the holder's number.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the note of who holds it.
    }
    fd_ = fd;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
