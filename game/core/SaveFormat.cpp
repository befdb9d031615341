/*
 * Turns each progress record into save-file bytes and back by handing it to one shared format
 * object per record type, which works from the names and fields the record declares.
 */
#include "game/core/SaveFormat.hpp"

#include "engine/serialization/NrbfRecord.hpp"

namespace SaveFormat {
namespace {

template <class Record>
const eng::nrbf::RecordFormat<Record>& format() {
    // Built on the first call for this Record and reused by its later reads and writes.
    static const eng::nrbf::RecordFormat<Record> f(LIBRARY);
    return f;
}

}  // namespace

std::vector<uint8_t> Write(const GameData& d) { return format<GameData>().write(d); }
std::vector<uint8_t> Write(const PlayerData& d) { return format<PlayerData>().write(d); }
std::vector<uint8_t> Write(const PetsData& d) { return format<PetsData>().write(d); }
std::vector<uint8_t> Write(const SetsData& d) { return format<SetsData>().write(d); }
std::vector<uint8_t> Write(const CardsData& d) { return format<CardsData>().write(d); }

// An NrbfError from a malformed record passes through to the caller; SaveFileSystem catches it and
// turns to the previous copy.
GameData ReadGameData(std::span<const uint8_t> bytes) { return format<GameData>().read(bytes); }
PlayerData ReadPlayerData(std::span<const uint8_t> bytes) { return format<PlayerData>().read(bytes); }
PetsData ReadPetsData(std::span<const uint8_t> bytes) { return format<PetsData>().read(bytes); }
SetsData ReadSetsData(std::span<const uint8_t> bytes) { return format<SetsData>().read(bytes); }
CardsData ReadCardsData(std::span<const uint8_t> bytes) { return format<CardsData>().read(bytes); }

}  // namespace SaveFormat
