// The chest draw, the records it writes and the row the cards are dealt into.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/cards/CardDraw.hpp"

using namespace game;
using namespace game::cards;

namespace {

// A draw that answers from a list, in order.
PercentDraw Fixed(std::deque<int> values) {
    return [values]() mutable {
        int v = values.front();
        values.pop_front();
        return v;
    };
}

CardDefaultData Card(int id, int stars, float rarity = 100) {
    CardDefaultData c;
    c.cardID = id;
    c.cardName = "card " + std::to_string(id);
    c.cardStars = stars;
    c.cardRarity = rarity;
    return c;
}

// Set 1 has every star count once or twice, set 2 only one-star cards, set 3 is never opened.
AllSetsDefaultData Catalogue() {
    AllSetsDefaultData all;
    SetDefaultData one;
    one.setID = 1;
    one.ribonColor = {1, 0, 0, 1};
    one.cards = {Card(11, 1), Card(12, 1), Card(13, 2), Card(14, 2), Card(15, 3), Card(16, 3), Card(17, 4), Card(18, 5)};
    SetDefaultData two;
    two.setID = 2;
    two.ribonColor = {0, 0, 1, 1};
    two.cards = {Card(21, 1, 75), Card(22, 1, 25)};
    SetDefaultData three;
    three.setID = 3;
    three.cards = {Card(31, 1, 1000), Card(32, 2, 1000)};
    all.setsDefData = {one, two, three};
    return all;
}

SetsData Open(std::vector<int> ids) {
    SetsData s;
    for (int id : ids) s.sets.push_back({id, 0, false});
    return s;
}

ChestDefaultData Chest(int numCards, std::vector<float> weights) {
    ChestDefaultData c;
    c.numCards = numCards;
    c.probability = std::move(weights);
    return c;
}

std::vector<int> Ids(const std::vector<const CardDefaultData*>& cards) {
    std::vector<int> ids;
    for (const auto* c : cards) ids.push_back(c->cardID);
    return ids;
}

}  // namespace

TEST(WeightedPick, CumulativeSharesEndAtExactlyOneHundred) {
    EXPECT_EQ(GenerateCumulativeList({60, 30, 10}), (std::vector<float>{60, 90, 100}));
    EXPECT_EQ(GenerateCumulativeList({3, 1}), (std::vector<float>{75, 100}));
    // Thirds do not add up to 100 in single precision; the last one is set to it.
    EXPECT_EQ(GenerateCumulativeList({1, 1, 1}).back(), 100.0f);
    EXPECT_TRUE(GenerateCumulativeList({}).empty());
    EXPECT_FLOAT_EQ(GetRarityModifer({60, 30, 10}), 1.0f);
    EXPECT_FLOAT_EQ(GetRarityModifer({3, 1}), 25.0f);
}

TEST(WeightedPick, EachDrawPicksTheFirstEntryReachingIt) {
    struct Case {
        std::vector<float> weights;
        int draw;
        int picked;
    };
    const Case cases[] = {
        {{60, 30, 10}, 0, 0},   {{60, 30, 10}, 60, 0},  {{60, 30, 10}, 61, 1}, {{60, 30, 10}, 90, 1},
        {{60, 30, 10}, 91, 2},  {{60, 30, 10}, 100, 2}, {{3, 1}, 75, 0},       {{3, 1}, 76, 1},
        {{50, 50}, 50, 0},      {{50, 50}, 51, 1},  // a tie goes to the earlier entry
        {{0, 50, 50}, 0, 1},    // a weight of 0 is never drawn, not even by a draw of 0
        {{50, 0, 50}, 50, 0},   {{50, 0, 50}, 51, 2},  {{50, 50, 0}, 100, 1},
        {{}, 0, -1},            {{0, 0}, 0, -1},    // nothing to pick from
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "draw " << c.draw << " over " << c.weights.size() << " weights");
        EXPECT_EQ(GetCardByRarity(c.weights, Fixed({c.draw})), c.picked);
    }
}

TEST(WeightedPick, SixtyThirtyTenSplitsTheHundredAndOneDraws) {
    int counts[3] = {0, 0, 0};
    for (int r = 0; r <= 100; ++r) ++counts[GetCardByRarity({60, 30, 10}, Fixed({r}))];
    EXPECT_EQ(counts[0], 61);
    EXPECT_EQ(counts[1], 30);
    EXPECT_EQ(counts[2], 10);
}

TEST(ChestDraw, StarCountThenCardForEachCardOfTheChest) {
    const auto catalogue = Catalogue();
    // Three cards: stars 1 (draw 0), 2 (draw 70), 3 (draw 95); within each star count the second card.
    const auto drawn =
        GetRandomStarsCards(Chest(3, {60, 30, 10}), Open({1}), catalogue, Fixed({0, 100, 70, 100, 95, 100}));
    EXPECT_EQ(Ids(drawn), (std::vector<int>{12, 14, 16}));
}

