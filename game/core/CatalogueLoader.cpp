// Reading the catalogue files: JSON with the catalogue types' own field names,
// plus "asset" naming the type, so a file cannot be mistaken for another kind.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Catalogue.hpp"
#include "game/core/CatalogueValidator.hpp"

namespace game {

using eng::Json;
using eng::LoadContext;
using eng::readField;

namespace {

// Reads the fields of one JSON object into a struct. A missing field keeps the
// struct's default; an unknown one is an error (it is most likely a typo).
class ObjectReader {
public:
    // The place found on entry becomes base_, so nested readers build up a path: a reader started
    // at place P reads its "cost" field at P.cost, and a failure there names that spot.
    ObjectReader(const Json& j, LoadContext& ctx, const char* typeName) : j_(j), ctx_(ctx), base_(ctx.place) {
        if (!j.is_object()) ctx.fail(std::string("expected ") + typeName + " (an object)");
    }
    // Reads one field and returns the reader, so that calls chain. The member keeps its present
    // value when the key is absent.
    template <class M>
    ObjectReader& operator()(std::string_view key, M& member) {
        // Recorded before the lookup, in the same list that done() later compares with the
        // object's keys. The list holds views, so the key's text has to outlive the reader; the
        // callers pass string literals.
        known_.push_back(key);
        auto it = j_.find(key);
        if (it == j_.end()) return *this;
        ctx_.place = base_ + "." + std::string(key);
        // The overload is picked by the member's type. Argument-dependent lookup finds the ones
        // for the catalogue types at instantiation, which is why they can be declared further down
        // than this class.
        readField(*it, member, ctx_);
        ctx_.place = base_;
        return *this;
    }
    // Accepts a key without reading it. The readTop functions use it for "asset", which
    // ParseCatalogue has already examined by then.
    ObjectReader& allow(std::string_view key) {
        known_.push_back(key);
        return *this;
    }
    // Has to end the chain: it rejects each key that was neither read nor allowed, so a field
    // named after it would be reported as unknown, and without it typos would pass unnoticed.
    void done() {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (std::find(known_.begin(), known_.end(), it.key()) != known_.end()) continue;
            ctx_.place = base_;
            std::string hint;
            // Both spellings look the same on screen, so without the hint the message would seem
            // to reject the correct key.
            if (it.key() == "petAwakeUIImage")
                hint = " (this key is written with a Cyrillic \u0410 as its fourth letter: \"pet\u0410wakeUIImage\")";
            ctx_.fail("unknown field \"" + it.key() + "\"" + hint);
        }
    }

private:
    const Json& j_;
    LoadContext& ctx_;
    // Where this object sits in the file; ctx_.place returns to it after each field.
    std::string base_;
    std::vector<std::string_view> known_;
};

// Declared but not defined, so parsing a type that has no line in the list below fails to compile.
template <class T>
struct AssetName;
// The type's name is turned into the string expected under "asset", so renaming a catalogue type
// also changes what its files must say.
#define TAMBERLO_ASSET_NAME(T) \
    template <>                \
    struct AssetName<T> {      \
        static constexpr const char* value = #T; \
    }
TAMBERLO_ASSET_NAME(UpgradeDefaultData);
TAMBERLO_ASSET_NAME(AllPetsDefaultData);
TAMBERLO_ASSET_NAME(AllChestsDefaultData);
TAMBERLO_ASSET_NAME(AllSetsDefaultData);
TAMBERLO_ASSET_NAME(ShopPowerupsItems);
TAMBERLO_ASSET_NAME(ShopXpMealsItems);
TAMBERLO_ASSET_NAME(ShopChestsItems);
TAMBERLO_ASSET_NAME(UpgradesItems);
TAMBERLO_ASSET_NAME(DailyRewardItems);
TAMBERLO_ASSET_NAME(SetRewardItems);
#undef TAMBERLO_ASSET_NAME

}  // namespace

// --- the catalogue types -----------------------------------------------------------

