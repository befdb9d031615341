#pragma once
#include <vector>

#include "game/core/SetDefaultData.hpp"

namespace game {

struct AllSetsDefaultData {
    std::vector<SetDefaultData> setsDefData;

    // The first set with this setID, or none.
    const SetDefaultData* GetSet(int setID) const;
};

}  // namespace game
