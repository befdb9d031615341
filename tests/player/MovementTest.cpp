/*
 * Checks how the hero runs, jumps, flies, fires and stops by stepping the real physics over small
 * levels built in code. A typical body lays ground in a HeroWorld, lets the hero settle, calls the
 * controller's press and release methods or sets input sources, runs frames, then compares
 * position, velocity and controller fields. Some results are read straight after a call and others
 * after frames, so the order of calls and frames is part of what is tested. The conveyor table
 * differs: it calls a static function with no world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/input/Input.hpp"
#include "game/player/BubbleFire.hpp"
#include "tests/player/HeroWorld.hpp"

using game::PlayerController;
using GT = PlayerController::PlayerGroundType;
using namespace herotest;

TEST(HeroMovement, StandsOnFlatGroundAndRunsAtSpeed) {
    HeroWorld w;
    w.flatGround();
    // He starts half a unit above the ground, whose top is y = 0, and falls during the 30 settling
    // frames. The check that his y is near 0 also shows that his transform sits at his feet.
    w.standingHero({0, 0.5f});
    EXPECT_TRUE(w.pc->isOnGround);
    EXPECT_NEAR(w.pos().y, 0, 0.05f);
    EXPECT_EQ(w.pc->GroundAngle(), 0);
    w.pc->RightPressed();
    w.seconds(1);
    EXPECT_NEAR(w.rb().velocity().x, w.pc->speed, 1e-3);
    // One second is 60 frames, so he should cover about one second's worth of speed; the 0.3
    // leaves room for the start of the run.
    EXPECT_NEAR(w.pos().x, w.pc->speed * 1.0f, 0.3f);
    w.pc->RightRelease();
    w.frames(3);
    EXPECT_EQ(w.rb().velocity().x, 0);
    EXPECT_TRUE(w.pc->facingRight);
}

// Both jumps run in their own scope, so the tap's world is gone before the held jump builds an
// identical one and the two heights are comparable.
TEST(HeroMovement, HeldJumpRisesAtJumpForceAndGoesHigherThanATap) {
    float tapApex = 0, holdApex = 0;
    {
        HeroWorld w;
        w.flatGround();
        w.standingHero({0, 0.5f});
        w.pc->JumpPressed();
        w.frames(1);
        EXPECT_NEAR(w.rb().velocity().y, w.pc->jumpForce, 1e-3);
        w.pc->JumpRelease();
        w.frames(1);
        EXPECT_LT(w.rb().velocity().y, w.pc->jumpForce);  // released: gravity takes over at once
        // The apex search starts from the height already reached after two frames and covers 90
        // more, which is 1.5 s.
        tapApex = apexOver(w, 90);
    }
    {
        HeroWorld w;
        w.flatGround();
        w.standingHero({0, 0.5f});
        w.pc->JumpPressed();
        // Rises at exactly jumpForce while held, up to the long-press limit.
        int forced = 0;
        // Steps a single frame at a time so that frames moving at exactly jumpForce can be
        // counted.
        for (int i = 0; i < 60; ++i) {
            w.frames(1);
            holdApex = std::max(holdApex, w.pos().y);
            if (std::fabs(w.rb().velocity().y - w.pc->jumpForce) < 1e-3f) ++forced;
        }
        // The limit is in seconds and the count in frames, with one frame of slack: a limit of
        // 0.25 s would give 15, and 14 to 16 would pass.
        EXPECT_NEAR(forced, int(w.pc->maxLonPressJumpTime * 60), 1);
        w.pc->JumpRelease();
    }
    // The ground is at 0, so an apex is also the height of the jump.
    EXPECT_GT(tapApex, 0.5f);
    EXPECT_GT(holdApex, tapApex + 1.0f);
}

namespace {
struct DoubleJumpCase {
    const char* name;
    bool holdToEnd;
    // Number of live "DustJump" objects expected in the whole scene after the second jump.
    int expectedDust;
};
class DoubleJumpDust : public ::testing::TestWithParam<DoubleJumpCase> {};
}  // namespace

// Makes a short first jump, then a second one in the air that is either held past its limit or
// released after two frames. Dust is expected only from the held one.
TEST_P(DoubleJumpDust, OnlyAHeldDoubleJumpPuffs) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    w.pc->JumpPressed();
    // Six frames held and six released are 0.2 s in total, so the hero is still in the air and the
    // next press counts as jump two.
    w.frames(6);
    w.pc->JumpRelease();
    w.frames(6);
    w.pc->JumpPressed();
    EXPECT_EQ(w.pc->numJumps, 2);
    w.frames(1);
    EXPECT_NEAR(w.rb().velocity().y, 1.2f * w.pc->jumpForce, 1e-3);
    EXPECT_TRUE(w.pc->isDoubleJump);
    if (GetParam().holdToEnd) {
        // Holding 0.1 s, or six frames, past the limit makes the double jump end by its time and
        // not by a release.
        w.seconds(w.pc->maxDoubleJumpTime + 0.1f);
    } else {
        w.frames(1);
        w.pc->JumpRelease();
    }
    w.frames(2);
    EXPECT_EQ(w.countNamed("DustJump"), GetParam().expectedDust);
    // A third press only counts; further ones are ignored until landing.
    w.pc->JumpPressed();
    EXPECT_EQ(w.pc->numJumps, 3);
    w.pc->JumpPressed();
    EXPECT_EQ(w.pc->numJumps, 3);
    // Long enough to come down from a double jump; landing is what sets the count back to 0.
    w.seconds(3);
    EXPECT_TRUE(w.pc->isOnGround);
    EXPECT_EQ(w.pc->numJumps, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleJumpDust,
                         ::testing::Values(DoubleJumpCase{"HeldToItsEnd", true, 1},
                                           DoubleJumpCase{"ReleasedEarly", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Dust depends on the time between the jump's start and the landing: none at about 0.5 s, one puff
// at 1.5 s, none at 2.5 s.
TEST(HeroMovement, LandingDustOnlyBetweenAJumpAndALongFall) {
    struct Case {
        float secondsSinceJumpStart;
        int dust;
    };
    // A new world per case keeps dust from one landing out of the next count.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 1}, Case{2.5f, 0}}) {
        HeroWorld w;
        w.flatGround();
        // Spawned without the settling frames of standingHero, because the jump start must be
        // changed before he touches down.
        w.spawnHero({0, 0.3f});
        // Lands within a few steps; the jump start is set back so the landing falls at the wanted age.
        w.pc->playerJumpStartTime = w.engine->clock().localNowMicros() - int64_t(c.secondsSinceJumpStart * 1e6);
        // Ten frames add at most 0.17 s to the age set above, so the 0.5 s case lands no later
        // than about 0.67 s.
        w.frames(10);
        ASSERT_TRUE(w.pc->isOnGround);
        EXPECT_EQ(w.countNamed("DustLanding"), c.dust) << c.secondsSinceJumpStart;
    }
}

// A slope rising to the right from x=3 over four cells, `rise` per cell, then a plateau.
void slopeWorld(HeroWorld& w, float rise) {
    std::vector<Cell> cells;
    HeroWorld::row(cells, -10, 3, 0);
    // Neighbouring cells share an edge height, so the surface has no steps. With a rise of 0.5,
    // cell i = 1 spans x from 4 to 5 and its top climbs from 0.5 to 1.
    for (int i = 0; i < 4; ++i) {
        float x = 3.0f + float(i);
        float y0 = float(i) * rise, y1 = y0 + rise;
        cells.push_back({{x, -1}, {x + 1, -1}, {x + 1, y1}, {x, y0}});
    }
    // The plateau continues at the height where the last slope cell ends: 2 for a rise of 0.5, 4
    // for a rise of 1.
    HeroWorld::row(cells, 7, 20, 4 * rise);
    w.ground(cells);
}

struct SlopeCase {
    const char* name;
    float rise;    // per unit of x: 0.5 is 1:2, 1 is 45 degrees
    bool landed;   // dropped onto the slope without input, else walked up and released
};

class SlopeStand : public ::testing::TestWithParam<SlopeCase> {};

// Reaches a standstill on the slope in one of two ways, checks that he does not creep, then checks
// that walking and jumping still work from there.
TEST_P(SlopeStand, StandsStillOnTheSlopeAndWalksOnWhenPressed) {
    const SlopeCase c = GetParam();
    HeroWorld w;
    slopeWorld(w, c.rise);
    if (c.landed) {
        // At x = 5 the surface is two cells up, at 2 * rise. The extra 1.5 makes him fall onto it,
        // from y = 2.5 on the gentle slope and 3.5 on the steep one.
        w.spawnHero({5.0f, 2.0f * c.rise + 1.5f});
        w.frames(60);
    } else {
        w.standingHero({0, 0.5f});
        w.pc->RightPressed();
        while (w.pos().x < 5.0f) w.frames(1);
        w.pc->RightRelease();
        w.frames(30);
    }
    // The slopes are about 26.6 and 45 degrees, so 20 passes on both yet fails on flat ground.
    EXPECT_GT(w.pc->GroundAngle(), 20);
    ASSERT_TRUE(w.pc->isOnGround);
    // Reference for the drift checks. The surface height at x is (x - 3) * rise, so at x = 5 with
    // a rise of 0.5 it is 1.
    const eng::Vec3 stopped = w.pos();
    // On the slope's surface, not sunk into it.
    EXPECT_GT(stopped.y, (stopped.x - 3.0f) * c.rise - 0.1f);
    // Two seconds without input give a slow slide time to show up against the 0.02 tolerance.
    w.seconds(2);
    EXPECT_NEAR(w.pos().x, stopped.x, 0.02f);
    EXPECT_NEAR(w.pos().y, stopped.y, 0.05f);
    EXPECT_TRUE(w.pc->isOnGround);
    // A direction press frees him: he walks back down.
    w.pc->LeftPressed();
    // Read before any frame runs, so the press itself must restore the gravity scale and lift the
    // freeze on x.
    EXPECT_EQ(w.rb().gravityScale(), 5);
    EXPECT_FALSE(eng::any(w.rb().constraints() & eng::RigidbodyConstraints2D::FreezePositionX));
    w.seconds(0.5f);
    EXPECT_LT(w.pos().x, stopped.x - 1);
    // And a jump from the slope leaves it.
    w.pc->LeftRelease();
    // Gives him 20 frames to come to rest again, so the jump starts from a standing hero.
    w.frames(20);
    const float before = w.pos().y;
    w.pc->JumpPressed();
    w.frames(10);
    EXPECT_GT(w.pos().y, before + 0.5f);
}

// Standing still held him to the slope; a balloon started then must lift him
// and carry him, not keep him pinned for its whole flight.
TEST_P(SlopeStand, ABalloonStartedStandingStillLiftsHimOff) {
    const SlopeCase c = GetParam();
    HeroWorld w;
    slopeWorld(w, c.rise);
    w.spawnHero({5.0f, 2.0f * c.rise + 1.5f});
    // One second to land and come to rest; the case's rise is the only part used here, as he is
    // dropped in all four cases.
    w.frames(60);
    ASSERT_TRUE(w.pc->isOnGround);
    const eng::Vec3 stopped = w.pos();
    w.player->ActiveBaloon();
    w.seconds(1);
    EXPECT_GT(w.pos().y, stopped.y + 3);
    w.pc->LeftPressed();
    // A balloon moves sideways at 2.5, so half a second gives about 1.25 units against the
    // required 1.
    w.seconds(0.5f);
    EXPECT_LT(w.pos().x, stopped.x - 1);
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeStand,
                         ::testing::Values(SlopeCase{"HalfReleased", 0.5f, false}, SlopeCase{"HalfLanded", 0.5f, true},
                                           SlopeCase{"SteepReleased", 1.0f, false},
                                           SlopeCase{"SteepLanded", 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the mushroom active the left button gives moveInput 1 and the right button -1. Facing must
// follow the resulting movement, not the button.
TEST(HeroMovement, BadMushroomSwapsDirectionsAndTheHeroFacesWhereHeGoes) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    w.pc->isBadMushroomActive = true;
    w.pc->LeftPressed();
    EXPECT_EQ(w.pc->moveInput, 1);
    w.seconds(0.5f);
    EXPECT_GT(w.pos().x, 1);
    EXPECT_TRUE(w.pc->facingRight);
    w.pc->LeftRelease();
    int flips = 0;
    bool lastFacing = true;
    // Subscribed after the first run, when he already faces right, so exactly one flip, to the
    // left, is expected from here on. The event is static and the callback writes to locals by
    // reference, so it must not stay subscribed past this body.
    auto id = PlayerController::playerFlip.Listen([&](bool right) {
        ++flips;
        lastFacing = right;
    });
    w.pc->RightPressed();
    EXPECT_EQ(w.pc->moveInput, -1);
    const float x = w.pos().x;
    w.seconds(0.5f);
    id.reset();
    EXPECT_LT(w.pos().x, x - 1);
    EXPECT_FALSE(w.pc->facingRight);
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(lastFacing);
}

TEST(HeroMovement, InAFlyingBubbleJumpDoesNothingGroundDoesNotHoldAndFirePops) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    int pops = 0;
    auto id = PlayerController::PlayerPopBaloon.Listen([&] { ++pops; });
    // Puts him in the bubble while he still stands on the ground, which is why the ground contact
    // has to be ignored below.
    w.player->ActiveBaloon();
    w.pc->JumpPressed();
    EXPECT_EQ(w.pc->numJumps, 0);
    w.frames(3);
    EXPECT_FALSE(w.pc->isOnGround);  // touching ground does not count inside the bubble
    EXPECT_EQ(w.pc->groundType, GT::IN_FLY_BUBBLE);
    EXPECT_GT(w.rb().velocity().y, 3.5f);  // 5 per step, less what gravity takes within the step
    w.pc->RightPressed();
    w.seconds(1);
    EXPECT_NEAR(w.rb().velocity().x, 2.5f, 1e-3);
    EXPECT_GT(w.pos().y, 4);
    // All the results of the pop, from the event to the reset state, are checked without running a
    // frame, so the call must finish them itself.
    w.pc->FireBubblePressed();
    id.reset();
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(w.player->playerState, game::Player::PlayerState::NORMAL);
    EXPECT_EQ(w.pc->groundType, GT::NONE);
    EXPECT_TRUE(w.pc->canJump);
    EXPECT_EQ(w.scene().FindObjectOfType<game::BubbleFire>(), nullptr);  // popped, did not fire
}

namespace {
// Stands in for a horizontal platform: tells the hero he is on it and how fast it goes.
struct CarryingPlatform : eng::Component {
    // Null until the test sets it, because the platform is built before the hero; FixedUpdate then
    // moves the platform alone.
    eng::Ref<PlayerController> rider;
    eng::Vec2 velocity{2, 0};
    // Reports the ride again in each fixed step, together with the velocity given to the
    // platform's own body, so rider and platform agree.
    void FixedUpdate() override {
        GetComponent<eng::Rigidbody2D>()->setVelocity(velocity);
        if (!rider) return;
        rider->groundType = GT::PLATFORM_HORIZONTAL;
        rider->isGroiundedOnPlatform = true;
        rider->platformVelocity = velocity;
    }
};
}  // namespace

TEST(HeroMovement, AHorizontalPlatformCarriesTheHeroUntilHeMovesHimself) {
    HeroWorld w;
    eng::GameObject* platform = w.scene().CreateObject("Platform");
    platform->layer = eng::Layers::NameToLayer("Platform");
    // The box is 0.5 high and centred at -0.25, so its top is at y = 0 and the hero spawns just
    // above it.
    platform->transform.setPosition({0, -0.25f, 0});
    platform->AddComponent<eng::BoxCollider2D>()->setSize({4, 0.5f});
    // A kinematic body moves by its set velocity and is not pushed down by the hero's weight or by
    // gravity.
    platform->AddComponent<eng::Rigidbody2D>()->setBodyType(eng::RigidbodyType2D::Kinematic);
    auto* carrier = platform->AddComponent<CarryingPlatform>();
    w.spawnHero({0, 0.05f});
    carrier->rider = w.pc;
    w.seconds(1);
    EXPECT_TRUE(w.pc->isOnGround);
    EXPECT_NEAR(w.rb().velocity().x, 2, 1e-3);
    // Hero and platform both start at x = 0, so their distance shows any slip during the ride.
    EXPECT_NEAR(w.pos().x - platform->transform.position().x, 0, 0.1f);
    // With input he moves at his own speed relative to the world.
    w.pc->LeftPressed();
    w.frames(3);
    EXPECT_NEAR(w.rb().velocity().x, -w.pc->speed, 1e-3);
}

// Feeds HorizontalMovement a fixed speed of 6, a body velocity of (1, -2) and a platform velocity
// of (3, 0.5), and compares its results for each ground type and input.
TEST(HeroMovement, ConveyorAndBubbleRulesPerGroundType) {
    struct Case {
        GT type;
        float input;
        float vx, vy, speed;
    };
    const eng::Vec2 v{1, -2};
    const eng::Vec2 platform{3, 0.5f};
    // On plain ground, input 1 gives 6 and keeps the fall at -2. An idle rider takes the
    // platform's 3 and adds its 0.5 to the fall, giving -1.5; with input the platform no longer
    // counts. A left slide gives -3 when idle, 2 against it and -8 along it, and the right slide
    // mirrors this. The bubble replaces both parts with -2.5 and 5 but leaves speed at 6.
    for (Case c : {Case{GT::GROUND, 1, 6, -2, 6}, Case{GT::NONE, -1, -6, -2, 6},
                   Case{GT::PLATFORM_HORIZONTAL, 0, 3, -1.5f, 6}, Case{GT::PLATFORM_HORIZONTAL, 1, 6, -2, 6},
                   Case{GT::PLATFORM_SLIDE_LEFT, 0, -3, -2, -3}, Case{GT::PLATFORM_SLIDE_LEFT, 1, 2, -2, 2},
                   Case{GT::PLATFORM_SLIDE_LEFT, -1, -8, -2, -8}, Case{GT::PLATFORM_SLIDE_RIGHT, 0, 3, -2, 3},
                   Case{GT::PLATFORM_SLIDE_RIGHT, 1, 8, -2, 8}, Case{GT::PLATFORM_SLIDE_RIGHT, -1, -2, -2, -2},
                   Case{GT::IN_FLY_BUBBLE, -1, -2.5f, 5, 6}}) {
        auto m = PlayerController::HorizontalMovement(c.type, c.input, 6, v, platform);
        // Exact comparison works because all the expected values can be held in a float without
        // rounding.
        EXPECT_EQ(m.velocity, (eng::Vec2{c.vx, c.vy})) << int(c.type) << " " << c.input;
        EXPECT_EQ(m.speed, c.speed) << int(c.type) << " " << c.input;
    }
}

TEST(HeroMovement, IdleZoomOutAfterThreeSecondsAndResetOnMove) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    int outs = 0, resets = 0;
    auto a = PlayerController::CameraZoomOut.Listen([&] { ++outs; });
    auto b = PlayerController::CameraZoomReset.Listen([&] { ++resets; });
    // Stops short of the three seconds; the next second goes past them.
    w.seconds(2.5f);
    EXPECT_EQ(outs, 0);
    w.seconds(1);
    EXPECT_EQ(outs, 1);
    EXPECT_TRUE(w.pc->isPlayerIdle);
    // Staying idle must not raise the zoom-out again.
    w.seconds(5);
    EXPECT_EQ(outs, 1);
    w.pc->JumpPressed();  // any press ends idleness
    w.pc->JumpRelease();
    w.frames(1);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(w.pc->isPlayerIdle);
    a.reset();
    b.reset();
}

TEST(HeroMovement, NoIdleZoomInABonusLevel) {
    // The level time has to go in through the constructor, which sets it before the scene and the
    // hero exist. HeroWorld's destructor puts it back to 0 for the next test.
    HeroWorld w(/*levelTime=*/90);
    w.flatGround();
    w.standingHero({0, 0.5f});
    EXPECT_TRUE(w.pc->isBonusLevel);
    int outs = 0;
    auto a = PlayerController::CameraZoomOut.Listen([&] { ++outs; });
    // Far longer than the three seconds that trigger the zoom in a normal level.
    w.seconds(10);
    a.reset();
    EXPECT_EQ(outs, 0);
    EXPECT_FALSE(w.pc->isPlayerIdle);
}

