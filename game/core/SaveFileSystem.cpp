#include "game/core/SaveFileSystem.hpp"

#include <unistd.h>

#include <functional>
#include <mutex>
#include <set>

#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/serialization/Nrbf.hpp"
#include "game/core/Constants.hpp"
#include "game/core/SaveFormat.hpp"

namespace fs = std::filesystem;

namespace {

struct State {
    fs::path dataPath;
    eng::SyncMode sync = eng::SyncMode::Background;
    std::vector<SaveFileSystem::RecoveryNotice> notices;
};
State& state() {
    static State s;
    return s;
}

// A folder of our own for runs that have no data directory, so nothing is
// ever written to the working directory or the file system root.
struct ProcessTempDir {
    fs::path path;
    ~ProcessTempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};
const fs::path& processTempDir() {
    static ProcessTempDir dir;
    if (dir.path.empty()) {
        dir.path = fs::temp_directory_path() / ("tamberlo-saves-" + std::to_string(::getpid()));
        fs::create_directories(dir.path);
    }
    return dir.path;
}

eng::DateTime localNow() {
    if (eng::Engine* e = eng::Engine::current()) return eng::DateTime::Now(e->clock());
    static eng::Clock realClock;
    return eng::DateTime::Now(realClock);
}

// The journal of changes that span several files.
constexpr const char* kGroupJournal = "pldt+petdt.journal";

// A change of several files that a crash or a disk error interrupted is
// finished before any save file is read or written. A change returns only
// once its journal is gone, so a journal found here is never one in flight.
void finishInterruptedChanges() {
    fs::path journal = SaveFileSystem::PathOf(kGroupJournal);
    std::error_code ec;
    if (!fs::exists(journal, ec)) return;
    eng::recoverFileGroup(journal, {.keepBackup = true, .sync = state().sync});
}

void write(const char* name, const std::vector<uint8_t>& bytes) {
    finishInterruptedChanges();
    eng::replaceFile(SaveFileSystem::PathOf(name), bytes, {.keepBackup = true, .sync = state().sync});
}

void notify(SaveFileSystem::RecoveryNotice n) {
    std::string outcome = n.outcome == SaveFileSystem::RecoveryNotice::Outcome::RestoredPreviousCopy
                              ? "restored the previous copy"
                              : "started again from the default record";
    eng::log::error("SaveFileSystem: " + n.file + " could not be read (" + n.reason + "); " + outcome +
                    (n.keptAs.empty() ? std::string() : "; the unreadable file is kept as " + n.keptAs.string()));
    state().notices.push_back(std::move(n));
}

template <class T>
std::optional<T> tryParse(const std::vector<uint8_t>& bytes, T (*read)(std::span<const uint8_t>), std::string& why) {
    try {
        return read(bytes);
    } catch (const eng::nrbf::NrbfError& e) {
        why = e.what();
        return std::nullopt;
    }
}

// The shared load: file, else previous copy, else default (always saved).
template <class T>
T load(const char* name, T (*read)(std::span<const uint8_t>), void (*save)(const T&), const std::function<T()>& makeDefault) {
    finishInterruptedChanges();
    fs::path path = SaveFileSystem::PathOf(name);
    fs::path bak = eng::backupPath(path);
    static std::set<fs::path> cleaned;
    if (cleaned.insert(path).second) eng::removeStaleTemporaries(path);
    std::string why;
    if (auto bytes = eng::readWholeFile(path)) {
        if (auto t = tryParse(*bytes, read, why)) return std::move(*t);
        SaveFileSystem::RecoveryNotice n{name, SaveFileSystem::RecoveryNotice::Outcome::ResetToDefault, {}, why};
        n.keptAs = eng::moveAside(path);
        if (auto old = eng::readWholeFile(bak)) {
            std::string whyOld;
            if (auto t = tryParse(*old, read, whyOld)) {
                save(*t);
                n.outcome = SaveFileSystem::RecoveryNotice::Outcome::RestoredPreviousCopy;
                notify(std::move(n));
                return std::move(*t);
            }
            eng::moveAside(bak);  // unreadable too; the next save must not overwrite it
        }
        T t = makeDefault();
        save(t);
        notify(std::move(n));
        return t;
    }
    // No file. A surviving previous copy means the file was lost, not that
    // this is a first start.
    if (auto old = eng::readWholeFile(bak)) {
        if (auto t = tryParse(*old, read, why)) {
            eng::log::info(std::string("SaveFileSystem: ") + name + " was missing; restored the previous copy");
            save(*t);
            return std::move(*t);
        }
        eng::moveAside(bak);
    }
    T t = makeDefault();
    save(t);
    return t;
}

}  // namespace

