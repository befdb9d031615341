// The lookups of the catalogue types: by position, by id, by type.
#include "game/core/AllChestsDefaultData.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/AllSetsDefaultData.hpp"
#include "game/core/SetRewardItems.hpp"
#include "game/core/UpgradeDefaultData.hpp"

namespace game {

// Maps an upgrade type to its level list; At, IsMaxLevel and NextLevelCost all go through here.
const std::vector<UpgradeDefaultData::UpgradeLevel>& UpgradeDefaultData::ListOf(UpgradeType type) const {
    switch (type) {
        case UpgradeType::BUBBLE_SPEED: return speedData.speedList;
        case UpgradeType::BUBBLE_DISTANCE: return distanceData.distanceList;
        case UpgradeType::BUBBLE_POWER: return powerData.powerList;
        case UpgradeType::FREEZE: return freezeData.freezeList;
        case UpgradeType::SHIELD: return shieldData.shieldList;
        case UpgradeType::BAD_MUSHROOM: return badMushroomData.badMushroomList;
    }
    // Reached for a value outside the cases above. It is static so that the returned reference
    // stays valid.
    static const std::vector<UpgradeLevel> none;
    return none;
}

const std::string& UpgradeDefaultData::DescriptionOf(UpgradeType type) const {
    switch (type) {
        case UpgradeType::BUBBLE_SPEED: return speedData.description;
        case UpgradeType::BUBBLE_DISTANCE: return distanceData.description;
        case UpgradeType::BUBBLE_POWER: return powerData.description;
        case UpgradeType::FREEZE: return freezeData.description;
        case UpgradeType::SHIELD: return shieldData.description;
        case UpgradeType::BAD_MUSHROOM: return badMushroomData.description;
    }
    static const std::string none;
    return none;
}

// Levels count from 0 here, unlike the pet levels in GetLevel.
const UpgradeDefaultData::UpgradeLevel* UpgradeDefaultData::At(UpgradeType type, int level) const {
    const auto& list = ListOf(type);
    return level >= 0 && level < int(list.size()) ? &list[size_t(level)] : nullptr;
}

bool UpgradeDefaultData::IsMaxLevel(UpgradeType type, int level) const {
    // With five levels the last index is 4, so level 4 is the maximum. The size is cast before
    // subtracting: an empty list gives -1, and level 0 then counts as maximum, where an unsigned
    // size would wrap around.
    return level >= int(ListOf(type).size()) - 1;
}

int UpgradeDefaultData::NextLevelCost(UpgradeType type, int level) const {
    // The maximum test also keeps the index below in range. With five levels, level 3 gives the
    // cost stored at index 4, while level 4 gives -1.
    if (level < 0 || IsMaxLevel(type, level)) return -1;
    return ListOf(type)[size_t(level) + 1].cost;
}

const PetDefaultData::PetLevel* PetDefaultData::GetLevel(int level) const {
    // Levels count from 1: level 1 is petLevels[0], and level 0 yields null.
    return level >= 1 && level <= int(petLevels.size()) ? &petLevels[size_t(level) - 1] : nullptr;
}

const PetDefaultData* AllPetsDefaultData::GetPet(int petId) const {
    return petId >= 0 && petId < int(pets.size()) ? &pets[size_t(petId)] : nullptr;
}

int ChestDefaultData::MaxStars() const {
    // Searches from the end for the highest star count with a positive weight. For weights 70, 30,
    // 0 index 2 is skipped and index 1 gives 2 stars; with no positive weight the result is 0.
    for (int i = int(probability.size()) - 1; i >= 0; --i)
        if (probability[size_t(i)] > 0) return i + 1;
    return 0;
}

const ChestDefaultData* AllChestsDefaultData::GetChest(int chestId) const {
    for (const auto& c : chestsDefData)
        if (c.chestId == chestId) return &c;
    return nullptr;
}

const ChestDefaultData* AllChestsDefaultData::ChestAt(int position) const {
    return position >= 0 && position < int(chestsDefData.size()) ? &chestsDefData[size_t(position)] : nullptr;
}

// The result points into the cards vector, so it is valid only while that vector is unchanged.
const CardDefaultData* SetDefaultData::GetCard(int cardID) const {
    for (const auto& c : cards)
        if (c.cardID == cardID) return &c;
    return nullptr;
}

const SetDefaultData* AllSetsDefaultData::GetSet(int setID) const {
    for (const auto& s : setsDefData)
        if (s.setID == setID) return &s;
    return nullptr;
}

// If a type is listed twice, the earlier entry wins.
const SetRewardItems::RewardItem* SetRewardItems::GetRewardItem(SetDefaultData::RewardType type) const {
    for (const auto& r : rewardItems)
        if (r.type == type) return &r;
    return nullptr;
}

}  // namespace game
