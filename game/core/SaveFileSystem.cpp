#include "game/core/SaveFileSystem.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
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

// What this process last saved or read of one file. `unsaved` marks bytes
// the disk refused; they are the progress until a save gets them through.
struct Remembered {
    std::vector<uint8_t> bytes;
    bool unsaved = false;
};

struct State {
    fs::path dataPath;
    eng::Engine* engine = nullptr;
    eng::SyncMode sync = eng::SyncMode::Background;
    std::vector<SaveFileSystem::RecoveryNotice> notices;
    std::map<fs::path, Remembered> memory;  // by full path, so a new data folder starts clean
    std::set<fs::path> failing;             // files whose failure was already told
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
    if (eng::Engine* e = state().engine) return eng::DateTime::Now(e->clock());
    static eng::Clock realClock;
    return eng::DateTime::Now(realClock);
}

// The journal of changes that span several files (any of them: it lists the
// files it holds; the name is the one the first such change had).
constexpr const char* kGroupJournal = "pldt+petdt.journal";

void notify(SaveFileSystem::RecoveryNotice n) {
    std::string outcome = n.outcome == SaveFileSystem::RecoveryNotice::Outcome::RestoredPreviousCopy
                              ? "restored the previous copy"
                              : "started again from the default record";
    eng::log::error("SaveFileSystem: " + n.file + " could not be read (" + n.reason + "); " + outcome +
                    (n.keptAs.empty() ? std::string() : "; the unreadable file is kept as " + n.keptAs.string()));
    state().notices.push_back(std::move(n));
}

// An input/output failure: logged every time, told to the player once until
// the file works again.
void ioFailure(const char* name, SaveFileSystem::RecoveryNotice::Outcome outcome, const std::string& why,
               const char* logPrefix) {
    eng::log::error(logPrefix + why);
    if (!state().failing.insert(SaveFileSystem::PathOf(name)).second) return;
    state().notices.push_back({name, outcome, {}, why});
}

// A change of several files that a crash or a disk error interrupted is
// finished before any save file is read or written. A change returns only
// once its journal is gone, so a journal found here is never one in flight.
// False when the disk refused to finish it (logged; tried again next time).
bool finishInterruptedChanges() {
    fs::path journal = SaveFileSystem::PathOf(kGroupJournal);
    std::error_code ec;
    if (!fs::exists(journal, ec)) return true;
    try {
        eng::recoverFileGroup(journal, {.keepBackup = true, .sync = state().sync});
    } catch (const eng::FileIoError& e) {
        eng::log::error(std::string("SaveFileSystem: ") + e.what());
        return false;
    }
    return true;
}

struct Record {
    const char* name;
    const std::vector<uint8_t>* bytes;
};

// Writes the records as one change (a group when there are several). On a
// failure they all stay in memory as unsaved.
bool tryWrite(std::span<const Record> records, const char* logPrefix) {
    std::vector<eng::FileContent> files;
    for (const Record& r : records) {
        fs::path path = SaveFileSystem::PathOf(r.name);
        state().memory[path].bytes = *r.bytes;
        files.push_back({path, *r.bytes});
    }
    try {
        if (!finishInterruptedChanges()) throw eng::FileIoError("cannot finish the change in " + std::string(kGroupJournal));
        eng::replaceFiles(files, SaveFileSystem::PathOf(kGroupJournal), {.keepBackup = true, .sync = state().sync});
    } catch (const eng::FileIoError& e) {
        for (const Record& r : records) {
            state().memory[SaveFileSystem::PathOf(r.name)].unsaved = true;
            ioFailure(r.name, SaveFileSystem::RecoveryNotice::Outcome::NotSaved, e.what(), logPrefix);
        }
        return false;
    }
    for (const Record& r : records) {
        fs::path path = SaveFileSystem::PathOf(r.name);
        Remembered& mem = state().memory[path];
        if (mem.unsaved) eng::log::info(std::string("SaveFileSystem: ") + r.name + " is saved again");
        mem.unsaved = false;
        state().failing.erase(path);
    }
    return true;
}

const Remembered* unsavedRecord(const char* name) {
    auto it = state().memory.find(SaveFileSystem::PathOf(name));
    return it != state().memory.end() && it->second.unsaved ? &it->second : nullptr;
}

// Saves the records, then retries those the disk refused before, all as one
// change: records refused together (one event's) stay together.
void write(std::span<const Record> records, const char* logPrefix = "SaveFileSystem: ") {
    if (!tryWrite(records, logPrefix)) return;
    std::vector<std::vector<uint8_t>> pending;
    pending.reserve(5);
    std::vector<Record> waiting;
    for (const char* other : {Constants::GAME_DATA_FILENAME, Constants::PLAYER_DATA_FILENAME,
                              Constants::PET_DATA_FILENAME, Constants::SET_DATA_FILENAME,
                              Constants::CARD_DATA_FILENAME}) {
        if (const Remembered* mem = unsavedRecord(other)) {
            pending.push_back(mem->bytes);
            waiting.push_back({other, &pending.back()});
        }
    }
    if (!waiting.empty()) tryWrite(waiting, "SaveFileSystem: ");
}

