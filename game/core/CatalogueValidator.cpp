/*
 * Checks parsed game catalogues against the rules the game code relies on and throws
 * eng::LoadError at the first broken one, naming the file and the path of the entry. Each
 * ValidateCatalogue overload looks at one catalogue by itself: counts, ids, texts, images and
 * value ranges, through the small helpers at the top. ValidateCatalogueSet then follows the links
 * between catalogues, such as a reward that names a pet or a chest weight that needs a card to
 * draw. The catalogues are only read; the place strings grow on the way down through the nested
 * lists, so a failure at any depth can name its entry.
 */
#include "game/core/CatalogueValidator.hpp"

#include <map>
#include <set>

#include "engine/core/Error.hpp"
#include "game/core/Constants.hpp"

namespace game {

namespace {

// The pets record always holds TOTAL_PETS pets and a set is complete with
// TOTAL_CARDS_IN_SET cards; the catalogues must match.
constexpr int kTotalPets = Constants::TOTAL_PETS;
constexpr int kCardsInSet = Constants::TOTAL_CARDS_IN_SET;
// The upgrades dialog shows five level marks: levels 0 to 5.
constexpr int kUpgradeLevels = 6;

using RewardType = SetDefaultData::RewardType;

// Calls nest to build a path: with place = at("setsDefData", 2), at(place + ".cards", 5) gives
// "setsDefData[2].cards[5]". Positions count from 0, as in the data.
std::string at(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Never returns, so code after a failed check may rely on the condition holding, and the first
// broken rule ends the whole validation.
[[noreturn]] void fail(const std::string& file, const std::string& place, const std::string& what) {
    throw eng::LoadError(file, place, what);
}

void requireText(const std::string& text, const std::string& file, const std::string& place) {
    if (text.empty()) fail(file, place, "must not be empty");
}
// Looks only at whether the sprite converts to true; its size and content are not examined.
void requireImage(const eng::Sprite& image, const std::string& file, const std::string& place) {
    if (!image) fail(file, place, "needs an image");
}
// Refuses 0 as well as negatives. Fields where 0 is a valid id are compared by hand instead.
void requirePositive(int v, const std::string& file, const std::string& place) {
    if (v <= 0) fail(file, place, "must be above 0, found " + std::to_string(v));
}

// An enum variable can hold a number that no enumerator has, so the value is compared as an int.
// Code that uses the type as an index into enumNames has to run this test first.
bool validRewardType(RewardType t) { return int(t) >= 0 && int(t) < SetDefaultData::kRewardTypeCount; }

// Checks one upgrade table: a description, exactly kUpgradeLevels entries, rising costs, and
// values that never get worse from one level to the next. lowerIsBetter only picks the direction:
// with false, 5, 5, 6 passes and 5, 4 fails; with true, 5, 4, 4 passes and 5, 6 fails. Equal
// neighbours pass both ways.
void checkUpgradeList(const std::vector<UpgradeDefaultData::UpgradeLevel>& list, const std::string& description,
                      const std::string& group, const std::string& listName, bool lowerIsBetter,
                      const std::string& file) {
    requireText(description, file, group + ".description");
    const std::string place = group + "." + listName;
    if (list.size() != size_t(kUpgradeLevels))
        fail(file, place,
             "needs " + std::to_string(kUpgradeLevels) + " levels (0 to " + std::to_string(kUpgradeLevels - 1) +
                 "), found " + std::to_string(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        // With the size fixed above, this forces levels 0, 1, 2, 3, 4, 5 in that order, without
        // gaps or repeats, so list[i - 1] below really is the level before.
        if (e.level != int(i)) fail(file, at(place, i) + ".level", "must be " + std::to_string(i) + ", its position");
        if (!(e.value > 0)) fail(file, at(place, i) + ".value", "must be above 0");
        // Level 0 has nothing before it to compare with. Its value was checked above, its cost is
        // not looked at.
        if (i == 0) continue;
        const auto& prev = list[i - 1];
        // Costs must rise strictly, but only from level 2 on, because level 1 has just the
        // unchecked cost of level 0 before it. Costs 0, 100, 250 pass; 0, 100, 100 fails at
        // position 2.
        if (i > 1 && e.cost <= prev.cost) fail(file, at(place, i) + ".cost", "must be higher than the level before");
        // Decides the matter for level 1. Later levels already exceed a positive cost through the
        // comparison above.
        if (e.cost <= 0) fail(file, at(place, i) + ".cost", "must be above 0");
        // Paying for a level must never make the skill worse.
        if (lowerIsBetter ? e.value > prev.value : e.value < prev.value)
            fail(file, at(place, i) + ".value",
                 lowerIsBetter ? "must not be above the level before" : "must not be below the level before");
    }
}

}  // namespace

// The group and list names passed along must match the fields of the data, because they become the
// path in the message, as in "speedData.speedList[3].cost". The flag is false where a higher value
// is the better one.
void ValidateCatalogue(const UpgradeDefaultData& c, const std::string& file) {
    checkUpgradeList(c.speedData.speedList, c.speedData.description, "speedData", "speedList", false, file);
    checkUpgradeList(c.distanceData.distanceList, c.distanceData.description, "distanceData", "distanceList", false,
                     file);
    checkUpgradeList(c.powerData.powerList, c.powerData.description, "powerData", "powerList", false, file);
    checkUpgradeList(c.shieldData.shieldList, c.shieldData.description, "shieldData", "shieldList", false, file);
    checkUpgradeList(c.freezeData.freezeList, c.freezeData.description, "freezeData", "freezeList", false, file);
    // Upgrading shortens the reversed controls.
    checkUpgradeList(c.badMushroomData.badMushroomList, c.badMushroomData.description, "badMushroomData",
                     "badMushroomList", true, file);
}

// The count is exact: with TOTAL_PETS at 4, both 3 and 5 pets fail. As each petId must equal its
// position, the ids then run from 0 to 3.
void ValidateCatalogue(const AllPetsDefaultData& c, const std::string& file) {
    if (c.pets.size() != size_t(kTotalPets))
        fail(file, "pets", "needs " + std::to_string(kTotalPets) + " pets, found " + std::to_string(c.pets.size()));
    for (size_t i = 0; i < c.pets.size(); ++i) {
        const auto& p = c.pets[i];
        const std::string place = at("pets", i);
        if (p.petId != int(i)) fail(file, place + ".petId", "must be " + std::to_string(i) + ", its position");
        requireText(p.petName, file, place + ".petName");
        // The accepted abilities are the numbers 0 to 3, given as a literal, so adding an ability
        // means raising this bound too.
        if (int(p.petAbility) < 0 || int(p.petAbility) > 3) fail(file, place + ".petAbility", "unknown ability");
        requireText(p.petAbilityDescription, file, place + ".petAbilityDescription");
        requireText(p.hatchDescription, file, place + ".hatchDescription");
        requirePositive(p.freeSnackTimeMin, file, place + ".freeSnackTimeMin");
        requireImage(p.petAbilityImage, file, place + ".petAbilityImage");
        // The name in the message has the Cyrillic letter U+0410 where the C++ member has a Latin
        // A. The two look alike, but a text search for one does not find the other.
        requireImage(p.petAwakeUIImage, file, place + ".pet\u0410wakeUIImage");
        requireImage(p.petSleepUIImage, file, place + ".petSleepUIImage");
        requireImage(p.petFullImage, file, place + ".petFullImage");
        // An empty list would run through the loop below without a single check, so it is refused
        // here.
        if (p.petLevels.empty()) fail(file, place + ".petLevels", "needs at least one level");
        for (size_t l = 0; l < p.petLevels.size(); ++l) {
            // Applies to the last level as well: it too needs a positive nextLevelXP.
            requirePositive(p.petLevels[l].nextLevelXP, file, at(place + ".petLevels", l) + ".nextLevelXP");
            requirePositive(p.petLevels[l].abilityTimeMin, file, at(place + ".petLevels", l) + ".abilityTimeMin");
        }
    }
}

// The number of chests is free from one up, but chestId must equal the position, so ids run from 0
// without gaps and reordering the entries means renumbering them.
void ValidateCatalogue(const AllChestsDefaultData& c, const std::string& file) {
    if (c.chestsDefData.empty()) fail(file, "chestsDefData", "needs at least one chest");
    for (size_t i = 0; i < c.chestsDefData.size(); ++i) {
        const auto& ch = c.chestsDefData[i];
        const std::string place = at("chestsDefData", i);
        if (ch.chestId != int(i)) fail(file, place + ".chestId", "must be " + std::to_string(i) + ", its position");
        requireText(ch.chestName, file, place + ".chestName");
        requireImage(ch.chestSpriteOpened, file, place + ".chestSpriteOpened");
        requireImage(ch.chestSpriteClosed, file, place + ".chestSpriteClosed");
        requirePositive(ch.numCards, file, place + ".numCards");
        if (ch.probability.empty()) fail(file, place + ".probability", "needs a weight per star count");
        // The comparison is negated so that a NaN weight, for which >= 0 is false, fails too. The
        // weights need not add up to any total: {1, 0, 3} is accepted.
        for (size_t w = 0; w < ch.probability.size(); ++w)
            if (!(ch.probability[w] >= 0)) fail(file, at(place + ".probability", w), "a weight cannot be negative");
        // Single weights may be 0, but not all of them: {0, 5, 0} has a highest star count of 2
        // and passes, while {0, 0} has none and fails.
        if (ch.MaxStars() == 0) fail(file, place + ".probability", "needs at least one weight above 0");
    }
}

void ValidateCatalogue(const AllSetsDefaultData& c, const std::string& file) {
    if (c.setsDefData.empty()) fail(file, "setsDefData", "needs at least one set");
    // Both maps live outside the loop, so ids are compared over the whole catalogue. A cardID must
    // therefore be unique across all sets, not just within its own.
    std::map<int, std::string> setIds, cardIds;
    for (size_t i = 0; i < c.setsDefData.size(); ++i) {
        const auto& s = c.setsDefData[i];
        const std::string place = at("setsDefData", i);
        requireText(s.setName, file, place + ".setName");
        // On a clash emplace leaves the first entry in place and returns it, so it->second is the
        // earlier user of the id and the message names both places. The same pattern is used for
        // the other duplicate checks here.
        if (auto [it, fresh] = setIds.emplace(s.setID, place); !fresh)
            fail(file, place + ".setID", "setID " + std::to_string(s.setID) + " is also used by " + it->second);
        requirePositive(s.openOnLevel, file, place + ".openOnLevel");
        requireImage(s.setOpenImage, file, place + ".setOpenImage");
        if (s.cards.size() != size_t(kCardsInSet))
            fail(file, place + ".cards",
                 "a set needs " + std::to_string(kCardsInSet) + " cards, found " + std::to_string(s.cards.size()));
        for (size_t k = 0; k < s.cards.size(); ++k) {
            const auto& card = s.cards[k];
            const std::string cp = at(place + ".cards", k);
            if (auto [it, fresh] = cardIds.emplace(card.cardID, cp); !fresh)
                fail(file, cp + ".cardID", "cardID " + std::to_string(card.cardID) + " is also used by " + it->second);
            requireText(card.cardName, file, cp + ".cardName");
            requireImage(card.image, file, cp + ".image");
            // Only the lower bound can be checked here. The upper one depends on the chests and is
            // tested in ValidateCatalogueSet.
            if (card.cardStars < 1) fail(file, cp + ".cardStars", "must be 1 or more");
            // A card without weight can never be drawn, so its set could never be completed.
            if (!(card.cardRarity > 0)) fail(file, cp + ".cardRarity", "must be above 0");
        }
        if (s.rewards.empty()) fail(file, place + ".rewards", "a set needs a reward");
        for (size_t r = 0; r < s.rewards.size(); ++r) {
            const auto& rw = s.rewards[r];
            const std::string rp = at(place + ".rewards", r);
            if (!validRewardType(rw.type)) fail(file, rp + ".type", "unknown reward type");
            // A chest reward would mark the set rewarded and pay nothing.
            if (rw.type == RewardType::CHEST) fail(file, rp + ".type", "a set cannot pay a CHEST");
            // For PET the value is a pet id, and ids start at 0, so only negatives are refused.
            // For the other types 0 is refused as well. Whether the pet exists is tested in
            // ValidateCatalogueSet.
            if (rw.type == RewardType::PET ? rw.value < 0 : rw.value <= 0)
                fail(file, rp + ".value", "must be above 0, found " + std::to_string(rw.value));
        }
    }
}

namespace {

// Serves two shop tabs whose items keep their kind in differently named members: typeField says
// which member to read, typeName what to call it in messages. allowed decides which kinds the tab
// may hold, mustOffer which of them must appear at least once.
template <class Item, class Type>
void checkShopItems(const std::vector<Item>& items, Type Item::*typeField, const char* listName, const char* typeName,
                    bool (*allowed)(ShopItemType), std::initializer_list<ShopItemType> mustOffer,
                    const std::string& file) {
    if (items.empty()) fail(file, listName, "needs at least one offer");
    std::set<ShopItemType> offered;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        const std::string place = at(listName, i);
        requireText(it.itemName, file, place + ".itemName");
        if (!allowed(it.*typeField)) fail(file, place + "." + typeName, "this tab cannot sell that kind of item");
        requireImage(it.image, file, place + ".image");
        requirePositive(it.costCoins, file, place + ".costCoins");
        requirePositive(it.quantityReward, file, place + ".quantityReward");
        // Only presence counts below, so several offers of one kind are fine: three SHIELD offers
        // satisfy the demand for SHIELD just as one does.
        offered.insert(it.*typeField);
    }
    // The small shop opens on one kind when the player runs out of it.
    for (ShopItemType t : mustOffer)
        if (!offered.count(t))
            fail(file, listName, std::string("has no offer of ") + enumNames(t)[size_t(t)]);
}

}  // namespace

void ValidateCatalogue(const ShopPowerupsItems& c, const std::string& file) {
    requireText(c.title, file, "title");
    checkShopItems(c.powerUpItems, &ShopPowerupsItems::PowerUpItem::powerUpType, "powerUpItems", "powerUpType",
                   IsPowerUpItem, {ShopItemType::SHIELD, ShopItemType::HIDDEN_BLOCK, ShopItemType::BALLOON}, file);
}

void ValidateCatalogue(const ShopXpMealsItems& c, const std::string& file) {
    requireText(c.title, file, "title");
    checkShopItems(c.petItems, &ShopXpMealsItems::PetItem::petItemType, "petItems", "petItemType", IsPetItem,
                   {ShopItemType::XP, ShopItemType::MEAL}, file);
}

// An offer here points to a chest instead of carrying a kind and a quantity, so it does not go
// through checkShopItems and no particular chest has to be on offer.
void ValidateCatalogue(const ShopChestsItems& c, const std::string& file) {
    requireText(c.title, file, "title");
    if (c.chestItems.empty()) fail(file, "chestItems", "needs at least one offer");
    for (size_t i = 0; i < c.chestItems.size(); ++i) {
        const auto& it = c.chestItems[i];
        const std::string place = at("chestItems", i);
        requireText(it.itemName, file, place + ".itemName");
        if (!it.chestData) fail(file, place + ".chestData", "must name the chest sold");
        requireImage(it.image, file, place + ".image");
        requirePositive(it.costCoins, file, place + ".costCoins");
    }
}

void ValidateCatalogue(const UpgradesItems& c, const std::string& file) {
    if (!c.defaultData) fail(file, "defaultData", "must name the upgrade tables");
    if (c.upgradeItems.empty()) fail(file, "upgradeItems", "needs at least one row");
    // Keyed by upgrade type, so a second row for the same upgrade is refused, while a type without
    // a row is accepted.
    std::map<int, std::string> rows;
    for (size_t i = 0; i < c.upgradeItems.size(); ++i) {
        const auto& it = c.upgradeItems[i];
        const std::string place = at("upgradeItems", i);
        requireText(it.itemName, file, place + ".itemName");
        if (int(it.upgradeType) < 0 || int(it.upgradeType) >= kUpgradeTypeCount)
            fail(file, place + ".upgradeType", "unknown upgrade");
        if (auto [r, fresh] = rows.emplace(int(it.upgradeType), place); !fresh)
            fail(file, place + ".upgradeType", "this upgrade already has the row " + r->second);
        requireImage(it.image, file, place + ".image");
    }
}

// Any number of weeks from one up is accepted, but each must have exactly 7 days, and each day one
// or two rewards.
void ValidateCatalogue(const DailyRewardItems& c, const std::string& file) {
    if (c.weeklyRewards.empty()) fail(file, "weeklyRewards", "needs at least one week");
    for (size_t w = 0; w < c.weeklyRewards.size(); ++w) {
        const auto& days = c.weeklyRewards[w].dailyRewardItems;
        const std::string wp = at("weeklyRewards", w) + ".dailyRewardItems";
        if (days.size() != 7) fail(file, wp, "a week needs 7 days, found " + std::to_string(days.size()));
        for (size_t d = 0; d < days.size(); ++d) {
            const auto& day = days[d];
            const std::string dp = at(wp, d);
            requireImage(day.image, file, dp + ".image");
            if (day.rewards.empty() || day.rewards.size() > 2)
                fail(file, dp + ".rewards", "a day gives one or two rewards, found " + std::to_string(day.rewards.size()));
            for (size_t r = 0; r < day.rewards.size(); ++r) {
                const auto& rw = day.rewards[r];
                const std::string rp = at(dp + ".rewards", r);
                if (!validRewardType(rw.type)) fail(file, rp + ".type", "unknown reward type");
                // The conditional binds more loosely than ||, so this reads as (CHEST or PET) ?
                // value < 0 : value <= 0. Chest 0 and pet 0 are valid ids, while 0 COINS is
                // refused.
                if (rw.type == RewardType::CHEST || rw.type == RewardType::PET ? rw.value < 0 : rw.value <= 0)
                    fail(file, rp + ".value", "must be above 0, found " + std::to_string(rw.value));
            }
        }
    }
}

void ValidateCatalogue(const SetRewardItems& c, const std::string& file) {
    // A reward whose type has no entry would be silently unpaid, and one with
    // two entries paid twice.
    std::map<int, std::string> seen;
    for (size_t i = 0; i < c.rewardItems.size(); ++i) {
        const auto& it = c.rewardItems[i];
        const std::string place = at("rewardItems", i);
        if (!validRewardType(it.type)) fail(file, place + ".type", "unknown reward type");
        // The range check must come before this, because the message uses the type as an index
        // into enumNames.
        if (auto [s, fresh] = seen.emplace(int(it.type), place); !fresh)
            fail(file, place + ".type", std::string(enumNames(it.type)[size_t(it.type)]) + " already has the entry " + s->second);
        requireImage(it.image, file, place + ".image");
        requireText(it.rewardName, file, place + ".rewardName");
    }
    // With duplicates refused above, this leaves exactly one entry per type. An empty list has no
    // check of its own and is caught here.
    for (int t = 0; t < SetDefaultData::kRewardTypeCount; ++t)
        if (!seen.count(t))
            fail(file, "rewardItems", std::string("has no entry for ") + enumNames(RewardType(t))[size_t(t)]);
}

// Compares every sets catalogue with every chests and pets catalogue, and every daily table
// likewise, so alternatives in one folder must all fit each other. Where one side has no entries,
// that comparison is skipped. The data pointers are used without a test, so each entry must point
// to a loaded catalogue.
void ValidateCatalogueSet(const CatalogueSet& set) {
    for (const auto& sets : set.sets) {
        for (const auto& chests : set.chests) {
            int maxWeights = 0;
            // Takes the longest weight list of all chests: lists of 3 and 5 weights give 5, so a
            // card with 5 stars is in range and one with 6 is not. The length counts here, not the
            // weights, so a star count with weight 0 is still in range.
            for (const auto& ch : chests.data->chestsDefData) maxWeights = std::max(maxWeights, int(ch.probability.size()));
            for (size_t i = 0; i < sets.data->setsDefData.size(); ++i) {
                const auto& s = sets.data->setsDefData[i];
                const std::string place = at("setsDefData", i);
                for (size_t k = 0; k < s.cards.size(); ++k)
                    if (s.cards[k].cardStars > maxWeights)
                        fail(sets.file, at(place + ".cards", k) + ".cardStars",
                             std::to_string(s.cards[k].cardStars) + " stars, but the chests of " + chests.file +
                                 " have weights for 1 to " + std::to_string(maxWeights));
                // Cards are drawn from the open sets; the first set may be the only one open.
                for (size_t c = 0; c < chests.data->chestsDefData.size(); ++c) {
                    const auto& ch = chests.data->chestsDefData[c];
                    for (size_t w = 0; w < ch.probability.size(); ++w) {
                        // A star count with weight 0 makes no demand on the sets.
                        if (!(ch.probability[w] > 0)) continue;
                        // Position 0 stands for one star. Weights {70, 0, 30} thus ask every set
                        // for a card with 1 star and one with 3, but none with 2.
                        int stars = int(w) + 1;
                        bool found = false;
                        for (const auto& card : s.cards) found = found || card.cardStars == stars;
                        if (!found)
                            fail(sets.file, place + ".cards",
                                 "set \"" + s.setName + "\" has no card with " + std::to_string(stars) +
                                     " stars, which " + chests.file + " " + at("chestsDefData", c) + " can draw");
                    }
                }
            }
        }
        // Starts empty for each sets catalogue: within one catalogue a pet may be a reward only
        // once, but two catalogues may both give it.
        std::map<int, std::string> petRewards;
        for (size_t i = 0; i < sets.data->setsDefData.size(); ++i) {
            const auto& s = sets.data->setsDefData[i];
            for (size_t r = 0; r < s.rewards.size(); ++r) {
                const auto& rw = s.rewards[r];
                const std::string rp = at(at("setsDefData", i) + ".rewards", r);
                if (rw.type != RewardType::PET) continue;
                // The id has to be found in every pets catalogue, not just in one of them.
                for (const auto& pets : set.pets)
                    if (!pets.data->GetPet(rw.value))
                        fail(sets.file, rp + ".value", "no pet " + std::to_string(rw.value) + " in " + pets.file);
                if (auto [it, fresh] = petRewards.emplace(rw.value, rp); !fresh)
                    fail(sets.file, rp + ".value", "pet " + std::to_string(rw.value) + " is already the reward of " + it->second);
            }
        }
    }
    for (const auto& daily : set.dailyRewards) {
        for (size_t w = 0; w < daily.data->weeklyRewards.size(); ++w) {
            const auto& days = daily.data->weeklyRewards[w].dailyRewardItems;
            for (size_t d = 0; d < days.size(); ++d)
                for (size_t r = 0; r < days[d].rewards.size(); ++r) {
                    const auto& rw = days[d].rewards[r];
                    // Gives a path such as "weeklyRewards[0].dailyRewardItems[6].rewards[1].value"
                    // for the second reward on day 7 of the first week.
                    const std::string rp =
                        at(at(at("weeklyRewards", w) + ".dailyRewardItems", d) + ".rewards", r) + ".value";
                    // Only CHEST and PET values are ids to look up; for the other types there is
                    // nothing to compare with another catalogue.
                    if (rw.type == RewardType::CHEST)
                        for (const auto& chests : set.chests)
                            if (!chests.data->ChestAt(rw.value))
                                fail(daily.file, rp, "no chest " + std::to_string(rw.value) + " in " + chests.file);
                    if (rw.type == RewardType::PET)
                        for (const auto& pets : set.pets)
                            if (!pets.data->GetPet(rw.value))
                                fail(daily.file, rp, "no pet " + std::to_string(rw.value) + " in " + pets.file);
                }
        }
    }
}

}  // namespace game
