/*
 * Keeps the player's counters as plain integers and lists them under their stored names for the
 * save format. The zero initialisers double as the starting state, since
 * SaveFileSystem::DefaultPlayerData returns a value-initialised record.
 */
#pragma once
#include "engine/serialization/StoredFields.hpp"

// Wallet, power-ups and upgrade levels, saved in "pldt".
struct PlayerData {
    int coins = 0;
    int numPowerUpBaloon = 0;
    int numPowerUpHiddenBlock = 0;
    int numPowerUpShield = 0;
    int bubbleSpeedLevel = 0;
    int bubbleDistanceLevel = 0;
    int bubblePowerLevel = 0;
    int shiledTimeLevel = 0;
    int badMushroomTimeLevel = 0;
    int freezeTimeLevel = 0;
    bool operator==(const PlayerData&) const = default;

    static constexpr std::string_view storedName = "PlayerData";
    static constexpr auto storedFields() {
        using eng::nrbf::field;
        // A member missing from this list would not be saved and would be back at 0 after a load.
        // Changing a quoted name or the set of entries changes the file layout, so saves written
        // before would no longer match what the reader expects.
        return std::tuple{field("coins", &PlayerData::coins),
                          field("numPowerUpBaloon", &PlayerData::numPowerUpBaloon),
                          field("numPowerUpHiddenBlock", &PlayerData::numPowerUpHiddenBlock),
                          field("numPowerUpShield", &PlayerData::numPowerUpShield),
                          field("bubbleSpeedLevel", &PlayerData::bubbleSpeedLevel),
                          field("bubbleDistanceLevel", &PlayerData::bubbleDistanceLevel),
                          field("bubblePowerLevel", &PlayerData::bubblePowerLevel),
                          field("shiledTimeLevel", &PlayerData::shiledTimeLevel),
                          field("badMushroomTimeLevel", &PlayerData::badMushroomTimeLevel),
                          field("freezeTimeLevel", &PlayerData::freezeTimeLevel)};
    }
};
