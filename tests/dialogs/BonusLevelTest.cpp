// The shipped bonus level: it loads with the shared level parts, the hero
// lands inside it and cannot leave, and it is full of coins.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "game/core/GameManager.hpp"
#include "game/level/Coin.hpp"
#include "game/player/Player.hpp"
#include "support/TestEngine.hpp"

TEST(BonusLevel1, LoadsWithCoinsAndKeepsTheHeroOnItsGround) {
    GameManager::Reset();
    GameManager::Level::level = 1;
    GameManager::Level::isBonus = true;
    GameManager::Level::levelTime = 30;
    test::TestEngine e;
    e->loadSceneNow("Bonus_Level_1");
    e.frames(120);
    game::Player* hero = game::Player::Instance;
    ASSERT_TRUE(hero);
    EXPECT_GE(e.scene().FindObjectsOfType<game::Coin>().size(), 60u);
    // The ground's top is 3 units above the map's bottom edge.
    EXPECT_NEAR(hero->transform().position().y, 3, 0.2);
    float startX = hero->transform().position().x;
    EXPECT_GT(startX, 1);
    // Walls at both ends: the hero stays inside the map.
    EXPECT_LT(startX, 47);
}