void readField(const Json& j, UpgradeDefaultData::UpgradeLevel& v, LoadContext& ctx) {
    // The temporary reader lives until the end of the full expression, so done() still sees the
    // keys collected by the calls before it.
    ObjectReader(j, ctx, "an upgrade level")("level", v.level)("cost", v.cost)("value", v.value).done();
}
void readField(const Json& j, UpgradeDefaultData::SpeedData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "SpeedData")("description", v.description)("speedList", v.speedList).done();
}
void readField(const Json& j, UpgradeDefaultData::DistanceData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "DistanceData")("description", v.description)("distanceList", v.distanceList).done();
}
void readField(const Json& j, UpgradeDefaultData::PowerData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "PowerData")("description", v.description)("powerList", v.powerList).done();
}
void readField(const Json& j, UpgradeDefaultData::ShieldData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "ShieldData")("description", v.description)("shieldList", v.shieldList).done();
}
void readField(const Json& j, UpgradeDefaultData::FreezeData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "FreezeData")("description", v.description)("freezeList", v.freezeList).done();
}
void readField(const Json& j, UpgradeDefaultData::BadMushroomData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "BadMushroomData")("description", v.description)("badMushroomList", v.badMushroomList).done();
}
// Top-level readers differ from the nested ones in allowing "asset"; inside a nested object that
// key is an unknown field.
static void readTop(const Json& j, UpgradeDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "UpgradeDefaultData")
        .allow("asset")("speedData", v.speedData)("distanceData", v.distanceData)("powerData", v.powerData)(
            "shieldData", v.shieldData)("freezeData", v.freezeData)("badMushroomData", v.badMushroomData)
        .done();
}

void readField(const Json& j, PetDefaultData::PetLevel& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "PetLevel")("nextLevelXP", v.nextLevelXP)("abilityTimeMin", v.abilityTimeMin).done();
}
// The awake image is read from the key with the Cyrillic letter. The escape keeps that letter
// visible here; typing a plain Latin A instead would make existing files fail in done().
void readField(const Json& j, PetDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "PetDefaultData")("petName", v.petName)("petId", v.petId)("petAbility", v.petAbility)(
        "petAbilityDescription", v.petAbilityDescription)("buySnackDescription", v.buySnackDescription)(
        "buyXPDescription", v.buyXPDescription)("hatchDescription", v.hatchDescription)(
        "freeSnackTimeMin", v.freeSnackTimeMin)("petPrifabGame", v.petPrifabGame)("petPrifabUI", v.petPrifabUI)(
        "eggPrifabUI", v.eggPrifabUI)("petAbilityImage", v.petAbilityImage)(
        "pet\u0410wakeUIImage", v.petAwakeUIImage)("petSleepUIImage", v.petSleepUIImage)(
        "petFullImage", v.petFullImage)("petLevels", v.petLevels)
        .done();
}
static void readTop(const Json& j, AllPetsDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "AllPetsDefaultData").allow("asset")("pets", v.pets).done();
}

void readField(const Json& j, ChestDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "ChestDefaultData")("chestId", v.chestId)("chestName", v.chestName)(
        "chestSpriteOpened", v.chestSpriteOpened)("chestSpriteClosed", v.chestSpriteClosed)("numCards", v.numCards)(
        "probability", v.probability)
        .done();
}
static void readTop(const Json& j, AllChestsDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "AllChestsDefaultData").allow("asset")("chestsDefData", v.chestsDefData).done();
}

void readField(const Json& j, CardDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "CardDefaultData")("cardID", v.cardID)("cardName", v.cardName)("image", v.image)(
        "cardStars", v.cardStars)("openOnLevel", v.openOnLevel)("cardRarity", v.cardRarity)
        .done();
}
void readField(const Json& j, SetDefaultData::Reward& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "a reward")("type", v.type)("value", v.value).done();
}
// The keys follow the files letter for letter, "ribonColor" included. Changing the spelling here
// alone would turn the key in the files into an unknown field.
void readField(const Json& j, SetDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "SetDefaultData")("setName", v.setName)("setID", v.setID)("openOnLevel", v.openOnLevel)(
        "setOpenImage", v.setOpenImage)("setCloseImage", v.setCloseImage)("ribonColor", v.ribonColor)(
        "cards", v.cards)("rewards", v.rewards)
        .done();
}
static void readTop(const Json& j, AllSetsDefaultData& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "AllSetsDefaultData").allow("asset")("setsDefData", v.setsDefData).done();
}

void readField(const Json& j, ShopPowerupsItems::PowerUpItem& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "PowerUpItem")("itemName", v.itemName)("powerUpType", v.powerUpType)("image", v.image)(
        "costCoins", v.costCoins)("quantityReward", v.quantityReward)
        .done();
}
static void readTop(const Json& j, ShopPowerupsItems& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "ShopPowerupsItems").allow("asset")("title", v.title)("powerUpItems", v.powerUpItems).done();
}

