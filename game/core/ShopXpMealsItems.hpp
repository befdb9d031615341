#pragma once
#include <string>
#include <vector>

#include "game/core/Catalogue.hpp"
#include "game/core/ShopTypes.hpp"

namespace game {

// The shop's pet experience and meals tab (also the small shop's pet offers).
struct ShopXpMealsItems {
    struct PetItem {
        std::string itemName;
        ShopItemType petItemType = ShopItemType::XP;
        eng::Sprite image;
        int costCoins = 0;
        int quantityReward = 0;  // experience points or meals bought
    };

    std::string title;
    std::vector<PetItem> petItems;
};

}  // namespace game
