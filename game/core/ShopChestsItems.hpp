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
        ImageRef image;
        int costCoins = 0;
        ImageRef infoImage;  // descriptive, not shown
    };

    std::string title;
    std::vector<ChestItem> chestItems;
};

}  // namespace game
