/*
 * Breaks the shipped JSON catalogues one edit at a time and checks that loading stops with an
 * error that names the file and the entry. Each row of kBroken pairs an edit with the pieces of
 * text its error must contain; the parameterised test edits a copy of the parsed files, builds a
 * data folder from them and validates it through a fresh eng::Assets. The CatalogueFolder tests
 * cover what a row cannot express: errors met through LoadCatalogue, text that is not JSON,
 * default values and the start of the engine. Expected texts quote indices and values of the
 * shipped data, such as cardID 101, so changing that data can mean changing them too.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "catalogues/CatalogueFixture.hpp"
#include "engine/core/Error.hpp"
#include "game/core/CatalogueValidator.hpp"

using namespace game;
using nlohmann::json;

namespace {

// One way of breaking the shipped catalogues, and the message it must give.
struct Broken {
    // Ends up in the GoogleTest name of the row, so it must be unique in kBroken and made of
    // letters, digits or underscores.
    const char* name;
    // Key into the map of shipped files: the file that gets edited, which need not be the file the
    // error blames. ChestDrawsSixStars edits chests.json, yet its message starts with sets.json,
    // because the sets are what lack a card with 6 stars.
    const char* file;
    // Gets the whole parsed document by reference and edits it in place.
    std::function<void(json&)> change;
    // Each part is looked for separately, so a row with two parts needs both, in any order. A part
    // may start in the middle of the message, which is why some rows leave out the file name.
    std::vector<std::string> expected;  // parts of the one error message
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Broken. Without it a failing row would be described by its raw bytes instead of its name.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// This helper and the four below return references, so that an assignment reaches the document and
// not a copy. They use the non-const operator[], which creates what it does not find: a wrong key
// or an index past the end adds null entries instead of failing here, and the row would then test
// something else.
json& pet(json& j, int i) { return j["pets"][i]; }
json& chest(json& j, int i) { return j["chestsDefData"][i]; }
json& set(json& j, int i) { return j["setsDefData"][i]; }
// Takes positions, not ids: s is the place in setsDefData and c the place in that set's cards.
// card(j, 0, 0) is the card whose cardID is 101.
json& card(json& j, int s, int c) { return j["setsDefData"][s]["cards"][c]; }
// Weeks and days both count from 0, so day(j, 0, 6) is the seventh day of the first week.
json& day(json& j, int w, int d) { return j["weeklyRewards"][w]["dailyRewardItems"][d]; }

// Each row edits a single file and keeps the rest as shipped, so the error can be traced to one
// rule. When adding a row, keep the remaining values valid; otherwise another rule may stop the
// load first and the expected text will not be found.
const Broken kBroken[] = {
    // pets
    {"PetIdNotItsPosition", "catalogues/pets.json", [](json& j) { pet(j, 1)["petId"] = 3; },
     {"catalogues/pets.json: pets[1].petId: must be 1, its position"}},
    {"ThreePets", "catalogues/pets.json", [](json& j) { j["pets"].erase(3); },
     {"catalogues/pets.json: pets: needs 4 pets, found 3"}},
    {"PetPictureMissing", "catalogues/pets.json", [](json& j) { pet(j, 0)["petFullImage"] = "art/pets/nobody.svg"; },
     {"catalogues/pets.json: pets[0].petFullImage: there is no picture \"art/pets/nobody.svg\""}},
    {"AwakeImageKeyInLatin", "catalogues/pets.json",
     [](json& j) {
         auto& p = pet(j, 2);
         p["petAwakeUIImage"] = p["pet\u0410wakeUIImage"];
         // Leaves the pet with the Latin key alone, as if someone had retyped the name by hand.
         p.erase("pet\u0410wakeUIImage");
     },
     {"catalogues/pets.json: pets[2]: unknown field \"petAwakeUIImage\"", "Cyrillic"}},
    {"AwakeImageMissing", "catalogues/pets.json", [](json& j) { pet(j, 2).erase("pet\u0410wakeUIImage"); },
     {"pets[2].pet\u0410wakeUIImage: needs an image"}},
    {"PetTemplateMissing", "catalogues/pets.json", [](json& j) { pet(j, 3)["petPrifabGame"] = "prefabs/pets/none.json"; },
     {"catalogues/pets.json: pets[3].petPrifabGame: no template \"prefabs/pets/none.json\""}},
    {"PetLevelWithoutXP", "catalogues/pets.json", [](json& j) { pet(j, 2)["petLevels"][3]["nextLevelXP"] = 0; },
     {"pets[2].petLevels[3].nextLevelXP: must be above 0"}},
    {"PetAbilityUnknownName", "catalogues/pets.json", [](json& j) { pet(j, 0)["petAbility"] = "FIND_COINS"; },
     {"pets[0].petAbility: unknown value \"FIND_COINS\""}},
    {"PetAbilityOutOfRange", "catalogues/pets.json", [](json& j) { pet(j, 0)["petAbility"] = 9; },
     {"pets[0].petAbility: unknown ability"}},
    {"PetNameWrongKind", "catalogues/pets.json", [](json& j) { pet(j, 1)["petName"] = 5; },
     {"pets[1].petName: expected a text, found a number"}},
    // chests
    {"ChestIdNotItsPosition", "catalogues/chests.json", [](json& j) { chest(j, 2)["chestId"] = 5; },
     {"catalogues/chests.json: chestsDefData[2].chestId: must be 2, its position"}},
    {"ChestWithoutCards", "catalogues/chests.json", [](json& j) { chest(j, 0)["numCards"] = 0; },
     {"chestsDefData[0].numCards: must be above 0"}},
    {"ChestWeightsAllZero", "catalogues/chests.json", [](json& j) { chest(j, 1)["probability"] = {0, 0, 0}; },
     {"chestsDefData[1].probability: needs at least one weight above 0"}},
    {"ChestWeightNegative", "catalogues/chests.json", [](json& j) { chest(j, 1)["probability"][2] = -4; },
     {"chestsDefData[1].probability[2]: a weight cannot be negative"}},
    {"ChestDrawsSixStars", "catalogues/chests.json", [](json& j) { chest(j, 2)["probability"].push_back(5); },
     {"catalogues/sets.json: setsDefData[0].cards: set \"Forest Friends\" has no card with 6 stars, which "
      "catalogues/chests.json chestsDefData[2] can draw"}},
    {"ChestWeightsOnlyToFourStars", "catalogues/chests.json",
     [](json& j) {
         // The weight at index i belongs to cards with i + 1 stars, so erasing index 4 drops the
         // weight for 5 stars. Each chest is shortened, which leaves weights for 1 to 4 stars and
         // makes the 5-star card at setsDefData[0].cards[7] impossible to draw.
         for (auto& c : j["chestsDefData"]) c["probability"].erase(4);
     },
     {"catalogues/sets.json: setsDefData[0].cards[7].cardStars: 5 stars, but the chests of catalogues/chests.json "
      "have weights for 1 to 4"}},
    // sets and cards
    {"SetOfSevenCards", "catalogues/sets.json", [](json& j) { set(j, 2)["cards"].erase(1); },
     {"catalogues/sets.json: setsDefData[2].cards: a set needs 8 cards, found 7"}},
    {"CardIdTwice", "catalogues/sets.json", [](json& j) { card(j, 1, 3)["cardID"] = card(j, 0, 0)["cardID"]; },
     {"catalogues/sets.json: setsDefData[1].cards[3].cardID: cardID 101 is also used by setsDefData[0].cards[0]"}},
    {"SetIdTwice", "catalogues/sets.json", [](json& j) { set(j, 4)["setID"] = 2; },
     {"setsDefData[4].setID: setID 2 is also used by setsDefData[1]"}},
    {"SetWithoutFourStarCard", "catalogues/sets.json", [](json& j) { card(j, 1, 6)["cardStars"] = 3; },
     {"catalogues/sets.json: setsDefData[1].cards: set \"Sea Life\" has no card with 4 stars"}},
    {"CardWithoutStars", "catalogues/sets.json", [](json& j) { card(j, 3, 0)["cardStars"] = 0; },
     {"setsDefData[3].cards[0].cardStars: must be 1 or more"}},
    {"CardNeverDrawn", "catalogues/sets.json", [](json& j) { card(j, 5, 2)["cardRarity"] = 0; },
     {"setsDefData[5].cards[2].cardRarity: must be above 0"}},
    {"CardPictureMissing", "catalogues/sets.json", [](json& j) { card(j, 4, 5)["image"] = "art/cards/none.svg"; },
     {"catalogues/sets.json: setsDefData[4].cards[5].image: there is no picture \"art/cards/none.svg\""}},
    {"CardFieldMisspelt", "catalogues/sets.json",
     [](json& j) {
         // A renamed field is also a missing one, and a missing field keeps its default. If
         // unknown names were let through, this typo would quietly give the card a cardRarity of
         // 100, so the misspelt name itself must be reported.
         auto& c = card(j, 0, 1);
         c["cardRarty"] = c["cardRarity"];
         c.erase("cardRarity");
     },
     {"catalogues/sets.json: setsDefData[0].cards[1]: unknown field \"cardRarty\""}},
    {"SetPaysAChest", "catalogues/sets.json", [](json& j) { set(j, 1)["rewards"][0] = {{"type", "CHEST"}, {"value", 1}}; },
     {"setsDefData[1].rewards[0].type: a set cannot pay a CHEST"}},
    {"SetPaysAnUnknownPet", "catalogues/sets.json", [](json& j) { set(j, 0)["rewards"][1]["value"] = 7; },
     {"catalogues/sets.json: setsDefData[0].rewards[1].value: no pet 7 in catalogues/pets.json"}},
    {"TwoSetsPayTheSamePet", "catalogues/sets.json",
     [](json& j) { set(j, 3)["rewards"][0] = {{"type", "PET"}, {"value", 1}}; },
     {"setsDefData[3].rewards[0].value: pet 1 is already the reward of setsDefData[0].rewards[1]"}},
    {"SetRibbonNotAColour", "catalogues/sets.json", [](json& j) { set(j, 0)["ribonColor"] = "green"; },
     {"setsDefData[0].ribonColor: expected a colour"}},
    // upgrades
    {"UpgradeListOfFive", "catalogues/upgrades.json", [](json& j) { j["speedData"]["speedList"].erase(5); },
     {"catalogues/upgrades.json: speedData.speedList: needs 6 levels (0 to 5), found 5"}},
    {"UpgradeLevelNotItsPosition", "catalogues/upgrades.json",
     [](json& j) { j["powerData"]["powerList"][2]["level"] = 3; },
     {"powerData.powerList[2].level: must be 2, its position"}},
    {"UpgradeCostNotRising", "catalogues/upgrades.json",
     [](json& j) { j["shieldData"]["shieldList"][3]["cost"] = j["shieldData"]["shieldList"][2]["cost"]; },
     {"catalogues/upgrades.json: shieldData.shieldList[3].cost: must be higher than the level before"}},
    {"UpgradeMakesBubblesSlower", "catalogues/upgrades.json",
     [](json& j) { j["speedData"]["speedList"][4]["value"] = 1; },
     {"speedData.speedList[4].value: must not be below the level before"}},
    {"UpgradeLengthensBadMushroom", "catalogues/upgrades.json",
     [](json& j) { j["badMushroomData"]["badMushroomList"][5]["value"] = 20; },
     {"badMushroomData.badMushroomList[5].value: must not be above the level before"}},
    {"UpgradeWithoutDescription", "catalogues/upgrades.json", [](json& j) { j["freezeData"]["description"] = ""; },
     {"freezeData.description: must not be empty"}},
    {"UpgradeRowsTwiceTheSameSkill", "catalogues/upgrade_items.json",
     [](json& j) { j["upgradeItems"][3]["upgradeType"] = "BUBBLE_SPEED"; },
     {"catalogues/upgrade_items.json: upgradeItems[3].upgradeType: this upgrade already has the row upgradeItems[0]"}},
    {"UpgradeRowsNameAMissingTable", "catalogues/upgrade_items.json",
     [](json& j) { j["defaultData"] = "catalogues/nothing.json"; },
     {"catalogues/upgrade_items.json: defaultData: catalogues/nothing.json: no such catalogue"}},
    {"UpgradeRowsNameAnotherKind", "catalogues/upgrade_items.json",
     [](json& j) { j["defaultData"] = "catalogues/pets.json"; },
     {"catalogues/upgrade_items.json: defaultData: catalogues/pets.json: is a AllPetsDefaultData catalogue, not "
      "UpgradeDefaultData"}},
    // shop
    {"PowerUpTabSellsXP", "catalogues/shop_powerups.json", [](json& j) { j["powerUpItems"][0]["powerUpType"] = "XP"; },
     {"catalogues/shop_powerups.json: powerUpItems[0].powerUpType: this tab cannot sell that kind of item"}},
    {"NoBalloonOnSale", "catalogues/shop_powerups.json",
     [](json& j) {
         auto& items = j["powerUpItems"];
         // Runs from the last index down, because erase(i) moves the later elements one place to
         // the left and a forward walk would skip one. The test i-- > 0 compares before it
         // subtracts: with three items i is 2, 1 and 0 in the body, and an empty list is not
         // entered, although size_t cannot go below 0.
         for (size_t i = items.size(); i-- > 0;)
             if (items[i]["powerUpType"] == "BALLOON") items.erase(i);
     },
     {"catalogues/shop_powerups.json: powerUpItems: has no offer of BALLOON"}},
    {"FreeMeal", "catalogues/shop_xp_meals.json", [](json& j) { j["petItems"][4]["costCoins"] = 0; },
     {"catalogues/shop_xp_meals.json: petItems[4].costCoins: must be above 0"}},
    {"NoMealOnSale", "catalogues/shop_xp_meals.json",
     [](json& j) {
         // Changes the kind of each offer instead of erasing it, so the list keeps its length and
         // prices and only the MEAL kind is absent. XP is an accepted kind on this tab, unlike on
         // the power-up tab, where PowerUpTabSellsXP expects it to be refused.
         for (auto& item : j["petItems"]) item["petItemType"] = "XP";
     },
     {"petItems: has no offer of MEAL"}},
    {"ShopSellsAnUnknownChest", "catalogues/shop_chests.json",
     [](json& j) { j["chestItems"][1]["chestData"] = "catalogues/chests.json#9"; },
     {"catalogues/shop_chests.json: chestItems[1].chestData: no chest with chestId 9 in catalogues/chests.json"}},
    {"ShopChestWithoutId", "catalogues/shop_chests.json",
     [](json& j) { j["chestItems"][0]["chestData"] = "catalogues/chests.json"; },
     {"chestItems[0].chestData: expected \"<catalogue>#<chestId>\""}},
    // daily rewards and reward labels
    {"WeekOfSixDays", "catalogues/daily_rewards.json", [](json& j) { j["weeklyRewards"][1]["dailyRewardItems"].erase(6); },
     {"catalogues/daily_rewards.json: weeklyRewards[1].dailyRewardItems: a week needs 7 days, found 6"}},
    {"DayWithThreeRewards", "catalogues/daily_rewards.json",
     [](json& j) {
         // The fifth day of the first week ships with two rewards, so one more gives the "found 3"
         // of the message. Copying an existing reward keeps the type and value acceptable and
         // leaves the count as the only thing wrong.
         auto& r = day(j, 0, 4)["rewards"];
         r.push_back(r[0]);
     },
     {"weeklyRewards[0].dailyRewardItems[4].rewards: a day gives one or two rewards, found 3"}},
    {"DailyChestUnknown", "catalogues/daily_rewards.json",
     [](json& j) { day(j, 0, 6)["rewards"][0] = {{"type", "CHEST"}, {"value", 5}}; },
     {"catalogues/daily_rewards.json: weeklyRewards[0].dailyRewardItems[6].rewards[0].value: no chest 5 in "
      "catalogues/chests.json"}},
    {"DailyPetUnknown", "catalogues/daily_rewards.json",
     [](json& j) { day(j, 2, 1)["rewards"][0] = {{"type", "PET"}, {"value", 9}}; },
     {"catalogues/daily_rewards.json: weeklyRewards[2].dailyRewardItems[1].rewards[0].value: no pet 9 in "
      "catalogues/pets.json"}},
    {"DailyNothing", "catalogues/daily_rewards.json", [](json& j) { day(j, 1, 0)["rewards"][0]["value"] = 0; },
     {"weeklyRewards[1].dailyRewardItems[0].rewards[0].value: must be above 0, found 0"}},
    {"NoLabelForShields", "catalogues/set_rewards.json",
     [](json& j) {
         auto& items = j["rewardItems"];
         // Walks backwards for the same reason as NoBalloonOnSale, and removes each SHIELD entry
         // without relying on there being just one.
         for (size_t i = items.size(); i-- > 0;)
             if (items[i]["type"] == "SHIELD") items.erase(i);
     },
     {"catalogues/set_rewards.json: rewardItems: has no entry for SHIELD"}},
    {"TwoLabelsForCoins", "catalogues/set_rewards.json", [](json& j) { j["rewardItems"][1]["type"] = "COINS"; },
     {"catalogues/set_rewards.json: rewardItems[1].type: COINS already has the entry rewardItems[0]"}},
    // the files themselves
    {"UnknownKind", "catalogues/pets.json", [](json& j) { j["asset"] = "AllMonstersData"; },
     {"catalogues/pets.json: asset: unknown kind of catalogue \"AllMonstersData\""}},
    {"NoKind", "catalogues/chests.json", [](json& j) { j.erase("asset"); },
     {"catalogues/chests.json: missing \"asset\""}},
};

// Has no state of its own; it ties the test below to Broken, so that GetParam() returns the
// current row.
class BrokenCatalogue : public ::testing::TestWithParam<Broken> {};

}  // namespace

// Passes when validation throws eng::LoadError and its text holds each expected part. An exception
// of another type is not caught here, so GoogleTest reports it as a failure of that row.
TEST_P(BrokenCatalogue, StopsTheLoadWithOneErrorNamingFileAndEntry) {
    const Broken& b = GetParam();
    // auto makes this a copy of the shipped documents, so the edit of one row cannot leak into the
    // next.
    auto files = cattest::shippedCatalogues();
    // files[b.file] would insert a null document for a name that is not in the map. Stopping here
    // tells a mistyped file name in a row apart from a rule that did not work.
    ASSERT_TRUE(files.count(b.file)) << b.file;
    // Has to come before the DataFolder is constructed, since the folder is built from the edited
    // map.
    b.change(files[b.file]);
    cattest::DataFolder folder(files);
    eng::Assets assets(folder.path());
    // Stays empty unless a LoadError is caught, so an empty message below means that validation
    // accepted the broken data.
    std::string message;
    try {
        ValidateCatalogueFolder(assets);
    } catch (const eng::LoadError& e) {
        message = e.what();
    }
    // Fatal, because without a message each search below would fail as well and bury the real
    // cause.
    ASSERT_FALSE(message.empty()) << "the broken catalogue was accepted";
    for (const auto& part : b.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
}

// The last argument names each test after its row instead of its index, so a single case can be
// run with a filter such as *ThreePets.
INSTANTIATE_TEST_SUITE_P(Variants, BrokenCatalogue, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads pets.json, which is intact, while daily_rewards.json is broken. The error must still name
// daily_rewards.json, which shows that a request for one catalogue checks the folder as a whole.
TEST(CatalogueFolder, AnyFirstLoadReportsTheBrokenFolderAndKeepsReportingIt) {
    auto files = cattest::shippedCatalogues();
    // Leaves the first week with six days, one short of the seven it needs.
    files["catalogues/daily_rewards.json"]["weeklyRewards"][0]["dailyRewardItems"].erase(0);
    cattest::DataFolder folder(files);
    eng::Assets assets(folder.path());
    // Both attempts share one eng::Assets. If the folder were marked as checked before the check
    // had passed, the second attempt would succeed and hand out data from a broken folder.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            LoadCatalogue<AllPetsDefaultData>(assets, "catalogues/pets.json");
            // Records the failure without leaving the test, so the second attempt still runs.
            ADD_FAILURE() << "the broken folder was accepted";
        } catch (const eng::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("catalogues/daily_rewards.json: weeklyRewards[0].dailyRewardItems"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(CatalogueFolder, SyntaxErrorNamesLineAndColumn) {
    auto files = cattest::shippedCatalogues();
    cattest::DataFolder folder(files);
    folder.dir.write("catalogues/chests.json", "{\n  \"asset\": \"AllChestsDefaultData\",\n  \"chestsDefData\": [ }\n");
    eng::Assets assets(folder.path());
    try {
        ValidateCatalogueFolder(assets);
        ADD_FAILURE() << "accepted";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("catalogues/chests.json: line 3"), std::string::npos) << e.what();
    }
}

TEST(CatalogueFolder, NewEntriesStartWithTheDesignersDefaults) {
    ChestDefaultData chest;
    // Spelt out as literals, so a change to a default in the C++ type shows up here. There are
    // five weights, one for each star count from 1 to 5.
    EXPECT_EQ(chest.probability, (std::vector<float>{20, 20, 20, 20, 20}));
    CardDefaultData card;
    EXPECT_EQ(card.cardStars, 1);
    EXPECT_EQ(card.cardRarity, 100);
    // A field left out of the file keeps that default.
    auto files = cattest::shippedCatalogues();
    // The folder stays valid without this field, since the five default weights still cover the
    // cards' star counts.
    files["catalogues/chests.json"]["chestsDefData"][0].erase("probability");
    cattest::DataFolder folder(files);
    eng::Assets assets(folder.path());
    auto chests = LoadCatalogue<AllChestsDefaultData>(assets, "catalogues/chests.json");
    EXPECT_EQ(chests->chestsDefData[0].probability, chest.probability);
}

TEST(CatalogueFolder, TheGameDoesNotStartOnABrokenCatalogue) {
    auto files = cattest::shippedCatalogues();
    // 101 already belongs to the first card of the first set, so this makes a duplicate across two
    // sets.
    files["catalogues/sets.json"]["setsDefData"][3]["cards"][2]["cardID"] = 101;
    cattest::DataFolder folder(files);
    try {
        // Checks the same rule through the start of an engine, where the LoadError has to come out
        // of the constructor.
        test::TestEngine e(folder.path());
        ADD_FAILURE() << "the engine started";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("catalogues/sets.json: setsDefData[3].cards[2].cardID: cardID 101"),
                  std::string::npos)
            << e.what();
    }
    // The counterpart of the case above: with unbroken data the same constructor must not throw,
    // so the refusal was due to the edit.
    EXPECT_NO_THROW(test::TestEngine{});  // the shipped data
}
