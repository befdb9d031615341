// What every kind of ground and flying enemy shares: freezing stops it, and
// a bubble either traps it (and the hero collects it) or bursts on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/enemies/EnemyBiteHerb.hpp"
#include "game/enemies/EnemyFlyer.hpp"
#include "game/enemies/EnemyJumper.hpp"
#include "game/enemies/EnemyLogg.hpp"
#include "game/enemies/EnemyOrko.hpp"
#include "game/enemies/EnemySpider.hpp"
#include "tests/enemies/EnemyKindsWorld.hpp"

using namespace enemytest;

namespace {
// A countdown or flag that moves on only while the enemy runs.
using Clock = std::function<float(game::Enemy&)>;
// Turns a reader for one enemy class into a Clock that takes the base class, so different kinds
// fit in one table.
template <class T, class F>
Clock clockOf(F f) {
    // The cast to a reference throws if the prefab holds another kind, so a wrong table row fails
    // instead of reading the wrong object.
    return [f](game::Enemy& e) { return f(dynamic_cast<T&>(e)); };
}
}  // namespace

// Takes the kind's clock at the moment of freezing, expects the same value two seconds later, and
// a different one half a second after the thaw.
TEST(EnemyKinds, FreezingStopsEachGroundKind) {
    struct Case {
        const char* prefab;
        Clock clock;
    } cases[] = {
        {"prefabs/enemies/EnemyJumper.json", clockOf<game::EnemyJumper>([](auto& j) { return j.currentIdleTime; })},
        {"prefabs/enemies/EnemyLogg.json", clockOf<game::EnemyLogg>([](auto& l) { return l.runSeconds; })},
        {"prefabs/enemies/EnemyOrko.json", clockOf<game::EnemyOrko>([](auto& o) { return o.fireAfterSeconds; })},
        {"prefabs/enemies/EnemySpider.json",
         clockOf<game::EnemySpider>([](auto& s) { return s.currentSpiderTime; })},
        {"prefabs/enemies/EnemyBiteHerb.json",
         clockOf<game::EnemyBiteHerb>([](auto& h) { return h.isAttacking ? 1.0f : 0.0f; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        KindsWorld w;
        w.flatGround();
        // A bare tagged object is enough here. It starts 15 units away, so the herb is not
        // provoked before the freeze.
        eng::GameObject* hero = w.scene().CreateObject("Hero");  // what the herb watches
        hero->tag = "Player";
        hero->transform.setPosition({-15, 0, 0});
        auto* e = w.placeEnemy<game::Enemy>(c.prefab, {0, 0.01f});
        w.seconds(0.5f);
        w.freezeAll();
        // No frame runs between the freeze and this reading, so any later difference means that
        // the clock moved while frozen.
        const float clock = c.clock(*e);
        // Puts the hero one unit from the enemy during the freeze. The herb must not start its
        // attack now, but has a reason to do so once unfrozen, which is what changes its clock.
        hero->transform.setPosition({e->transform().position().x + 1, 0, 0});
        // The first second lets a moving body slide to rest; the position is sampled after it and
        // must then hold for another second.
        w.seconds(1);
        auto* rb = e->GetComponent<eng::Rigidbody2D>();
        // Not every kind need have a body on the enemy's own object, so the velocity check is
        // skipped without one.
        if (rb) {
            EXPECT_NEAR(rb->velocity().x, 0, 1e-3);  // the ground's friction brought it to rest
        }
        const eng::Vec3 at = e->transform().position();
        w.seconds(1);
        // Compared exactly, because even one tick of the countdown would break the freeze.
        EXPECT_EQ(c.clock(*e), clock);
        EXPECT_NEAR(e->transform().position().x, at.x, 1e-3);
        w.unfreezeAll();
        w.seconds(0.5f);
        EXPECT_NE(c.clock(*e), clock);
    }
}

// Follows a capture from start to end: the shot hits, the enemy is switched off, a bubble shows
// its picture, and the hero's touch removes both the bubble and the enemy's root.
TEST(EnemyKinds, EachCatchableKindIsTrappedShownInTheBubbleAndCollected) {
    struct Case {
        const char* prefab;
        eng::Vec2 at;
    } cases[] = {
        {"prefabs/enemies/EnemyJumper.json", {4, 0.01f}},   {"prefabs/enemies/EnemyLogg.json", {4, 0.01f}},
        {"prefabs/enemies/EnemyOrko.json", {4, 0.01f}},     {"prefabs/enemies/EnemySpider.json", {4, 0.01f}},
        {"prefabs/enemies/EnemyMosquito.json", {4, 3}},     {"prefabs/enemies/EnemyPterodaktil.json", {4, 3}},
        {"prefabs/enemies/EnemySlimeFly.json", {4, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        KindsWorld w;
        w.flatGround();
        eng::Ref<eng::GameObject> root = w.place(c.prefab, c.at);
        auto* e = root->GetComponentInChildren<game::Enemy>();
        w.frames(2);
        ASSERT_TRUE(e->catchable);
        ASSERT_TRUE(e->trappedSprite);
        // Fired from x = 0 towards the enemy at x = 4, and 0.4 above the enemy's origin: 0.41 for
        // the ground kinds, 3.4 for the flyers.
        eng::Ref<eng::GameObject> shot = &w.shoot({0, c.at.y + 0.4f}, 1)->gameObject();
        // With speed 8 and range 8 a shot lasts about 60 frames even if it hits nothing, so its
        // end alone proves no hit. The inactive enemy and the filled bubble below do.
        for (int i = 0; i < 90 && shot; ++i) w.frames(1);
        EXPECT_FALSE(shot);
        EXPECT_FALSE(e->gameObject().activeSelf());
        auto* hold = w.scene().FindObjectOfType<game::EnemyInBubble>();
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->enemyInBubble.get(), e);
        eng::Transform* picture = hold->transform().Find("Trapped");
        ASSERT_NE(picture, nullptr);
        auto* drawn = picture->gameObject().GetComponent<eng::SpriteRenderer>();
        EXPECT_EQ(drawn->sprite, e->trappedSprite);
        // The sprite's own size times the picture's scale gives the drawn size. The longer side
        // has to fit, with a small margin for rounding.
        const eng::Vec2 size = drawn->localSize() * picture->localScale().x;
        EXPECT_LE(std::max(size.x, size.y), hold->trappedFitSize + 1e-4f);  // inside the bubble

        eng::Ref<eng::GameObject> bubble = &hold->gameObject();
        const eng::Vec3 p = hold->transform().position();
        // Placed 0.8 below the bubble's centre, near enough for the hero to touch it.
        w.spawnHero({p.x, p.y - 0.8f});
        w.frames(10);
        EXPECT_FALSE(bubble);
        EXPECT_FALSE(root);  // the enemy's whole container goes with it
    }
}

// A shot at an enemy with catchable off must vanish, leave the enemy active and create no capture
// bubble. The log is in both this test and the capture test, since its answer depends on its
// state.
TEST(EnemyKinds, ABubbleBurstsOnThoseThatCannotBeCaught) {
    struct Case {
        const char* prefab;
        bool lookUp;  // a log standing to look up
    } cases[] = {
        {"prefabs/enemies/EnemyBiteHerb.json", false},
        {"prefabs/enemies/EnemyBiteSpikePlant.json", false},
        {"prefabs/enemies/EnemyLogg.json", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        KindsWorld w;
        w.flatGround();
        auto* e = w.placeEnemy<game::Enemy>(c.prefab, {4, 0.01f});
        w.frames(1);
        if (c.lookUp) {
            // 0.01 s is shorter than one frame at 60 per second (about 0.017 s), so the run ends
            // on the next update and the log stands up.
            dynamic_cast<game::EnemyLogg&>(*e).runSeconds = 0.01f;
            w.frames(2);
        }
        // Checked after the state change, as the rest of the test means nothing for an enemy that
        // can be caught.
        ASSERT_FALSE(e->catchable);
        eng::Ref<eng::GameObject> shot = &w.shoot({0, 0.4f}, 1)->gameObject();
        for (int i = 0; i < 90 && shot; ++i) w.frames(1);
        EXPECT_FALSE(shot);
        EXPECT_TRUE(e->gameObject().activeSelf());
        EXPECT_EQ(w.scene().FindObjectOfType<game::EnemyInBubble>(), nullptr);
    }
}

// Enemies and what they leave behind play their own sounds, only while the
// effects are switched on.
TEST(EnemyKinds, OwnSoundsFollowTheEffectsSwitch) {
    struct Case {
        const char* prefab;
        const char* clip;
        // How long to wait for the sound. The jumper gets three seconds because it idles before it
        // jumps; the others sound as they appear.
        float seconds;
    } cases[] = {
        {"prefabs/enemies/EnemyJumper.json", "enemyJump", 3},
        {"prefabs/enemies/SpiderNet.json", "spiderNet", 0.2f},
        {"prefabs/enemies/SlimeFlyGround.json", "slimePuddle", 0.2f},
        {"prefabs/enemies/OrkoBone.json", "boneFly", 0.2f},
    };
    // The switch is static and outlives each world, so its value is kept here and put back at the
    // end for the tests that follow.
    const bool was = GameManager::Audio::isMusicOn;
    for (const auto& c : cases)
        for (bool on : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.prefab << (on ? " effects on" : " effects off"));
            KindsWorld w;
            w.flatGround();
            w.standingHero({-10, 0.01f});
            GameManager::Audio::isMusicOn = on;  // after the game has read its settings
            // The null device keeps a record of the clips played, which lets the test check sound
            // without hearing it.
            auto* device = eng::AudioSystem::of(*w.engine)->nullDevice();
            ASSERT_NE(device, nullptr);
            // Drops what was recorded during set-up, so a match below comes from after the prefab
            // was placed.
            device->clearRecords();
            w.place(c.prefab, {0, 0.01f});
            w.seconds(c.seconds);
            const bool played = std::any_of(device->records().begin(), device->records().end(),
                                            [&](const eng::AudioRecord& r) { return r.clip == c.clip; });
            // Checks both directions: the clip must be there with effects on and absent with them
            // off.
            EXPECT_EQ(played, on);
        }
    GameManager::Audio::isMusicOn = was;
}
