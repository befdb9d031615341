// Save and load of each progress record: in memory (serialise, deserialise),
// and through the file with each durability choice, as the game's main thread
// sees it. With --mono-results=FILE (written by tools/bench-saves.sh from
// Mono's BinaryFormatter on the same graphs) it also prints both side by side.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/platform/DurableFile.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/core/SaveFormat.hpp"

namespace {

using eng::DateTime;
using eng::DateTimeKind;

// The same graphs as the C# side's Samples.Bench().
GameData::Level level(int n, int stars, float time, bool chest) {
    // The counters agree with each other: numPlayed is numPassed plus numFailed, so level 3 has 5
    // played, 3 passed and 2 failed. Any change here must also be made on the C# side, or the
    // comparison no longer measures the same graph.
    GameData::Level l;
    l.level = n;
    l.stars = stars;
    l.numPlayed = n + 2;
    l.numFailed = 2;
    l.numPassed = n;
    l.totalTimePlayed = time;
    l.collectables = {chest, false, !chest, false, true};
    return l;
}

// Fixed moments rather than the current time, so the graphs are the same on each run; one of each
// kind, so that the pets and cards hold both Local and Utc dates.
const DateTime kLocal(2024, 7, 14, 21, 5, 9, DateTimeKind::Local);
const DateTime kUtc(2023, 12, 7, 10, 0, 0, DateTimeKind::Utc);

GameData gameData() { return {{level(1, 3, 61.25f, true), level(2, 1, 0.1f, false), level(3, 0, 1e9f, false)}, {{1}, {1}}}; }
// Stars run 2, 3, 1 and repeat (i % 3 + 1 for i = 1, 2, 3), and times go from 10 to 400, so
// neighbouring records differ.
GameData largeGameData() {
    GameData g;
    for (int i = 1; i <= 40; ++i) g.levels.push_back(level(i, i % 3 + 1, 10.0f * float(i), i % 2 == 0));
    for (int i = 1; i <= 20; ++i) g.bonusLevels.push_back({i});
    return g;
}
PlayerData playerData() { return {123456, 1, 2, 3, 4, 5, 6, 7, 8, -9}; }
// Even ids are locked to kLocal and odd ones to kUtc: pet 3 becomes {3, true, 4, 30, 90, kUtc}.
PetsData petsData() {
    PetsData p;
    p.selectedPetId = 1;
    p.timeDateLastFree = kLocal;
    p.totalUnusedXP = 77;
    p.totalFullMeals = 2;
    for (int i = 0; i < 4; ++i) p.pet.push_back({i, i % 2 == 1, i + 1, 10 * i, 30 * i, i % 2 ? kUtc : kLocal});
    return p;
}
SetsData setsData() { return {{{4, 8, true}, {1, 3, false}}}; }
CardsData cardsData() { return {{{12, 3, kLocal}, {40, 1, kUtc}, {7, 2, kLocal}}}; }

// Hides the record's type behind two functions, so that records of different classes can sit in
// one list and go through the same benchmark code.
struct Graph {
    std::string name;
    std::function<std::vector<uint8_t>()> write;
    std::function<void(const std::vector<uint8_t>&)> read;
};

template <class T>
Graph graph(std::string name, T value, T (*read)(std::span<const uint8_t>)) {
    // The write closure holds its own copy of the value, so a Graph depends on nothing outside
    // itself. DoNotOptimize keeps the compiler from dropping a read whose result nobody uses.
    return {std::move(name), [value] { return SaveFormat::Write(value); },
            [read](const std::vector<uint8_t>& b) { benchmark::DoNotOptimize(read(b)); }};
}

// Built once and not changed afterwards. main() registers pointers to these elements and the
// benchmarks use them later, so the vector must stay static and must not grow after registration.
const std::vector<Graph>& graphs() {
    static const std::vector<Graph> g = {
        graph("gdt", gameData(), SaveFormat::ReadGameData),
        graph("gdt-large", largeGameData(), SaveFormat::ReadGameData),
        graph("pldt", playerData(), SaveFormat::ReadPlayerData),
        graph("petdt", petsData(), SaveFormat::ReadPetsData),
        graph("setdt", setsData(), SaveFormat::ReadSetsData),
        graph("carddt", cardsData(), SaveFormat::ReadCardsData),
    };
    return g;
}

// Each iteration makes and frees a new buffer, so allocation is part of the measured time. The
// size is kept from the last pass and reported as a counter once timing is over.
void BM_Serialize(benchmark::State& state, const Graph* g) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto b = g->write();
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_Deserialize(benchmark::State& state, const Graph* g) {
    // Written once, ahead of the loop, so that only reading is timed.
    auto b = g->write();
    for (auto _ : state) g->read(b);
}

// The process id in the name keeps two runs at the same time out of each other's files. The path
// is fixed at the first call, but the directory is created again on every call if it is gone.
std::filesystem::path benchDir() {
    static std::filesystem::path d = std::filesystem::temp_directory_path() / ("tamberlo-bench-saves-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// A whole save as the game calls it, timed on the calling thread only. The
// background fsync of one save is awaited (untimed) before the next, as saves
// come seconds apart in play.
void BM_SaveToFile(benchmark::State& state, eng::SyncMode mode, bool large) {
    // Path and sync mode are shared by the whole SaveFileSystem, so each file benchmark sets both
    // itself and does not rely on the order in which benchmarks run.
    SaveFileSystem::SetDataPath(benchDir());
    SaveFileSystem::SetSyncMode(mode);
    GameData g = large ? largeGameData() : gameData();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SaveFileSystem::SaveGameData(g);
        auto t1 = std::chrono::steady_clock::now();
        // With UseManualTime() the library counts only the seconds given here, so the wait on the
        // next line stays out of the result.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (mode == eng::SyncMode::Background) eng::waitForDurableWrites();
    }
    SaveFileSystem::SetSyncMode(eng::SyncMode::Background);
}

// A level's end that opens a set: the level records, the wallet and the sets
// as one change (journal, three files, journal removed), as the door saves it.
void BM_SaveLevelEnd(benchmark::State& state, eng::SyncMode mode) {
    SaveFileSystem::SetDataPath(benchDir());
    SaveFileSystem::SetSyncMode(mode);
    // The three records are built once, before the loop; SaveTogether gets pointers to them, so
    // the timed span holds the save and no construction.
    GameData g = largeGameData();
    PlayerData p = playerData();
    SetsData s = setsData();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SaveFileSystem::SaveTogether({.game = &g, .player = &p, .sets = &s});
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (mode == eng::SyncMode::Background) eng::waitForDurableWrites();
    }
    SaveFileSystem::SetSyncMode(eng::SyncMode::Background);
}

// One save supplies the file for all iterations. Nothing clears the system's file cache in
// between, so this mostly measures opening, copying and parsing rather than the disk.
void BM_LoadFromFile(benchmark::State& state) {
    SaveFileSystem::SetDataPath(benchDir());
    SaveFileSystem::SetSyncMode(eng::SyncMode::None);
    SaveFileSystem::SaveGameData(largeGameData());
    for (auto _ : state) benchmark::DoNotOptimize(SaveFileSystem::LoadGameData());
}

// Nanoseconds per call: the best of five rounds of about 0.1 s each, as the
// machine's other load only ever adds time (the Mono side does the same).
double nsPerCall(const std::function<void()>& fn) {
    // Warm-up calls, outside any measurement.
    for (int i = 0; i < 200; ++i) fn();
    size_t n = 1000;
    double best = 1e300;
    for (int round = 0; round < 5;) {
        auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < n; ++i) fn();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // A round that is too short is thrown away and run again with twice the calls; round is
        // not advanced, so five full-length rounds are still taken.
        if (s < 0.1) {
            n *= 2;
            continue;
        }
        best = std::min(best, s * 1e9 / double(n));
        ++round;
    }
    return best;
}

