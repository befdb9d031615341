#pragma once
#include <vector>

#include "game/core/PetDefaultData.hpp"

namespace game {

// Every pet; the entry at position i is pet id i (the same index as PetsData.pet).
struct AllPetsDefaultData {
    std::vector<PetDefaultData> pets;

    // By position, which is the pet id; none outside the list.
    const PetDefaultData* GetPet(int petId) const;
};

}  // namespace game
