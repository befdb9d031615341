#pragma once
#include <vector>

// Level progress, saved in "gdt" and shared through GameManager::gameData.
struct GameData {
    // The one-off items of a level that have been taken there.
    struct Collectables {
        bool chest = false;
        bool hiddenBlock = false;
        bool shield = false;
        bool balloon = false;
        bool petXP = false;
        bool operator==(const Collectables&) const = default;
    };
    struct Level {
        int level = 0;
        int stars = 0;
        int numPlayed = 0;
        int numFailed = 0;
        int numPassed = 0;
        float totalTimePlayed = 0;
        Collectables collectables;  // never absent
        bool operator==(const Level&) const = default;
    };
    struct BonusLevel {
        int level = 0;
        bool operator==(const BonusLevel&) const = default;
    };

    std::vector<Level> levels;            // level n at position n - 1
    std::vector<BonusLevel> bonusLevels;  // one entry per pass, repeats allowed
    bool operator==(const GameData&) const = default;
};
