/*
 * Writes a text report when the process dies and tells the next run about it. `install` copies the
 * directory and build name into fixed buffers, logs reports left by earlier runs and hooks the
 * fatal signals; `reportUncaughtExceptions` separately hooks std::terminate. Both hooks end in
 * `writeReport`, which a global flag lets run once per process. The service classes on top queue
 * their dependency answers, which an engine system delivers through `Poll` at the start of each
 * frame.
 */
#include "engine/platform/CrashReports.hpp"

#define UNW_LOCAL_ONLY
#include <fcntl.h>
#include <libunwind.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <system_error>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PlatformModule.hpp"

namespace fs = std::filesystem;

namespace eng {

void CrashReporting::Poll() {
    if (pending_.empty()) return;
    // The list is moved out first because a callback may queue another, which would upset the
    // loop; the new one waits for the next call. The clear is there since a moved-from vector has
    // no promised contents.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& fn : due) fn();
}

void DesktopCrashReporting::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The status is read now, but `done` runs from a later `Poll`, never inside this call.
    DependencyStatus s = crash::installed() ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    pending_.push_back([done = std::move(done), s] { done(s); });
}

void DesktopCrashReporting::GetDefaultApp() { log::info("Crash reports: the default app is ready"); }

void DesktopCrashReporting::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    crash::reportUncaughtExceptions(fatal);
    log::info(std::string("Crash reports: uncaught exceptions are ") + (fatal ? "fatal" : "not reported"));
}

void MemoryCrashReporting::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    ++checks;
    DependencyStatus s = status;
    pending_.push_back([done = std::move(done), s] { done(s); });
}

// --- the crash handler ---------------------------------------------------------
//
// Everything the signal handler touches is prepared at install time; in the
// handler only async-signal-safe calls are made (open, write, clock_gettime,
// libunwind's local unwinding) and no memory is allocated.

namespace crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kPathMax = 4096;

char g_dir[kPathMax];
char g_build[256];
std::atomic<bool> g_installed{false};
std::atomic<bool> g_writing{false};
std::terminate_handler g_previousTerminate = nullptr;

// Text into a fixed buffer, written to `fd` whenever it fills (fd < 0:
// the text only collects, up to the buffer's size).
struct Out {
    Out(int f, char* b, size_t c) : fd(f), buf(b), cap(c) {}
    int fd;
    char* buf;
    size_t cap;
    size_t n = 0;
    void flush() {
        if (fd < 0) return;
        size_t done = 0;
        while (done < n) {
            ssize_t w = ::write(fd, buf + done, n - done);
            if (w <= 0) break;
            done += size_t(w);
        }
        n = 0;
    }
    Out& s(const char* text) {
        for (; text && *text; ++text) {
            // A flush empties the buffer only when there is a descriptor. If it is still full
            // afterwards, the text is only being collected and the rest is dropped.
            if (n == cap) flush();
            if (n == cap) return *this;
            buf[n++] = *text;
        }
        return *this;
    }
    Out& u(unsigned long long v, int base = 10, int width = 0) {
        char tmp[32];
        int i = 0;
        // Digits come out last first, are padded with zeros and then written backwards: 7 with
        // width 2 gives "07". The loop runs at least once so that 0 still yields a digit.
        do {
            tmp[i++] = "0123456789abcdef"[v % unsigned(base)];
            v /= unsigned(base);
        } while (v && i < 32);
        while (i < width && i < 32) tmp[i++] = '0';
        while (i) {
            char c[2] = {tmp[--i], 0};
            s(c);
        }
        return *this;
    }
};

// Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
void civil(long long days, int& y, unsigned& m, unsigned& d) {
    // Years are counted from 1 March, which puts the leap day last. Day 0 becomes 719468: era 4,
    // day 135080 of it, year 369 of that era, day 306 of that year, month slot 10, hence 1
    // January; the last line moves 1969 on to 1970.
    days += 719468;
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    unsigned doe = unsigned(days - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int(yoe) + int(era * 400);
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

struct Stamp {
    int y;
    unsigned mo, d, h, mi, s;
};
Stamp now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    long long secs = ts.tv_sec;
    long long days = secs / 86400;
    long long rest = secs % 86400;
    // Division truncates toward zero, so times before 1970 need shifting: -1 second becomes 86399
    // on day -1, the last second of 31 December 1969.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    Stamp t{};
    civil(days, t.y, t.mo, t.d);
    t.h = unsigned(rest / 3600);
    t.mi = unsigned(rest / 60 % 60);
    t.s = unsigned(rest % 60);
    return t;
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (segmentation fault)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGABRT: return "SIGABRT (abort)";
        default: return "signal";
    }
}

// Writes the report; `sig` 0 for an uncaught exception with `what`.
void writeReport(int sig, const char* what, bool fromSignal) {
    if (g_writing.exchange(true)) return;  // one report per crash
    Stamp t = now();
    char path[kPathMax + 64];
    {
        // One byte is held back for the terminator. The name looks like
        // crash-20261223-100000-4242.txt, in UTC; `logEarlierReports` finds reports by this prefix
        // and extension.
        Out name(-1, path, sizeof path - 1);
        name.s(g_dir).s("/crash-").u(unsigned(t.y), 10, 4).u(t.mo, 10, 2).u(t.d, 10, 2).s("-").u(t.h, 10, 2);
        name.u(t.mi, 10, 2).u(t.s, 10, 2).s("-").u(unsigned(::getpid())).s(".txt");
        path[name.n] = 0;
    }
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char buffer[1024];
    Out o(fd, buffer, sizeof buffer);
    o.s("Tamberlo crash report\n");
    o.s("time: ").u(unsigned(t.y), 10, 4).s("-").u(t.mo, 10, 2).s("-").u(t.d, 10, 2).s("T").u(t.h, 10, 2).s(":");
    o.u(t.mi, 10, 2).s(":").u(t.s, 10, 2).s("Z\n");
    o.s("build: ").s(g_build).s("\n");
    if (sig) o.s("signal: ").s(signalName(sig)).s("\n");
    else o.s("signal: none (uncaught exception: ").s(what ? what : "unknown").s(")\n");
    o.s("stack:\n");

    unw_context_t context;
    unw_cursor_t cursor;
    unw_getcontext(&context);
    unw_init_local(&cursor, &context);
    // From a signal, the frames of the handler itself are left out: the
    // stack starts where the signal struck.
    bool show = !fromSignal;
    int index = 0;
    // The first step already leaves this function, so it is not listed. The limit of 128 also ends
    // a walk that loops through a damaged stack, and skipped handler frames count toward it.
    for (int guard = 0; guard < 128 && unw_step(&cursor) > 0; ++guard) {
        if (!show) {
            // The signal frame itself is skipped as well; the next one is the code that was
            // interrupted.
            if (unw_is_signal_frame(&cursor) > 0) show = true;
            continue;
        }
        unw_word_t ip = 0, offset = 0;
        unw_get_reg(&cursor, UNW_REG_IP, &ip);
        char fn[512];
        o.s("  #").u(unsigned(index++)).s(" 0x").u(ip, 16, 12).s(" ");
        if (unw_get_proc_name(&cursor, fn, sizeof fn, &offset) == 0) o.s(fn).s(" + 0x").u(offset, 16);
        else o.s("??");
        o.s("\n");
    }
    if (index == 0) o.s("  (no frames)\n");
    o.flush();
    ::fsync(fd);
    ::close(fd);
}

// The signal is blocked while its handler runs, so the raise below stays pending until this
// returns and only then takes effect.
void onFatalSignal(int sig, siginfo_t*, void*) {
    writeReport(sig, nullptr, true);
    // The handler was reset on entry: the signal now does what it would have.
    ::raise(sig);
}

void onTerminate() {
    std::string what = "unknown";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            what = x.what();
        } catch (...) {
            what = "not a std::exception";
        }
    }
    writeReport(0, what.c_str(), false);
    // With SIGABRT hooked, this abort enters `onFatalSignal` too; `g_writing` is already set, so
    // no second report is written over this one.
    std::abort();
}

