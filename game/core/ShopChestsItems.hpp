#pragma once
#include <string>
#include <vector>

#include "game/core/Catalogue.hpp"
#include "game/core/ChestDefaultData.hpp"

namespace game {

// The shop's chests tab.
struct ShopChestsItems {
    struct ChestItem {
        std::string itemName;
        CatalogueRef<ChestDefaultData> chestData;  // "catalogues/chests.json#<chestId>"
        eng::Sprite image;
        int costCoins = 0;
        eng::Sprite infoImage;  // descriptive, not shown
    };

    std::string title;
    std::vector<ChestItem> chestItems;
};

}  // namespace game
