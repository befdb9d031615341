/*
 * Runs the loaders, the lookups and the validator on the shipped catalogues, so an edit to the
 * data can fail here as well as an edit to the code. The first tests cover loading and sharing,
 * the middle ones lookups by position or id with the values just outside the range, and the last
 * ones what the content must offer and how its pictures are drawn. Many checks compare addresses,
 * because a lookup must return the entry inside the shared catalogue and not a copy.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "catalogues/CatalogueFixture.hpp"
#include "engine/core/Loader.hpp"
#include "game/core/CatalogueValidator.hpp"

using namespace game;

namespace {

struct Shipped : ::testing::Test {
    // Made anew for each test, so the sharing a test sees comes from its own loads.
    eng::Assets assets{cattest::shippedData()};
};

}  // namespace

TEST_F(Shipped, EveryCatalogueLoadsAndPassesTheChecks) {
    EXPECT_NO_THROW(ValidateCatalogueFolder(assets));
    EXPECT_TRUE(LoadCatalogue<UpgradeDefaultData>(assets, "catalogues/upgrades.json"));
    EXPECT_TRUE(LoadCatalogue<AllPetsDefaultData>(assets, "catalogues/pets.json"));
    EXPECT_TRUE(LoadCatalogue<AllChestsDefaultData>(assets, "catalogues/chests.json"));
    EXPECT_TRUE(LoadCatalogue<AllSetsDefaultData>(assets, "catalogues/sets.json"));
    EXPECT_TRUE(LoadCatalogue<ShopPowerupsItems>(assets, "catalogues/shop_powerups.json"));
    EXPECT_TRUE(LoadCatalogue<ShopXpMealsItems>(assets, "catalogues/shop_xp_meals.json"));
    EXPECT_TRUE(LoadCatalogue<ShopChestsItems>(assets, "catalogues/shop_chests.json"));
    EXPECT_TRUE(LoadCatalogue<UpgradesItems>(assets, "catalogues/upgrade_items.json"));
    EXPECT_TRUE(LoadCatalogue<DailyRewardItems>(assets, "catalogues/daily_rewards.json"));
    EXPECT_TRUE(LoadCatalogue<SetRewardItems>(assets, "catalogues/set_rewards.json"));
}

TEST_F(Shipped, CataloguesAreLoadedOnceAndShared) {
    auto a = LoadCatalogue<AllChestsDefaultData>(assets, "catalogues/chests.json");
    auto b = LoadCatalogue<AllChestsDefaultData>(assets, "catalogues/chests.json");
    EXPECT_EQ(a.get(), b.get());
    // An entry reference points into the shared catalogue, as do the shop's chests.
    auto golden = LoadCatalogue<ChestDefaultData>(assets, "catalogues/chests.json#2");
    // The number after "#" is a chestId. Chest 2 also sits at position 2, which is what lets the
    // address be compared.
    EXPECT_EQ(golden.get(), &a->chestsDefData[2]);
    auto shop = LoadCatalogue<ShopChestsItems>(assets, "catalogues/shop_chests.json");
    for (const auto& item : shop->chestItems)
        EXPECT_EQ(item.chestData.get(), a->GetChest(item.chestData->chestId)) << item.itemName;
    auto rows = LoadCatalogue<UpgradesItems>(assets, "catalogues/upgrade_items.json");
    // The upgrade rows refer to the same table the game reads levels from, not to a second load of
    // it.
    EXPECT_EQ(rows->defaultData.get(), LoadCatalogue<UpgradeDefaultData>(assets, "catalogues/upgrades.json").get());
}

TEST_F(Shipped, PetsAndPetLevelsByPosition) {
    auto pets = LoadCatalogue<AllPetsDefaultData>(assets, "catalogues/pets.json");
    for (int id = 0; id < 4; ++id) {
        ASSERT_NE(pets->GetPet(id), nullptr);
        // Lookup goes by position, so each petId must equal its place in the list. Reordering the
        // pets without renumbering them fails here.
        EXPECT_EQ(pets->GetPet(id)->petId, id);
    }
    EXPECT_EQ(pets->GetPet(-1), nullptr);
    EXPECT_EQ(pets->GetPet(4), nullptr);
    const auto& first = *pets->GetPet(0);
    // Levels count from 1 while the list counts from 0: level 1 is petLevels[0] and MaxLevel() is
    // the last entry. Level 0 and the one past the maximum give null.
    EXPECT_EQ(first.GetLevel(1), &first.petLevels[0]);
    EXPECT_EQ(first.GetLevel(first.MaxLevel()), &first.petLevels.back());
    EXPECT_EQ(first.GetLevel(0), nullptr);
    EXPECT_EQ(first.GetLevel(first.MaxLevel() + 1), nullptr);
    // The Cyrillic-spelled key is read into the plain member.
    EXPECT_EQ(first.petAwakeUIImage.path(), "art/pets/biscuit_awake.svg");
    // One pet per ability, as the guides expect.
    std::set<PetDefaultData::PetAbility> abilities;
    for (const auto& p : pets->pets) abilities.insert(p.petAbility);
    // A set drops repeats, so two pets sharing an ability would leave fewer than four.
    EXPECT_EQ(abilities.size(), 4u);
}

TEST_F(Shipped, UpgradeListsByPositionAndTheirLastLevel) {
    auto up = LoadCatalogue<UpgradeDefaultData>(assets, "catalogues/upgrades.json");
    for (int t = 0; t < kUpgradeTypeCount; ++t) {
        auto type = UpgradeType(t);
        const auto& list = up->ListOf(type);
        // Six entries are positions 0 to 5, so position 5 is the full skill and 6 is already
        // outside.
        ASSERT_EQ(list.size(), 6u);
        EXPECT_FALSE(up->DescriptionOf(type).empty());
        EXPECT_EQ(up->At(type, 3), &list[3]);
        EXPECT_EQ(up->At(type, 6), nullptr);
        // The price of a step is stored with the level it leads to: going from 0 to 1 costs
        // list[1].cost, and from 4 to 5 costs list[5].cost.
        EXPECT_EQ(up->NextLevelCost(type, 0), list[1].cost);
        EXPECT_EQ(up->NextLevelCost(type, 4), list[5].cost);
        EXPECT_FALSE(up->IsMaxLevel(type, 4));
        // At the last position the skill is full: no price, no further level.
        EXPECT_TRUE(up->IsMaxLevel(type, 5));
        EXPECT_EQ(up->NextLevelCost(type, 5), -1);
        EXPECT_EQ(up->NextLevelCost(type, 9), -1);  // a save from a longer table
    }
    // Ties two types to their own members, which the loop above cannot do: it would pass even if
    // two lists were swapped.
    EXPECT_EQ(&up->ListOf(UpgradeType::SHIELD), &up->shieldData.shieldList);
    EXPECT_EQ(&up->ListOf(UpgradeType::BAD_MUSHROOM), &up->badMushroomData.badMushroomList);
}

TEST_F(Shipped, ChestsSetsAndRewardLabelsById) {
    auto chests = LoadCatalogue<AllChestsDefaultData>(assets, "catalogues/chests.json");
    ASSERT_GE(chests->chestsDefData.size(), 3u);
    // GetChest looks up by chestId and ChestAt by position; for chest 1 both end at the same
    // entry.
    EXPECT_EQ(chests->GetChest(1), &chests->chestsDefData[1]);
    EXPECT_EQ(chests->ChestAt(1), &chests->chestsDefData[1]);
    EXPECT_EQ(chests->GetChest(99), nullptr);  // the level-completed dialog then falls back to the first entry
    EXPECT_EQ(chests->ChestAt(-1), nullptr);
    // The dearer chest is worth it: more cards and more stars per card.
    auto expectedStars = [](const ChestDefaultData& c) {
        // The average star count, with position 0 worth one star. Dividing by the sum means the
        // weights need not add up to 1: 70, 20 and 10 give (70 + 40 + 30) / 100 = 1.4.
        float sum = 0, weighted = 0;
        for (size_t i = 0; i < c.probability.size(); ++i) {
            sum += c.probability[i];
            weighted += c.probability[i] * float(i + 1);
        }
        return weighted / sum;
    };
    // Each chest is compared with the one before it, so the list must rise strictly in both card
    // count and average stars.
    for (size_t i = 1; i < chests->chestsDefData.size(); ++i) {
        EXPECT_GT(chests->chestsDefData[i].numCards, chests->chestsDefData[i - 1].numCards);
        EXPECT_GT(expectedStars(chests->chestsDefData[i]), expectedStars(chests->chestsDefData[i - 1]));
    }

    auto sets = LoadCatalogue<AllSetsDefaultData>(assets, "catalogues/sets.json");
    const auto* sea = sets->GetSet(2);
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->setName, "Sea Life");
    EXPECT_EQ(sets->GetSet(42), nullptr);
    EXPECT_EQ(sea->GetCard(sea->cards[3].cardID), &sea->cards[3]);
    EXPECT_EQ(sea->GetCard(-5), nullptr);

    auto labels = LoadCatalogue<SetRewardItems>(assets, "catalogues/set_rewards.json");
    for (int t = 0; t < SetDefaultData::kRewardTypeCount; ++t) {
        const auto* item = labels->GetRewardItem(SetDefaultData::RewardType(t));
        ASSERT_NE(item, nullptr) << t;
        // Comparing the type as well rules out a label that was returned for some other reward.
        EXPECT_EQ(int(item->type), t);
    }
}

TEST_F(Shipped, ContentCoversEveryOfferSetAndWeek) {
    auto sets = LoadCatalogue<AllSetsDefaultData>(assets, "catalogues/sets.json");
    ASSERT_EQ(sets->setsDefData.size(), 6u);
    int petRewards = 0, lastLevel = 0;
    for (const auto& s : sets->setsDefData) {
        // Strictly greater, so two sets cannot open on the same level. Each card repeats its set's
        // level and must be kept equal to it.
        EXPECT_GT(s.openOnLevel, lastLevel) << s.setName << " opens in level order";
        lastLevel = s.openOnLevel;
        for (const auto& r : s.rewards) petRewards += r.type == SetDefaultData::RewardType::PET;
        for (const auto& c : s.cards) EXPECT_EQ(c.openOnLevel, s.openOnLevel) << c.cardName;
    }
    EXPECT_EQ(sets->setsDefData.front().openOnLevel, 2);
    EXPECT_EQ(petRewards, 3);  // the pets other than the first

    auto chests = LoadCatalogue<AllChestsDefaultData>(assets, "catalogues/chests.json");
    auto shop = LoadCatalogue<ShopChestsItems>(assets, "catalogues/shop_chests.json");
    std::set<int> sold;
    for (const auto& item : shop->chestItems) sold.insert(item.chestData->chestId);
    // Repeated offers of one chest count once in the set, so equal sizes mean that no chest is
    // left out of the shop.
    EXPECT_EQ(sold.size(), chests->chestsDefData.size()) << "every chest is for sale";

    auto daily = LoadCatalogue<DailyRewardItems>(assets, "catalogues/daily_rewards.json");
    EXPECT_EQ(daily->weeklyRewards.size(), 3u);
    bool chestDay = false;
    for (const auto& w : daily->weeklyRewards)
        for (const auto& d : w.dailyRewardItems)
            for (const auto& r : d.rewards) chestDay = chestDay || r.type == SetDefaultData::RewardType::CHEST;
    EXPECT_TRUE(chestDay);
}

// Every picture the catalogues name is in the house style the SVG loader draws.
TEST_F(Shipped, PicturesExistAndKeepToTheSvgRules) {
    // images holds each picture named anywhere in the catalogues, cardImages just those of the
    // cards, and cardTexts the file contents of the card pictures.
    std::set<std::string> images, cardImages, cardTexts;
    // Goes through nested objects and arrays and keeps strings ending in ".svg", so a picture
    // under a new key is checked without touching this test. It is a std::function so that it can
    // call itself.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object() || j.is_array())
            for (const auto& v : j) walk(v);
        else if (j.is_string() && j.get<std::string>().ends_with(".svg"))
            images.insert(j.get<std::string>());
    };
    for (const auto& [path, j] : cattest::shippedCatalogues()) walk(j);
    auto sets = LoadCatalogue<AllSetsDefaultData>(assets, "catalogues/sets.json");
    for (const auto& s : sets->setsDefData)
        for (const auto& c : s.cards) cardImages.insert(c.image.path());
    // Six sets of eight cards. Two cards naming the same file would leave fewer than 48 paths.
    EXPECT_EQ(cardImages.size(), 48u) << "each card has a picture of its own";
    for (const auto& image : images) {
        ASSERT_TRUE(assets.exists(image)) << image;
        std::string svg = assets.readText(image);
        EXPECT_EQ(svg.find("<text"), std::string::npos) << image;
        EXPECT_EQ(svg.find("objectBoundingBox"), std::string::npos) << image;
        size_t gradients = 0, userSpace = 0;
        // The trailing space makes this count opening tags with attributes, such as
        // "<linearGradient id=", and pass over closing tags, where ">" follows. Each gradient
        // found must have its own userSpaceOnUse, so the two totals have to agree.
        for (size_t p = svg.find("Gradient "); p != std::string::npos; p = svg.find("Gradient ", p + 1)) ++gradients;
        for (size_t p = svg.find("gradientUnits=\"userSpaceOnUse\""); p != std::string::npos;
             p = svg.find("gradientUnits=\"userSpaceOnUse\"", p + 1))
            ++userSpace;
        EXPECT_EQ(gradients, userSpace) << image;
        EXPECT_NE(svg.find("#1d2b3a"), std::string::npos) << image << " has the outline colour";
        // Collects whole file texts, so a picture copied under a second name is caught although
        // its path differs.
        if (cardImages.count(image)) cardTexts.insert(svg);
    }
    EXPECT_EQ(cardTexts.size(), 48u) << "no two cards look the same";
}
