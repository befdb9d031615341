/*
 * Progress records that carry their own storage description: storedFields pairs each member with
 * the name it is saved under, and storedName does the same for the type. A new member has to be
 * added to storedFields as well to be listed for storage.
 */
#pragma once
#include <vector>

#include "engine/serialization/StoredFields.hpp"

// The card sets opened so far, saved in "setdt".
struct SetsData {
    struct SetData {
        int setID = 0;
        int totalColectedCards = 0;
        bool isRewardedForComplete = false;
        bool operator==(const SetData&) const = default;

        static constexpr std::string_view storedName = "SetsData+SetData";
        static constexpr auto storedFields() {
            using eng::nrbf::field;
            return std::tuple{field("setID", &SetData::setID), field("totalColectedCards", &SetData::totalColectedCards),
                              field("isRewardedForComplete", &SetData::isRewardedForComplete)};
        }
    };

    std::vector<SetData> sets;  // in the order they were opened
    // Compares the lists element by element, so their order counts too.
    bool operator==(const SetsData&) const = default;

    static constexpr std::string_view storedName = "SetsData";
    static constexpr auto storedFields() { return std::tuple{eng::nrbf::field("sets", &SetsData::sets)}; }
};
