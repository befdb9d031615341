/*
 * Checks how a prefab's fields name a catalogue by path, or one entry of it by "#" and an id, and
 * how a wrong name is reported. A small component is registered for these tests alone. Each prefab
 * is written into a temporary copy of the data folder, then an engine is started on that folder
 * and instantiates it, which is when the references are resolved or refused.
 */
#include <gtest/gtest.h>

#include "catalogues/CatalogueFixture.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Loader.hpp"
#include "engine/core/Registry.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/ChestDefaultData.hpp"

namespace cattest {

// A component holding catalogues the way the game's components do.
class CatalogueUser : public eng::Component {
public:
    game::CatalogueRef<game::AllPetsDefaultData> petsDefaultData;
    game::CatalogueRef<game::ChestDefaultData> chestTypeDefData;
    // Ties the JSON keys to the members. The keys are part of the expected error texts, so
    // renaming one means changing those too.
    static void Fields(eng::FieldSet& f) {
        f("petsDefaultData", &CatalogueUser::petsDefaultData)("chestTypeDefData", &CatalogueUser::chestTypeDefData);
    }
};

}  // namespace cattest

using cattest::CatalogueUser;
namespace {
void addTestComponents(eng::ComponentRegistry& components) { components.add<CatalogueUser>("CatalogueUser"); }
}  // namespace

namespace {

struct PrefabFields : ::testing::Test {
    PrefabFields() : folder(cattest::shippedCatalogues()) {}
    // Returns the text of the load error, or an empty string if the prefab loads, which then fails
    // the caller's search for a message. Other exceptions pass through. The same prefab file is
    // overwritten on each call, and a new engine is made so that it reads the new text.
    std::string errorOf(const std::string& fields) {
        folder.dir.write("prefabs/User.json",
                         R"({"name": "User", "components": [{"type": "CatalogueUser", )" + fields + "}]}");
        test::TestEngine e(folder.path(), test::withComponents(addTestComponents));
        try {
            e.scene().Instantiate(eng::PrefabRef{e->assets().prefab("prefabs/User.json")});
        } catch (const eng::LoadError& err) {
            return err.what();
        }
        return "";
    }
    cattest::DataFolder folder;
};

}  // namespace

TEST_F(PrefabFields, NameCataloguesAndEntriesByPath) {
    folder.dir.write("prefabs/User.json", R"({"name": "User", "components": [{"type": "CatalogueUser",
        "petsDefaultData": "catalogues/pets.json", "chestTypeDefData": "catalogues/chests.json#1"}]})");
    test::TestEngine e(folder.path(), test::withComponents(addTestComponents));
    auto* a = e.scene().Instantiate(eng::PrefabRef{e->assets().prefab("prefabs/User.json")});
    auto* b = e.scene().Instantiate(eng::PrefabRef{e->assets().prefab("prefabs/User.json")});
    auto* ua = a->GetComponent<CatalogueUser>();
    auto* ub = b->GetComponent<CatalogueUser>();
    ASSERT_TRUE(ua && ub);
    ASSERT_TRUE(ua->petsDefaultData);
    EXPECT_EQ(ua->petsDefaultData->pets.size(), 4u);
    // Compares addresses, not contents: equal but separate copies would fail.
    EXPECT_EQ(ua->petsDefaultData.get(), ub->petsDefaultData.get()) << "one copy shared by every component";
    ASSERT_TRUE(ua->chestTypeDefData);
    EXPECT_EQ(ua->chestTypeDefData->chestId, 1);
    EXPECT_EQ(ua->chestTypeDefData.path(), "catalogues/chests.json#1");
}

TEST_F(PrefabFields, AWrongReferenceNamesThePrefabAndTheField) {
    struct Case {
        const char* fields;
        const char* expected;
    };
    // In order: a missing file, a catalogue of another type, a value that is not a string, an id
    // that no chest has, and an id that is not a number. The texts are searched for as parts of
    // the message, so only the first pins the whole path from prefab to field.
    const Case cases[] = {
        {R"("petsDefaultData": "catalogues/nopets.json")",
         "prefabs/User.json: components[0](CatalogueUser).petsDefaultData: catalogues/nopets.json: no such catalogue"},
        {R"("petsDefaultData": "catalogues/chests.json")",
         "petsDefaultData: catalogues/chests.json: is a AllChestsDefaultData catalogue, not AllPetsDefaultData"},
        {R"("petsDefaultData": 3)", "petsDefaultData: expected the path of a catalogue"},
        {R"("chestTypeDefData": "catalogues/chests.json#7")",
         "chestTypeDefData: no chest with chestId 7 in catalogues/chests.json"},
        {R"("chestTypeDefData": "catalogues/chests.json#x")", "chestTypeDefData: expected \"<catalogue>#<chestId>\""},
    };
    for (const auto& c : cases) {
        std::string message = errorOf(c.fields);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.fields << "\n -> " << message;
    }
}