void readField(const Json& j, ShopXpMealsItems::PetItem& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "PetItem")("itemName", v.itemName)("petItemType", v.petItemType)("image", v.image)(
        "costCoins", v.costCoins)("quantityReward", v.quantityReward)
        .done();
}
static void readTop(const Json& j, ShopXpMealsItems& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "ShopXpMealsItems").allow("asset")("title", v.title)("petItems", v.petItems).done();
}

void readField(const Json& j, ShopChestsItems::ChestItem& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "ChestItem")("itemName", v.itemName)("chestData", v.chestData)("image", v.image)(
        "costCoins", v.costCoins)("infoImage", v.infoImage)
        .done();
}
static void readTop(const Json& j, ShopChestsItems& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "ShopChestsItems").allow("asset")("title", v.title)("chestItems", v.chestItems).done();
}

void readField(const Json& j, UpgradesItems::UpgradeItem& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "UpgradeItem")("itemName", v.itemName)("upgradeType", v.upgradeType)("image", v.image)(
        "costCoins", v.costCoins)
        .done();
}
static void readTop(const Json& j, UpgradesItems& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "UpgradesItems")
        .allow("asset")("title", v.title)("defaultData", v.defaultData)("upgradeItems", v.upgradeItems)
        .done();
}

// Has the same keys and the same label in messages as the reward of a set, but is a separate type;
// the place in the message tells the two apart.
void readField(const Json& j, DailyRewardItems::Reward& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "a reward")("type", v.type)("value", v.value).done();
}
void readField(const Json& j, DailyRewardItems::DailyRewardItem& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "DailyRewardItem")("image", v.image)("backgroundColor", v.backgroundColor)(
        "rewards", v.rewards)
        .done();
}
void readField(const Json& j, DailyRewardItems::WeeklyReward& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "WeeklyReward")("dailyRewardItems", v.dailyRewardItems).done();
}
static void readTop(const Json& j, DailyRewardItems& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "DailyRewardItems")
        .allow("asset")("weeklyRewards", v.weeklyRewards)("currentRibonColor", v.currentRibonColor)(
            "upcommingRibonColor", v.upcommingRibonColor)("passedRibonColor", v.passedRibonColor)
        .done();
}

void readField(const Json& j, SetRewardItems::RewardItem& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "RewardItem")("type", v.type)("image", v.image)("rewardName", v.rewardName)(
        "fontColor", v.fontColor)
        .done();
}
static void readTop(const Json& j, SetRewardItems& v, LoadContext& ctx) {
    ObjectReader(j, ctx, "SetRewardItems").allow("asset")("rewardItems", v.rewardItems).done();
}

// --- parsing, caching ------------------------------------------------------------

template <class T>
T ParseCatalogue(const Json& j, const std::string& file, eng::Assets& assets) {
    LoadContext ctx;
    ctx.file = file;
    ctx.assets = &assets;
    const std::string name = AssetName<T>::value;
    // Comes first so that an array or a number is reported as such and not as a missing "asset".
    if (!j.is_object()) ctx.fail("a catalogue must be a JSON object");
    auto kind = j.find("asset");
    // The next line dereferences kind, so this relies on ctx.fail not returning.
    if (kind == j.end() || !kind->is_string()) ctx.fail("missing \"asset\": \"" + name + "\"");
    // A file of another kind means the reference is wrong, so this throws CatalogueNotFound, which
    // readField for a CatalogueRef catches and reports at the field that named the file.
    if (kind->get<std::string>() != name)
        throw CatalogueNotFound(file, "", "is a " + kind->get<std::string>() + " catalogue, not " + name);
    T v;
    readTop(j, v, ctx);
    // Runs once all fields are in place. If it throws, no value is returned and loadCached has
    // nothing to store.
    ValidateCatalogue(v, file);
    return v;
}

