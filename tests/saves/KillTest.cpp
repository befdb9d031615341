// A process killed at any moment of a save leaves files that load as one of
// the states it saved, never a torn or mixed one, and never older than the
// last save that returned.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SavesFixture.hpp"
#include "game/core/SaveFormat.hpp"

namespace {

bool isSavedPlayerState(const PlayerData& p) {
    int n = p.coins;
    return p == PlayerData{n, n * 3, n * 5, n * 7, n % 11, n % 13, n % 17, n % 19, n % 23, n % 29};
}

bool isSavedGameState(const GameData& g) {
    if (g == SaveFileSystem::DefaultGameData()) return true;
    if (g.levels.empty()) return false;
    int n = g.levels[0].numPlayed;
    if (g.levels.size() != size_t(n % 40 + 1) || !g.bonusLevels.empty()) return false;
    for (size_t i = 0; i < g.levels.size(); ++i)
        if (g.levels[i].level != int(i) + 1 || g.levels[i].numPlayed != n) return false;
    return true;
}

// A helper saving in a loop; `returned` is the pipe on which it reports each
// state whose saves have returned.
struct Loop {
    pid_t pid = -1;
    int returned = -1;
};

Loop startLoop(const std::filesystem::path& dir, const char* mode, const char* what = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    // Room for every report of a round, so the helper never waits on the test.
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(SAVES_LOOP_HELPER, SAVES_LOOP_HELPER, dir.c_str(), mode, what, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// The last state the helper reported as returned (after it has ended), or -1.
int lastReturned(int fd) {
    int32_t last = -1;
    std::vector<uint8_t> all;
    uint8_t buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) all.insert(all.end(), buf, buf + n);
    ::close(fd);
    size_t whole = all.size() / sizeof last * sizeof last;
    if (whole) std::memcpy(&last, all.data() + whole - sizeof last, sizeof last);
    return last;
}

// Waits for the first report, so a kill lands inside the save loop.
bool waitUntilSaving(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 10000) == 1 && (p.revents & POLLIN);
}

// One round: the helper saves `what` in a loop and is killed at a random
// moment of it. Even rounds save without fsync (many replacements per
// millisecond), odd ones with the flush handed to the background worker, so
// kills land inside both. `returned` is the last state whose saves returned.
void killWhileSaving(const std::filesystem::path& dir, std::mt19937& rng, int round, const char* what, int& returned) {
    std::uniform_int_distribution<int> shortDelay(0, 1500), longDelay(0, 15000);
    const bool background = round % 2 == 1;
    Loop loop = startLoop(dir, background ? "background" : "none", what);
    ASSERT_GT(loop.pid, 0);
    ASSERT_TRUE(waitUntilSaving(loop.returned));
    ::usleep(useconds_t(background ? longDelay(rng) : shortDelay(rng)));
    ::kill(loop.pid, SIGKILL);
    int status = 0;
    ::waitpid(loop.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself";
    returned = lastReturned(loop.returned);
    ASSERT_GT(returned, 0);
}

}  // namespace

TEST_F(SavesTest, AKillNeverLosesASaveThatHasReturned) {
    std::mt19937 rng(20261223);
    int lastCoins = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int returned = -1;
        ASSERT_NO_FATAL_FAILURE(killWhileSaving(dir, rng, round, nullptr, returned));

        // The files as they are, without any recovery: at least the last
        // returned state, at most the one that was being saved at the kill.
        PlayerData p = SaveFormat::ReadPlayerData(bytes("pldt"));
        ASSERT_TRUE(isSavedPlayerState(p)) << "coins " << p.coins;
        ASSERT_GE(p.coins, returned);
        ASSERT_LE(p.coins, returned + 1);
        lastCoins = p.coins;
        GameData g = SaveFormat::ReadGameData(bytes("gdt"));
        ASSERT_TRUE(isSavedGameState(g));
        ASSERT_GE(g.levels[0].numPlayed, returned);
    }
    EXPECT_GT(lastCoins, 200);
    EXPECT_TRUE(damagedCopies().empty());
    SaveFileSystem::LoadPlayerData();
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
}

// The saves of one event go to two files: a purchase takes the coins and
// gives the goods, a level's end writes its record and the wallet. Killed at
// any moment, the next start finds both changed or neither, and never less
// than the last event whose saves returned.
TEST_F(SavesTest, KilledInTheMiddleOfATwoFileSaveTheNextStartFindsBothOrNeither) {
    struct Case {
        const char* what;  // what the helper saves in its loop
        uint32_t seed;
        // As the game's next start reads them: the count of events saved,
        // checked against the other file.
        std::function<void(int& events)> load;
    };
    const Case cases[] = {
        {"purchase", 20261225,
         [](int& events) {
             PlayerData p = SaveFileSystem::LoadPlayerData();
             PetsData pets = SaveFileSystem::LoadPetData();
             events = pets.totalUnusedXP;
             ASSERT_EQ(p.coins + pets.totalUnusedXP, 1000000) << "xp " << pets.totalUnusedXP;
         }},
        {"levelend", 20261226,
         [](int& events) {
             GameData g = SaveFileSystem::LoadGameData();
             PlayerData p = SaveFileSystem::LoadPlayerData();
             ASSERT_FALSE(g.levels.empty());
             events = g.levels[0].numPassed;
             ASSERT_EQ(p.coins, events * 10) << "passes " << events;
             ASSERT_EQ(g.levels[0].numPlayed, events);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on an empty data directory.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SaveFileSystem::TakeRecoveryNotices();
        std::mt19937 rng(c.seed);
        int last = 0;
        for (int round = 0; round < 100; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            int returned = -1;
            ASSERT_NO_FATAL_FAILURE(killWhileSaving(dir, rng, round, c.what, returned));
            int events = -1;
            ASSERT_NO_FATAL_FAILURE(c.load(events));
            ASSERT_GE(events, returned);
            ASSERT_LE(events, returned + 1);
            ASSERT_GE(events, last);
            last = events;
            ASSERT_FALSE(std::filesystem::exists(file("pldt+petdt.journal")));
        }
        EXPECT_GT(last, 100);
        EXPECT_TRUE(damagedCopies().empty());
        EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
    }
}

// A journal that a crash left half written never got its name; one damaged
// on the disk is put aside and the records stay as they were.
TEST_F(SavesTest, ADamagedPurchaseJournalIsSetAsideAndChangesNothing) {
    PlayerData p;
    p.coins = 70;
    SaveFileSystem::SavePlayerData(p);
    PetsData pets = SaveFileSystem::LoadPetData();
    {
        std::ofstream out(file("pldt+petdt.journal"), std::ios::binary);
        out << "TBGJ\x02\x00\x00\x00 torn";
    }
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 70);
    EXPECT_EQ(SaveFileSystem::LoadPetData(), pets);
    EXPECT_FALSE(std::filesystem::exists(file("pldt+petdt.journal")));
    EXPECT_TRUE(std::filesystem::exists(file("pldt+petdt.journal.damaged-1")));
}
