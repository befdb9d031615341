// One game per data directory: a second start on the same folder is refused
// with a clear message, and a killed game does not block the next one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The status is the raw value from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS; it
// stays -1 if the game was never started. The other field collects what the game wrote to stderr.
struct GameRun {
    int status = -1;
    std::string err;
};

// Starts the game as a child process and returns its id without waiting, so the caller has to reap
// it. The child's stdout is discarded, and so is its stderr when errFd is negative. If execv
// fails, the child leaves through _exit(127), which skips the exit handlers and buffered output it
// inherited from the test process.
pid_t spawn(const std::vector<std::string>& args, int errFd) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(errFd >= 0 ? errFd : null, 2);
        // execv wants a null-terminated array of pointers. They point into strings that stay alive
        // until the new program replaces this one.
        std::vector<char*> argv;
        std::string game = TAMBERLO_GAME;
        argv.push_back(game.data());
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(game.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

GameRun runToEnd(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    // The parent closes its copy of the write end right after the spawn; while that stayed open,
    // the read loop would never see the end of the output.
    pid_t pid = spawn(args, fds[1]);
    ::close(fds[1]);
    GameRun r;
    char buf[512];
    // Reads until the child closes stderr, and only then waits for it. Waiting first could hang,
    // as a child that fills the pipe blocks until someone reads.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) r.err.append(buf, size_t(n));
    ::close(fds[0]);
    ::waitpid(pid, &r.status, 0);
    return r;
}

class TwoGamesTest : public ::testing::Test {
protected:
    // Each case its own folder: ctest runs them side by side.
    fs::path dir = fs::path(TAMBERLO_BINARY_DIR) / "test-scratch" /
                   ("two-games-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        // Clears whatever an interrupted earlier run left behind, such as a lock file.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A game that keeps running until it is stopped; returns once it holds the folder.
    pid_t startLongGame() {
        // The frame count is large enough that the game does not end by itself during a test.
        pid_t pid = spawn({"--headless", "--data-dir", dir.string(), "--frames", "100000000"}, -1);
        std::string want = std::to_string(pid);
        for (int i = 0; i < 2000; ++i) {  // up to 20 s on a slow machine
            std::ifstream f(dir / "lock");
            std::string held;
            std::getline(f, held);
            // The first line of the lock file must be this child's own process id, so a lock left
            // by another process does not count. Waiting for gdt as well means the game has got
            // past taking the lock.
            if (held == want && fs::exists(dir / "gdt")) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The child has been killed and reaped by now, so a failed start leaves no process behind;
        // callers check for a value above 0.
        return -1;
    }
};

TEST_F(TwoGamesTest, ASecondGameOnTheSameFolderIsRefusedAndHarmsNothing) {
    pid_t first = startLongGame();
    ASSERT_GT(first, 0) << "the first game did not start";
    // A temporary file the first game could be in the middle of writing.
    std::string inFlight = "gdt.tmp." + std::to_string(first) + ".7";
    // The unnamed stream is closed at the end of the statement, so the file is fully written
    // before the second game starts. For process 4321 its name is gdt.tmp.4321.7.
    std::ofstream(dir / inFlight) << "half a save";

    GameRun second = runToEnd({"--headless", "--data-dir", dir.string(), "--frames", "5"});
    EXPECT_TRUE(WIFEXITED(second.status));
    // A refusal has its own exit code, 3, apart from the 1 and 2 expected for unusable folders
    // below.
    EXPECT_EQ(WEXITSTATUS(second.status), 3);
    EXPECT_NE(second.err.find("already running with the data directory " + dir.string()), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("process " + std::to_string(first)), std::string::npos) << second.err;
    EXPECT_TRUE(fs::exists(dir / inFlight)) << "the second game removed the first one's temporary file";

    ::kill(first, SIGTERM);
    int status = 0;
    ::waitpid(first, &status, 0);
    // A process ended by the signal itself would fail WIFEXITED, so this requires the game to
    // handle SIGTERM and exit with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first game did not end cleanly";
}

TEST_F(TwoGamesTest, AKilledGameDoesNotBlockTheNextStart) {
    pid_t first = startLongGame();
    ASSERT_GT(first, 0);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    // The killed process had no chance to clean up, so the folder is as it left it. It was reaped
    // first, so it is really gone and not merely signalled when the next game starts.
    GameRun next = runToEnd({"--headless", "--data-dir", dir.string(), "--frames", "5"});
    EXPECT_TRUE(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0) << next.err;
}

TEST_F(TwoGamesTest, AnUnusableDataDirectoryIsOneClearMessage) {
    struct Case {
        std::string dataDir;
        int exitCode;
        std::string message;
    };
    // /dev/null is not a directory, so no folder can be created beneath it, whatever rights the
    // test runs with.
    for (const Case& c : {Case{"/dev/null/sub", 1, "cannot use the data directory /dev/null/sub"},
                          Case{"", 2, "--data-dir needs a folder"}}) {
        GameRun r = runToEnd({"--headless", "--data-dir", c.dataDir, "--frames", "5"});
        // Stops the test here, because the exit code below means nothing for a process that was
        // killed by a signal.
        ASSERT_TRUE(WIFEXITED(r.status)) << "'" << c.dataDir << "' did not exit by itself: " << r.err;
        EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode) << c.dataDir;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
