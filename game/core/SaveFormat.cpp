#include "game/core/SaveFormat.hpp"

#include "engine/serialization/NrbfSchema.hpp"

namespace SaveFormat {
namespace {
using eng::nrbf::SchemaClass;
using eng::nrbf::RecordReader;
using eng::nrbf::RecordView;
using eng::nrbf::RecordWriter;
using eng::nrbf::Schema;
using eng::nrbf::Value;
using K = eng::nrbf::SchemaField::Kind;

const Schema& gameSchema() {
    static const Schema s(LIBRARY, {
        {"GameData", {{"levels", K::List, "GameData+Level"}, {"bonusLevels", K::List, "GameData+BonusLevel"}}},
        {"GameData+Level",
         {{"level", K::Int32, {}},
          {"stars", K::Int32, {}},
          {"numPlayed", K::Int32, {}},
          {"numFailed", K::Int32, {}},
          {"numPassed", K::Int32, {}},
          {"totalTimePlayed", K::Single, {}},
          {"collectables", K::Object, "GameData+Collectables"}}},
        {"GameData+Collectables",
         {{"chest", K::Boolean, {}},
          {"hiddenBlock", K::Boolean, {}},
          {"shield", K::Boolean, {}},
          {"balloon", K::Boolean, {}},
          {"petXP", K::Boolean, {}}}},
        {"GameData+BonusLevel", {{"level", K::Int32, {}}}},
    });
    return s;
}

const Schema& playerSchema() {
    static const Schema s(LIBRARY, {{"PlayerData",
                                     {{"coins", K::Int32, {}},
                                      {"numPowerUpBaloon", K::Int32, {}},
                                      {"numPowerUpHiddenBlock", K::Int32, {}},
                                      {"numPowerUpShield", K::Int32, {}},
                                      {"bubbleSpeedLevel", K::Int32, {}},
                                      {"bubbleDistanceLevel", K::Int32, {}},
                                      {"bubblePowerLevel", K::Int32, {}},
                                      {"shiledTimeLevel", K::Int32, {}},
                                      {"badMushroomTimeLevel", K::Int32, {}},
                                      {"freezeTimeLevel", K::Int32, {}}}}});
    return s;
}

const Schema& petsSchema() {
    static const Schema s(LIBRARY, {
        {"PetsData",
         {{"selectedPetId", K::Int32, {}},
          {"timeDateLastFree", K::DateTime, {}},
          {"totalUnusedXP", K::Int32, {}},
          {"totalFullMeals", K::Int32, {}},
          {"pet", K::List, "PetsData+PetData"}}},
        {"PetsData+PetData",
         {{"petID", K::Int32, {}},
          {"hatched", K::Boolean, {}},
          {"currentLevel", K::Int32, {}},
          {"currentLevelXP", K::Int32, {}},
          {"lastMealsDuratioMin", K::Int32, {}},
          {"lastMealDateTime", K::DateTime, {}}}},
    });
    return s;
}

const Schema& setsSchema() {
    static const Schema s(LIBRARY, {
        {"SetsData", {{"sets", K::List, "SetsData+SetData"}}},
        {"SetsData+SetData",
         {{"setID", K::Int32, {}}, {"totalColectedCards", K::Int32, {}}, {"isRewardedForComplete", K::Boolean, {}}}},
    });
    return s;
}

const Schema& cardsSchema() {
    static const Schema s(LIBRARY, {
        {"CardsData", {{"cards", K::List, "CardsData+CardData"}}},
        {"CardsData+CardData", {{"cardID", K::Int32, {}}, {"numCards", K::Int32, {}}, {"cardOpenDate", K::DateTime, {}}}},
    });
    return s;
}

// A list built by appending has seen one change per element.
int32_t versionOf(size_t size) { return int32_t(size); }

}  // namespace

std::vector<uint8_t> Write(const GameData& d) {
    static const auto levelClass = gameSchema().classInfo("GameData+Level");
    static const auto collectablesClass = gameSchema().classInfo("GameData+Collectables");
    static const auto bonusClass = gameSchema().classInfo("GameData+BonusLevel");
    RecordWriter w(gameSchema(), 2 * d.levels.size() + d.bonusLevels.size() + 5);
    std::vector<int32_t> levels;
    levels.reserve(d.levels.size());
    for (auto& l : d.levels) {
        const auto& c = l.collectables;
        int32_t col = w.object(collectablesClass, {Value::boolean(c.chest), Value::boolean(c.hiddenBlock),
                                                         Value::boolean(c.shield), Value::boolean(c.balloon),
                                                         Value::boolean(c.petXP)});
        levels.push_back(w.object(levelClass,
                                  {Value::int32(l.level), Value::int32(l.stars), Value::int32(l.numPlayed),
                                   Value::int32(l.numFailed), Value::int32(l.numPassed), Value::single(l.totalTimePlayed),
                                   Value::reference(col)}));
    }
    std::vector<int32_t> bonus;
    bonus.reserve(d.bonusLevels.size());
    for (auto& b : d.bonusLevels) bonus.push_back(w.object(bonusClass, {Value::int32(b.level)}));
    int32_t levelList = w.list("GameData+Level", levels, versionOf(levels.size()));
    int32_t bonusList = w.list("GameData+BonusLevel", bonus, versionOf(bonus.size()));
    return w.finish(w.object("GameData", {Value::reference(levelList), Value::reference(bonusList)}));
}

std::vector<uint8_t> Write(const PlayerData& d) {
    RecordWriter w(playerSchema());
    return w.finish(w.object(
        "PlayerData",
        {Value::int32(d.coins), Value::int32(d.numPowerUpBaloon), Value::int32(d.numPowerUpHiddenBlock),
         Value::int32(d.numPowerUpShield), Value::int32(d.bubbleSpeedLevel), Value::int32(d.bubbleDistanceLevel),
         Value::int32(d.bubblePowerLevel), Value::int32(d.shiledTimeLevel), Value::int32(d.badMushroomTimeLevel),
         Value::int32(d.freezeTimeLevel)}));
}

std::vector<uint8_t> Write(const PetsData& d) {
    static const auto petClass = petsSchema().classInfo("PetsData+PetData");
    RecordWriter w(petsSchema(), d.pet.size() + 4);
    std::vector<int32_t> pets;
    pets.reserve(d.pet.size());
    for (auto& p : d.pet)
        pets.push_back(w.object(petClass,
                                {Value::int32(p.petID), Value::boolean(p.hatched), Value::int32(p.currentLevel),
                                 Value::int32(p.currentLevelXP), Value::int32(p.lastMealsDuratioMin),
                                 Value::dateTime(p.lastMealDateTime)}));
    int32_t list = w.list("PetsData+PetData", pets, versionOf(pets.size()));
    return w.finish(w.object("PetsData", {Value::int32(d.selectedPetId), Value::dateTime(d.timeDateLastFree),
                                          Value::int32(d.totalUnusedXP), Value::int32(d.totalFullMeals),
                                          Value::reference(list)}));
}

std::vector<uint8_t> Write(const SetsData& d) {
    static const auto setClass = setsSchema().classInfo("SetsData+SetData");
    RecordWriter w(setsSchema(), d.sets.size() + 4);
    std::vector<int32_t> sets;
    sets.reserve(d.sets.size());
    for (auto& s : d.sets)
        sets.push_back(w.object(setClass, {Value::int32(s.setID), Value::int32(s.totalColectedCards),
                                                     Value::boolean(s.isRewardedForComplete)}));
    int32_t list = w.list("SetsData+SetData", sets, versionOf(sets.size()));
    return w.finish(w.object("SetsData", {Value::reference(list)}));
}

std::vector<uint8_t> Write(const CardsData& d) {
    static const auto cardClass = cardsSchema().classInfo("CardsData+CardData");
    RecordWriter w(cardsSchema(), d.cards.size() + 4);
    std::vector<int32_t> cards;
    cards.reserve(d.cards.size());
    for (auto& c : d.cards)
        cards.push_back(w.object(cardClass, {Value::int32(c.cardID), Value::int32(c.numCards),
                                                        Value::dateTime(c.cardOpenDate)}));
    int32_t list = w.list("CardsData+CardData", cards, versionOf(cards.size()));
    return w.finish(w.object("CardsData", {Value::reference(list)}));
}

GameData ReadGameData(std::span<const uint8_t> bytes) {
    RecordReader r(bytes, gameSchema());
    RecordView root = r.root("GameData");
    GameData d;
    auto levels = root.List("levels");
    d.levels.reserve(levels.size());
    for (auto& v : levels) {
        GameData::Level l;
        l.level = v.Int32("level");
        l.stars = v.Int32("stars");
        l.numPlayed = v.Int32("numPlayed");
        l.numFailed = v.Int32("numFailed");
        l.numPassed = v.Int32("numPassed");
        l.totalTimePlayed = v.Single("totalTimePlayed");
        // A level record always carries its flags; a missing one reads as none taken.
        if (RecordView c; v.Object("collectables", c)) {
            l.collectables.chest = c.Boolean("chest");
            l.collectables.hiddenBlock = c.Boolean("hiddenBlock");
            l.collectables.shield = c.Boolean("shield");
            l.collectables.balloon = c.Boolean("balloon");
            l.collectables.petXP = c.Boolean("petXP");
        }
        d.levels.push_back(l);
    }
    auto bonus = root.List("bonusLevels");
    d.bonusLevels.reserve(bonus.size());
    for (auto& v : bonus) d.bonusLevels.push_back({v.Int32("level")});
    return d;
}

PlayerData ReadPlayerData(std::span<const uint8_t> bytes) {
    RecordReader r(bytes, playerSchema());
    RecordView v = r.root("PlayerData");
    PlayerData d;
    d.coins = v.Int32("coins");
    d.numPowerUpBaloon = v.Int32("numPowerUpBaloon");
    d.numPowerUpHiddenBlock = v.Int32("numPowerUpHiddenBlock");
    d.numPowerUpShield = v.Int32("numPowerUpShield");
    d.bubbleSpeedLevel = v.Int32("bubbleSpeedLevel");
    d.bubbleDistanceLevel = v.Int32("bubbleDistanceLevel");
    d.bubblePowerLevel = v.Int32("bubblePowerLevel");
    d.shiledTimeLevel = v.Int32("shiledTimeLevel");
    d.badMushroomTimeLevel = v.Int32("badMushroomTimeLevel");
    d.freezeTimeLevel = v.Int32("freezeTimeLevel");
    return d;
}

PetsData ReadPetsData(std::span<const uint8_t> bytes) {
    RecordReader r(bytes, petsSchema());
    RecordView v = r.root("PetsData");
    PetsData d;
    d.selectedPetId = v.Int32("selectedPetId");
    d.timeDateLastFree = v.Date("timeDateLastFree");
    d.totalUnusedXP = v.Int32("totalUnusedXP");
    d.totalFullMeals = v.Int32("totalFullMeals");
    auto pets = v.List("pet");
    d.pet.reserve(pets.size());
    for (auto& p : pets) {
        PetsData::PetData e;
        e.petID = p.Int32("petID");
        e.hatched = p.Boolean("hatched");
        e.currentLevel = p.Int32("currentLevel");
        e.currentLevelXP = p.Int32("currentLevelXP");
        e.lastMealsDuratioMin = p.Int32("lastMealsDuratioMin");
        e.lastMealDateTime = p.Date("lastMealDateTime");
        d.pet.push_back(e);
    }
    return d;
}

SetsData ReadSetsData(std::span<const uint8_t> bytes) {
    RecordReader r(bytes, setsSchema());
    SetsData d;
    auto sets = r.root("SetsData").List("sets");
    d.sets.reserve(sets.size());
    for (auto& s : sets)
        d.sets.push_back({s.Int32("setID"), s.Int32("totalColectedCards"), s.Boolean("isRewardedForComplete")});
    return d;
}

CardsData ReadCardsData(std::span<const uint8_t> bytes) {
    RecordReader r(bytes, cardsSchema());
    CardsData d;
    auto cards = r.root("CardsData").List("cards");
    d.cards.reserve(cards.size());
    for (auto& c : cards)
        d.cards.push_back({c.Int32("cardID"), c.Int32("numCards"), c.Date("cardOpenDate")});
    return d;
}

}  // namespace SaveFormat
