#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.hpp"
#include "game/core/AllChestsDefaultData.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/AllSetsDefaultData.hpp"
#include "game/core/DailyRewardItems.hpp"
#include "game/core/SetRewardItems.hpp"
#include "game/core/ShopChestsItems.hpp"
#include "game/core/ShopPowerupsItems.hpp"
#include "game/core/ShopXpMealsItems.hpp"
#include "game/core/UpgradeDefaultData.hpp"
#include "game/core/UpgradesItems.hpp"

namespace game {

// The rules the game code relies on. A broken catalogue throws one
// eng::LoadError naming the file and the entry ("catalogues/sets.json:
// setsDefData[2].cards[5].cardID: ...").

// Each catalogue's own rules; run whenever a catalogue is parsed.
void ValidateCatalogue(const UpgradeDefaultData& c, const std::string& file);
void ValidateCatalogue(const AllPetsDefaultData& c, const std::string& file);
void ValidateCatalogue(const AllChestsDefaultData& c, const std::string& file);
void ValidateCatalogue(const AllSetsDefaultData& c, const std::string& file);
void ValidateCatalogue(const ShopPowerupsItems& c, const std::string& file);
void ValidateCatalogue(const ShopXpMealsItems& c, const std::string& file);
void ValidateCatalogue(const ShopChestsItems& c, const std::string& file);
void ValidateCatalogue(const UpgradesItems& c, const std::string& file);
void ValidateCatalogue(const DailyRewardItems& c, const std::string& file);
void ValidateCatalogue(const SetRewardItems& c, const std::string& file);

// The catalogues of one data folder, for the rules that tie them together.
struct CatalogueSet {
    template <class T>
    struct Entry {
        std::string file;
        const T* data;
    };
    std::vector<Entry<AllPetsDefaultData>> pets;
    std::vector<Entry<AllChestsDefaultData>> chests;
    std::vector<Entry<AllSetsDefaultData>> sets;
    std::vector<Entry<DailyRewardItems>> dailyRewards;
    std::vector<Entry<SetRewardItems>> setRewards;
};

// Cards against chests (star range; every set can give every star count a
// chest draws), set rewards against pets and reward labels, daily chests
// against the chests.
void ValidateCatalogueSet(const CatalogueSet& set);

// Loads every catalogue under catalogues/ of the data folder (into its cache)
// and checks them together. LoadCatalogue runs this once per data folder.
void ValidateCatalogueFolder(eng::Assets& assets);

}  // namespace game
