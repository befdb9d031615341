#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/DurableFile.hpp"
#include "game/core/CardsData.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SetsData.hpp"

// Loads and saves each progress record whole, one file per record in the
// data directory. A missing file is replaced by the default record, written
// at once.
//
// Saves replace the file atomically and keep the previous good copy as
// "<name>.bak". A file that exists but cannot be read (damaged, truncated,
// another class or another version) is moved aside as "<name>.damaged-N",
// the previous good copy is used when it can be read, else the default
// record, and a recovery notice is queued for the map (or the HUD,
// during a level) to show.
//
// Input/output errors (a full, read-only or missing disk) never reach the
// caller: they are logged and queued as one notice per failing file. A record
// that could not be written stays in memory, later loads return it, and every
// following save tries to write it again.
namespace eng {
class Engine;
}

class SaveFileSystem {
public:
    static void SaveGameData(const GameData& data);
    static GameData LoadGameData();
    static void SavePlayerData(const PlayerData& data);
    static PlayerData LoadPlayerData();
    static void SavePetsData(const PetsData& data);
    static PetsData LoadPetData();
    // The records one event changes, saved as one change: after a crash every
    // file named holds its new record, or every one its old record (a level's
    // pass never counted without its coins, a purchase never paid without its
    // goods). Records left null are not written.
    struct Change {
        const GameData* game = nullptr;
        const PlayerData* player = nullptr;
        const PetsData* pets = nullptr;
        const SetsData* sets = nullptr;
        const CardsData* cards = nullptr;
    };
    static void SaveTogether(const Change& change);
    static void SaveSetsData(const SetsData& data);
    static SetsData LoadSetData();
    static void SaveCardData(const CardsData& data);
    static CardsData LoadCardData();

    // Reads every record besides GameData whose file exists, so a damaged one
    // is found (and restored, with its notice) at start rather than when a
    // screen first needs it. Missing files are left for their first load.
    static void CheckSavedRecords();

    static GameData DefaultGameData();
    static PlayerData DefaultPlayerData();
    static PetsData DefaultPetsData();  // meal dates at the current local time

    // The data directory: the one given here, else the running engine's,
    // else a temporary folder for this process (removed at exit).
    static void SetDataPath(std::filesystem::path dir);
    // The engine whose data folder (when SetDataPath gave none) and clock the
    // saves use; bound by the game's start-up step for the engine's lifetime,
    // nullptr unbinds. Unbound, saves go to the temporary folder and meal dates
    // take the real clock.
    static void BindEngine(eng::Engine* engine);
    static std::filesystem::path DataPath();
    static std::filesystem::path PathOf(const char* fileName);

    // Background by default; Immediate waits for the disk on every save.
    static void SetSyncMode(eng::SyncMode mode);

    struct RecoveryNotice {
        enum class Outcome {
            RestoredPreviousCopy,
            ResetToDefault,
            NotSaved,   // kept in memory; the next save tries again
            NotLoaded,  // the disk could not be read; the copy in memory (or the default) is used
        };
        std::string file;                // "gdt" ...
        Outcome outcome;
        std::filesystem::path keptAs;    // where the unreadable file was moved
        std::string reason;              // what was wrong with it
        std::time_t copySavedAt = 0;     // when the restored copy was written (0: unknown)
    };
    // The text shown to the player for a notice.
    static std::string NoticeText(const RecoveryNotice& notice);
    // Notices not shown yet; taking them empties the queue.
    static std::vector<RecoveryNotice> TakeRecoveryNotices();
    static bool HasRecoveryNotices();
};
