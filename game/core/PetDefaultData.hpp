#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "game/core/Catalogue.hpp"

namespace game {

// One pet as the designers describe it; its id is its position in AllPetsDefaultData.
struct PetDefaultData {
    // What the pet points the hero to. Descriptive: the guide component on
    // `petPrifabGame` decides the behaviour.
    enum class PetAbility : int32_t { FIND_KEY = 0, FIND_DOOR = 1, FIND_SECRET_AREA = 2, FIND_CHEST = 3 };

    // The entry at position L - 1 describes pet level L.
    struct PetLevel {
        int nextLevelXP = 0;     // experience that fills this level
        int abilityTimeMin = 0;  // awake minutes one full meal gives at this level
    };

    std::string petName;
    int petId = 0;
    PetAbility petAbility = PetAbility::FIND_KEY;
    std::string petAbilityDescription;
    std::string buySnackDescription;
    std::string buyXPDescription;
    std::string hatchDescription;
    int freeSnackTimeMin = 0;
    eng::PrefabRef petPrifabGame;
    eng::PrefabRef petPrifabUI;
    eng::PrefabRef eggPrifabUI;
    eng::Sprite petAbilityImage;
    // Read from the data key "petАwakeUIImage", whose fourth letter is the
    // Cyrillic А (U+0410): saved designer data carries that spelling.
    eng::Sprite petAwakeUIImage;
    eng::Sprite petSleepUIImage;
    eng::Sprite petFullImage;
    std::vector<PetLevel> petLevels;

    // Level `level` (from 1), or none outside the table.
    const PetLevel* GetLevel(int level) const;
    int MaxLevel() const { return int(petLevels.size()); }
};

inline std::span<const char* const> enumNames(PetDefaultData::PetAbility) {
    static constexpr std::array<const char*, 4> names{"FIND_KEY", "FIND_DOOR", "FIND_SECRET_AREA", "FIND_CHEST"};
    return names;
}

}  // namespace game
