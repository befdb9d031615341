// Writes the seed corpus for the fuzzer: each record, empty and filled.
#include <fstream>
#include <string>

#include "game/core/SaveFormat.hpp"

namespace {
// The stream is a temporary, so the file is closed when the statement ends. The folder must
// already exist, since opening a stream does not create it.
void put(const std::string& dir, const std::string& name, const std::vector<uint8_t>& b) {
    std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string dir = argv[1];
    using eng::DateTime;
    GameData g;
    // One level lists five flags and the next none, so the seed holds both shapes.
    g.levels.push_back({1, 3, 4, 1, 3, 12.5f, {true, false, true, false, true}});
    g.levels.push_back({2, 0, 1, 1, 0, 3.0f, {}});
    g.bonusLevels = {{1}, {1}};
    put(dir, "gdt-empty", SaveFormat::Write(GameData{}));
    put(dir, "gdt", SaveFormat::Write(g));
    put(dir, "pldt", SaveFormat::Write(PlayerData{100, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    PetsData p;
    // Local here, Utc for the pets below, and no kind given for the card, so the seeds vary in how
    // dates are built.
    p.timeDateLastFree = DateTime(2024, 1, 1, 0, 0, 0, eng::DateTimeKind::Local);
    for (int i = 0; i < 4; ++i) p.pet.push_back({i, i == 1, 2, 3, 4, DateTime(2023, 5, 6, 7, 8, 9, eng::DateTimeKind::Utc)});
    put(dir, "petdt", SaveFormat::Write(p));
    put(dir, "setdt", SaveFormat::Write(SetsData{{{1, 8, true}, {2, 3, false}}}));
    put(dir, "carddt", SaveFormat::Write(CardsData{{{1, 2, DateTime(2022, 2, 2, 2, 2, 2)}}}));
    return 0;
}
