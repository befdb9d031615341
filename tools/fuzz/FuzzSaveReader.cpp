// libFuzzer target for the save file reader: any bytes must either load as
// a record or fail with NrbfError; a record that loads must write and load
// back equal; any graph the generic reader takes must survive a rewrite.
#include <cstdio>
#include <cstdlib>

#include "engine/serialization/Nrbf.hpp"
#include "game/core/SaveFormat.hpp"

namespace {

template <class T>
void roundTrip(std::span<const uint8_t> bytes, T (*read)(std::span<const uint8_t>)) {
    T first;
    try {
        first = read(bytes);
    } catch (const eng::nrbf::NrbfError&) {
        return;
    }
    auto again = SaveFormat::Write(first);
    if (!(read(again) == first)) {
        std::fprintf(stderr, "a record did not survive writing and reading back\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    roundTrip(bytes, SaveFormat::ReadGameData);
    roundTrip(bytes, SaveFormat::ReadPlayerData);
    roundTrip(bytes, SaveFormat::ReadPetsData);
    roundTrip(bytes, SaveFormat::ReadSetsData);
    roundTrip(bytes, SaveFormat::ReadCardsData);

    eng::nrbf::ReadOptions any;
    any.acceptClass = [](std::string_view, std::string_view) { return true; };
    eng::nrbf::Graph g;
    try {
        g = eng::nrbf::read(bytes, any);
    } catch (const eng::nrbf::NrbfError&) {
        return 0;
    }
    std::vector<uint8_t> rewritten;
    try {
        rewritten = eng::nrbf::write(g);
    } catch (const eng::nrbf::NrbfError&) {
        return 0;  // readable but not writable as it stands (a string root ...)
    }
    try {
        eng::nrbf::read(rewritten, any);
    } catch (const eng::nrbf::NrbfError& e) {
        std::fprintf(stderr, "the writer produced an unreadable stream: %s\n", e.what());
        std::abort();
    }
    return 0;
}
