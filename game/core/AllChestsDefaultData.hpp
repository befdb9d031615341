#pragma once
#include <vector>

#include "game/core/ChestDefaultData.hpp"

namespace game {

// Every chest; the entry at position i has chestId i (the chest dialog
// addresses the list by position, other screens search by id).
struct AllChestsDefaultData {
    std::vector<ChestDefaultData> chestsDefData;

    // The first entry with this chestId, or none.
    const ChestDefaultData* GetChest(int chestId) const;
    // By position; none outside the list.
    const ChestDefaultData* ChestAt(int position) const;
};

}  // namespace game