void write(const char* name, const std::vector<uint8_t>& bytes, const char* logPrefix = "SaveFileSystem: ") {
    Record one[] = {{name, &bytes}};
    write(one, logPrefix);
}

// The file's bytes, or what this process holds of it when the disk cannot
// give them (nullopt with `failed` set when it holds nothing either).
std::optional<std::vector<uint8_t>> readRecord(const char* name, const fs::path& path, bool& failed) {
    failed = false;
    auto it = state().memory.find(path);
    if (it != state().memory.end() && it->second.unsaved) return it->second.bytes;
    try {
        auto bytes = eng::readWholeFile(path);
        if (bytes) state().memory[path] = {*bytes, false};
        return bytes;
    } catch (const eng::FileIoError& e) {
        ioFailure(name, SaveFileSystem::RecoveryNotice::Outcome::NotLoaded, e.what(), "SaveFileSystem: ");
        if (it != state().memory.end()) return it->second.bytes;
        failed = true;
        return std::nullopt;
    }
}

// A previous copy that cannot be read is as good as none.
std::optional<std::vector<uint8_t>> readBackup(const fs::path& bak) {
    try {
        return eng::readWholeFile(bak);
    } catch (const eng::FileIoError& e) {
        eng::log::error(std::string("SaveFileSystem: ") + e.what());
        return std::nullopt;
    }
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
    bool failed = false;
    auto bytes = readRecord(name, path, failed);
    // Unreadable disk and nothing in memory: play on with the default, but
    // do not write it over a file that may still hold the progress.
    if (failed) return makeDefault();
    if (bytes) {
        if (auto t = tryParse(*bytes, read, why)) return std::move(*t);
        SaveFileSystem::RecoveryNotice n{name, SaveFileSystem::RecoveryNotice::Outcome::ResetToDefault, {}, why};
        n.keptAs = eng::moveAside(path);
        if (auto old = readBackup(bak)) {
            std::string whyOld;
            if (auto t = tryParse(*old, read, whyOld)) {
                struct stat st {};
                if (::stat(bak.c_str(), &st) == 0) n.copySavedAt = st.st_mtime;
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
    if (auto old = readBackup(bak)) {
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
void SaveFileSystem::BindEngine(eng::Engine* engine) { state().engine = engine; }

fs::path SaveFileSystem::DataPath() {
    if (!state().dataPath.empty()) return state().dataPath;
    if (eng::Engine* e = state().engine)
        if (!e->options().dataDir.empty()) return e->options().dataDir;
    return processTempDir();
}

fs::path SaveFileSystem::PathOf(const char* fileName) { return fs::path(DataPath().string() + "/" + fileName); }

void SaveFileSystem::SetSyncMode(eng::SyncMode mode) { state().sync = mode; }

std::vector<SaveFileSystem::RecoveryNotice> SaveFileSystem::TakeRecoveryNotices() {
    return std::exchange(state().notices, {});
}
bool SaveFileSystem::HasRecoveryNotices() { return !state().notices.empty(); }

std::string SaveFileSystem::NoticeText(const RecoveryNotice& n) {
    switch (n.outcome) {
        case RecoveryNotice::Outcome::RestoredPreviousCopy: return "A damaged save was replaced by its last good copy";
        case RecoveryNotice::Outcome::ResetToDefault: return "A damaged save could not be restored";
        case RecoveryNotice::Outcome::NotSaved: return "Progress could not be saved, retrying";
        case RecoveryNotice::Outcome::NotLoaded: return "Saved progress could not be read";
    }
    return {};
}

void SaveFileSystem::CheckSavedRecords() {
    auto present = [](const char* name) {
        std::error_code ec;
        return fs::exists(PathOf(name), ec);
    };
    // gdt is not among them: the game state loads it once per process anyway.
    if (present(Constants::PLAYER_DATA_FILENAME)) LoadPlayerData();
    if (present(Constants::PET_DATA_FILENAME)) LoadPetData();
    if (present(Constants::SET_DATA_FILENAME)) LoadSetData();
    if (present(Constants::CARD_DATA_FILENAME)) LoadCardData();
}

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
void SaveFileSystem::SaveTogether(const Change& c) {
    std::vector<std::vector<uint8_t>> bytes;
    bytes.reserve(5);
    std::vector<Record> records;
    auto add = [&](const char* name, const auto* record) {
        if (!record) return;
        bytes.push_back(SaveFormat::Write(*record));
        records.push_back({name, &bytes.back()});
    };
    add(Constants::GAME_DATA_FILENAME, c.game);
    add(Constants::PLAYER_DATA_FILENAME, c.player);
    add(Constants::PET_DATA_FILENAME, c.pets);
    add(Constants::SET_DATA_FILENAME, c.sets);
    add(Constants::CARD_DATA_FILENAME, c.cards);
    if (!records.empty()) write(records);
}
void SaveFileSystem::SaveCardData(const CardsData& d) { write(Constants::CARD_DATA_FILENAME, SaveFormat::Write(d)); }

void SaveFileSystem::SaveSetsData(const SetsData& d) {
    write(Constants::SET_DATA_FILENAME, SaveFormat::Write(d), "Moj IOException: ");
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
