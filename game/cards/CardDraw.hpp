#pragma once
#include <functional>
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/core/Math.hpp"
#include "game/core/AllSetsDefaultData.hpp"
#include "game/core/CardsData.hpp"
#include "game/core/ChestDefaultData.hpp"
#include "game/core/SetsData.hpp"

namespace game::cards {

// An integer from 0 to 100, both included (the draw of a weighted pick).
using PercentDraw = std::function<int()>;
// The game's own seeded source.
PercentDraw EngineDraw();

// 100 / (sum of the weights above 0); 0 when no weight is above 0.
float GetRarityModifer(const std::vector<float>& weights);

// Running shares of 100 in single precision; the last entry with a weight above
// 0 is exactly 100. An entry without weight keeps the running value of the one
// before it and is never picked.
std::vector<float> GenerateCumulativeList(const std::vector<float>& weights);

// The first index with a weight above 0 whose cumulative value reaches the
// draw r (0..100); -1 when no weight is above 0 (also for an empty list).
int GetCardByRarity(const std::vector<float>& weights, const PercentDraw& draw);

// Cards of the open sets with this star count: the sets in the order they were
// opened, the cards of each in catalogue order.
std::vector<const CardDefaultData*> GetAllCardsWithStars(int numStars, const SetsData& sets,
                                                         const AllSetsDefaultData& catalogue);

// What one chest gives: `numCards` draws of a star count by the chest's weights,
// then a card of that star count by the cards' weights. Star counts that no open
// set can give are left out of the star draw, so every draw finds a card; with
// no open card at all the result is empty.
std::vector<const CardDefaultData*> GetRandomStarsCards(const ChestDefaultData& chest, const SetsData& sets,
                                                        const AllSetsDefaultData& catalogue,
                                                        const PercentDraw& draw);

// The set that holds the card (the last one, if several do); 0 for none.
int GetCardSetID(int cardID, const AllSetsDefaultData& catalogue);
CardsData::CardData* GetCardData(int cardID, CardsData& cards);
const CardsData::CardData* GetCardData(int cardID, const CardsData& cards);

// Adds the drawn cards to the records: a card owned already counts one more
// copy; a new one gets its record dated `now` and adds 1 to its set's total.
void RecordDrawnCards(const std::vector<const CardDefaultData*>& drawn, const AllSetsDefaultData& catalogue,
                      eng::DateTime now, SetsData& sets, CardsData& cards);

// The first open set (in opening order) that holds all its cards and has not
// paid its reward yet, and that the catalogue knows; none otherwise.
const SetDefaultData* GetSetDataForReward(const SetsData& sets, const AllSetsDefaultData& catalogue);

// Centres of n equal slices of the screen width (integer pixels), all at height y.
std::vector<eng::Vec2> CalculateCardsEndPos(int numCards, int screenWidth, float y);

// The ribbon colour of the set that holds the card; cyan for a card of no set.
eng::Color GetCardRibonColor(int cardID, const AllSetsDefaultData& catalogue);

// A first copy shows the new-card ribbon for CARD_NEW_RIBON_TIME hours.
bool ShowsNewRibbon(const CardsData::CardData& card, eng::DateTime now);

}  // namespace game::cards
