/*
 * Puts single pieces of terrain into a small world with the hero and checks what they do to his
 * ground type, water flag, lives and jumps. The terrain is placed before the hero, and one frame
 * is run before his state is set by hand, since the controller's start sets it too. The fall zone
 * reports a lost life as an event and the tests' listeners take the life off, so the lives seen at
 * the end depend on both.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/level/FallZone.hpp"
#include "game/level/LevelBase.hpp"
#include "tests/level/LevelWorld.hpp"

using namespace leveltest;
using GT = game::PlayerController::PlayerGroundType;

TEST(GroundBlock, TheHeroOnItStandsOnGroundAndOnNothingOnceHeLeaves) {
    LevelWorld w;
    eng::GameObject* block = w.place("prefabs/level/Ground.json", {0, -0.5f});
    block->transform.setLocalScale({6, 1, 1});
    w.spawnHero({0, 1});
    w.frames(1);  // the controller starts on ground
    // Clearing the starting value makes sure that the GROUND seen below comes from touching the
    // block.
    w.pc->groundType = GT::NONE;
    w.seconds(1);
    EXPECT_EQ(w.pc->groundType, GT::GROUND);
    w.pc->RightPressed();
    w.seconds(1.5f);  // runs off the edge and falls
    EXPECT_LT(w.pos().y, -1);
    EXPECT_EQ(w.pc->groundType, GT::NONE);
}

TEST(GroundBlock, AHeroInAFlyingBubbleKeepsFloating) {
    LevelWorld w;
    w.place("prefabs/level/Ground.json", {0, -0.5f})->transform.setLocalScale({6, 1, 1});
    w.spawnHero({0, 1});
    w.frames(1);  // the controller starts on ground
    // No bubble is needed, only its ground type. The block turns NONE into GROUND, as the test
    // above shows, but has to leave this type alone.
    w.pc->groundType = GT::IN_FLY_BUBBLE;
    w.seconds(0.5f);
    EXPECT_EQ(w.pc->groundType, GT::IN_FLY_BUBBLE);
}

TEST(WaterPool, TheHeroIsInWaterWhileInsideAndOutOnceOut) {
    LevelWorld w;
    w.flatGround(-20, 40, -2);
    w.place("prefabs/core/SoundManager.json", {0, 0});
    w.place("prefabs/level/Water.json", {6, 0});
    w.standingHero({0, -1.99f});
    ASSERT_FALSE(w.pc->isPlayerInWater);
    w.pc->RightPressed();
    bool wasIn = false;
    for (int i = 0; i < 240; ++i) {
        w.frames(1);
        float x = w.pos().x;
        // Near the pool's edges he is partly in and partly out, so those places are not checked:
        // he must count as in the water from 4.6 to 7.4 and as out of it beyond 8.8.
        if (x > 4.6f && x < 7.4f) {
            wasIn = true;
            EXPECT_TRUE(w.pc->isPlayerInWater) << x;
        }
        if (x > 8.8f) {
            EXPECT_FALSE(w.pc->isPlayerInWater) << x;
            break;
        }
    }
    // Without these two checks a hero who stopped short of the pool, or inside it, would pass with
    // little or nothing compared.
    EXPECT_TRUE(wasIn);
    EXPECT_GT(w.pos().x, 8.8f);
    int splashes = 0;
    for (const auto& r : eng::AudioSystem::of(*w.engine)->nullDevice()->records()) splashes += r.clip == "waterSplash";
    EXPECT_EQ(splashes, 1);  // one splash, however many of the hero's colliders went in
}

TEST(FallZonePit, TheHeroLosesOneLifeGetsTheShieldAndLosesNoMoreWhileShielded) {
    LevelWorld w;
    w.place("prefabs/level/FallZone.json", {0, 0});
    w.spawnHero({0, 1.5f});
    // The HUD's part: a life per event.
    Counter lost(game::FallZone::PlayerLostLife);
    auto hud = game::FallZone::PlayerLostLife.Listen([&] { --w.player->numLives; });
    w.frames(1);
    w.pc->groundType = GT::NONE;
    w.seconds(1);
    EXPECT_EQ(lost.count, 1);
    // He starts with two lives, so one event leaves one, and with a life left the shield comes up.
    EXPECT_EQ(w.player->numLives, 1);
    EXPECT_EQ(w.player->playerState, game::Player::PlayerState::SHIELD);
    EXPECT_EQ(w.pc->groundType, GT::GROUND);  // he can jump out
    w.seconds(1);
    EXPECT_EQ(lost.count, 1);
}

TEST(FallZonePit, AfterADoubleJumpIntoThePitTheHeroCanJumpOut) {
    LevelWorld w;
    w.place("prefabs/level/FallZone.json", {0, 0});
    w.spawnHero({0, 1.5f});
    auto hud = game::FallZone::PlayerLostLife.Listen([&] { --w.player->numLives; });
    w.frames(1);
    // Both jumps spent in the air, then down onto the thorns.
    w.pc->JumpPressed();
    w.frames(10);
    w.pc->JumpRelease();
    w.pc->JumpPressed();
    w.frames(5);
    w.pc->JumpRelease();
    ASSERT_EQ(w.pc->numJumps, 2);
    w.seconds(2);
    ASSERT_TRUE(w.pc->isOnGround);
    // Landing on the thorns has to give both jumps back; with the count still at 2 he would be
    // stuck in the pit.
    EXPECT_EQ(w.pc->numJumps, 0);
    const float floor = w.pos().y;
    w.pc->JumpPressed();
    w.frames(15);
    EXPECT_GT(w.pos().y, floor + 1);
    w.pc->JumpRelease();
}

TEST(FallZonePit, OnTheLastLifeNoShieldComesUp) {
    LevelWorld w;
    w.place("prefabs/level/FallZone.json", {0, 0});
    w.spawnHero({0, 1.5f});
    w.frames(1);
    // Set after the first frame. The one event then leaves him at zero.
    w.player->numLives = 1;
    auto hud = game::FallZone::PlayerLostLife.Listen([&] { w.player->numLives = 0; });
    w.seconds(1);
    EXPECT_EQ(w.player->numLives, 0);
    EXPECT_NE(w.player->playerState, game::Player::PlayerState::SHIELD);
}

TEST(FallZonePit, AShieldedHeroLosesNothing) {
    LevelWorld w;
    w.place("prefabs/level/FallZone.json", {0, 0});
    w.spawnHero({0, 1.5f});
    w.frames(1);
    w.player->ActiveShield();
    Counter lost(game::FallZone::PlayerLostLife);
    w.seconds(0.5f);
    EXPECT_EQ(lost.count, 0);
}

TEST(LevelBaseIntro, TheIntroEndsOnItsLastPose) {
    LevelWorld w;
    eng::GameObject* root = w.scene().CreateObject("Level");
    auto* anim = root->AddComponent<eng::Animator>();
    auto* base = root->AddComponent<game::LevelBase>();
    base->animator = anim;
    w.frames(1);
    ASSERT_TRUE(anim->enabled());
    // Called by name, without playing the intro to its end. A disabled animator writes no more
    // values, so the last pose stays.
    base->invokeMethod("LevelStartAnimationEnd");
    EXPECT_FALSE(anim->enabled());
}

// A pool two deep with ground on both sides: a held jump takes the hero out
// of it, whichever way he leaves and wherever in the pool he starts.
TEST(WaterPool, AHeldJumpTakesTheHeroOutOfADeepPool) {
    struct Case {
        float startX;
        int dir;
    };
    for (const Case k : {Case{0.5f, 1}, Case{2.0f, 1}, Case{3.5f, 1}, Case{3.5f, -1}, Case{0.5f, -1}}) {
        SCOPED_TRACE("from x " + std::to_string(k.startX) + " going " + (k.dir > 0 ? "right" : "left"));
        LevelWorld w;
        std::vector<herotest::Cell> cells;
        // A row's number is the height of its top: rows 0 and -1 are the two banks, row -2 is the
        // floor, and the gap from x 0 to 4 is the pool.
        herotest::HeroWorld::row(cells, -10, 0, 0);
        herotest::HeroWorld::row(cells, 4, 14, 0);
        herotest::HeroWorld::row(cells, -10, 0, -1);
        herotest::HeroWorld::row(cells, 4, 14, -1);
        herotest::HeroWorld::row(cells, -10, 14, -2);
        w.ground(cells);
        w.place("prefabs/level/Water.json", {2, 0});
        w.standingHero({k.startX, -1.9f});
        ASSERT_TRUE(w.pc->isPlayerInWater);
        ASSERT_LT(w.pos().y, -1.8f);
        if (k.dir > 0) w.pc->RightPressed();
        else w.pc->LeftPressed();
        w.pc->JumpPressed();
        w.frames(18);
        w.pc->JumpRelease();
        w.seconds(1.5f);
        // The banks' top is at y 0 and their edges at x 4 and 0, so he has to stand on the bank at
        // least half a unit past the edge.
        EXPECT_GT(w.pos().y, -0.1f);
        if (k.dir > 0) EXPECT_GT(w.pos().x, 4.5f);
        else EXPECT_LT(w.pos().x, -0.5f);
        EXPECT_FALSE(w.pc->isPlayerInWater);
    }
}
