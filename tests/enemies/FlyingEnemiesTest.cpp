/*
 * Checks what the three flyers share, then follows the slime fly's drops from the air to the
 * ground and on to the hero. Flyers run between two marks that flyerBetween() moves into place,
 * and freezing must hold them in mid-air. A drop becomes a puddle on ground or vanishes after a
 * set fall. Puddles, alone or together with a spider's net, change the hero's speed and canJump,
 * and both must return to normal once nothing holds him.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/EnemyMosquito.hpp"
#include "game/enemies/EnemyPterodaktil.hpp"
#include "game/enemies/EnemySlimeFly.hpp"
#include "game/enemies/SlimeFire.hpp"
#include "game/enemies/SlimeFlyGround.hpp"
#include "game/enemies/SpiderNet.hpp"
#include "tests/enemies/EnemyKindsWorld.hpp"

using namespace enemytest;
using game::EnemyFlyer;

namespace {
// The order matters: the slime fly test takes index 2 and casts the result to EnemySlimeFly.
constexpr const char* kFlyers[] = {"prefabs/enemies/EnemyMosquito.json", "prefabs/enemies/EnemyPterodaktil.json",
                                   "prefabs/enemies/EnemySlimeFly.json"};
constexpr const char* kDrop = "prefabs/enemies/SlimeFire.json";
constexpr const char* kPuddle = "prefabs/enemies/SlimeFlyGround.json";

// A flyer at `at` with its marks moved to x = a and x = b at its height.
EnemyFlyer* flyerBetween(KindsWorld& w, const char* prefab, eng::Vec2 at, float a, float b) {
    auto* f = w.placeEnemy<EnemyFlyer>(prefab, at);
    // Marks are set as world positions after placing, at the flyer's own height, so that it flies
    // level.
    f->posA->transform.setPosition({a, at.y, 0});
    f->posB->transform.setPosition({b, at.y, 0});
    return f;
}
}  // namespace

// Starts midway between marks at 0 and 10 and watches one full trip: left past 0, right past 10,
// then the second turn. The height must stay at 5 throughout.
TEST(Flyers, FlyLeftFirstAndTurnOncePastEachMark) {
    for (const char* prefab : kFlyers) {
        SCOPED_TRACE(prefab);
        KindsWorld w;
        EnemyFlyer* f = flyerBetween(w, prefab, {5, 5}, 0, 10);
        w.frames(1);
        EXPECT_TRUE(f->catchable);
        EXPECT_TRUE(f->destroyParent);
        EXPECT_LT(f->rb->velocity().x, 0);
        EXPECT_NEAR(f->transform().eulerAngles().y, 0, 0.5f);  // drawn facing left
        float minX = 5, maxX = 5;
        bool turnedRight = false, faced = false, turnedBack = false;
        // Stops at the second turn; twelve seconds is the limit for a flyer that never gets there.
        for (int i = 0; i < 60 * 12 && !turnedBack; ++i) {
            w.frames(1);
            const float x = f->transform().position().x;
            minX = std::min(minX, x);
            // Catches the first frame after the turn. The sprite is drawn facing left, so flying
            // right must show as a turn of 180 degrees about y in that same frame.
            if (!turnedRight && f->moveRight) {
                turnedRight = true;
                EXPECT_LT(x, 0.1f);
                faced = std::fabs(f->transform().eulerAngles().y - 180) < 0.5f;
            }
            if (turnedRight) maxX = std::max(maxX, x);
            if (turnedRight && !f->moveRight) {
                turnedBack = true;
                EXPECT_GT(x, 10);
                EXPECT_NEAR(f->transform().eulerAngles().y, 0, 0.5f);
            }
            EXPECT_NEAR(f->transform().position().y, 5, 1e-4);
        }
        EXPECT_TRUE(turnedRight);
        EXPECT_TRUE(faced);
        EXPECT_TRUE(turnedBack);
        // The turn comes after the mark, but by less than 0.1: the lowest x lies between -0.1 and
        // 0, the highest between 10 and 10.1.
        EXPECT_GT(minX, -0.1f);
        EXPECT_LT(minX, 0);
        EXPECT_GT(maxX, 10);
        EXPECT_LT(maxX, 10.1f);
    }
}

TEST(Flyers, FrozenInMidAirHangsStillUntilUnfrozen) {
    for (const char* prefab : kFlyers) {
        SCOPED_TRACE(prefab);
        KindsWorld w;
        EnemyFlyer* f = flyerBetween(w, prefab, {5, 5}, 0, 10);
        w.seconds(0.5f);
        w.freezeAll();
        // Gives the freeze one frame to take hold before the position is sampled.
        w.frames(1);
        const eng::Vec3 at = f->transform().position();
        w.seconds(2);
        // Compared exactly: a flyer has no ground to rest on, so neither gravity nor leftover
        // speed may move it at all.
        EXPECT_EQ(f->transform().position().x, at.x);
        EXPECT_EQ(f->transform().position().y, at.y);
        w.unfreezeAll();
        w.seconds(0.5f);
        // It goes on to the left, the way it was flying before the freeze.
        EXPECT_LT(f->transform().position().x, at.x - 0.5f);
    }
}

TEST(SlimeFly, DropsSlimeAtItsIntervalFromItsDropPoint) {
    KindsWorld w;
    auto* fly = static_cast<game::EnemySlimeFly*>(flyerBetween(w, kFlyers[2], {5, 5}, 0, 10));
    // One drop a second, so there is none at 0.9 s, one at 1.1 s and a second by 2.1 s.
    fly->slimeFireTime = 1;
    w.seconds(0.9f);
    EXPECT_EQ(w.count<game::SlimeFire>(), 0);
    w.seconds(0.2f);
    auto drops = w.scene().FindObjectsOfType<game::SlimeFire>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_LT(drops[0]->transform().position().y, 5);
    w.seconds(1);
    EXPECT_EQ(w.count<game::SlimeFire>(), 2);
    // Frozen, it drops nothing.
    w.freezeAll();
    // The countdown itself must stand still, so the fly resumes with the time it had left instead
    // of dropping at once.
    const float left = fly->currentSlimeFireTime;
    w.seconds(2);
    EXPECT_EQ(fly->currentSlimeFireTime, left);
}

// Only the ground turns a drop into a puddle; anything else it falls through.
TEST(SlimeDrop, BecomesAPuddleOnlyOnGround) {
    struct Case {
        const char* below;
        bool puddle;
    } cases[] = {{"Ground", true}, {"Default", false}, {"Platform", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        KindsWorld w;
        w.standingHero({-10, 0.01f});
        eng::GameObject* floor = w.scene().CreateObject("Floor");
        floor->layer = eng::Layers::NameToLayer(c.below);
        // A box one unit high centred at -0.5 has its top at 0 and its bottom at -1.
        floor->transform.setPosition({0, -0.5f, 0});
        floor->AddComponent<eng::BoxCollider2D>()->setSize({4, 1});
        eng::Ref<eng::GameObject> drop = w.place(kDrop, {0, 3});
        w.seconds(1.5f);
        // The drop is used up when it makes a puddle; otherwise it still exists and must be below
        // the box's bottom by now.
        EXPECT_EQ(bool(drop), !c.puddle);
        auto puddles = w.scene().FindObjectsOfType<game::SlimeFlyGround>();
        ASSERT_EQ(puddles.size(), c.puddle ? 1u : 0u);
        if (c.puddle) EXPECT_NEAR(puddles[0]->transform().position().y, 0.16f - 0.6f, 0.1f);
        else EXPECT_LT(drop->transform.position().y, -1);
    }
}

TEST(SlimeDrop, OneFallingDownAPitIsGoneOnceItHasFallenItsDistance) {
    KindsWorld w;
    auto* drop = w.place(kDrop, {0, 3})->GetComponent<game::SlimeFire>();
    // A lower limit than the height of the world, with no floor in the way: the drop still exists
    // after 1.5 s and is gone by 1.8 s, without leaving a puddle.
    drop->maxFallDistance = 5;
    eng::Ref<eng::GameObject> ref = &drop->gameObject();
    w.seconds(1.5f);
    EXPECT_TRUE(ref);
    w.seconds(0.3f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.count<game::SlimeFlyGround>(), 0);
}

namespace {
game::SlimeFlyGround* puddleAt(KindsWorld& w, float x, float lifeTime) {
    // -0.44 is the height at which a drop's puddle lies on ground at 0, as the drop test expects
    // (0.16 - 0.6).
    auto* p = w.place(kPuddle, {x, -0.44f})->GetComponent<game::SlimeFlyGround>();
    p->slimeLifeTime = lifeTime;
    return p;
}
}  // namespace

// He walks right into a puddle centred at x = 2, tries to jump inside it, walks out and jumps
// again. The puddle's life of 30 s keeps it from drying up first.
TEST(SlimePuddle, SlowsTheHeroAndBlocksHisJumpOnlyWhileHeIsInIt) {
    KindsWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    const float normal = w.pc->speed;
    puddleAt(w, 2, 30);
    w.pc->RightPressed();
    w.seconds(0.45f);
    ASSERT_LT(w.pos().x, 2);
    EXPECT_FLOAT_EQ(w.pc->speed, 1);
    EXPECT_FALSE(w.pc->canJump);
    const float y = w.pos().y;
    // A jump pressed in the puddle must have no effect, so his height may change by no more than
    // 0.05.
    w.pc->JumpPressed();
    w.seconds(0.3f);
    EXPECT_NEAR(w.pos().y, y, 0.05f);
    w.pc->JumpRelease();
    // Walked out of the far side: free at once.
    for (int i = 0; i < 60 * 4 && w.pc->speed != normal; ++i) w.frames(1);
    EXPECT_FLOAT_EQ(w.pc->speed, normal);
    EXPECT_TRUE(w.pc->canJump);
    EXPECT_GT(w.pos().x, 2.6f);
    w.pc->JumpPressed();
    w.seconds(0.2f);
    EXPECT_GT(w.pos().y, y + 0.5f);
}

TEST(SlimePuddle, DryingUpUnderTheHeroLetsHimGo) {
    KindsWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    const float normal = w.pc->speed;
    eng::Ref<eng::GameObject> puddle = &puddleAt(w, 0, 1)->gameObject();
    // He stands still, so his body may be asleep. Waking it lets physics notice the puddle that
    // has appeared around him.
    w.rb().WakeUp();
    w.seconds(0.5f);
    ASSERT_FLOAT_EQ(w.pc->speed, 1);
    // 1.7 s have passed in total, just over the 1 s of life plus 0.6 s of hiding.
    w.seconds(1.2f);  // lifetime and the 0.6 s hide animation
    EXPECT_FALSE(puddle);
    EXPECT_FLOAT_EQ(w.pc->speed, normal);
    EXPECT_TRUE(w.pc->canJump);
}

// Stuck in a net and a puddle at once: the slower hold wins, and stepping
// out of the puddle leaves the net's hold in place.
TEST(SlimePuddle, ANetAndAPuddleTogetherHoldTheHeroUntilBothLetGo) {
    KindsWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    const float normal = w.pc->speed;
    puddleAt(w, 0.8f, 30);
    w.pc->RightPressed();
    w.seconds(0.3f);
    ASSERT_FLOAT_EQ(w.pc->speed, 1);
    // Laid at the hero's current x while the puddle already slows him to 1. The net's 0.1 is lower
    // and must take over.
    auto* net = w.place("prefabs/enemies/SpiderNet.json", {w.pos().x, -0.3f})->GetComponent<game::SpiderNet>();
    net->netLifeTime = 4;
    eng::Ref<eng::GameObject> netRef = &net->gameObject();
    w.seconds(0.2f);
    EXPECT_FLOAT_EQ(w.pc->speed, 0.1f);
    w.pc->RightRelease();
    // Out of the puddle by hand, still in the net's hold.
    w.hero->transform.setPosition({5, 0.01f, 0});
    // The body is moved together with the transform so that physics and scene agree on where he
    // is.
    w.rb().setPosition({5, 0.01f});
    w.seconds(0.5f);
    // He is far from both now, yet the net's hold lasts until the net itself is gone.
    EXPECT_FLOAT_EQ(w.pc->speed, 0.1f);
    EXPECT_FALSE(w.pc->canJump);
    for (int i = 0; i < 60 * 6 && netRef; ++i) w.frames(1);
    EXPECT_FALSE(netRef);
    // He must get his normal speed back, not the 1 that was in force when the net caught him.
    EXPECT_FLOAT_EQ(w.pc->speed, normal);
    EXPECT_TRUE(w.pc->canJump);
}
