#pragma once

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
};
