// save-inspect FILE...: prints what a save file holds, or why it cannot be
// read (the reader's message names the byte offset). Works on damaged copies
// (gdt.damaged-1) and backups (gdt.bak) too; the record kind comes from the
// file name, else every kind is tried.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/DurableFile.hpp"
#include "engine/serialization/Nrbf.hpp"
#include "game/core/SaveFormat.hpp"

namespace {

// Kind() is used directly as an index, so the order of the names must follow the numeric values of
// the kinds. The raw ticks are printed as well because the formatted text stops at whole seconds.
std::string date(const eng::DateTime& d) {
    static const char* kinds[] = {"unspecified", "UTC", "local"};
    return d.ToString("yyyy-MM-dd HH:mm:ss") + " (" + kinds[int(d.Kind())] + ", ticks " + std::to_string(d.Ticks()) + ")";
}

// One print overload exists per record type, and tryKind picks it from what the reader returns, so
// a new record type needs its own overload.
void print(const GameData& g) {
    std::printf("GameData: %zu levels, %zu bonus passes\n", g.levels.size(), g.bonusLevels.size());
    for (auto& l : g.levels) {
        auto& c = l.collectables;
        // Each flag adds its word or an empty string, so a level with nothing collected ends at
        // "taken:".
        std::printf("  level %d: stars %d, played %d, failed %d, passed %d, %.1f s; taken:%s%s%s%s%s\n", l.level, l.stars,
                    l.numPlayed, l.numFailed, l.numPassed, double(l.totalTimePlayed), c.chest ? " chest" : "",
                    c.hiddenBlock ? " hiddenBlock" : "", c.shield ? " shield" : "", c.balloon ? " balloon" : "",
                    c.petXP ? " petXP" : "");
    }
    for (auto& b : g.bonusLevels) std::printf("  bonus level %d passed\n", b.level);
}
void print(const PlayerData& p) {
    std::printf("PlayerData: coins %d; power-ups: baloon %d, hidden block %d, shield %d\n", p.coins, p.numPowerUpBaloon,
                p.numPowerUpHiddenBlock, p.numPowerUpShield);
    std::printf("  upgrades: bubble speed %d, distance %d, power %d, shield time %d, bad mushroom %d, freeze %d\n",
                p.bubbleSpeedLevel, p.bubbleDistanceLevel, p.bubblePowerLevel, p.shiledTimeLevel, p.badMushroomTimeLevel,
                p.freezeTimeLevel);
}
void print(const PetsData& p) {
    std::printf("PetsData: selected %d, unused XP %d, full meals %d, last free meal %s\n", p.selectedPetId,
                p.totalUnusedXP, p.totalFullMeals, date(p.timeDateLastFree).c_str());
    for (auto& e : p.pet)
        std::printf("  pet %d: %s, level %d, XP %d, awake %d min from %s\n", e.petID, e.hatched ? "hatched" : "egg",
                    e.currentLevel, e.currentLevelXP, e.lastMealsDuratioMin, date(e.lastMealDateTime).c_str());
}
void print(const SetsData& d) {
    std::printf("SetsData: %zu sets\n", d.sets.size());
    for (auto& s : d.sets)
        std::printf("  set %d: %d cards%s\n", s.setID, s.totalColectedCards, s.isRewardedForComplete ? ", rewarded" : "");
}
void print(const CardsData& d) {
    std::printf("CardsData: %zu cards\n", d.cards.size());
    for (auto& c : d.cards) std::printf("  card %d x%d, first %s\n", c.cardID, c.numCards, date(c.cardOpenDate).c_str());
}

// T is deduced from the reader's return type. The read finishes before print starts, so a record
// that fails to decode leaves no partial listing. Only NrbfError becomes a false result; other
// exceptions pass through to the caller.
template <class T>
bool tryKind(std::span<const uint8_t> bytes, T (*read)(std::span<const uint8_t>), std::string& error) {
    try {
        print(read(bytes));
        return true;
    } catch (const eng::nrbf::NrbfError& e) {
        // Each failure overwrites the previous message, so after several attempts only the last
        // one remains.
        error = e.what();
        return false;
    }
}

bool inspect(const std::filesystem::path& path) {
    auto bytes = eng::readWholeFile(path);
    if (!bytes) {
        std::fprintf(stderr, "%s: no such file\n", path.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes->size());
    std::string name = path.filename().string();
    // Cuts at the first dot: "gdt.damaged-1" gives "gdt". Without a dot, find returns npos and
    // substr keeps the whole name.
    std::string kind = name.substr(0, name.find('.'));
    std::string error;
    // Any key that matches none of the four tests goes to the cards reader, so a new kind needs
    // both a branch here and an entry in kinds.
    auto attempt = [&](const std::string& k) {
        if (k == "gdt") return tryKind(*bytes, SaveFormat::ReadGameData, error);
        if (k == "pldt") return tryKind(*bytes, SaveFormat::ReadPlayerData, error);
        if (k == "petdt") return tryKind(*bytes, SaveFormat::ReadPetsData, error);
        if (k == "setdt") return tryKind(*bytes, SaveFormat::ReadSetsData, error);
        return tryKind(*bytes, SaveFormat::ReadCardsData, error);
    };
    static const char* kinds[] = {"gdt", "pldt", "petdt", "setdt", "carddt"};
    for (const char* k : kinds)
        if (kind == k) {
            // A recognised name commits to its own reader, so the message reported comes from that
            // reader and no other kind is tried.
            if (attempt(k)) return true;
            std::printf("  unreadable: %s\n", error.c_str());
            return false;
        }
    // The first reader that accepts the bytes wins, so the order of kinds matters here.
    for (const char* k : kinds)
        if (attempt(k)) return true;
    std::printf("  not a save record (last reader said: %s)\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: save-inspect FILE...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        try {
            // inspect stands left of && so that it still runs after an earlier file has failed.
            ok = inspect(argv[i]) && ok;
        } catch (const eng::FileIoError& e) {
            // An I/O error marks this file as failed, and the loop goes on to the next.
            std::fprintf(stderr, "%s\n", e.what());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
