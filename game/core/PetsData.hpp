/*
 * Holds the pet progress as plain values and pairs each value with the name it has in the save
 * file, so the generic record format can write and read it without code of its own for pets. A
 * default-constructed record has no pets; SaveFileSystem::DefaultPetsData adds one entry per id.
 */
#pragma once
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/serialization/StoredFields.hpp"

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

        // The plus sign is how .NET names a nested class, here PetData inside PetsData.
        static constexpr std::string_view storedName = "PetsData+PetData";
        static constexpr auto storedFields() {
            using eng::nrbf::field;
            // The quoted names are part of the file format, spelling included:
            // "lastMealsDuratioMin" must stay as it is even if the member is renamed.
            return std::tuple{field("petID", &PetData::petID),
                              field("hatched", &PetData::hatched),
                              field("currentLevel", &PetData::currentLevel),
                              field("currentLevelXP", &PetData::currentLevelXP),
                              field("lastMealsDuratioMin", &PetData::lastMealsDuratioMin),
                              field("lastMealDateTime", &PetData::lastMealDateTime)};
        }
    };

    // -1 is no position in `pet`.
    int selectedPetId = -1;
    eng::DateTime timeDateLastFree;
    int totalUnusedXP = 0;
    int totalFullMeals = 0;
    std::vector<PetData> pet;  // pet id i at position i
    bool operator==(const PetsData&) const = default;

    static constexpr std::string_view storedName = "PetsData";
    static constexpr auto storedFields() {
        using eng::nrbf::field;
        return std::tuple{field("selectedPetId", &PetsData::selectedPetId),
                          field("timeDateLastFree", &PetsData::timeDateLastFree),
                          field("totalUnusedXP", &PetsData::totalUnusedXP),
                          field("totalFullMeals", &PetsData::totalFullMeals),
                          field("pet", &PetsData::pet)};
    }
};