void compareWithMono(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return;
    }
    std::map<std::string, std::pair<double, double>> mono;
    std::map<std::string, int> monoBytes;
    std::string name;
    double ser, de;
    int bytes;
    // Each entry is a name, two times in nanoseconds and a byte count, separated by white space.
    // Reading ends at the first entry that does not parse, and a repeated name keeps its last
    // values.
    while (in >> name >> ser >> de >> bytes) {
        mono[name] = {ser, de};
        monoBytes[name] = bytes;
    }
    std::printf("\nIn memory, ns per call: ours against Mono's BinaryFormatter on the same graph\n");
    std::printf("%-10s %10s %10s %7s | %10s %10s %7s | %6s %6s\n", "graph", "ser ours", "ser mono", "ratio", "deser ours",
                "deser mono", "ratio", "bytes", "mono");
    for (auto& g : graphs()) {
        auto it = mono.find(g.name);
        // Graphs the results file doesn't name are skipped, and names in the file that match no
        // graph here are ignored.
        if (it == mono.end()) continue;
        auto b = g.write();
        double ours = nsPerCall([&] { benchmark::DoNotOptimize(g.write()); });
        double oursRead = nsPerCall([&] { g.read(b); });
        // The ratio is Mono's time divided by ours, so 1000 ns against our 200 ns prints 5x, and
        // above 1 means ours is faster.
        std::printf("%-10s %10.0f %10.0f %6.0fx | %10.0f %10.0f %6.0fx | %6zu %6d\n", g.name.c_str(), ours,
                    it->second.first, it->second.first / ours, oursRead, it->second.second, it->second.second / oursRead,
                    b.size(), monoBytes[g.name]);
    }
}

}  // namespace

