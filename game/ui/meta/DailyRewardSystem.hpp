#pragma once
#include "engine/core/Event.hpp"

// The daily reward popup. Its class-wide event tells the map that a reward
// added coins.
class DailyRewardSystem {
public:
    static inline eng::Event<> CoinsValuesChanged;
};
