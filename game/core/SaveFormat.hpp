#pragma once
// The byte layout of the five save files: each record as the MS-NRBF object
// graph .NET's BinaryFormatter writes for the game's classes. Readers throw
// eng::nrbf::NrbfError for anything that is not exactly such a record.
#include <cstdint>
#include <span>
#include <vector>

#include "game/core/CardsData.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SetsData.hpp"

namespace SaveFormat {

// The library name written for the record classes.
inline constexpr const char* LIBRARY = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> Write(const GameData& data);
std::vector<uint8_t> Write(const PlayerData& data);
std::vector<uint8_t> Write(const PetsData& data);
std::vector<uint8_t> Write(const SetsData& data);
std::vector<uint8_t> Write(const CardsData& data);

GameData ReadGameData(std::span<const uint8_t> bytes);
PlayerData ReadPlayerData(std::span<const uint8_t> bytes);
PetsData ReadPetsData(std::span<const uint8_t> bytes);
SetsData ReadSetsData(std::span<const uint8_t> bytes);
CardsData ReadCardsData(std::span<const uint8_t> bytes);

}  // namespace SaveFormat
