// saves_loop_helper DIR [background|none]: continues from the saved state in DIR and saves
// state after state, as fast as it can, until killed. Every state is derived
// from one counter so a reader can tell a whole state from a mix.
#include <unistd.h>

#include <string>

#include "game/core/SaveFileSystem.hpp"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    SaveFileSystem::SetDataPath(argv[1]);
    SaveFileSystem::SetSyncMode(std::string(argv[2]) == "none" ? eng::SyncMode::None : eng::SyncMode::Background);
    const bool fresh = !std::filesystem::exists(SaveFileSystem::PathOf("pldt"));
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
        {
            static bool told = false;
            // Tell the test the loop is running, once there is a first state on disk.
            if (!told) {
                if (fresh) eng::waitForDurableWrites();
                if (::write(1, "r", 1) != 1) return 4;
            }
            told = true;
        }
    }
}
