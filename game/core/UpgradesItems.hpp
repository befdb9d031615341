#pragma once
#include <string>
#include <vector>

#include "game/core/Catalogue.hpp"
#include "game/core/ShopTypes.hpp"
#include "game/core/UpgradeDefaultData.hpp"

namespace game {

// The rows of the upgrades dialog, in display order.
struct UpgradesItems {
    struct UpgradeItem {
        std::string itemName;
        UpgradeType upgradeType = UpgradeType::BUBBLE_SPEED;
        eng::Sprite image;
        int costCoins = 0;  // descriptive: the price comes from defaultData
    };

    std::string title;
    CatalogueRef<UpgradeDefaultData> defaultData;
    std::vector<UpgradeItem> upgradeItems;
};

}  // namespace game
