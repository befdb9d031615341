#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/SetDefaultData.hpp"

namespace game {

// How each kind of reward is pictured and named.
struct SetRewardItems {
    struct RewardItem {
        SetDefaultData::RewardType type = SetDefaultData::RewardType::COINS;
        eng::Sprite image;
        std::string rewardName;
        eng::Color fontColor;
    };

    std::vector<RewardItem> rewardItems;

    // The first entry for this kind of reward, or none.
    const RewardItem* GetRewardItem(SetDefaultData::RewardType type) const;
};

}  // namespace game
