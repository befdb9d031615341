#pragma once
#include <vector>

#include "engine/core/DateTime.hpp"

// The pets, saved in "petdt". Every date the game sets is a local time.
struct PetsData {
    struct PetData {
        int petID = 0;
        bool hatched = false;
        int currentLevel = 1;
        int currentLevelXP = 0;
        int lastMealsDuratioMin = 0;
        eng::DateTime lastMealDateTime;
        bool operator==(const PetData&) const = default;
    };

    int selectedPetId = -1;
    eng::DateTime timeDateLastFree;
    int totalUnusedXP = 0;
    int totalFullMeals = 0;
    std::vector<PetData> pet;  // pet id i at position i
    bool operator==(const PetsData&) const = default;
};
