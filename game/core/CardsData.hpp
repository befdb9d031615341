#pragma once
#include <vector>

#include "engine/core/DateTime.hpp"

// The cards the player owns, saved in "carddt".
struct CardsData {
    struct CardData {
        int cardID = 0;
        int numCards = 0;
        eng::DateTime cardOpenDate;
        bool operator==(const CardData&) const = default;
    };

    std::vector<CardData> cards;  // in the order first obtained
    bool operator==(const CardsData&) const = default;
};
