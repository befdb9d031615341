#pragma once
#include <string>
#include <vector>

#include "game/core/Catalogue.hpp"
#include "game/core/ShopTypes.hpp"

namespace game {

// The shop's power-ups tab (also the small shop's power-up offers).
struct ShopPowerupsItems {
    struct PowerUpItem {
        std::string itemName;
        ShopItemType powerUpType = ShopItemType::SHIELD;
        eng::Sprite image;
        int costCoins = 0;
        int quantityReward = 0;  // power-ups bought
    };

    std::string title;
    std::vector<PowerUpItem> powerUpItems;
};

}  // namespace game
