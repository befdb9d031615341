/*
 * Card records for saving, each an id with a count and a date; storedFields pairs saved names with
 * members, and the defaulted == compares every field, so the order of the records counts as well.
 */
#pragma once
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/serialization/StoredFields.hpp"

// The cards the player owns, saved in "carddt".
struct CardsData {
    struct CardData {
        int cardID = 0;
        int numCards = 0;
        eng::DateTime cardOpenDate;
        bool operator==(const CardData&) const = default;

        // Saved names are string literals, so renaming a C++ member leaves them unchanged.
        static constexpr std::string_view storedName = "CardsData+CardData";
        static constexpr auto storedFields() {
            using eng::nrbf::field;
            return std::tuple{field("cardID", &CardData::cardID), field("numCards", &CardData::numCards),
                              field("cardOpenDate", &CardData::cardOpenDate)};
        }
    };

    std::vector<CardData> cards;  // in the order first obtained
    bool operator==(const CardsData&) const = default;

    static constexpr std::string_view storedName = "CardsData";
    static constexpr auto storedFields() { return std::tuple{eng::nrbf::field("cards", &CardsData::cards)}; }
};
