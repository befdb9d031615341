// saves_loop_helper DIR [background|none] [purchase|levelend]: continues from the saved state in DIR and
// saves state after state, as fast as it can, until killed. Every state is
// derived from one counter so a reader can tell a whole state from a mix.
// After the saves of a state have returned, its counter goes to stdout as 4
// raw bytes. "purchase" buys pet experience again and again: coins go down as
// the experience (the counter) goes up, the wallet and the pets written as
// one change. "levelend" passes level 1 again and again: its pass count (the
// counter) and the coins each pass brings, the level and the wallet written
// as one change.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/core/SaveFileSystem.hpp"

// Coins plus pet experience stay this sum in every saved purchase state.
constexpr int kPurchaseBudget = 1000000;

namespace {

bool tellReturned(int32_t counter) { return ::write(1, &counter, sizeof counter) == sizeof counter; }

int purchases(bool fresh) {
    PlayerData p = SaveFileSystem::LoadPlayerData();
    PetsData pets = SaveFileSystem::LoadPetData();
    if (SaveFileSystem::HasRecoveryNotices()) return 3;
    if (fresh) p.coins = kPurchaseBudget;
    for (;;) {
        p.coins -= 1;
        pets.totalUnusedXP += 1;
        SaveFileSystem::SaveTogether({.player = &p, .pets = &pets});
        if (!tellReturned(pets.totalUnusedXP)) return 4;
    }
}

// Coins each pass of the level brings in the level-end loop.
constexpr int kCoinsPerPass = 10;

int levelEnds() {
    GameData g = SaveFileSystem::LoadGameData();
    PlayerData p = SaveFileSystem::LoadPlayerData();
    if (SaveFileSystem::HasRecoveryNotices()) return 3;
    for (;;) {
        g.levels[0].numPassed += 1;
        g.levels[0].numPlayed += 1;
        p.coins += kCoinsPerPass;
        SaveFileSystem::SaveTogether({.game = &g, .player = &p});
        if (!tellReturned(g.levels[0].numPassed)) return 4;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    SaveFileSystem::SetDataPath(argv[1]);
    SaveFileSystem::SetSyncMode(std::string(argv[2]) == "none" ? eng::SyncMode::None : eng::SyncMode::Background);
    const bool fresh = !std::filesystem::exists(SaveFileSystem::PathOf("pldt"));
    if (argc == 4) {
        std::string what = argv[3];
        if (what == "purchase") return purchases(fresh);
        if (what == "levelend") return levelEnds();
        return 2;
    }
    PlayerData p = SaveFileSystem::LoadPlayerData();
    if (SaveFileSystem::HasRecoveryNotices()) return 3;
    for (int n = p.coins + 1;; ++n) {
        p = PlayerData{n, n * 3, n * 5, n * 7, n % 11, n % 13, n % 17, n % 19, n % 23, n % 29};
        SaveFileSystem::SavePlayerData(p);
        GameData g = SaveFileSystem::DefaultGameData();
        g.levels.resize(size_t(n % 40 + 1));
        for (size_t i = 0; i < g.levels.size(); ++i) {
            g.levels[i].level = int(i) + 1;
            g.levels[i].numPlayed = n;
        }
        SaveFileSystem::SaveGameData(g);
        if (!tellReturned(n)) return 4;
    }
}