namespace {

// Returns the shared copy or parses the file and stores it. Unlike LoadCatalogue it does not start
// the folder check, so the check itself can load files through it.
template <class T>
std::shared_ptr<const T> loadCached(eng::Assets& assets, const std::string& path) {
    if (auto cached = assets.findShared<T>(path)) return cached;
    // Tested before the file is read, so a mistyped path counts as a bad reference and not as a
    // fault inside a catalogue.
    if (!assets.exists(path)) throw CatalogueNotFound(path, "", "no such catalogue");
    auto data = std::make_shared<const T>(ParseCatalogue<T>(assets.json(path), path, assets));
    // Stored only after parsing and validation succeeded; a failed file stays out of the cache and
    // is parsed again on the next request.
    assets.storeShared<T>(path, data);
    return data;
}

// Whether the folder's catalogues were checked together; a failure is kept so
// that every later load reports it again.
struct FolderCheck {
    std::string error;  // empty: passed, or still running further up the call stack
};
// Serves both as the key of the FolderCheck record and as the prefix of file names, hence the
// trailing slash. With it the folder scan yields "catalogues/pets.json", the same string a scene
// uses, so both share one cache entry.
constexpr const char* kCatalogueFolder = "catalogues/";

}  // namespace

// For null the path is left untouched and the caller clears its reference.
bool readCataloguePath(const eng::Json& j, std::string& path, eng::LoadContext& ctx) {
    if (j.is_null()) return false;
    if (!j.is_string()) ctx.fail("expected the path of a catalogue");
    // The caller dereferences ctx.assets to load the path, so a context without assets must stop
    // here.
    if (!ctx.assets) ctx.fail("catalogues cannot be referenced here");
    path = j.get<std::string>();
    return true;
}

void CheckCatalogueFolder(eng::Assets& assets) {
    // An entry with an empty error also lets nested calls through while the check is still
    // running.
    if (auto done = assets.findShared<FolderCheck>(kCatalogueFolder)) {
        if (!done->error.empty()) throw eng::LoadError(done->error);
        return;
    }
    auto state = std::make_shared<FolderCheck>();
    // Stored before the validation starts. Parsing a file may load another catalogue it refers to,
    // which leads through LoadCatalogue back into this function; finding the record there ends the
    // recursion.
    assets.storeShared<FolderCheck>(kCatalogueFolder, state);
    try {
        ValidateCatalogueFolder(assets);
    } catch (const eng::LoadError& e) {
        // CatalogueNotFound derives from LoadError and lands here too. It leaves as a plain
        // LoadError, which the handler in readField for references does not catch.
        state->error = e.what();
        // A fault found here belongs to the folder, not to whoever asked first.
        throw eng::LoadError(state->error);
    }
}

namespace {

// "catalogues/chests.json#2" -> the catalogue's path and the id after '#'.
std::pair<std::string, int> splitEntryRef(const std::string& ref, const char* idName) {
    // The last '#' separates the id, so the path may contain others. In "catalogues/chests.json#2"
    // it is at position 22 of 24 characters, which leaves "2" as the id.
    auto hash = ref.rfind('#');
    std::string what = std::string("expected \"<catalogue>#<") + idName + ">\", found \"" + ref + "\"";
    if (hash == std::string::npos || hash + 1 >= ref.size()) throw CatalogueNotFound(what);
    std::string id = ref.substr(hash + 1);
    // Digits only, so no sign or space gets through, and at most nine of them: 999999999 still
    // fits a 32-bit int, so std::stoi cannot overflow. "#02" means the same id as "#2".
    if (!std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }) || id.size() > 9)
        throw CatalogueNotFound(what);
    return {ref.substr(0, hash), std::stoi(id)};
}

}  // namespace

template <class T>
CatalogueRef<T> LoadCatalogue(eng::Assets& assets, const std::string& path) {
    // Goes first so that no catalogue is handed out from a folder that failed, even if the
    // requested file is itself in order.
    CheckCatalogueFolder(assets);
    return {path, loadCached<T>(assets, path)};
}

// Entries are shared through their catalogue: the reference keeps it alive.
template <>
CatalogueRef<ChestDefaultData> LoadCatalogue<ChestDefaultData>(eng::Assets& assets, const std::string& ref) {
    auto [path, id] = splitEntryRef(ref, "chestId");
    auto all = LoadCatalogue<AllChestsDefaultData>(assets, path);
    const ChestDefaultData* chest = all->GetChest(id);
    if (!chest) throw CatalogueNotFound("no chest with chestId " + std::to_string(id) + " in " + path);
    // The aliasing constructor points at the chest but shares ownership of the whole catalogue, in
    // whose vector the chest lives. The reference's path() stays the full text including the id.
    return {ref, std::shared_ptr<const ChestDefaultData>(all.shared(), chest)};
}
template <>
CatalogueRef<SetDefaultData> LoadCatalogue<SetDefaultData>(eng::Assets& assets, const std::string& ref) {
    auto [path, id] = splitEntryRef(ref, "setID");
    auto all = LoadCatalogue<AllSetsDefaultData>(assets, path);
    // Same scheme as for chests: the id is searched among the entries, not used as a position.
    const SetDefaultData* set = all->GetSet(id);
    if (!set) throw CatalogueNotFound("no set with setID " + std::to_string(id) + " in " + path);
    return {ref, std::shared_ptr<const SetDefaultData>(all.shared(), set)};
}

