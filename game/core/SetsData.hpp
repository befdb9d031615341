#pragma once
#include <vector>

// The card sets opened so far, saved in "setdt".
struct SetsData {
    struct SetData {
        int setID = 0;
        int totalColectedCards = 0;
        bool isRewardedForComplete = false;
        bool operator==(const SetData&) const = default;
    };

    std::vector<SetData> sets;  // in the order they were opened
    bool operator==(const SetsData&) const = default;
};
