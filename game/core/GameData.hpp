/*
 * Holds the player's level progress as plain values and describes, beside each record, how it is
 * stored. storedName gives the type's stored name and storedFields pairs each stored field name
 * with a pointer to its member, so generic code can go through a record without knowing it. The
 * nested records describe themselves the same way, down from GameData through Level to
 * Collectables.
 */
#pragma once
#include <vector>

#include "engine/serialization/StoredFields.hpp"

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

        static constexpr std::string_view storedName = "GameData+Collectables";
        // The strings are separate from the member names: renaming a member in C++ leaves the
        // stored name alone, while changing a string changes it. A new member is not described
        // until it is listed here.
        static constexpr auto storedFields() {
            using eng::nrbf::field;
            return std::tuple{field("chest", &Collectables::chest), field("hiddenBlock", &Collectables::hiddenBlock),
                              field("shield", &Collectables::shield), field("balloon", &Collectables::balloon),
                              field("petXP", &Collectables::petXP)};
        }
    };
    struct Level {
        int level = 0;
        int stars = 0;
        int numPlayed = 0;
        int numFailed = 0;
        int numPassed = 0;
        float totalTimePlayed = 0;
        Collectables collectables;  // never absent
        // Compares member by member, collectables included, so a NaN in totalTimePlayed would make
        // a record unequal even to itself.
        bool operator==(const Level&) const = default;

        static constexpr std::string_view storedName = "GameData+Level";
        static constexpr auto storedFields() {
            using eng::nrbf::field;
            return std::tuple{field("level", &Level::level),
                              field("stars", &Level::stars),
                              field("numPlayed", &Level::numPlayed),
                              field("numFailed", &Level::numFailed),
                              field("numPassed", &Level::numPassed),
                              field("totalTimePlayed", &Level::totalTimePlayed),
                              field("collectables", &Level::collectables)};
        }
    };
    struct BonusLevel {
        int level = 0;
        bool operator==(const BonusLevel&) const = default;

        static constexpr std::string_view storedName = "GameData+BonusLevel";
        static constexpr auto storedFields() { return std::tuple{eng::nrbf::field("level", &BonusLevel::level)}; }
    };

    std::vector<Level> levels;            // level n at position n - 1
    std::vector<BonusLevel> bonusLevels;  // one entry per pass, repeats allowed
    // Order and repeats count: passes {3, 3} differ from {3}.
    bool operator==(const GameData&) const = default;

    static constexpr std::string_view storedName = "GameData";
    static constexpr auto storedFields() {
        using eng::nrbf::field;
        return std::tuple{field("levels", &GameData::levels), field("bonusLevels", &GameData::bonusLevels)};
    }
};
