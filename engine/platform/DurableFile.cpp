#include "engine/platform/DurableFile.hpp"
#include "engine/platform/PlatformModule.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <algorithm>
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

// Makes "<path>.bak" a second name of the current file, atomically replacing
// the older backup; the file's own name never goes missing.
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

// A flush to stable storage of a file already renamed into place, or (fd -1)
// of the folder alone, after a name in it was removed.
struct FlushJob {
    int fd;
    fs::path path;
};

void flush(const FlushJob& j) {
    if (j.fd >= 0) {
        if (::fsync(j.fd) != 0) log::error("cannot flush " + j.path.string() + ": " + std::strerror(errno));
        ::close(j.fd);
    }
    syncDirectory(j.path.parent_path());
}

// One worker flushing background replacements in order.
class Worker {
public:
    static Worker& instance() {
        static Worker w;
        return w;
    }
    void push(FlushJob j) {
        std::unique_lock lock(m_);
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        // Saves come far apart in play; a burst faster than the disk waits
        // here rather than holding an open file per save.
        cv_.wait(lock, [&] { return jobs_.size() < MaxPending; });
        jobs_.push_back(std::move(j));
        ++queued_;
        cv_.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_);
        uint64_t target = queued_;
        cv_.wait(lock, [&] { return done_ >= target; });
    }
    ~Worker() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            cv_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    static constexpr size_t MaxPending = 32;
    void loop() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping and drained
            FlushJob j = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            flush(j);
            lock.lock();
            ++done_;
            cv_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<FlushJob> jobs_;
    std::thread thread_;
    uint64_t queued_ = 0, done_ = 0;
    bool stop_ = false;
};

std::atomic<uint64_t> g_sequence{0};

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

}  // namespace

void replaceFile(const fs::path& path, std::span<const uint8_t> bytes, const ReplaceOptions& options) {
    fs::path dir = path.parent_path();
    uint64_t seq = ++g_sequence;
    // Each replacement has its own temporary name, so two threads saving the
    // same file never write into one temporary.
    fs::path tmp = path.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(seq);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT && !dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) throw FileIoError("cannot create the folder " + dir.string() + ": " + ec.message());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (fd < 0) ioFail("cannot create", tmp, errno);
    try {
        writeAll(fd, bytes, tmp);
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (options.sync == SyncMode::Immediate && ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        ioFail("cannot flush", tmp, err);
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
        case SyncMode::Background:
            Worker::instance().push({fd, path});
            break;
        case SyncMode::None:
            ::close(fd);
            break;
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
    // The copies already kept, by number; the oldest go so that a file damaged
    // again and again still moves aside without filling the disk.
    const std::string prefix = path.filename().string() + ".damaged-";
    std::vector<unsigned long> kept;
    std::error_code ec;
    fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 9) continue;
        if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
        kept.push_back(std::stoul(name.substr(prefix.size())));
    }
    std::sort(kept.begin(), kept.end());
    for (size_t drop = 0; kept.size() - drop >= kKeptDamagedCopies; ++drop)
        fs::remove(dir / (prefix + std::to_string(kept[drop])), ec);
    fs::path target = dir / (prefix + std::to_string(kept.empty() ? 1 : kept.back() + 1));
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    log::error("cannot move " + path.string() + " aside: " + std::strerror(errno));
    return {};
}

void waitForDurableWrites() { Worker::instance().wait(); }

void removeStaleTemporaries(const fs::path& path) {
    const std::string prefix = path.filename().string() + ".tmp.";
    const std::string mine = prefix + std::to_string(::getpid()) + ".";
    std::error_code ec;
    fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.rfind(mine, 0) != 0) fs::remove(it->path(), ec);
    }
}


// --- group replacements ----------------------------------------------------
//
// Journal layout, little-endian: "TBGJ", u32 file count, then per file a u16
// name length, the name (a plain file name in the journal's folder), a u32
// content length and the content; last a u32 FNV-1a hash of everything before.