// Registers everything first, then lets the library parse its flags and run, then prints the
// comparison and deletes the files.
int main(int argc, char** argv) {
    std::string monoResults;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // 15 is the length of "--mono-results=". The option is taken out here because the library
        // doesn't know it; all other arguments, the program name included, are passed on.
        if (std::strncmp(argv[i], "--mono-results=", 15) == 0) monoResults = argv[i] + 15;
        else args.push_back(argv[i]);
    }
    for (auto& g : graphs()) {
        benchmark::RegisterBenchmark(("Serialize/" + g.name).c_str(), BM_Serialize, &g);
        benchmark::RegisterBenchmark(("Deserialize/" + g.name).c_str(), BM_Deserialize, &g);
    }
    for (bool large : {false, true}) {
        std::string suffix = large ? "/gdt-large" : "/gdt";
        benchmark::RegisterBenchmark(("SaveToFile/NoSync" + suffix).c_str(), BM_SaveToFile, eng::SyncMode::None, large)
            ->UseManualTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SaveToFile/BackgroundSync" + suffix).c_str(), BM_SaveToFile,
                                     eng::SyncMode::Background, large)
            ->UseManualTime()->Unit(benchmark::kMicrosecond);
        // The iteration count is fixed instead of left to the library, which bounds how many
        // immediate syncs a run makes.
        benchmark::RegisterBenchmark(("SaveToFile/ImmediateSync" + suffix).c_str(), BM_SaveToFile,
                                     eng::SyncMode::Immediate, large)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
    }
    benchmark::RegisterBenchmark("SaveLevelEnd/NoSync", BM_SaveLevelEnd, eng::SyncMode::None)
        ->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveLevelEnd/BackgroundSync", BM_SaveLevelEnd, eng::SyncMode::Background)
        ->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveLevelEnd/ImmediateSync", BM_SaveLevelEnd, eng::SyncMode::Immediate)
        ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
    benchmark::RegisterBenchmark("LoadFromFile/gdt-large", BM_LoadFromFile)->Unit(benchmark::kMicrosecond);

    int n = int(args.size());
    // Initialize removes the flags it recognises from args and lowers n to match.
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!monoResults.empty()) compareWithMono(monoResults);
    std::error_code ec;
    // The error_code overload doesn't throw, so a failed clean-up leaves the exit code at 0.
    std::filesystem::remove_all(benchDir(), ec);
    return 0;
}
