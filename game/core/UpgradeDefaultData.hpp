#pragma once
#include <string>
#include <vector>

#include "game/core/ShopTypes.hpp"

namespace game {

// The upgrade tables: per skill, one entry per upgrade level. The entry at
// position L describes level L (the player's level field, 0 for a new player);
// its `cost` is the price of reaching L, so position 0's cost is never charged.
struct UpgradeDefaultData {
    struct UpgradeLevel {
        int level = 0;     // repeats the position, for the designers
        int cost = 0;      // coins
        float value = 0;   // units/s for speed, units for distance, seconds for the rest
    };
    using Speed = UpgradeLevel;
    using Distance = UpgradeLevel;
    using Power = UpgradeLevel;
    using Shield = UpgradeLevel;
    using Freeze = UpgradeLevel;
    using BadMushroom = UpgradeLevel;

    struct SpeedData {
        std::string description;
        std::vector<Speed> speedList;
    };
    struct DistanceData {
        std::string description;
        std::vector<Distance> distanceList;
    };
    struct PowerData {
        std::string description;
        std::vector<Power> powerList;
    };
    struct ShieldData {
        std::string description;
        std::vector<Shield> shieldList;
    };
    struct FreezeData {
        std::string description;
        std::vector<Freeze> freezeList;
    };
    struct BadMushroomData {
        std::string description;
        std::vector<BadMushroom> badMushroomList;
    };

    SpeedData speedData;
    DistanceData distanceData;
    PowerData powerData;
    ShieldData shieldData;
    FreezeData freezeData;
    BadMushroomData badMushroomData;

    // The list and info text of one kind of upgrade.
    const std::vector<UpgradeLevel>& ListOf(UpgradeType type) const;
    const std::string& DescriptionOf(UpgradeType type) const;
    // The entry for `level`, or none outside the list.
    const UpgradeLevel* At(UpgradeType type, int level) const;
    // Fully upgraded: `level` is the last position of the list (or beyond it).
    bool IsMaxLevel(UpgradeType type, int level) const;
    // The price of the step from `level` to `level` + 1, or -1 when there is none.
    int NextLevelCost(UpgradeType type, int level) const;
};

}  // namespace game
