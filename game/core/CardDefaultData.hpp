#pragma once
#include <string>

#include "game/core/Catalogue.hpp"

namespace game {

struct CardDefaultData {
    int cardID = 0;
    std::string cardName;
    eng::Sprite image;
    int cardStars = 1;       // 1 to the number of chest weights
    int openOnLevel = 0;     // descriptive: the card comes with its set
    float cardRarity = 100;  // weight among the cards of the same star count
};

}  // namespace game
