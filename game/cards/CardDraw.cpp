/*
 * Turns weights into random picks and keeps the records that follow from them. A list of weights
 * becomes running shares of 100, and one integer draw selects an entry; a chest does this twice
 * per card, first for the star count and then for the card. Drawing changes no record: the caller
 * hands the result to RecordDrawnCards, which updates the owned cards and the set totals that
 * GetSetDataForReward later reads. Drawn cards are pointers into the catalogue, so it must outlive
 * them unchanged.
 */
#include "game/cards/CardDraw.hpp"

#include "engine/core/Random.hpp"
#include "game/core/Constants.hpp"
#include "game/core/Counter.hpp"

namespace game::cards {

PercentDraw EngineDraw() {
    return [] { return eng::Random::RangeInclusive(0, 100); };
}

// Weights of 1 and 3 give 25, so they become shares of 25 and 75. Negative weights are left out
// here just as GenerateCumulativeList leaves them out, which keeps the shares adding up to 100.
float GetRarityModifer(const std::vector<float>& weights) {
    float sum = 0;
    for (float w : weights)
        if (w > 0) sum += w;
    return sum > 0 ? 100.0f / sum : 0.0f;
}

std::vector<float> GenerateCumulativeList(const std::vector<float>& weights) {
    const float m = GetRarityModifer(weights);
    std::vector<float> cumulative;
    cumulative.reserve(weights.size());
    float c = 0;
    int lastWeighted = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0) {
            c += m * weights[i];
            lastWeighted = int(i);
        }
        // Entries without weight are pushed too, so an index here is the same index in the
        // weights: {1, 0, 3} gives {25, 25, 100}.
        cumulative.push_back(c);
    }
    // Rounding must not leave the top draws without an entry.
    if (lastWeighted >= 0) cumulative[size_t(lastWeighted)] = 100.0f;
    return cumulative;
}

int GetCardByRarity(const std::vector<float>& weights, const PercentDraw& draw) {
    const std::vector<float> cumulative = GenerateCumulativeList(weights);
    bool any = false;
    for (float w : weights) any = any || w > 0;
    // Returns before the source is asked, so a list without weights uses up no random number.
    if (!any) return -1;
    const float r = float(draw());
    // The weight test matters for a draw of 0: a leading entry without weight has a cumulative
    // value of 0 and would otherwise win. With {25, 100}, draws 0 to 25 take the first entry and
    // 26 to 100 the second.
    for (size_t i = 0; i < cumulative.size(); ++i)
        if (weights[i] > 0 && cumulative[i] >= r) return int(i);
    return -1;  // a draw above 100 from a faulty source
}

std::vector<const CardDefaultData*> GetAllCardsWithStars(int numStars, const SetsData& sets,
                                                         const AllSetsDefaultData& catalogue) {
    std::vector<const CardDefaultData*> found;
    for (const auto& open : sets.sets) {
        const SetDefaultData* set = catalogue.GetSet(open.setID);
        if (!set) continue;
        for (const auto& card : set->cards)
            if (card.cardStars == numStars) found.push_back(&card);
    }
    return found;
}

std::vector<const CardDefaultData*> GetRandomStarsCards(const ChestDefaultData& chest, const SetsData& sets,
                                                        const AllSetsDefaultData& catalogue,
                                                        const PercentDraw& draw) {
    // Candidates per star count, and the chest's weights without the star
    // counts that have none (a fresh player, or a set lacking that rarity).
    std::vector<std::vector<const CardDefaultData*>> candidates;
    // A copy, because star counts without candidates are zeroed below and the chest's own data
    // must stay as it is.
    std::vector<float> starWeights = chest.probability;
    for (size_t i = 0; i < starWeights.size(); ++i) {
        // Index i stands for i + 1 stars in both lists. The candidates are gathered once and not
        // reduced by a draw, so one chest can give the same card twice.
        candidates.push_back(GetAllCardsWithStars(int(i) + 1, sets, catalogue));
        if (candidates.back().empty()) starWeights[i] = 0;
    }

    std::vector<const CardDefaultData*> result;
    for (int n = 0; n < chest.numCards; ++n) {
        const int starIndex = GetCardByRarity(starWeights, draw);
        if (starIndex < 0) break;  // nothing to draw from at all
        const auto& pool = candidates[size_t(starIndex)];
        std::vector<float> rarity;
        rarity.reserve(pool.size());
        for (const auto* card : pool) rarity.push_back(card->cardRarity);
        const int pick = GetCardByRarity(rarity, draw);
        // A pool whose cards all have weight 0 gives -1 and adds nothing, so the result can be
        // shorter than numCards.
        if (pick >= 0) result.push_back(pool[size_t(pick)]);
    }
    return result;
}