TEST(ChestDraw, CandidatesFollowTheOpeningOrderThenTheCatalogue) {
    const auto catalogue = Catalogue();
    const SetsData opened = Open({2, 1});
    EXPECT_EQ(Ids(GetAllCardsWithStars(1, opened, catalogue)), (std::vector<int>{21, 22, 11, 12}));
    // Set 3 is not open: its heavy cards never come.
    for (int r = 0; r <= 100; ++r)
        for (int id : Ids(GetRandomStarsCards(Chest(1, {50, 50}), opened, catalogue, Fixed({r, r}))))
            EXPECT_LT(id, 30);
}

TEST(ChestDraw, StarCountsNoOpenSetHasAreLeftOut) {
    const auto catalogue = Catalogue();
    // Only set 2 (one-star cards) is open; the chest mostly gives three stars.
    const auto drawn = GetRandomStarsCards(Chest(2, {10, 0, 90}), Open({2}), catalogue, Fixed({100, 0, 100, 100}));
    EXPECT_EQ(Ids(drawn), (std::vector<int>{21, 22}));
}

TEST(ChestDraw, NoOpenSetGivesNoCards) {
    const auto catalogue = Catalogue();
    EXPECT_TRUE(GetRandomStarsCards(Chest(3, {60, 30, 10}), Open({}), catalogue, Fixed({})).empty());
    // An open set the catalogue does not know holds no cards either.
    EXPECT_TRUE(GetRandomStarsCards(Chest(3, {60, 30, 10}), Open({9}), catalogue, Fixed({})).empty());
}

TEST(ChestRecords, FirstCopyIsDatedCopiesAreCountedSetsCountDistinctCards) {
    const auto catalogue = Catalogue();
    const eng::DateTime earlier(2026, 12, 20, 8, 0, 0);
    const eng::DateTime now(2026, 12, 25, 9, 30, 0);
    SetsData sets = Open({1, 2});
    sets.sets[0].totalColectedCards = 1;
    CardsData cards;
    cards.cards.push_back({11, 1, earlier});

    const auto& set1 = catalogue.setsDefData[0].cards;
    const auto& set2 = catalogue.setsDefData[1].cards;
    // 11 again, 13 twice in the same chest, and 21 of the second set.
    RecordDrawnCards({&set1[0], &set1[2], &set1[2], &set2[0]}, catalogue, now, sets, cards);

    ASSERT_EQ(cards.cards.size(), 3u);
    EXPECT_EQ(cards.cards[0].numCards, 2);
    EXPECT_EQ(cards.cards[0].cardOpenDate, earlier) << "a copy keeps the first date";
    EXPECT_EQ(cards.cards[1].cardID, 13);
    EXPECT_EQ(cards.cards[1].numCards, 2);
    EXPECT_EQ(cards.cards[1].cardOpenDate, now);
    EXPECT_EQ(cards.cards[2].cardID, 21);
    EXPECT_EQ(sets.sets[0].totalColectedCards, 2) << "13 counts once";
    EXPECT_EQ(sets.sets[1].totalColectedCards, 1);
}

TEST(ChestRecords, TheFullUnpaidSetTheCatalogueKnowsIsOffered) {
    const auto catalogue = Catalogue();
    SetsData sets;
    sets.sets = {{9, 8, false}, {1, 8, true}, {2, 7, false}};
    EXPECT_EQ(GetSetDataForReward(sets, catalogue), nullptr) << "unknown, paid, not full";
    sets.sets.push_back({2, 8, false});
    sets.sets.push_back({3, 8, false});
    const SetDefaultData* offered = GetSetDataForReward(sets, catalogue);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->setID, 2);
}

TEST(ChestRecords, CardsBelongToTheirSetAndItsRibbon) {
    const auto catalogue = Catalogue();
    EXPECT_EQ(GetCardSetID(21, catalogue), 2);
    EXPECT_EQ(GetCardSetID(99, catalogue), 0);
    EXPECT_EQ(GetCardRibonColor(13, catalogue), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(GetCardRibonColor(99, catalogue), (eng::Color{0, 1, 1, 1}));
}

TEST(ChestRecords, NewRibbonLastsTwelveHours) {
    const eng::DateTime now(2026, 12, 25, 12, 0, 0);
    CardsData::CardData card{11, 1, now.AddHours(-11)};
    EXPECT_TRUE(ShowsNewRibbon(card, now));
    card.cardOpenDate = now.AddHours(-12);
    EXPECT_FALSE(ShowsNewRibbon(card, now));
}

TEST(DealingRow, CardsStandAtTheCentresOfEqualSlices) {
    const auto three = CalculateCardsEndPos(3, 1080, 200);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].x, 180);
    EXPECT_EQ(three[1].x, 540);
    EXPECT_EQ(three[2].x, 900);
    EXPECT_EQ(three[2].y, 200);
    // An odd step rounds its half up: 1000 / 3 = 333, the first centre at 167.
    EXPECT_EQ(CalculateCardsEndPos(3, 1000, 0)[0].x, 167);
    EXPECT_TRUE(CalculateCardsEndPos(0, 1080, 0).empty());
}
