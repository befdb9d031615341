/*
 * Plays one level through the test engine in two stretches, 60 frames at rest and then 120 after a
 * press to the right. The checks between them also record the walkers' heights, which the last
 * loop compares against, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/player/BackgroundParalax.hpp"
#include "game/player/FollowPlayer.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "support/TestEngine.hpp"

// The first level with walkers: the hero lands, the camera keeps the view
// inside the map, and the walkers patrol without leaving their ground.
TEST(TestLevel, LoadsAndPlays) {
    test::TestEngine e;
    e->loadSceneNow("Level_2");
    // Gives the hero time to land before isOnGround is read.
    e.frames(60);
    auto* hero = game::Player::Instance;
    ASSERT_NE(hero, nullptr);
    auto* pc = hero->GetComponent<game::PlayerController>();
    EXPECT_TRUE(pc->isOnGround);
    auto* cam = e.scene().FindObjectOfType<game::FollowPlayer>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->player.get(), &hero->gameObject());
    auto* camera = cam->GetComponent<eng::Camera>();
    const float halfWidth = camera->orthographicSize * camera->aspect();
    // The limits apply to the camera's centre: half a view from zero puts the view's edge at zero,
    // so size 5 at aspect 1.6 gives x 8 and y 5.
    EXPECT_NEAR(cam->minCameraPos.x, halfWidth, 1e-3);
    EXPECT_NEAR(cam->minCameraPos.y, camera->orthographicSize, 1e-3);
    EXPECT_GE(cam->transform().position().x, cam->minCameraPos.x - 1e-3f);
    auto* backdrop = cam->GetComponent<game::BackgroundParalax>();
    ASSERT_EQ(backdrop->levels.size(), 3u);
    for (auto& layer : backdrop->levels) EXPECT_GE(layer->transform.childCount(), 2);
    const auto walkers = e.scene().FindObjectsOfType<game::EnemyBase>();
    EXPECT_EQ(walkers.size(), 5u);
    // Shares its index with walkers.
    std::vector<float> startY;
    for (auto* w : walkers) startY.push_back(w->transform().position().y);
    pc->RightPressed();
    e.frames(120);
    EXPECT_GT(hero->transform().position().x, 8);
    // Strictly greater, unlike the check at rest: the camera must have left its limit.
    EXPECT_GT(cam->transform().position().x, cam->minCameraPos.x);
    for (size_t i = 0; i < walkers.size(); ++i) {
        if (!walkers[i]->gameObject().activeInHierarchy()) continue;
        // Only a drop fails: from 2.0, a height of 1.5 or less.
        EXPECT_GT(walkers[i]->transform().position().y, startY[i] - 0.5f) << walkers[i]->gameObject().name;
    }
}
