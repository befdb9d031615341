#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/GameManager.hpp"
#include "game/enemies/BugBee.hpp"
#include "game/enemies/BugLadyBug.hpp"
#include "game/enemies/BugWorm.hpp"
#include "game/enemies/EnemyCircularSaw.hpp"
#include "game/enemies/EnemyFlameThrower.hpp"
#include "game/enemies/EnemyMace.hpp"
#include "game/enemies/FlameThrowerFire.hpp"
#include "game/enemies/FlyingBugs.hpp"
#include "support/TestEngine.hpp"

using Direction = game::FlameThrowerFire::FireDirection;

// The showcase map builds every hazard and creature with the set-up its
// layout gives (paths as polylines, turns, modes) and they run.
TEST(DemoHazards, PlacesEachHazardAndCreatureAsItsLayoutSetsThemUp) {
    test::TestEngine e;
    GameManager::Reset();
    e->loadSceneNow("Demo_Hazards");
    e.frames(1);
    auto saws = e.scene().FindObjectsOfType<game::EnemyCircularSaw>();
    ASSERT_EQ(saws.size(), 4u);
    std::multiset<std::pair<size_t, int>> modes;  // waypoints, 0 still / 1 loop / 2 line
    for (auto* s : saws) modes.insert({s->waypoints.size(), s->isStatic ? 0 : s->isCircleMoving ? 1 : 2});
    EXPECT_EQ(modes, (std::multiset<std::pair<size_t, int>>{{0, 0}, {4, 1}, {2, 2}, {4, 2}}));
    for (auto* s : saws)
        for (auto& p : s->waypoints) ASSERT_TRUE(p) << s->gameObject().name;

    EXPECT_EQ(e.scene().FindObjectsOfType<game::EnemyFlameThrower>().size(), 3u);
    auto maces = e.scene().FindObjectsOfType<game::EnemyMace>();
    ASSERT_EQ(maces.size(), 2u);
    auto* bee = e.scene().FindObjectOfType<game::BugBee>();
    ASSERT_NE(bee, nullptr);
    EXPECT_EQ(bee->waypoints.size(), 3u);
    auto* butterflies = e.scene().FindObjectOfType<game::FlyingBugs>();
    ASSERT_NE(butterflies, nullptr);
    EXPECT_EQ(butterflies->waypoints.size(), 4u);
    EXPECT_NE(e.scene().FindObjectOfType<game::BugLadyBug>(), nullptr);
    EXPECT_NE(e.scene().FindObjectOfType<game::BugWorm>(), nullptr);

    // Over five and a half seconds the throwers shoot up, down and left, and the maces turn.
    std::set<Direction> shot;
    for (int i = 0; i < 330; ++i) {
        e.frames(1);
        for (auto* f : e.scene().FindObjectsOfType<game::FlameThrowerFire>()) shot.insert(f->fireDirection);
    }
    EXPECT_EQ(shot, (std::set<Direction>{Direction::UP, Direction::LEFT, Direction::DOWN}));
    for (auto* m : maces) EXPECT_NE(m->rotateBody->transform.eulerAngles().z, 0) << m->gameObject().name;
}
