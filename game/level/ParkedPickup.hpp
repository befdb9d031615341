#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/core/UpgradeDefaultData.hpp"

namespace game::ParkedPickup {

// Where a timed pickup waits out its effect: far below the play area.
inline constexpr eng::Vec3 kParkingPlace{0, -50, 0};

inline void Park(eng::Component& pickup) { pickup.transform().setPosition(kParkingPlace); }

// The value at an upgrade level; levels past the table use its last entry.
inline float UpgradeValue(const std::vector<UpgradeDefaultData::UpgradeLevel>& list, int level) {
    if (list.empty()) return 0;
    return list[size_t(std::clamp(level, 0, int(list.size()) - 1))].value;
}

}  // namespace game::ParkedPickup
