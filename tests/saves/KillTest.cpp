// A process killed at any moment of a save leaves files that load as one of
// the states it saved, never a torn or mixed one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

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

// Starts the helper and waits until it is inside its save loop.
pid_t startLoop(const std::filesystem::path& dir, const char* mode, const char* what = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(SAVES_LOOP_HELPER, SAVES_LOOP_HELPER, dir.c_str(), mode, what, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char c;
    ssize_t n = ::read(fds[0], &c, 1);
    ::close(fds[0]);
    if (n != 1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

}  // namespace

TEST_F(SavesTest, KilledInTheMiddleOfSavingLeavesASavedState) {
    std::mt19937 rng(20261223);
    // Half the rounds finish each save on the saving thread (many replacements
    // per millisecond), half hand it to the background worker (fewer, slower,
    // with fsync), so kills land inside both.
    std::uniform_int_distribution<int> shortDelay(0, 1500), longDelay(0, 15000);
    int lastCoins = 0;
    for (int round = 0; round < 200; ++round) {
        bool background = round % 2 == 1;
        pid_t pid = startLoop(dir, background ? "background" : "none");
        ASSERT_GT(pid, 0) << "round " << round;
        ::usleep(useconds_t(background ? longDelay(rng) : shortDelay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself in round " << round;

        // The files as they are, without any recovery.
        PlayerData p = SaveFormat::ReadPlayerData(bytes("pldt"));
        ASSERT_TRUE(isSavedPlayerState(p)) << "round " << round << ", coins " << p.coins;
        ASSERT_GE(p.coins, lastCoins) << "round " << round;
        lastCoins = p.coins;
        ASSERT_TRUE(isSavedGameState(SaveFormat::ReadGameData(bytes("gdt")))) << "round " << round;
    }
    EXPECT_GT(lastCoins, 200);
    EXPECT_TRUE(damagedCopies().empty());
    SaveFileSystem::LoadPlayerData();
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
}

// A purchase takes the coins and gives the goods in two files; killed at any
// moment, the next start finds both changed or neither.
TEST_F(SavesTest, KilledInTheMiddleOfAPurchaseLeavesCoinsAndGoodsTogether) {
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> shortDelay(0, 1500), longDelay(0, 15000);
    int lastXp = 0;
    for (int round = 0; round < 100; ++round) {
        bool background = round % 2 == 1;
        pid_t pid = startLoop(dir, background ? "background" : "none", "purchase");
        ASSERT_GT(pid, 0) << "round " << round;
        ::usleep(useconds_t(background ? longDelay(rng) : shortDelay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself in round " << round;

        // As the game's next start reads them.
        PlayerData p = SaveFileSystem::LoadPlayerData();
        PetsData pets = SaveFileSystem::LoadPetData();
        ASSERT_EQ(p.coins + pets.totalUnusedXP, 1000000) << "round " << round << ", xp " << pets.totalUnusedXP;
        ASSERT_GE(pets.totalUnusedXP, lastXp) << "round " << round;
        lastXp = pets.totalUnusedXP;
        ASSERT_FALSE(std::filesystem::exists(file("pldt+petdt.journal"))) << "round " << round;
    }
    EXPECT_GT(lastXp, 100);
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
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