TEST(HeroMovement, FireSpawnsOneBubblePerCooldownFacingTheHerosWay) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    w.pc->FireBubblePressed();
    w.pc->FireBubblePressed();  // inside the cool-down
    auto shots = w.scene().FindObjectsOfType<game::BubbleFire>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->direction, 1);
    w.pc->LeftPressed();
    // These 15 frames, 0.25 s, both turn him left and let the cool-down run out, while the first
    // bubble must still be alive to be counted below.
    w.frames(15);
    w.pc->LeftRelease();
    w.pc->FireBubblePressed();
    shots = w.scene().FindObjectsOfType<game::BubbleFire>();
    ASSERT_EQ(shots.size(), 2u);
    // Index 1 is taken as the newer bubble, so this relies on the search listing them in spawn
    // order.
    EXPECT_EQ(shots[1]->direction, -1);
    EXPECT_LT(shots[1]->transform().position().x, w.pos().x);
}

TEST(HeroMovement, FireAtTheDoorWithoutTheKeyFiresNothing) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    // Set by hand, with no door in the scene; the key flag stays as the prefab gives it.
    w.player->isPlayerOnDoor = true;
    w.pc->FireBubblePressed();
    w.frames(1);
    EXPECT_EQ(w.scene().FindObjectOfType<game::BubbleFire>(), nullptr);
}

