/*
 * Runs the hero and the level's platforms together in real physics and checks how they act on each
 * other: being carried, pushed, hurt, parented and let go again. A moving platform gets its marks
 * or centre right after it is placed and before the first frame is stepped. Tests then let the
 * hero land for a fraction of a second, assert the ground type as proof of contact, and only after
 * that measure. Distances and times are chosen to lie just before and just after the moment in
 * question, so changing a speed in a prefab can move them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/level/CirclePlatform.hpp"
#include "game/level/HorizontalPlatform.hpp"
#include "game/level/SlidePlatform.hpp"
#include "game/level/VerticalPlatform.hpp"
#include "game/level/WoodenSpikes.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "tests/level/LevelWorld.hpp"

using namespace leveltest;
using GT = game::PlayerController::PlayerGroundType;

namespace {

// A bare object that only supplies a position. The scene owns it; platforms refer to it as the end
// of a route or as a centre.
eng::GameObject* mark(LevelWorld& w, eng::Vec2 at) {
    eng::GameObject* o = w.scene().CreateObject("Mark");
    o->transform.setPosition({at.x, at.y, 0});
    return o;
}

// The left mark goes into posA and the right one into posB, both at the platform's own height.
game::HorizontalPlatform* horizontal(LevelWorld& w, eng::Vec2 at, float left, float right) {
    auto* p = w.place("prefabs/level/HorizontalPlatform.json", at)->GetComponent<game::HorizontalPlatform>();
    p->posA = mark(w, {left, at.y});
    p->posB = mark(w, {right, at.y});
    return p;
}

// Ground with a one-cell pit at x 0..2 and a lift above it on its way down,
// whose lowest point brings its top level with the ground.
game::VerticalPlatform* liftInItsPit(LevelWorld& w) {
    // Row 0 has its top at y 0 and is left open between x 0 and 2; row -1 runs on below the gap
    // and gives the pit a floor at y -1.
    std::vector<herotest::Cell> cells;
    herotest::HeroWorld::row(cells, -10, 0, 0);
    herotest::HeroWorld::row(cells, 2, 12, 0);
    herotest::HeroWorld::row(cells, -10, 12, -1);
    w.ground(cells);
    auto* lift = w.place("prefabs/level/VerticalPlatform.json", {1, 4})->GetComponent<game::VerticalPlatform>();
    lift->posA = mark(w, {1, 6});
    lift->posB = mark(w, {1, -0.34f});
    // Starting downwards from y 4 makes it reach the pit within the 3 seconds the shortest test
    // watches.
    lift->moveUp = false;
    return lift;
}

}  // namespace

TEST(HorizontalPlatforms, AWidthTwoPlatformTurnsWhenItsCentrePassesOneShortOfTheRightMark) {
    LevelWorld w;
    game::HorizontalPlatform* p = horizontal(w, {5, 2}, 0, 10);
    float right = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        w.frames(1);
        right = std::max(right, p->transform().position().x);
    }
    EXPECT_NEAR(p->platformWidth, 2, 1e-3f);
    // Half of the width 2 is 1, so the turn belongs at 10 - 1 = 9. At 2 units a second one frame
    // can overshoot by 2/60, about 0.033, and 0.02 is added as slack.
    EXPECT_NEAR(right, 9, 2.0f / 60 + 0.02f);
    // From x 5 it needs 2 of the 5 seconds to reach 9, so by now it has to be well on its way
    // back.
    EXPECT_LT(p->transform().position().x, 9);
}

TEST(HorizontalPlatforms, StandingStillTheHeroRidesAlongWalkingHisOwnSpeedApplies) {
    LevelWorld w;
    // The marks are far apart so that the platform does not turn while the two distances are
    // compared.
    game::HorizontalPlatform* p = horizontal(w, {0, 0}, -20, 20);
    w.spawnHero({0, 0.3f});
    w.seconds(0.5f);
    ASSERT_EQ(w.pc->groundType, GT::PLATFORM_HORIZONTAL);
    ASSERT_TRUE(w.pc->isGroiundedOnPlatform);
    const float heroStart = w.pos().x, platformStart = p->transform().position().x;
    w.seconds(1);
    EXPECT_NEAR(w.pos().x - heroStart, p->transform().position().x - platformStart, 0.05f);
    EXPECT_NEAR(w.pos().x - heroStart, 2, 0.1f);

    w.pc->LeftPressed();  // walking against the platform: his own speed in the world
    w.frames(3);
    // His speed is meant in the world, not relative to the platform: a velocity of speed less the
    // platform's 2 would fail here.
    EXPECT_NEAR(w.rb().velocity().x, -w.pc->speed, 1e-3f);
    w.pc->LeftRelease();
}

TEST(HorizontalPlatforms, ASideTouchSetsNoPlatformStateButItsEndClearsTheGroundType) {
    LevelWorld w;
    w.flatGround();
    // Raised half a unit, it stands in the way of a hero on the ground and offers him its side,
    // not its top.
    auto* p = w.place("prefabs/level/WoodPlatform.json", {3, 0.5f});
    (void)p;
    w.standingHero({0, 0});
    w.pc->RightPressed();
    w.seconds(0.5f);  // pressed against its side
    EXPECT_FALSE(w.pc->isGroiundedOnPlatform);
    EXPECT_EQ(w.pc->groundType, GT::GROUND);
    w.pc->LeftPressed();
    bool cleared = false;
    // The cleared state lasts only until the ground reports again, so it is looked for after each
    // frame; a single look later on would miss it.
    for (int i = 0; i < 10 && !cleared; ++i) {
        w.frames(1);
        cleared = w.pc->groundType == GT::NONE;
    }
    EXPECT_TRUE(cleared);  // until the ground reports itself in the next step
    w.frames(2);
    EXPECT_EQ(w.pc->groundType, GT::GROUND);
}

TEST(VerticalPlatforms, TheLiftCarriesTheHeroUpAndDownWithoutLosingHim) {
    LevelWorld w;
    auto* lift = w.place("prefabs/level/VerticalPlatform.json", {0, 0})->GetComponent<game::VerticalPlatform>();
    lift->posA = mark(w, {0, 4});
    lift->posB = mark(w, {0, -0.5f});
    w.spawnHero({0, 0.3f});
    w.seconds(0.3f);
    ASSERT_EQ(w.pc->groundType, GT::PLATFORM_VERTICAL);
    // The starting values lie outside the route, so the first frame replaces them.
    float top = -100, bottom = 100, worstGap = 0;
    int offGround = 0;
    for (int i = 0; i < 4 * 60; ++i) {  // a whole trip up and down, both turns included
        w.frames(1);
        const float y = lift->transform().position().y;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
        // Hero and lift are compared by their origins, which are level while he stands on it, so
        // the difference is the gap between his feet and its top.
        worstGap = std::max(worstGap, std::fabs(w.pos().y - y));
        offGround += !w.pc->isOnGround;
    }
    EXPECT_GT(top, 3.5f);
    EXPECT_LT(bottom, 0.5f);
    EXPECT_LT(worstGap, 0.1f);
    // Not one frame in the air is allowed, the turns at both ends included, where the lift could
    // leave him behind or throw him up.
    EXPECT_EQ(offGround, 0);
    EXPECT_EQ(w.pc->groundType, GT::PLATFORM_VERTICAL);
}

// The lift sinks into a pit in the ground so its top comes level with the
// ground. A hero who walks into that pit while the lift is up is not pressed
// into the floor when it comes down: it turns back, and he jumps out.
TEST(VerticalPlatforms, ComingDownOntoTheHeroInItsPitTheLiftTurnsBackAndHeJumpsOut) {
    LevelWorld w;
    auto* lift = liftInItsPit(w);
    // The pit's floor is at y -1, so he starts a hair above it, in the middle of the gap from x 0
    // to 2.
    w.standingHero({1, -0.99f});
    ASSERT_LT(w.pos().y, -0.9f);  // in the pit
    float lowest = w.pos().y, liftLowest = 100;
    for (int i = 0; i < 5 * 60; ++i) {  // the lift comes down, turns, and comes down again
        w.frames(1);
        lowest = std::min(lowest, w.pos().y);
        liftLowest = std::min(liftLowest, lift->transform().position().y);
    }
    EXPECT_GT(lowest, -1.05f) << "pressed into the floor";
    EXPECT_GT(liftLowest, -0.2f);  // it never sank through him
    // Out of the pit, the lift no longer meets him and goes all the way down.
    w.pc->RightPressed();
    // The direction is held before the jump so that he leaves the pit sideways; 18 frames keep the
    // jump pressed for 0.3 s.
    w.pc->JumpPressed();
    w.frames(18);
    w.pc->JumpRelease();
    w.seconds(1);
    // The pit ends at x 2, so beyond 2.5 and near y 0 he is standing on the ground and not back on
    // the pit's floor.
    EXPECT_GT(w.pos().x, 2.5f);
    EXPECT_GT(w.pos().y, -0.1f);
    // Forgets the first watch, in which he stopped the lift; otherwise its lowest point would mix
    // with that of the free trip.
    liftLowest = 100;
    for (int i = 0; i < 5 * 60; ++i) {
        w.frames(1);
        liftLowest = std::min(liftLowest, lift->transform().position().y);
    }
    EXPECT_LT(liftLowest, 0.05f);
}

// Waiting at the pit's edge for the lift, he is beside it, not under it: it
// comes all the way down for him to step on.
TEST(VerticalPlatforms, AHeroWaitingAtTheEdgeOfItsPitDoesNotTurnTheLiftBack) {
    // Two distances from the pit's left edge at x 0, so that both a close wait and one farther
    // back are covered.
    for (const float at : {-0.25f, -0.6f}) {
        SCOPED_TRACE("hero at x " + std::to_string(at));
        LevelWorld w;
        auto* lift = liftInItsPit(w);
        w.standingHero({at, 0.01f});
        float liftLowest = 100;
        for (int i = 0; i < 3 * 60; ++i) {
            w.frames(1);
            liftLowest = std::min(liftLowest, lift->transform().position().y);
        }
        EXPECT_LT(liftLowest, 0.05f);
        // He must still be at ground level: a hero who slid into the pit would make the test about
        // something else.
        EXPECT_GT(w.pos().y, -0.05f);
    }
}

TEST(Conveyors, EachPushesItsWayAndStepping0ffGivesTheHeroBackHisSpeed) {
    struct Case {
        const char* prefab;
        GT type;
        float push;  // x velocity standing still
    };
    const Case cases[] = {{"prefabs/level/SlidePlatformLeft.json", GT::PLATFORM_SLIDE_LEFT, -3},
                          {"prefabs/level/SlidePlatformRight.json", GT::PLATFORM_SLIDE_RIGHT, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        LevelWorld w;
        // A floor 3 units lower catches him once he has been carried off the belt.
        w.flatGround(-20, 40, -3);
        w.spawnHero({0, 0.3f});
        // Taken before the belt is placed, so it is his own speed, untouched by any platform.
        const float own = w.pc->speed;
        w.place(c.prefab, {0, 0});
        w.seconds(0.3f);
        ASSERT_EQ(w.pc->groundType, c.type);
        EXPECT_NEAR(w.rb().velocity().x, c.push, 1e-3f);
        EXPECT_NE(w.pc->speed, own);
        w.seconds(1);  // carried off the end, he falls to the floor below
        // Compared exactly, since the old value has to come back as it was; a small error would
        // add up over many belts.
        EXPECT_EQ(w.pc->speed, own);
        EXPECT_NE(w.pc->groundType, c.type);
        EXPECT_FALSE(w.pc->isGroiundedOnPlatform);
    }
}

TEST(SteppingAcross, FromOnePlatformStraightOntoTheNextKeepsTheSecondOnesRule) {
    LevelWorld w;
    w.place("prefabs/level/WoodPlatform.json", {0, 0});
    w.place("prefabs/level/SlidePlatformRight.json", {2.5f, 0});
    w.spawnHero({0, 0.3f});
    w.seconds(0.3f);
    ASSERT_EQ(w.pc->groundType, GT::GROUND);
    w.pc->RightPressed();
    for (int i = 0; i < 60 && w.pos().x < 2.5f; ++i) w.frames(1);
    w.frames(3);
    // The touch with the first platform may end after the one with the second has begun. If that
    // ending cleared the state regardless, this would read NONE while he stands on the belt.
    EXPECT_EQ(w.pc->groundType, GT::PLATFORM_SLIDE_RIGHT);
    EXPECT_TRUE(w.pc->isGroiundedOnPlatform);
}

TEST(WoodenPlatforms, EachReportsWhatTheHeroStandsOn) {
    struct Case {
        const char* prefab;
        GT type;
    };
    const Case cases[] = {{"prefabs/level/WoodPlatform.json", GT::GROUND},
                          {"prefabs/level/WoodenSpikesPlatform.json", GT::PLATFORM_WOODEN_SPIKES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        LevelWorld w;
        w.place(c.prefab, {0, 0});
        w.spawnHero({0, 0.3f});
        w.frames(1);
        // Wiped on purpose, so that the value checked below has to come from the platform when he
        // lands.
        w.pc->groundType = GT::NONE;
        w.seconds(0.3f);
        EXPECT_EQ(w.pc->groundType, c.type);
        EXPECT_TRUE(w.pc->isOnGround);
        w.pc->JumpPressed();
        w.seconds(0.3f);
        EXPECT_EQ(w.pc->groundType, GT::NONE);
        EXPECT_FALSE(w.pc->isGroiundedOnPlatform);
    }
}

TEST(WoodenSpikes, TheyRiseAndSinkEveryPeriodAndNoFreezeStopsThem) {
    LevelWorld w;
    eng::GameObject* platform = w.place("prefabs/level/WoodenSpikesPlatform.json", {0, 0});
    auto* spikes = platform->GetComponentInChildren<game::WoodenSpikes>();
    auto* anim = platform->GetComponent<eng::Animator>();
    ASSERT_NE(spikes, nullptr);
    spikes->spikeChangeTimeSec = 2;
    w.frames(1);
    game::Enemy::FreezeAll(w.scene());
    // The sweep does reach the spikes and sets their flag; the timetable below then shows that
    // they keep moving all the same.
    EXPECT_TRUE(spikes->freeze);
    struct Check {
        float at;
        bool up;
        const char* state;
    };
    // With a period of 2 s the changes fall at 2, 4 and 6 s, and each is looked at 0.1 s before
    // and after. Retracted is the state before the first rise; later they rest in
    // WoodenSpikesDown.
    const Check checks[] = {{1.9f, false, "Retracted"},      {2.1f, true, "WoodenSpikesUp"},
                            {3.9f, true, "WoodenSpikesUp"},  {4.1f, false, "WoodenSpikesDown"},
                            {5.9f, false, "WoodenSpikesDown"}, {6.1f, true, "WoodenSpikesUp"}};
    // One frame has already been stepped before the freeze, so the clock does not start at zero.
    float now = 1.0f / 60;
    for (const auto& c : checks) {
        // Steps only the time still missing: (1.9 - 1/60) * 60 gives 113 frames, then 0.2 * 60
        // gives 12. Rounding matters, since a float result just under 12 would be cut to 11 and
        // the checks would drift.
        w.frames(int(std::lround((c.at - now) * 60)));
        now = c.at;
        SCOPED_TRACE(c.at);
        EXPECT_EQ(spikes->isSpikeUp, c.up);
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName(c.state));
    }
}

TEST(WoodenSpikes, RaisedTheyCostTheHeroALifeLoweredNothing) {
    LevelWorld w;
    eng::GameObject* platform = w.place("prefabs/level/WoodenSpikesPlatform.json", {0, 0});
    auto* spikes = platform->GetComponentInChildren<game::WoodenSpikes>();
    spikes->spikeChangeTimeSec = 1;
    w.spawnHero({0, 0.3f});
    Counter lost(game::PlayerEnemyCollision::PlayerLostLife);
    w.seconds(0.9f);
    EXPECT_EQ(lost.count, 0);
    // Now at 1.3 s, 0.3 s after the rise at 1 s: one life is gone, and standing on the raised
    // spikes has not yet cost a second.
    w.seconds(0.4f);
    EXPECT_EQ(lost.count, 1);
}

TEST(CirclePlatforms, TheOrbitIsTheSameAtEveryFrameRateAndHasNoJumpWhereItWraps) {
    const eng::Vec2 centre{3, 4};
    // One second at 30 and at 144 frames a second ends at the same point.
    float a30 = 0, a144 = 0;
    // Both loops turn by 2 radians in all, 30 steps of 2/30 here and 144 steps of 2/144 below, so
    // only rounding may tell the end points apart.
    for (int i = 0; i < 30; ++i) a30 = game::CirclePlatform::Advance(a30, 2, 1.0f / 30);
    for (int i = 0; i < 144; ++i) a144 = game::CirclePlatform::Advance(a144, 2, 1.0f / 144);
    eng::Vec2 p30 = game::CirclePlatform::OrbitPoint(centre, 2, a30);
    eng::Vec2 p144 = game::CirclePlatform::OrbitPoint(centre, 2, a144);
    EXPECT_NEAR(p30.x, p144.x, 1e-3f);
    EXPECT_NEAR(p30.y, p144.y, 1e-3f);
    EXPECT_NEAR(eng::Vec2::Distance(p30, centre), 2, 1e-4f);
    // Stepping over a full turn moves it as far as any other step.
    float a = 2 * std::numbers::pi_v<float> - 0.01f;
    eng::Vec2 before = game::CirclePlatform::OrbitPoint(centre, 2, a);
    // The step is 2/60, about 0.033, from 0.01 below a full turn, so the angle wraps to about
    // 0.023.
    a = game::CirclePlatform::Advance(a, 2, 1.0f / 60);
    eng::Vec2 after = game::CirclePlatform::OrbitPoint(centre, 2, a);
    EXPECT_LT(a, 1.0f);
    // At radius 2 a step of 0.033 radians covers about 0.067 units; the straight distance differs
    // from the arc by far less than the tolerance.
    EXPECT_NEAR(eng::Vec2::Distance(before, after), 2 * 2.0f / 60, 1e-3f);
}

TEST(CirclePlatforms, TheHeroRidesItAndIsSetDownWhenHeLeaves) {
    LevelWorld w;
    eng::GameObject* centre = mark(w, {0, 2});
    auto* p = w.place("prefabs/level/CirclePlatform.json", {0, 0})->GetComponent<game::CirclePlatform>();
    p->rotationCenter = centre;
    p->angularSpeed = 1;
    w.spawnHero({0, 0.3f});  // the platform starts at the bottom of its circle
    w.seconds(0.3f);
    // He is carried by being made a child of the platform, so its movement becomes his.
    ASSERT_EQ(w.hero->transform.parent(), &p->transform());
    EXPECT_TRUE(w.pc->isOnGround);  // he may jump off it again
    w.seconds(1);
    EXPECT_NEAR(w.pos().x, p->transform().position().x, 0.3f);
    EXPECT_GT(w.pos().x, 0.8f);  // carried round
    w.pc->JumpPressed();
    w.seconds(0.3f);
    w.pc->JumpRelease();
    w.seconds(0.3f);
    // Had he stayed a child after the jump, the platform would go on dragging him round from a
    // distance.
    EXPECT_EQ(w.hero->transform.parent(), nullptr);
    EXPECT_FALSE(w.pc->isGroiundedOnPlatform);
}

TEST(ObjectSounds, LoopsPlayOnlyWithTheSoundEffectsOn) {
    const char* prefabs[] = {"prefabs/level/HorizontalPlatform.json", "prefabs/level/VerticalPlatform.json",
                             "prefabs/level/SlidePlatformLeft.json", "prefabs/level/SlidePlatformRight.json",
                             "prefabs/level/Vulcano.json"};
    for (bool effects : {true, false}) {
        for (const char* prefab : prefabs) {
            SCOPED_TRACE(std::string(prefab) + (effects ? " with effects" : " without effects"));
            LevelWorld w;
            // This is the switch the loops obey. It is set before the object is placed, so the
            // source meets it from its very first frame.
            GameManager::Audio::isMusicOn = effects;
            auto* source = w.place(prefab, {0, 0})->GetComponent<eng::AudioSource>();
            ASSERT_NE(source, nullptr);
            w.frames(2);
            EXPECT_EQ(source->isPlaying(), effects);
            int loops = 0;  // not even for an instant before it is stopped
            // A record stays even if the sound is stopped again at once, which isPlaying() alone
            // would not reveal.
            for (const auto& r : eng::AudioSystem::of(*w.engine)->nullDevice()->records()) loops += r.loop;
            EXPECT_EQ(loops, effects ? 1 : 0);
        }
    }
    // The switch is static, so it is put back on for the tests that follow.
    GameManager::Audio::isMusicOn = true;
}
