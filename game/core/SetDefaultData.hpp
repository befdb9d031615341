#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/CardDefaultData.hpp"
#include "game/core/Catalogue.hpp"

namespace game {

struct SetDefaultData {
    // Shared by the set rewards and the daily rewards.
    enum class RewardType : int32_t {
        COINS = 0,
        PET_XP = 1,
        PET_SNACK = 2,
        PET = 3,           // pet id `value` is hatched and selected (set rewards only)
        HIDDEN_BLOCK = 4,
        BALLON = 5,
        SHIELD = 6,
        CHEST = 7,         // chest id `value` opens at once (daily rewards only)
    };
    static constexpr int kRewardTypeCount = 8;

    struct Reward {
        RewardType type = RewardType::COINS;
        int value = 0;
    };

    std::string setName;
    int setID = 0;
    int openOnLevel = 0;  // the set opens when this normal level is completed
    eng::Sprite setOpenImage;
    eng::Sprite setCloseImage;  // descriptive: the sets view has its own closed picture
    eng::Color ribonColor;
    std::vector<CardDefaultData> cards;
    std::vector<Reward> rewards;

    // The card with this id in this set, or none.
    const CardDefaultData* GetCard(int cardID) const;
};

inline std::span<const char* const> enumNames(SetDefaultData::RewardType) {
    static constexpr std::array<const char*, 8> names{"COINS",        "PET_XP", "PET_SNACK", "PET",
                                                      "HIDDEN_BLOCK", "BALLON", "SHIELD",    "CHEST"};
    return names;
}

}  // namespace game