TEST(HeroMovement, KeyboardJumpsAndFiresOnPress) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    auto* input = w.engine->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    using Src = eng::InputSystem::Source;
    auto bubbles = [&] { return w.scene().FindObjectsOfType<game::BubbleFire>().size(); };
    // Setting a source only changes the device state; the controller reacts in the frame that
    // follows.
    input->setSource(Src::Space, true);
    w.frames(1);
    EXPECT_EQ(bubbles(), 1u) << "the press fires, as the on-screen button does";
    w.frames(20);  // past the time between bubbles, before the first one has flown its way
    EXPECT_EQ(bubbles(), 1u) << "a held key fires once";
    input->setSource(Src::Space, false);
    w.frames(1);
    EXPECT_EQ(bubbles(), 1u) << "the release fires nothing";
    input->setSource(Src::Up, true);  // the gamepad's A and W, Z do the same
    w.frames(1);
    EXPECT_EQ(w.pc->numJumps, 1);
    EXPECT_TRUE(w.pc->jumpPressed);
    input->setSource(Src::Up, false);
    w.frames(1);
    EXPECT_FALSE(w.pc->jumpPressed);
    input->setSource(Src::D, true);
    w.frames(2);
    EXPECT_EQ(w.pc->moveInput, 1);
    input->setSource(Src::D, false);
    w.frames(1);
    EXPECT_EQ(w.pc->moveInput, 0);
}

