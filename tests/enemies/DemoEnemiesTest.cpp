// The showcase scene, built from its Tiled map like a level.
#include <gtest/gtest.h>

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
template <class T>
size_t countOf(test::TestEngine& e) {
    return e.scene().FindObjectsOfType<T>().size();
}
}  // namespace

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
    ASSERT_TRUE(mosquito->posA && mosquito->posB);
    EXPECT_EQ(mosquito->posA->name, "EnemyMosquito1.posA");
    EXPECT_FLOAT_EQ(mosquito->posA->transform.position().x, 13.5f);
    EXPECT_FLOAT_EQ(mosquito->posB->transform.position().x, 32.5f);

    float minX = 100, maxX = -100;
    for (int i = 0; i < 60 * 9; ++i) {
        engine.frames(1);
        const float x = mosquito->transform().position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_GT(minX, 13.3f);
    EXPECT_LT(maxX, 32.7f);
    EXPECT_GE(countOf<game::SpiderNet>(engine), 1u);
    EXPECT_GE(countOf<game::SlimeFlyGround>(engine), 1u);
}