void SaveFileSystem::SetDataPath(fs::path dir) { state().dataPath = std::move(dir); }

fs::path SaveFileSystem::DataPath() {
    if (!state().dataPath.empty()) return state().dataPath;
    if (eng::Engine* e = eng::Engine::current())
        if (!e->options().dataDir.empty()) return e->options().dataDir;
    return processTempDir();
}

fs::path SaveFileSystem::PathOf(const char* fileName) { return fs::path(DataPath().string() + "/" + fileName); }

void SaveFileSystem::SetSyncMode(eng::SyncMode mode) { state().sync = mode; }

std::vector<SaveFileSystem::RecoveryNotice> SaveFileSystem::TakeRecoveryNotices() {
    return std::exchange(state().notices, {});
}
bool SaveFileSystem::HasRecoveryNotices() { return !state().notices.empty(); }

GameData SaveFileSystem::DefaultGameData() {
    GameData d;
    GameData::Level first;
    first.level = 1;
    d.levels.push_back(first);
    return d;
}

PlayerData SaveFileSystem::DefaultPlayerData() { return {}; }

PetsData SaveFileSystem::DefaultPetsData() {
    PetsData d;
    d.selectedPetId = -1;
    d.timeDateLastFree = eng::DateTime();
    eng::DateTime now = localNow();
    for (int i = 0; i < Constants::TOTAL_PETS; ++i) {
        PetsData::PetData p;
        p.petID = i;
        p.hatched = false;
        p.currentLevel = 1;
        p.lastMealDateTime = now;
        d.pet.push_back(p);
    }
    return d;
}

void SaveFileSystem::SaveGameData(const GameData& d) { write(Constants::GAME_DATA_FILENAME, SaveFormat::Write(d)); }
void SaveFileSystem::SavePlayerData(const PlayerData& d) { write(Constants::PLAYER_DATA_FILENAME, SaveFormat::Write(d)); }
void SaveFileSystem::SavePetsData(const PetsData& d) { write(Constants::PET_DATA_FILENAME, SaveFormat::Write(d)); }
void SaveFileSystem::SavePlayerAndPetsData(const PlayerData& player, const PetsData& pets) {
    finishInterruptedChanges();
    std::vector<eng::FileContent> files{{PathOf(Constants::PLAYER_DATA_FILENAME), SaveFormat::Write(player)},
                                        {PathOf(Constants::PET_DATA_FILENAME), SaveFormat::Write(pets)}};
    eng::replaceFiles(files, PathOf(kGroupJournal), {.keepBackup = true, .sync = state().sync});
}
void SaveFileSystem::SaveCardData(const CardsData& d) { write(Constants::CARD_DATA_FILENAME, SaveFormat::Write(d)); }

void SaveFileSystem::SaveSetsData(const SetsData& d) {
    try {
        write(Constants::SET_DATA_FILENAME, SaveFormat::Write(d));
    } catch (const eng::FileIoError& e) {
        eng::log::error(std::string("Moj IOException: ") + e.what());
    }
}

GameData SaveFileSystem::LoadGameData() {
    return load<GameData>(Constants::GAME_DATA_FILENAME, SaveFormat::ReadGameData, SaveGameData, DefaultGameData);
}
PlayerData SaveFileSystem::LoadPlayerData() {
    return load<PlayerData>(Constants::PLAYER_DATA_FILENAME, SaveFormat::ReadPlayerData, SavePlayerData,
                            DefaultPlayerData);
}
PetsData SaveFileSystem::LoadPetData() {
    return load<PetsData>(Constants::PET_DATA_FILENAME, SaveFormat::ReadPetsData, SavePetsData, DefaultPetsData);
}
SetsData SaveFileSystem::LoadSetData() {
    return load<SetsData>(Constants::SET_DATA_FILENAME, SaveFormat::ReadSetsData, SaveSetsData,
                          [] { return SetsData{}; });
}
CardsData SaveFileSystem::LoadCardData() {
    return load<CardsData>(Constants::CARD_DATA_FILENAME, SaveFormat::ReadCardsData, SaveCardData,
                           [] { return CardsData{}; });
}