TEST(HeroMovement, FireAtTheDoorWithTheKeyOpensItAndStopsTheHero) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    eng::GameObject* door = w.scene().CreateObject("Door");
    door->tag = "Door";
    auto* anim = w.scene().CreateObject("Frames", &door->transform)->AddComponent<eng::Animator>();
    // Closed loops until the openDoor trigger is set, so finding the animator in Opening proves
    // that the trigger arrived.
    anim->setController(eng::AnimatorController::parse(
        nlohmann::json::parse(R"({ "parameters": [ { "name": "openDoor", "type": "trigger" } ],
            "states": [ { "name": "Closed", "length": 1, "loop": true }, { "name": "Opening", "length": 1 } ],
            "transitions": [ { "from": "Closed", "to": "Opening", "conditions": [ { "parameter": "openDoor" } ] } ] })"),
        "anim/door.json", w.engine->assets()));
    w.frames(2);
    w.player->isPlayerOnDoor = true;
    w.player->isKeyCollectd = true;
    // He is given a direction first, so the zero moveInput after firing shows that opening the
    // door stopped him.
    w.pc->RightPressed();
    w.pc->FireBubblePressed();
    EXPECT_EQ(w.pc->moveInput, 0);
    w.frames(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Opening");
    EXPECT_EQ(w.scene().FindObjectOfType<game::BubbleFire>(), nullptr);
    // Nothing more happens: keys and buttons neither move him nor fire.
    const eng::Vec3 at = w.pos();
    auto* input = w.engine->system<eng::InputSystem>();
    input->setSource(eng::InputSystem::Source::Left, true);
    w.pc->RightPressed();
    // With the door flag cleared, the fire press can no longer count as a door press, so the
    // missing bubble shows that firing itself is off.
    w.pc->player->isPlayerOnDoor = false;
    w.pc->FireBubblePressed();
    w.seconds(1);
    input->setSource(eng::InputSystem::Source::Left, false);
    EXPECT_NEAR(w.pos().x, at.x, 1e-3);
    EXPECT_EQ(w.scene().FindObjectOfType<game::BubbleFire>(), nullptr);
}

