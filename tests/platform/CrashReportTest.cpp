// The desktop crash reporter: a helper that crashes on purpose in a child
// process leaves a report; the next start logs it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/CrashReports.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;

// Not static and not inlined, so its name is in the stack of the report.
[[gnu::noinline]] void tamberloCrashOnPurpose() {
    std::raise(SIGSEGV);
    std::abort();  // not reached: the handler re-raises with the default action
}

[[gnu::noinline]] void tamberloThrowOnPurposeInside() { throw std::runtime_error("thrown on purpose"); }

[[gnu::noinline]] void tamberloThrowOnPurpose() noexcept {
    // Out of a noexcept function: std::terminate, as an uncaught exception does.
    tamberloThrowOnPurposeInside();
}

namespace {

std::vector<fs::path> reports(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("crash-", 0) == 0 && e.path().extension() == ".txt")
            out.push_back(e.path());
    return out;
}

std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CrashReport : public ::testing::Test {
protected:
    // Forked without a new start, so the child writes into this test's folder.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    test::TempDir dir;
};

TEST_F(CrashReport, AFatalSignalOrAnUncaughtExceptionWritesOneReport) {
    struct Case {
        const char* name;
        void (*crash)();
        int signal;
        const char* cause;
        const char* frame;
    };
    const Case cases[] = {
        {"signal", tamberloCrashOnPurpose, SIGSEGV, "signal: SIGSEGV", "tamberloCrashOnPurpose"},
        {"exception", tamberloThrowOnPurpose, SIGABRT, "uncaught exception: thrown on purpose",
         "tamberloThrowOnPurpose"},
    };
    for (const auto& c : cases) {
        fs::path sub = dir.path() / c.name;
        EXPECT_EXIT(
            {
                eng::log::setQuiet(true);
                eng::crash::install(sub, "1.2.3 (build test)");
                eng::crash::reportUncaughtExceptions(true);
                c.crash();
            },
            ::testing::KilledBySignal(c.signal), "")
            << c.name;
        auto found = reports(sub);
        ASSERT_EQ(found.size(), 1u) << c.name << ": one report, even when the abort follows the exception";
        std::string text = read(found[0]);
        EXPECT_NE(text.find("time: 20"), std::string::npos) << text;
        EXPECT_NE(text.find("build: 1.2.3 (build test)"), std::string::npos) << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_NE(text.find(c.frame), std::string::npos) << "the stack names the function that crashed:\n" << text;
    }
}

TEST_F(CrashReport, TheNextStartLogsAReportOnce) {
    std::vector<std::string> errors;
    eng::log::setSink([&](eng::LogLevel level, std::string_view line) {
        if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_TRUE(eng::crash::logEarlierReports(dir.path()).empty()) << "a first start has none";
    dir.write("crash-20261225-120000-42.txt", "Tamberlo crash report\n");
    auto logged = eng::crash::logEarlierReports(dir.path());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].filename(), "crash-20261225-120000-42.txt");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("crash-20261225-120000-42.txt"), std::string::npos);
    EXPECT_TRUE(eng::crash::logEarlierReports(dir.path()).empty()) << "told once";
    eng::log::setSink({});
}

}  // namespace
