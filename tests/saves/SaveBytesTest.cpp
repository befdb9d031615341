// The bytes the game writes for a set of record states, kept as files: any
// change in how a record is written, however small, fails here before it
// reaches a player's save, and the same files must read back to those states.
#include <gtest/gtest.h>

#include <string>

#include "SavedStates.hpp"
#include "engine/platform/DurableFile.hpp"
#include "game/core/SaveFormat.hpp"

namespace {

std::vector<uint8_t> fixture(const std::string& name) {
    auto bytes = eng::readWholeFile(std::string(TAMBERLO_TEST_DIR) + "/fixtures/saves/" + name);
    if (!bytes) ADD_FAILURE() << "missing fixture " << name;
    return bytes.value_or(std::vector<uint8_t>{});
}

GameData read(std::span<const uint8_t> b, const GameData*) { return SaveFormat::ReadGameData(b); }
PlayerData read(std::span<const uint8_t> b, const PlayerData*) { return SaveFormat::ReadPlayerData(b); }
PetsData read(std::span<const uint8_t> b, const PetsData*) { return SaveFormat::ReadPetsData(b); }
SetsData read(std::span<const uint8_t> b, const SetsData*) { return SaveFormat::ReadSetsData(b); }
CardsData read(std::span<const uint8_t> b, const CardsData*) { return SaveFormat::ReadCardsData(b); }

}  // namespace

TEST(SaveBytes, EachStateWritesItsKeptBytesAndReadsBackFromThem) {
    for (const auto& state : saved_states::states()) {
        SCOPED_TRACE(state.file);
        const auto kept = fixture(state.file);
        std::visit(
            [&](const auto& record) {
                EXPECT_EQ(SaveFormat::Write(record), kept);
                using Record = std::decay_t<decltype(record)>;
                EXPECT_TRUE(read(kept, static_cast<const Record*>(nullptr)) == record);
            },
            state.record);
    }
}
