#pragma once
#include <string>
#include <vector>

#include "game/core/Catalogue.hpp"

namespace game {

struct ChestDefaultData {
    int chestId = 0;
    std::string chestName;
    eng::Sprite chestSpriteOpened;
    eng::Sprite chestSpriteClosed;
    int numCards = 0;
    // Weight of drawing a card with i + 1 stars at position i.
    std::vector<float> probability{20, 20, 20, 20, 20};

    // Highest star count this chest can draw (the last position with a weight above 0).
    int MaxStars() const;
};

}  // namespace game
