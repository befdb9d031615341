/*
 * Checks how the engine turns Tiled maps into scenes: tile layers, colliders, objects made from
 * prefabs, references between them, and the messages for broken maps. Most cases copy a level
 * fixture to a scratch folder, edit its JSON, start an engine on the folder and load the level by
 * name; an edit has to be written back before the load to count. The last test writes a map of its
 * own from the shipped ground tiles. Results are read from the components and through physics
 * queries. Map rows count down from the top, while y in the world goes up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/TileMap.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Loader.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/Physics2D.hpp"
#include "support/TestEngine.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Has one field of each kind that a map property has to fill: a whole number, an object reference,
// a colour, a vector and a list of references. The names given in Fields are the ones the map's
// properties are matched against, so renaming one breaks the fixture.
struct TestCoin : Component {
    int value = 0;
    Ref<GameObject> target;
    Color tint;
    Vec2 drift;
    std::vector<Ref<GameObject>> waypoints;
    static void Fields(FieldSet& f) {
        f("value", &TestCoin::value)("target", &TestCoin::target)("tint", &TestCoin::tint)("drift", &TestCoin::drift)(
            "waypoints", &TestCoin::waypoints);
    }
};
void addTestComponents(ComponentRegistry& components) { components.add<TestCoin>("TestCoin"); }

// The level fixture copied into a scratch data folder (with the shipped layers), so cases can edit it.
struct LevelData {
    // Create it before the engine in a test: locals are destroyed in reverse order, so the folder
    // then outlives the engine that reads from it.
    test::TempDir dir;
    LevelData() {
        fs::copy(fs::path(TAMBERLO_TEST_DIR) / "fixtures/levels/data", dir.path(), fs::copy_options::recursive);
        // copy_file fails if the target exists, so the fixture must not bring a layers.json of its
        // own.
        fs::copy_file(fs::path(TAMBERLO_DATA_DIR) / "layers.json", dir.path() / "layers.json");
    }
    // Returns a parsed copy; changes to it reach the engine only through setMap.
    nlohmann::json map() const {
        std::ifstream in(dir.path() / "levels/Level_1.tmj");
        return nlohmann::json::parse(in);
    }
    void setMap(const nlohmann::json& j) const { dir.write("levels/Level_1.tmj", j.dump(1)); }
};

// Gives null for a null parent as well as for a path that isn't found, so a lookup can start from
// the result of another.
GameObject* child(GameObject* o, const char* path) {
    Transform* t = o ? o->transform.Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

TEST(TiledLevel, BuildsLayersObjectsAndSceneParts) {
    LevelData data;
    test::TestEngine e(data.dir.path(), test::withComponents(addTestComponents));
    ASSERT_TRUE(e->sceneExists("Level_1"));
    EXPECT_FALSE(e->sceneExists("Level_2"));
    e->loadSceneNow("Level_1");

    EXPECT_NE(e.scene().Find("Manager"), nullptr);  // from the included scene part
    EXPECT_EQ(Physics2D(*e).gravity(), (Vec2{0, -20}));
    GameObject* root = e.scene().Find("Level_1");
    ASSERT_NE(root, nullptr);

    // Tile layers.
    GameObject* ground = child(root, "Ground");
    ASSERT_NE(ground, nullptr);
    auto* tl = ground->GetComponent<TileLayer>();
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->width, 8);
    // Column 5, row 2 from the top is the slope's cell. In the world it covers x 5 to 6 and y 1 to
    // 2, where the queries below probe it.
    EXPECT_EQ(tl->gidAt(5, 2), 2u);
    ASSERT_NE(tl->tileAt(5, 2), nullptr);
    EXPECT_EQ(tl->tileAt(5, 2)->image, "art/tiles/slope45.svg");
    EXPECT_EQ(tl->sortingOrder, 5);
    EXPECT_EQ(ground->layer, Layers::NameToLayer("Ground"));
    auto* col = ground->GetComponent<TilemapCollider2D>();
    ASSERT_NE(col, nullptr);
    ASSERT_EQ(col->outlines().size(), 1u);
    // The six corners are two at the bottom, the right end of the plateau, the top and the foot of
    // the slope, and the left end of the floor. Tiles left unmerged would give more outlines or
    // more corners.
    EXPECT_EQ(col->outlines()[0].size(), 6u);  // floor, 45° slope and plateau as one outline
    auto* decor = child(root, "Decor")->GetComponent<TileLayer>();
    EXPECT_EQ(decor->parallax.x, 0.5f);
    EXPECT_EQ(decor->opacity, 0.5f);
    EXPECT_EQ(child(root, "Decor")->transform.position().z, 2.0f);
    EXPECT_EQ(child(root, "Decor")->GetComponent<Collider2D>(), nullptr);
    EXPECT_EQ(decor->tileAt(1, 2)->size, (Vec2{1, 0.5f}));

    // The slope is solid inside, and a query sees its 45° surface.
    uint32_t groundMask = Layers::GetMask({"Ground"});
    // The surface over this cell is y = x - 4. At x 5.7 it is at 1.7, so a point at 1.5 is inside
    // the ground; at x 5.3 it is at 1.3, and the same height is in the air.
    EXPECT_NE(Physics2D(*e).OverlapPoint({5.7f, 1.5f}, groundMask), nullptr);
    EXPECT_EQ(Physics2D(*e).OverlapPoint({5.3f, 1.5f}, groundMask), nullptr);
    auto hit = Physics2D(*e).Raycast({5.5f, 3}, {0, -1}, 5, groundMask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // The slope rises to the right, so its normal leans left: x is minus the sine of 45°.
    EXPECT_NEAR(hit.normal.x, -0.7071f, 1e-3f);

    // Objects from prefabs, with fields from custom properties.
    GameObject* a = child(root, "Pickups/Coin A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<TestCoin>()->value, 7);
    EXPECT_EQ(a->layer, Layers::NameToLayer("Collectables"));
    EXPECT_EQ(a->transform.position(), (Vec3{2, 2, 0}));
    GameObject* b = child(root, "Pickups/Coin");
    ASSERT_NE(b, nullptr);
    auto* coin = b->GetComponent<TestCoin>();
    EXPECT_EQ(coin->value, 5);
    EXPECT_EQ(b->transform.position(), (Vec3{3.5f, 2.5f, 0}));
    ASSERT_TRUE(coin->target);
    EXPECT_EQ(coin->target->GetComponent<MapObject>()->id, 3);  // not the other "Mark"
    EXPECT_EQ(coin->target->transform.position(), (Vec3{5, 2, 0}));
    // Tiled writes alpha first in its colour strings: #80ff0000 is full red with an alpha of 0x80,
    // which is 128 of 255.
    EXPECT_EQ(coin->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(coin->drift, (Vec2{1.5f, -2}));
    EXPECT_EQ(b->GetComponent<MapObject>()->id, 2);

    // Polylines give one child per vertex.
    GameObject* path = child(root, "Pickups/Path");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetComponent<MapObject>()->points.size(), 3u);
    // Children are named by vertex index from 0, so "2" is the last of the three vertices;
    // waypoints[1] below is the one before it.
    EXPECT_EQ(child(path, "2")->transform.position(), (Vec3{2, 2, 0}));
    // A reference to a polyline fills a list field with its vertices, a single one with the object.
    auto* ca = a->GetComponent<TestCoin>();
    ASSERT_EQ(ca->waypoints.size(), 3u);
    EXPECT_EQ(ca->waypoints[1]->transform.position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(ca->target.get(), path);

    // A box dropped on the floor comes to rest on the tiles.
    GameObject* box = e.scene().CreateObject("Box");
    box->transform.setPosition({1.5f, 3});
    box->AddComponent<BoxCollider2D>();
    box->AddComponent<Rigidbody2D>();
    e.frames(90);
    // The floor's top is at y 1, so a box one unit high comes to rest with its centre at 1.5.
    EXPECT_NEAR(box->transform.position().y, 1.5f, 0.05f);
}

TEST(TiledLevel, ErrorsNameTheFileAndTheObject) {
    using Edit = void (*)(nlohmann::json&);
    // Each case makes one edit to a fresh copy of the fixture and lists pieces of text that must
    // all be in the message. In the fixture layers[0] is "Ground" and layers[2] holds the objects,
    // whose first two have the ids 1 and 2.
    struct Case {
        const char* name;
        Edit edit;
        std::vector<const char*> expected;
    } cases[] = {
        {"unknown prefab", [](nlohmann::json& m) { m["layers"][2]["objects"][0]["type"] = "Cion"; },
         {"objects[id=1]", "unknown prefab \"Cion\""}},
        {"unknown property",
         [](nlohmann::json& m) { m["layers"][2]["objects"][0]["properties"][0]["name"] = "valeu"; },
         {"objects[id=1]", "unknown property \"valeu\""}},
        {"unknown field of a component",
         [](nlohmann::json& m) { m["layers"][2]["objects"][1]["properties"][0]["name"] = "TestCoin.valeu"; },
         {"objects[id=2]", "no field \"valeu\""}},
        {"bad value type",
         [](nlohmann::json& m) {
             m["layers"][2]["objects"][0]["properties"][0] = {{"name", "value"}, {"type", "string"}, {"value", "seven"}};
         },
         {"objects[id=1]", "expected a whole number"}},
        {"reference to a missing object",
         [](nlohmann::json& m) { m["layers"][2]["objects"][1]["properties"][1]["value"] = 99; },
         {"objects[id=2]", "no object with id 99"}},
        {"missing tile set", [](nlohmann::json& m) { m["tilesets"][0]["source"] = "nothere.tsj"; },
         {"tilesets[0]", "missing tile set \"levels/nothere.tsj\""}},
        {"tile outside every tile set", [](nlohmann::json& m) { m["layers"][0]["data"][0] = 40; },
         {"layers[\"Ground\"].data", "tile id 40"}},
        {"tile layer without its data", [](nlohmann::json& m) { m["layers"][0].erase("data"); },
         {"layers[\"Ground\"].data", "expected the layer's tile ids"}},
        {"object that is a number", [](nlohmann::json& m) { m["layers"][2]["objects"].push_back(5); },
         {"unexpected value"}},
        {"layer property of the wrong type",
         [](nlohmann::json& m) { m["layers"][0]["properties"][0] = {{"name", "solid"}, {"type", "string"}, {"value", "yes"}}; },
         {"layers[\"Ground\"].properties.solid", "expected true or false"}},
        {"missing scene part",
         [](nlohmann::json& m) { m["properties"][0]["value"] = "scenes/parts/Nope.json"; },
         {"properties.include", "Nope.json"}},
        {"object far outside any level", [](nlohmann::json& m) { m["layers"][2]["objects"][0]["x"] = 1e300; },
         {"objects[id=1].x", "finite number"}},
        {"field value beyond a float",
         [](nlohmann::json& m) {
             // The vector is written as JSON text in a string property. 1e39 is a fine double but
             // beyond the largest float, about 3.4e38, so it has to be refused before it is
             // narrowed.
             m["layers"][2]["objects"][1]["properties"][3]["value"] = "[1e39, 0]";
         },
         {"objects[id=2]", "finite number"}},
        {"whole number beyond 32 bits",
         [](nlohmann::json& m) {
             // This is 2 to the power of 32: cut down to 32 bits it would become 0 without a sign
             // of trouble.
             m["layers"][2]["objects"][0]["properties"][0] = {{"name", "value"}, {"type", "int"}, {"value", 4294967296LL}};
         },
         {"objects[id=1]", "32 bits"}},
        {"map of absurd size", [](nlohmann::json& m) { m["width"] = 100000; m["height"] = 100000; },
         {"more than 4 million tiles"}},
        {"groups nested without end",
         [](nlohmann::json& m) {
             nlohmann::json g = {{"type", "group"}, {"name", "g"}, {"layers", nlohmann::json::array()}};
             // Each pass wraps the group in another one, which makes 41 levels with the innermost,
             // well past the limit of 32.
             for (int i = 0; i < 40; ++i) g = {{"type", "group"}, {"name", "g"}, {"layers", {g}}};
             m["layers"].push_back(g);
         },
         {"nested more than 32 deep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData data;
        auto m = data.map();
        c.edit(m);
        data.setMap(m);
        // Made outside the try block: the engine has to start with a broken map in its folder, and
        // only loading the level may throw.
        test::TestEngine e(data.dir.path(), test::withComponents(addTestComponents));
        try {
            e->loadSceneNow("Level_1");
            // Not a fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& err) {
            std::string what = err.what();
            EXPECT_NE(what.find("levels/Level_1.tmj"), std::string::npos) << what;
            for (const char* s : c.expected) EXPECT_NE(what.find(s), std::string::npos) << what;
        }
    }
}

TEST(TiledLevel, FlippedSlopeTilesTurnTheirShapes) {
    LevelData data;
    auto m = data.map();
    // Index 21 is row 2 times 8 columns plus column 5. The flip is a flag bit kept in the same
    // number as the tile id, hence the OR. The surface becomes y = 7 - x: 1.7 at x 5.3 and 1.3 at
    // x 5.7, so the two points swap their answers.
    m["layers"][0]["data"][21] = 2u | kFlipHorizontal;  // the slope now falls to the right
    data.setMap(m);
    test::TestEngine e(data.dir.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("Level_1");
    uint32_t groundMask = Layers::GetMask({"Ground"});
    EXPECT_NE(Physics2D(*e).OverlapPoint({5.3f, 1.5f}, groundMask), nullptr);
    EXPECT_EQ(Physics2D(*e).OverlapPoint({5.7f, 1.5f}, groundMask), nullptr);
}

TEST(TiledLevel, ShippedGroundTilesGiveSmoothSlopes) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "art/tiles");
    // Kept at its shipped place because the map names its tile set by a path relative to the
    // levels folder.
    fs::copy_file(fs::path(TAMBERLO_DATA_DIR) / "art/tiles/ground.tsj", dir.path() / "art/tiles/ground.tsj");
    fs::copy_file(fs::path(TAMBERLO_DATA_DIR) / "layers.json", dir.path() / "layers.json");
    // Flat ground, a 1:2 slope over two tiles, a 45° slope, then a plateau.
    const int fill = 6, up30a = 13, up30b = 14, up45 = 9;
    // Rows run from the top down, eight cells each. The surface is at y 1 up to x 2, climbs to 2
    // at x 4 and to 3 at x 5, then stays level.
    std::vector<int> cells = {0, 0, 0,     0,     up45, fill, fill, fill,  //
                              0, 0, up30a, up30b, fill, fill, fill, fill,  //
                              fill, fill, fill, fill, fill, fill, fill, fill};
    nlohmann::json map = {
        {"type", "map"}, {"version", "1.10"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
        {"infinite", false}, {"width", 8}, {"height", 3}, {"tilewidth", 128}, {"tileheight", 128},
        {"nextlayerid", 2}, {"nextobjectid", 1},
        {"tilesets", {{{"firstgid", 1}, {"source", "../art/tiles/ground.tsj"}}}},
        {"layers",
         {{{"type", "tilelayer"}, {"id", 1}, {"name", "Ground"}, {"width", 8}, {"height", 3}, {"x", 0}, {"y", 0},
           {"opacity", 1}, {"visible", true}, {"data", cells},
           {"properties", {{{"name", "solid"}, {"type", "bool"}, {"value", true}}}}}}}};
    dir.write("levels/Level_7.tmj", map.dump());
    test::TestEngine e(dir.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("Level_7");
    auto* col = e.scene().Find("Level_7/Ground")->GetComponent<TilemapCollider2D>();
    ASSERT_NE(col, nullptr);
    ASSERT_EQ(col->outlines().size(), 1u);
    // Corners are at the two bottom ends, at both ends of the top, and at x 2, 4 and 5 where the
    // slope changes. A corner left at x 3, where the two slope tiles meet, would make eight.
    EXPECT_EQ(col->outlines()[0].size(), 7u);  // the slope's two tiles make one straight edge

    uint32_t ground = Layers::GetMask({"Ground"});
    // On the gentle slope the surface is 1 + (x - 2) / 2, so 1.25 at x 2.5, and its angle is the
    // arc tangent of 1/2, about 26.565°.
    struct Probe {
        float x, surface, angle;
    } probes[] = {{1, 1, 0}, {2.5f, 1.25f, 26.565f}, {3.5f, 1.75f, 26.565f}, {4.5f, 2.5f, 45}, {6, 3, 0}};
    for (const Probe& p : probes) {
        auto hit = Physics2D(*e).Raycast({p.x, 5}, {0, -1}, 10, ground);
        ASSERT_TRUE(hit) << p.x;
        EXPECT_NEAR(hit.point.y, p.surface, 1e-3f) << p.x;
        EXPECT_NEAR(std::acos(hit.normal.y) * kRad2Deg, p.angle, 0.01f) << p.x;
    }
    // A body held in x with heavy gravity stands still on the slope; let go, it slides down.
    GameObject* box = e.scene().CreateObject("Box");
    box->transform.setPosition({3, 2.2f});
    box->AddComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
    auto* rb = box->AddComponent<Rigidbody2D>();
    rb->setConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    // The strong pull presses the box hard into the slope, whose contacts push it sideways. The
    // comparison below is exact because a frozen axis must not give at all.
    rb->setGravityScale(100);
    e.frames(60);
    EXPECT_EQ(box->transform.position().x, 3.0f);
    rb->setConstraints(RigidbodyConstraints2D::FreezeRotation);
    rb->setGravityScale(5);
    e.frames(60);
    // The slope's foot is at x 2, so the box has to slide all the way down and on to the flat
    // ground.
    EXPECT_LT(box->transform.position().x, 2.0f);
}
