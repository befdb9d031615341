#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/SetDefaultData.hpp"

namespace game {

// The daily reward tables: one week per entry, seven days each, day 7 the big one.
struct DailyRewardItems {
    struct Reward {
        SetDefaultData::RewardType type = SetDefaultData::RewardType::COINS;
        int value = 0;  // an amount, or a chest id for CHEST
    };
    struct DailyRewardItem {
        eng::Sprite image;
        eng::Color backgroundColor;
        std::vector<Reward> rewards;  // one or two
    };
    struct WeeklyReward {
        std::vector<DailyRewardItem> dailyRewardItems;  // days 1 to 7
    };

    std::vector<WeeklyReward> weeklyRewards;
    eng::Color currentRibonColor;
    eng::Color upcommingRibonColor;
    eng::Color passedRibonColor;
};

}  // namespace game