// Presses from screen and keyboard are combined: the latest press decides, and when it ends the
// direction falls back to one still held.
TEST(HeroMovement, TheDirectionIsTheOneStillHeldOnAnyDevice) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    auto* input = w.engine->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    using Src = eng::InputSystem::Source;
    // Screen right held, keyboard left tapped: he goes right again.
    w.pc->RightPressed();
    w.frames(2);
    input->setSource(Src::Left, true);
    w.frames(2);
    EXPECT_EQ(w.pc->moveInput, -1);
    input->setSource(Src::Left, false);
    w.frames(2);
    EXPECT_EQ(w.pc->moveInput, 1);
    // Keyboard right held as well; the screen button let go: still right.
    input->setSource(Src::Right, true);
    w.frames(2);
    w.pc->RightRelease();
    w.frames(2);
    EXPECT_EQ(w.pc->moveInput, 1);
    input->setSource(Src::Right, false);
    w.frames(2);
    EXPECT_EQ(w.pc->moveInput, 0);
    // A release of a direction that is not held changes nothing.
    w.pc->LeftPressed();
    // Only left is held here, so the stray right release must leave moveInput at -1. Both calls
    // act at once, without a frame.
    w.pc->RightRelease();
    EXPECT_EQ(w.pc->moveInput, -1);
    w.pc->LeftRelease();
    EXPECT_EQ(w.pc->moveInput, 0);
}