// Cuts `from` to fit and ends it with a zero. `size` must be at least 1, as size - 1 would
// otherwise wrap.
void copy(char* to, size_t size, const std::string& from) {
    size_t n = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

}  // namespace

// The modification time of the marker file divides old news from new: reports later than it are
// logged, or all of them when there is no marker. The paths returned are those logged, oldest
// first.
std::vector<fs::path> logEarlierReports(const fs::path& dir) {
    std::vector<fs::path> logged;
    std::error_code ec;
    const fs::path seen = dir / "crash-reports.seen";
    auto seenTime = fs::last_write_time(seen, ec);
    bool haveSeen = !ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> reports;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // The marker's own name starts with crash- too, so the extension test is what keeps it
        // out.
        if (name.rfind("crash-", 0) != 0 || entry.path().extension() != ".txt") continue;
        std::error_code e2;
        auto when = fs::last_write_time(entry.path(), e2);
        if (e2) continue;
        reports.emplace_back(when, entry.path());
    }
    // Pairs sort by time first, so the front is the oldest report and the pruning below removes
    // from there.
    std::sort(reports.begin(), reports.end());
    for (const auto& [when, path] : reports)
        if (!haveSeen || when > seenTime) {
            log::error("Crash reports: the game crashed in an earlier run; report written to " + path.string());
            logged.push_back(path);
        }
    while (reports.size() > kKeptReports) {
        fs::remove(reports.front().second, ec);
        reports.erase(reports.begin());
    }
    // Touched now: a report written later in this run is newer.
    if (!logged.empty() || !haveSeen)
        if (std::FILE* f = std::fopen(seen.c_str(), "w")) std::fclose(f);
    return logged;
}

void install(const fs::path& dir, const std::string& build) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    copy(g_dir, sizeof g_dir, dir.string());
    copy(g_build, sizeof g_build, build);
    logEarlierReports(dir);
    // Its own stack, so that a stack overflow can still be reported.
    static std::unique_ptr<char[]> altStack(new char[1 << 16]);
    // The memory is static so that it outlives this call. Its 64 KiB must hold the path and buffer
    // of `writeReport` and libunwind's context and cursor.
    stack_t ss{};
    ss.ss_sp = altStack.get();
    ss.ss_size = 1 << 16;
    sigaltstack(&ss, nullptr);
    for (int sig : kSignals) {
        struct sigaction sa{};
        sa.sa_sigaction = onFatalSignal;
        // SA_ONSTACK makes the handler use the stack set above. SA_RESETHAND restores the default
        // action on entry; without it the raise in the handler would call the handler again.
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
    g_installed = true;
}

bool installed() { return g_installed; }

void reportUncaughtExceptions(bool on) {
    if (on) {
        std::terminate_handler previous = std::set_terminate(onTerminate);
        // Turning this on twice gets `onTerminate` back as the previous handler; saving that would
        // make turning it off restore itself.
        if (previous != onTerminate) g_previousTerminate = previous;
    } else if (std::get_terminate() == onTerminate) {
        // Reached only while `onTerminate` is current, so a handler set later by other code stays
        // in place.
        std::set_terminate(g_previousTerminate);
    }
}

}  // namespace crash

namespace {
struct CrashReportingProvider : EngineSystem {
    explicit CrashReportingProvider(Engine& e) : engine(e) {
        if (e.options().headless)
            e.provide<CrashReporting>(std::make_shared<MemoryCrashReporting>());
        else
            e.provide<CrashReporting>(std::make_shared<DesktopCrashReporting>());
    }
    void beginFrame() override {
        if (auto* s = engine.service<CrashReporting>()) s->Poll();
    }
    Engine& engine;
};
}  // namespace

std::unique_ptr<EngineSystem> createCrashReportingSystem(Engine& e) {
    return std::make_unique<CrashReportingProvider>(e);
}

}  // namespace eng
