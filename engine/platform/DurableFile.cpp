#include "engine/platform/DurableFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Log.hpp"

namespace eng {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void ioFail(const std::string& what, const fs::path& p, int err) {
    throw FileIoError(what + " " + p.string() + ": " + std::strerror(err));
}

void syncDirectory(const fs::path& dir) {
    int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    ::fsync(d);
    ::close(d);
}

// One worker that fsyncs replaced files off the main thread, in order.
class SyncWorker {
public:
    static SyncWorker& instance() {
        static SyncWorker w;
        return w;
    }
    void push(int fd, fs::path dir) {
        std::lock_guard lock(m_);
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        jobs_.push_back({fd, std::move(dir)});
        ++queued_;
        cv_.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_);
        uint64_t target = queued_;
        cv_.wait(lock, [&] { return done_ >= target; });
    }
    ~SyncWorker() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            cv_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Job {
        int fd;
        fs::path dir;
    };
    void loop() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping and drained
            Job j = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            if (::fsync(j.fd) != 0) log::error(std::string("fsync of a save failed: ") + std::strerror(errno));
            ::close(j.fd);
            syncDirectory(j.dir);
            lock.lock();
            ++done_;
            cv_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Job> jobs_;
    std::thread thread_;
    uint64_t queued_ = 0, done_ = 0;
    bool stop_ = false;
};

void writeAll(int fd, std::span<const uint8_t> bytes, const fs::path& p) {
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            ioFail("cannot write", p, errno);
        }
        off += size_t(n);
    }
}

// Makes "<path>.bak" a second name of the current file, atomically replacing
// the older backup.
void keepBackup(const fs::path& path) {
    fs::path bak = backupPath(path);
    fs::path fresh = bak.string() + ".new";
    ::unlink(fresh.c_str());
    if (::link(path.c_str(), fresh.c_str()) != 0) {
        if (errno == ENOENT) return;  // nothing to keep yet
        // File systems without hard links: a copy still gives a backup.
        std::error_code ec;
        fs::copy_file(path, fresh, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            log::error("cannot keep a backup of " + path.string() + ": " + ec.message());
            return;
        }
    }
    if (::rename(fresh.c_str(), bak.c_str()) != 0)
        log::error("cannot keep a backup of " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

void replaceFile(const fs::path& path, std::span<const uint8_t> bytes, const ReplaceOptions& options) {
    fs::path dir = path.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) throw FileIoError("cannot create the folder " + dir.string() + ": " + ec.message());
    }
    fs::path tmp = path.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ioFail("cannot create", tmp, errno);
    try {
        writeAll(fd, bytes, tmp);
        if (options.sync == SyncMode::Immediate && ::fsync(fd) != 0) ioFail("cannot flush", tmp, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (options.keepBackup) keepBackup(path);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        ioFail("cannot replace", path, err);
    }
    switch (options.sync) {
        case SyncMode::Immediate:
            ::close(fd);
            syncDirectory(dir);
            break;
        case SyncMode::Background: SyncWorker::instance().push(fd, dir); break;
        case SyncMode::None: ::close(fd); break;
    }
}

std::optional<std::vector<uint8_t>> readWholeFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        ioFail("cannot open", path, errno);
    }
    std::vector<uint8_t> out;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(size_t(st.st_size));
    uint8_t buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ioFail("cannot read", path, err);
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

fs::path moveAside(const fs::path& path) {
    for (int n = 1; n < 1000; ++n) {
        fs::path target = path.string() + ".damaged-" + std::to_string(n);
        if (fs::exists(target)) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) return target;
        log::error("cannot move " + path.string() + " aside: " + std::strerror(errno));
        return {};
    }
    log::error("cannot move " + path.string() + " aside: too many damaged copies");
    return {};
}

void waitForDurableWrites() { SyncWorker::instance().wait(); }

}  // namespace eng