int GetCardSetID(int cardID, const AllSetsDefaultData& catalogue) {
    int setID = 0;
    for (const auto& set : catalogue.setsDefData)
        for (const auto& card : set.cards)
            if (card.cardID == cardID) setID = set.setID;
    return setID;
}

// The pointer leads into the cards vector; adding a record can move the storage and leave it
// dangling.
CardsData::CardData* GetCardData(int cardID, CardsData& cards) {
    for (auto& c : cards.cards)
        if (c.cardID == cardID) return &c;
    return nullptr;
}

// The cast only shares the search: the other overload does not write, and the result is const
// again.
const CardsData::CardData* GetCardData(int cardID, const CardsData& cards) {
    return GetCardData(cardID, const_cast<CardsData&>(cards));
}

void RecordDrawnCards(const std::vector<const CardDefaultData*>& drawn, const AllSetsDefaultData& catalogue,
                      eng::DateTime now, SetsData& sets, CardsData& cards) {
    // Records change card by card, so a new card drawn twice in one chest gets a record first and
    // a second copy next, while its set's total rises by 1 only.
    for (const auto* card : drawn) {
        if (auto* owned = GetCardData(card->cardID, cards)) {
            Counter::Add(owned->numCards, 1);
            continue;
        }
        cards.cards.push_back(CardsData::CardData{card->cardID, 1, now});
        const int setID = GetCardSetID(card->cardID, catalogue);
        for (auto& s : sets.sets)
            if (s.setID == setID) {
                Counter::Add(s.totalColectedCards, 1);
                break;
            }
    }
}

// Only looks the set up. The same set comes back on each call until its isRewardedForComplete is
// set.
const SetDefaultData* GetSetDataForReward(const SetsData& sets, const AllSetsDefaultData& catalogue) {
    for (const auto& s : sets.sets) {
        if (s.totalColectedCards != Constants::TOTAL_CARDS_IN_SET || s.isRewardedForComplete) continue;
        if (const SetDefaultData* set = catalogue.GetSet(s.setID)) return set;
    }
    return nullptr;
}

std::vector<eng::Vec2> CalculateCardsEndPos(int numCards, int screenWidth, float y) {
    std::vector<eng::Vec2> slots;
    if (numCards <= 0) return slots;
    // Integer division leaves spare pixels at the right edge. A width of 1000 with 3 cards gives a
    // step of 333 and centres at 167, 500 and 833.
    const int step = screenWidth / numCards;
    for (int k = 0; k < numCards; ++k) slots.push_back({float(step * k + (step - step / 2)), y});
    return slots;
}

eng::Color GetCardRibonColor(int cardID, const AllSetsDefaultData& catalogue) {
    // The first set holding the card wins here, whereas GetCardSetID takes the last.
    for (const auto& set : catalogue.setsDefData)
        if (set.GetCard(cardID)) return set.ribonColor;
    return eng::Color{0, 1, 1, 1};
}

bool ShowsNewRibbon(const CardsData::CardData& card, eng::DateTime now) {
    // Compared in fractional hours, and the ribbon ends exactly at the limit. RecordDrawnCards
    // leaves the date alone for further copies, so they do not renew it.
    return (now - card.cardOpenDate).TotalMinutes() / 60.0 < double(Constants::CARD_NEW_RIBON_TIME);
}

}  // namespace game::cards