// The template bodies are in this source file, so other files link against these instantiations. A
// new catalogue type needs a line here, an AssetName line, a readTop and a branch in
// ValidateCatalogueFolder, which throws on kinds it does not list.
#define TAMBERLO_CATALOGUE(T)                                                              \
    template T ParseCatalogue<T>(const Json&, const std::string&, eng::Assets&);           \
    template CatalogueRef<T> LoadCatalogue<T>(eng::Assets&, const std::string&)
TAMBERLO_CATALOGUE(UpgradeDefaultData);
TAMBERLO_CATALOGUE(AllPetsDefaultData);
TAMBERLO_CATALOGUE(AllChestsDefaultData);
TAMBERLO_CATALOGUE(AllSetsDefaultData);
TAMBERLO_CATALOGUE(ShopPowerupsItems);
TAMBERLO_CATALOGUE(ShopXpMealsItems);
TAMBERLO_CATALOGUE(ShopChestsItems);
TAMBERLO_CATALOGUE(UpgradesItems);
TAMBERLO_CATALOGUE(DailyRewardItems);
TAMBERLO_CATALOGUE(SetRewardItems);
#undef TAMBERLO_CATALOGUE

// --- the folder ------------------------------------------------------------------

void ValidateCatalogueFolder(eng::Assets& assets) {
    namespace fs = std::filesystem;
    fs::path dir = assets.path(kCatalogueFolder);
    // A data folder without catalogues passes the check.
    if (!fs::is_directory(dir)) return;
    std::vector<std::string> files;
    // Looks at the folder itself, not at subfolders, and takes only names ending in exactly
    // ".json".
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(kCatalogueFolder + e.path().filename().string());
    // Directory order is unspecified; sorting makes the order of loading, and so the first fault
    // reported, the same on every system.
    std::sort(files.begin(), files.end());

    // The catalogues stay alive in the cache of `assets`.
    CatalogueSet set;
    // T is deduced from the vector. A null pointer gives nothing to deduce from, so those calls
    // spell the type out through operator(). The raw pointer put in the entry stays valid because
    // the cache owns the catalogue.
    auto add = [&]<class T>(const std::string& file, std::vector<CatalogueSet::Entry<T>>* into) {
        auto c = loadCached<T>(assets, file);
        if (into) into->push_back({file, c.get()});
    };
    for (const auto& file : files) {
        const Json& j = assets.json(file);
        // The tests run left to right: operator[] on a const Json needs the key to exist. A file
        // that is no object, or whose "asset" is absent or not a string, ends up with an empty
        // kind and is refused below.
        std::string kind = j.is_object() && j.contains("asset") && j["asset"].is_string() ? j["asset"].get<std::string>() : "";
        // Kinds added with nullptr take no part in the combined rules, but loading them still
        // applies their own.
        if (kind == "UpgradeDefaultData") add.operator()<UpgradeDefaultData>(file, nullptr);
        else if (kind == "AllPetsDefaultData") add(file, &set.pets);
        else if (kind == "AllChestsDefaultData") add(file, &set.chests);
        else if (kind == "AllSetsDefaultData") add(file, &set.sets);
        else if (kind == "ShopPowerupsItems") add.operator()<ShopPowerupsItems>(file, nullptr);
        else if (kind == "ShopXpMealsItems") add.operator()<ShopXpMealsItems>(file, nullptr);
        else if (kind == "ShopChestsItems") add.operator()<ShopChestsItems>(file, nullptr);
        else if (kind == "UpgradesItems") add.operator()<UpgradesItems>(file, nullptr);
        else if (kind == "DailyRewardItems") add(file, &set.dailyRewards);
        else if (kind == "SetRewardItems") add(file, &set.setRewards);
        else if (kind.empty()) throw eng::LoadError(file, "", "missing \"asset\": the kind of catalogue");
        else throw eng::LoadError(file, "asset", "unknown kind of catalogue \"" + kind + "\"");
    }
    // Needs the finished set, since its rules compare entries from different files.
    ValidateCatalogueSet(set);
}

}  // namespace game
