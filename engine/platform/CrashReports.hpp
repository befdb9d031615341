#pragma once
// Analytics and crash reporting: the platform's start-up handshake, and on
// the desktop a real crash reporter that writes a report file when the game
// dies of a fatal signal or an uncaught exception.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

class CrashReporting {
public:
    virtual ~CrashReporting() = default;
    // Asynchronous: `done` is called from the frame loop with the status.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // The default app instance the reporting belongs to.
    virtual void GetDefaultApp() = 0;
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    // Called by the engine once per frame: delivers what has finished.
    void Poll();

protected:
    std::vector<std::function<void()>> pending_;
};

// The desktop: available once the crash handler is installed (by the app).
class DesktopCrashReporting : public CrashReporting {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void GetDefaultApp() override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
};

// Tests and headless runs: records the calls; the status is set by the test.
class MemoryCrashReporting : public CrashReporting {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void GetDefaultApp() override { ++defaultAppCalls; }
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override { uncaughtExceptionsFatal = fatal; }

    DependencyStatus status = DependencyStatus::Available;
    int checks = 0;
    int defaultAppCalls = 0;
    bool uncaughtExceptionsFatal = false;
};

namespace crash {

// Installs the handlers of fatal signals (segmentation fault, bus error,
// illegal instruction, arithmetic error, abort): each writes one report into
// `dir` — time, build, signal and a symbolised stack — and the process then
// dies of the signal as it would have. Reports left by earlier runs are
// logged. The report holds nothing about the player.
void install(const std::filesystem::path& dir, const std::string& build);
bool installed();
// An uncaught exception writes a report too (with its message) before the
// process aborts.
void reportUncaughtExceptions(bool on);
// Logs each report in `dir` not logged by an earlier start, and keeps only
// the newest kKeptReports. The paths logged.
inline constexpr size_t kKeptReports = 10;
std::vector<std::filesystem::path> logEarlierReports(const std::filesystem::path& dir);

}  // namespace crash

}  // namespace eng
