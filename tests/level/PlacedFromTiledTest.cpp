/*
 * Checks that what a Tiled map says about its objects reaches the components of the loaded scene.
 * A scratch data folder is put together from links to the shipped data and one rewritten level 1
 * map, and the ordinary scene loading then runs on it. Positions are written in pixels with y
 * growing downwards and read back in units with y growing upwards; across, 128 pixels make one
 * unit. Objects point to each other by their map ids, so an id used in a reference must belong to
 * an object in the same list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/TileMap.hpp"
#include "game/core/GameManager.hpp"
#include "game/level/BreakingBlock.hpp"
#include "game/level/CirclePlatform.hpp"
#include "game/level/HorizontalPlatform.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/level/VerticalPlatform.hpp"
#include "game/level/WoodenSpikes.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The shipped data with one map of our own: level 1's ground (its floor's top
// at y = 1920 px, 5 units up) and the objects below placed on it.
struct MapData {
    // The engine reads from this folder, so a MapData has to outlive the engine that was given its
    // path.
    test::TempDir dir;
    explicit MapData(const json& objects, const json& extraLayer) {
        fs::path data = TAMBERLO_DATA_DIR;
        // Everything but levels is only linked. That folder is made for real further down, since
        // writing through a link would change the shipped map.
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), dir.path() / e.path().filename());
        // The loop above makes directory links for plain files too. These three are linked again
        // as files, which matters on systems that tell the two kinds apart; the remove takes away
        // the link, not its target.
        for (const char* f : {"layers.json", "sorting_layers.json", "settings.json"}) {
            fs::remove(dir.path() / f);
            fs::create_symlink(data / f, dir.path() / f);
        }
        std::ifstream in(data / "levels/Level_1.tmj");
        json map = json::parse(in);
        // Replaces the whole list, so nothing that level 1 itself places can be found by the
        // searches in the test.
        for (auto& layer : map["layers"])
            if (layer["type"] == "objectgroup") layer["objects"] = objects;
        if (!extraLayer.is_null()) map["layers"].push_back(extraLayer);
        fs::create_directory(dir.path() / "levels");
        dir.write("levels/Level_1.tmj", map.dump(1));
    }
};

// Builds a point object in Tiled's own form, with x and y in pixels. The name is the type and the
// id joined, such as Hero1, and the properties key is left out when there are none.
json object(int id, const char* type, double x, double y, json props = json::array()) {
    json o = {{"id", id}, {"name", std::string(type) + std::to_string(id)}, {"type", type}, {"x", x}, {"y", y},
              {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true}};
    if (!props.empty()) o["properties"] = props;
    return o;
}
json point(int id, double x, double y) {
    json o = object(id, "", x, y);
    o["name"] = "Mark" + std::to_string(id);
    return o;
}
// The points are offsets from x and y, not map positions: an offset of -1024 from 2048 lies at
// 1024. The point mark is removed because the object now has a shape.
json polyline(int id, double x, double y, json pts) {
    json o = point(id, x, y);
    o.erase("point");
    o["polyline"] = pts;
    return o;
}
// The value is the id of another object in the map, which is how a platform names its marks or its
// centre.
json ref(const char* name, int id) { return {{"name", name}, {"type", "object"}, {"value", id}}; }
json number(const char* name, double v) { return {{"name", name}, {"type", "float"}, {"value", v}}; }

}  // namespace

TEST(PlacedFromTiled, MarksCentresAndTimesComeFromTheMap) {
    json objects = json::array({
        object(1, "Hero", 384, 1920),
        // A horizontal platform whose marks are one line drawn right to left.
        polyline(2, 2048, 1600, json::array({{{"x", 0}, {"y", 0}}, {{"x", -1024}, {"y", 0}}})),
        object(3, "HorizontalPlatform", 1536, 1600, json::array({ref("marks", 2), number("speed", 3)})),
        // A lift with its marks as two points.
        point(4, 2560, 1024), point(5, 2560, 1792),
        object(6, "VerticalPlatform", 2560, 1536, json::array({ref("posA", 4), ref("posB", 5)})),
        // A circling platform round a point, a spiked platform and a breaking block with their times.
        point(7, 3200, 1280),
        object(8, "CirclePlatform", 3200, 1536,
               json::array({ref("rotationCenter", 7), number("rotationRadius", 2), number("angularSpeed", 1)})),
        object(9, "WoodenSpikesPlatform", 1280, 1920, json::array({number("Spikes:WoodenSpikes.spikeChangeTimeSec", 3)})),
        object(10, "BreakingBlock", 896, 1216, json::array({number("Block:BreakingBlock.breakTimeSec", 2.5)})),
    });
    // A secret area's cover: two solid cells of its own layer.
    json cells = json::array();
    const int w = 84, h = 18;  // level 1's size
    for (int i = 0; i < w * h; ++i) cells.push_back(0);
    // Cells are stored row after row, so row 10, column 6 is at 10 * 84 + 6 = 846, and its right
    // neighbour at 847.
    cells[size_t(10 * w + 6)] = 1;
    cells[size_t(10 * w + 7)] = 1;
    json cover = {{"id", 9}, {"name", "SecretArea"}, {"type", "tilelayer"}, {"class", "SecretAreaTileMap"},
                  {"width", w}, {"height", h}, {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}, {"data", cells},
                  {"properties", json::array({{{"name", "solid"}, {"type", "bool"}, {"value", true}},
                                              {{"name", "layer"}, {"type", "string"}, {"value", "SecretArea"}}})}};
    MapData data(objects, cover);
    test::TestEngine e(data.dir.path());
    GameManager::Reset();
    e->loadSceneNow("Level_1");
    e.frames(1);
    auto& s = e.scene();

    auto* across = s.FindObjectOfType<game::HorizontalPlatform>();
    ASSERT_NE(across, nullptr);
    ASSERT_TRUE(across->posA && across->posB);
    EXPECT_NEAR(across->posA->transform.position().x, 8, 1e-3f);  // the line's left end is the left mark
    EXPECT_NEAR(across->posB->transform.position().x, 16, 1e-3f);
    EXPECT_FLOAT_EQ(across->speed, 3);

    auto* lift = s.FindObjectOfType<game::VerticalPlatform>();
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(lift->posA && lift->posB);
    // Map y grows downwards, so the mark at 1024 px is the higher one in the world even though its
    // number is smaller than 1792.
    EXPECT_GT(lift->posA->transform.position().y, lift->posB->transform.position().y);

    auto* circle = s.FindObjectOfType<game::CirclePlatform>();
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(circle->rotationCenter);
    EXPECT_NEAR(circle->rotationCenter->transform.position().x, 25, 1e-3f);
    // One second of circling. It was drawn 256 px from its centre, which is already 2 units, so
    // the check is that moving keeps that distance.
    e.frames(60);  // it circles its centre at its radius
    EXPECT_NEAR(eng::Vec2::Distance(circle->transform().position().xy(), circle->rotationCenter->transform.position().xy()),
                2, 1e-3f);

    // These two times were given under longer property names that spell out the component and its
    // field, unlike the plain speed above.
    EXPECT_FLOAT_EQ(s.FindObjectOfType<game::WoodenSpikes>()->spikeChangeTimeSec, 3);
    EXPECT_FLOAT_EQ(s.FindObjectOfType<game::BreakingBlock>()->breakTimeSec, 2.5f);

    auto* secret = s.FindObjectOfType<game::SecretAreaTileMap>();
    ASSERT_NE(secret, nullptr);
    EXPECT_NE(secret->GetComponent<eng::TileLayer>(), nullptr);
    EXPECT_NE(secret->GetComponent<eng::TilemapCollider2D>(), nullptr);
    // The game state is static and would otherwise carry this level over into the next test.
    GameManager::Reset();
}
