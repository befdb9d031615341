// The showcase scene, built from its Tiled map like a level.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "game/enemies/EnemyBiteHerb.hpp"
#include "game/enemies/EnemyBiteSpikePlant.hpp"
#include "game/enemies/EnemyJumper.hpp"
#include "game/enemies/EnemyLogg.hpp"
#include "game/enemies/EnemyMosquito.hpp"
#include "game/enemies/EnemyOrko.hpp"
#include "game/enemies/EnemyPterodaktil.hpp"
#include "game/enemies/EnemySlimeFly.hpp"
#include "game/enemies/EnemySpider.hpp"
#include "game/enemies/SlimeFlyGround.hpp"
#include "game/enemies/SpiderNet.hpp"
#include "game/player/Player.hpp"
#include "support/TestEngine.hpp"

namespace {
// The count covers what the scene holds at the moment of the call, so calls made before and after
// stepping frames can give different numbers.
template <class T>
size_t countOf(test::TestEngine& e) {
    return e.scene().FindObjectsOfType<T>().size();
}
}  // namespace

// One frame after loading, the scene must hold exactly one of each of the nine kinds and a hero.
// The enemies then run for nine seconds at 60 frames per second, long enough for the spider and
// the slime fly to leave something behind.
TEST(DemoEnemies, ShowsEveryKindAtWorkOnItsStage) {
    test::TestEngine engine;
    engine->loadSceneNow("Demo_Enemies");
    engine.frames(1);
    EXPECT_EQ(countOf<game::EnemyJumper>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemyLogg>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemyOrko>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemySpider>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemyBiteHerb>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemyBiteSpikePlant>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemyMosquito>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemyPterodaktil>(engine), 1u);
    EXPECT_EQ(countOf<game::EnemySlimeFly>(engine), 1u);
    ASSERT_NE(engine.scene().FindObjectOfType<game::Player>(), nullptr);

    // The turning marks are the map's points, not the template's defaults.
    auto* mosquito = engine.scene().FindObjectOfType<game::EnemyMosquito>();
    // Stops the test if either mark is unset, because the next lines read through both pointers.
    ASSERT_TRUE(mosquito->posA && mosquito->posB);
    EXPECT_EQ(mosquito->posA->name, "EnemyMosquito1.posA");
    EXPECT_FLOAT_EQ(mosquito->posA->transform.position().x, 13.5f);
    EXPECT_FLOAT_EQ(mosquito->posB->transform.position().x, 32.5f);

    // Both start beyond the marks at 13.5 and 32.5, so the first sample replaces them.
    float minX = 100, maxX = -100;
    for (int i = 0; i < 60 * 9; ++i) {
        engine.frames(1);
        const float x = mosquito->transform().position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    // A flyer turns after it has passed its mark, so 0.2 units of overshoot are allowed on either
    // side.
    EXPECT_GT(minX, 13.3f);
    EXPECT_LT(maxX, 32.7f);
    // At least one is asked for, since nets and puddles run out and the number alive on the last
    // frame depends on timing.
    EXPECT_GE(countOf<game::SpiderNet>(engine), 1u);
    EXPECT_GE(countOf<game::SlimeFlyGround>(engine), 1u);
}

// A designer's map: tuning set as custom properties, a flyer's marks as points.
TEST(DemoEnemies, AMapTunesItsEnemiesByTheirProperties) {
    namespace fs = std::filesystem;
    // A private data folder links to every shipped entry except "scenes", so the map written below
    // lands in a real folder here and not in the shipped one. It is declared before the engine and
    // therefore outlives it.
    test::TempDir data;
    for (const auto& entry : fs::directory_iterator(TAMBERLO_DATA_DIR))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), data.path() / entry.path().filename());
    // A Tiled point object: no size, and an empty type that the log and the fly overwrite with the
    // kind to build.
    auto point = [](int id, const char* name, double x, double y) {
        return nlohmann::json{{"id", id}, {"name", name}, {"type", ""}, {"x", x}, {"y", y}, {"width", 0},
                              {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true}};
    };
    auto log = point(1, "Log", 256, 1152);
    log["type"] = "EnemyLogg";
    // The part after the colon names the component and its field. The outer braces make an array
    // with one object for each property.
    log["properties"] = {{{"name", "Enemy:EnemyLogg.speed"}, {"type", "float"}, {"value", 3.5}}};
    auto fly = point(4, "Fly", 640, 512);
    fly["type"] = "EnemyMosquito";
    // An "object" property holds the id of another map object: 2 is Left and 3 is Right.
    fly["properties"] = {{{"name", "Patrol/Enemy:EnemyMosquito.posA"}, {"type", "object"}, {"value", 2}},
                         {{"name", "Patrol/Enemy:EnemyMosquito.posB"}, {"type", "object"}, {"value", 3}},
                         {{"name", "Patrol/Enemy:EnemyMosquito.speed"}, {"type", "float"}, {"value", 1.25}}};
    const nlohmann::json map = {
        {"type", "map"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"infinite", false},
        {"width", 12}, {"height", 10}, {"tilewidth", 128}, {"tileheight", 128}, {"tilesets", nlohmann::json::array()},
        {"layers",
         {{{"id", 1}, {"name", "Objects"}, {"type", "objectgroup"}, {"x", 0}, {"y", 0}, {"visible", true},
           {"opacity", 1},
           {"objects", {log, point(2, "Left", 256, 512), point(3, "Right", 1280, 512), fly}}}}}};
    data.write("scenes/Tuned.tmj", map.dump());

    test::TestEngine engine(data.path());
    engine->loadSceneNow("Tuned");
    engine.frames(1);
    auto* logg = engine.scene().FindObjectOfType<game::EnemyLogg>();
    ASSERT_NE(logg, nullptr);
    EXPECT_FLOAT_EQ(logg->speed, 3.5f);
    auto* mosquito = engine.scene().FindObjectOfType<game::EnemyMosquito>();
    ASSERT_NE(mosquito, nullptr);
    EXPECT_FLOAT_EQ(mosquito->speed, 1.25f);
    ASSERT_TRUE(mosquito->posA && mosquito->posB);
    // Pixels divide by the 128 pixel tile: 256 / 128 = 2 and 1280 / 128 = 10.
    EXPECT_FLOAT_EQ(mosquito->posA->transform.position().x, 2);
    EXPECT_FLOAT_EQ(mosquito->posB->transform.position().x, 10);
    // Tiled measures y downwards from the top, the scene upwards from the bottom: (10 * 128 - 512)
    // / 128 = 6.
    EXPECT_FLOAT_EQ(mosquito->transform().position().y, 6);
}