TEST(HeroMovement, WhileHeldNoInputReachesHimAndHeStaysWhereHeIs) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    auto* input = w.engine->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    using Src = eng::InputSystem::Source;
    w.pc->JumpPressed();
    // Eight frames take him off the ground, so the hold has to stop a rising hero and not just a
    // standing one.
    w.frames(8);
    const int dialog = 0;
    // The local's address identifies the holder, and Release must be given the same one; its value
    // plays no part.
    w.pc->Hold(&dialog);  // in mid-air
    const eng::Vec3 at = w.pos();
    // This key stays down through the whole hold and takes effect after it. The left button
    // pressed next is never released, yet he goes right afterwards, so presses made during the
    // hold are dropped.
    input->setSource(Src::Right, true);
    w.pc->LeftPressed();
    w.pc->JumpPressed();
    w.pc->FireBubblePressed();
    w.seconds(1);
    EXPECT_NEAR(w.pos().x, at.x, 1e-3);
    // Height must not change either, so gravity and the rest of the jump are suspended too.
    EXPECT_NEAR(w.pos().y, at.y, 1e-3);
    EXPECT_EQ(w.scene().FindObjectOfType<game::BubbleFire>(), nullptr);
    // Let go: the key still down takes him right, and he comes down.
    w.pc->Release(&dialog);
    w.seconds(1);
    EXPECT_GT(w.pos().x, at.x + 1);
    EXPECT_TRUE(w.pc->isOnGround);
    input->setSource(Src::Right, false);
}