namespace {

constexpr char kJournalMagic[4] = {'T', 'B', 'G', 'J'};

uint32_t fnv1a(std::span<const uint8_t> bytes) {
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Only plain names: a journal never makes a file outside its own folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.size() <= 0xffff;
}

std::vector<uint8_t> encodeJournal(std::span<const FileContent> files) {
    std::vector<uint8_t> out(kJournalMagic, kJournalMagic + 4);
    putU32(out, uint32_t(files.size()));
    for (const auto& f : files) {
        std::string name = f.path.filename().string();
        out.push_back(uint8_t(name.size()));
        out.push_back(uint8_t(name.size() >> 8));
        out.insert(out.end(), name.begin(), name.end());
        putU32(out, uint32_t(f.bytes.size()));
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
    }
    putU32(out, fnv1a(out));
    return out;
}

// The files a journal holds, or nullopt when it is damaged.
std::optional<std::vector<FileContent>> decodeJournal(std::span<const uint8_t> in, const fs::path& dir) {
    size_t pos = 0;
    auto need = [&](size_t n) { return in.size() - pos >= n; };
    auto u32 = [&] {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(in[pos + size_t(i)]) << (8 * i);
        pos += 4;
        return v;
    };
    if (in.size() < 12 || !std::equal(kJournalMagic, kJournalMagic + 4, in.begin())) return std::nullopt;
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= uint32_t(in[in.size() - 4 + size_t(i)]) << (8 * i);
    if (fnv1a(in.first(in.size() - 4)) != stored) return std::nullopt;
    in = in.first(in.size() - 4);
    pos = 4;
    uint32_t count = u32();
    std::vector<FileContent> files;
    for (uint32_t i = 0; i < count; ++i) {
        if (!need(2)) return std::nullopt;
        size_t nameLen = size_t(in[pos]) | size_t(in[pos + 1]) << 8;
        pos += 2;
        if (!need(nameLen)) return std::nullopt;
        std::string name(reinterpret_cast<const char*>(in.data() + pos), nameLen);
        pos += nameLen;
        if (!isPlainName(name) || !need(4)) return std::nullopt;
        uint32_t size = u32();
        if (!need(size)) return std::nullopt;
        files.push_back({dir / name, std::vector<uint8_t>(in.begin() + long(pos), in.begin() + long(pos + size))});
        pos += size;
    }
    if (pos != in.size()) return std::nullopt;
    return files;
}

// Only once every file of the group has been renamed into place, so that a
// kill at any moment finds either the journal or the whole change.
void removeJournal(const fs::path& journal, SyncMode sync) {
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) ioFail("cannot remove", journal, errno);
    if (sync == SyncMode::Immediate) syncDirectory(journal.parent_path());
    if (sync == SyncMode::Background) Worker::instance().push({-1, journal});
}

}  // namespace

void replaceFiles(std::span<const FileContent> files, const fs::path& journal, const ReplaceOptions& options) {
    for (const auto& f : files)
        if (f.path.parent_path() != journal.parent_path() || !isPlainName(f.path.filename().string()))
            throw std::invalid_argument("replaceFiles: " + f.path.string() + " is not beside " + journal.string());
    if (files.size() == 1) {
        replaceFile(files[0].path, files[0].bytes, options);
        return;
    }
    // The journal is complete under its name before any file changes.
    replaceFile(journal, encodeJournal(files), {.keepBackup = false, .sync = options.sync});
    for (const auto& f : files) replaceFile(f.path, f.bytes, options);
    removeJournal(journal, options.sync);
}

bool recoverFileGroup(const fs::path& journal, const ReplaceOptions& options) {
    removeStaleTemporaries(journal);
    auto bytes = readWholeFile(journal);
    if (!bytes) return false;
    auto files = decodeJournal(*bytes, journal.parent_path());
    if (!files) {
        log::error("cannot use the unfinished change " + journal.string() + ": it is damaged");
        moveAside(journal);
        return false;
    }
    log::info("finishing the change interrupted in " + journal.string());
    for (const auto& f : *files) replaceFile(f.path, f.bytes, options);
    removeJournal(journal, options.sync);
    return true;
}

}  // namespace eng

#include "engine/core/Engine.hpp"

namespace eng {
namespace {
// Replacements still being finished are completed before the app goes to the
// background (where the platform may end it without notice) and at the end.
class DurableWritesSystem : public EngineSystem {
public:
    void applicationPaused(bool paused) override {
        if (paused) waitForDurableWrites();
    }
    void shutdown() override { waitForDurableWrites(); }
    ~DurableWritesSystem() override { waitForDurableWrites(); }
};
}  // namespace

std::unique_ptr<EngineSystem> createDurableWritesSystem(Engine&) { return std::make_unique<DurableWritesSystem>(); }
}  // namespace eng
