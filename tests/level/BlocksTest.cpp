/*
 * Plays the hero against level objects in a small simulated world: blocks that fill or crumble, a
 * vent that wraps him in a flying bubble, and a cover that fades once touched. Each test builds
 * its own LevelWorld, places prefabs, brings in the hero where he is needed and steps frames while
 * input goes through his controller. Results are read from component state, from positions and
 * from the clips the null audio device recorded. Tests that count clips place the SoundManager
 * prefab before anything happens.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/level/BreakingBlock.hpp"
#include "game/level/HiddenBlock.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/level/Vulcano.hpp"
#include "game/player/BubbleFire.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "tests/level/LevelWorld.hpp"

using namespace leveltest;
using GT = game::PlayerController::PlayerGroundType;
using BS = game::HiddenBlock::BlockState;

namespace {

// Adds one for each record whose clip name matches, so a check for exactly 1 catches a missing
// sound as well as a repeated one.
int played(LevelWorld& w, const std::string& clip) {
    int n = 0;
    for (const auto& r : eng::AudioSystem::of(*w.engine)->nullDevice()->records()) n += r.clip == clip;
    return n;
}

game::HiddenBlock* placeHiddenBlock(LevelWorld& w, eng::Vec2 at) {
    return w.place("prefabs/level/HiddenBlock.json", at)->GetComponent<game::HiddenBlock>();
}

}  // namespace

TEST(HiddenBlocks, HiddenAndRevealedBlocksLetTheHeroThroughAndABubbleFillsThem) {
    for (bool revealed : {false, true}) {
        SCOPED_TRACE(revealed ? "revealed by the power-up" : "hidden");
        LevelWorld w;
        w.flatGround();
        w.place("prefabs/core/SoundManager.json", {0, 0});
        game::HiddenBlock* block = placeHiddenBlock(w, {3, 0.5f});
        w.standingHero({0, 0});
        auto* look = block->GetComponent<eng::SpriteRenderer>();
        EXPECT_FALSE(look->enabled());
        if (revealed) {
            block->ChangeBlockState(BS::EMPTY);
            EXPECT_TRUE(look->enabled());
            EXPECT_EQ(look->sprite, block->blockEmpty);
        }
        // Walking into it: he passes through and is not grounded by it.
        w.pc->RightPressed();
        w.seconds(1);
        w.pc->RightRelease();
        // The block sits at x = 3, so a position past 4 means he went right through it.
        EXPECT_GT(w.pos().x, 4);
        EXPECT_NE(block->currentBlockState, BS::FULL);

        // Back on the near side, facing it, he shoots: it fills and the bubble is gone.
        w.hero->transform.setPosition({0, 0, 0});
        w.frames(10);
        w.pc->FireBubblePressed();
        w.seconds(0.5f);
        EXPECT_EQ(block->currentBlockState, BS::FULL);
        EXPECT_EQ(look->sprite, block->blockFull);
        EXPECT_EQ(w.scene().FindObjectOfType<game::BubbleFire>(), nullptr);
        // Filling turns the collider from a trigger into a solid one, and that is what stops the
        // hero in the walk below.
        EXPECT_FALSE(block->GetComponent<eng::Collider2D>()->isTrigger());

        // Now it blocks him.
        w.pc->RightPressed();
        w.seconds(1);
        // The same one-second walk took him past x = 4 before; now he has to stop short of the
        // block at x = 3.
        EXPECT_LT(w.pos().x, 2.6f);
        // And the power-up does not turn a filled block back into an outline.
        block->ChangeBlockState(BS::EMPTY);
        EXPECT_EQ(block->currentBlockState, BS::FULL);
    }
}

TEST(HiddenBlocks, TheHeroCanStandAndJumpOnAFilledBlock) {
    LevelWorld w;
    // No flat ground is laid in this test, so the block has to carry the hero. Its centre is at y
    // = -0.5 and he comes to rest near y = 0.
    game::HiddenBlock* block = placeHiddenBlock(w, {0, -0.5f});
    w.frames(1);
    block->ChangeBlockState(BS::FULL);
    w.spawnHero({0, 0.5f});
    w.seconds(1);
    EXPECT_NEAR(w.pos().y, 0, 0.05f);
    EXPECT_TRUE(w.pc->isOnGround);
}

TEST(BreakingBlocks, ABlockLandedOnStartsBreakingAfterItsTimeLessTheCrumbleAndDropsTheHero) {
    LevelWorld w;
    w.place("prefabs/core/SoundManager.json", {0, 0});
    // Held as a Ref because the object is destroyed during the test and is still asked about
    // afterwards.
    eng::Ref<eng::GameObject> holder = w.place("prefabs/level/BreakingBlock.json", {0, -0.5f});
    auto* block = holder->GetComponentInChildren<game::BreakingBlock>();
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->breakTimeSec, 1.5f);
    w.spawnHero({0, 0.3f});
    // -1 means not seen yet. The loop steps single frames, at most 180 (3 seconds), and keeps the
    // first frame with startCounting set and the first frame with the wallBreak clip.
    int landedAt = -1, breakAt = -1;
    for (int f = 0; f < 180 && breakAt < 0; ++f) {
        w.frames(1);
        if (landedAt < 0 && block->startCounting) landedAt = f;
        if (played(w, "wallBreak") > 0) breakAt = f;
    }
    ASSERT_GE(landedAt, 0);
    ASSERT_GE(breakAt, 0);
    // Of the 1.5 seconds of breakTimeSec the last 0.5 is the crumble, so the sound is due 1.0
    // second after landing. Landing at frame 10 and breaking at frame 70 gives 60 / 60 = 1.0. The
    // tolerance is two and a half frames.
    EXPECT_NEAR((breakAt - landedAt) / 60.0f, 1.0f, 2.5f / 60);
    // The sound marks the start of the crumble, not its end, so the object must still exist here.
    EXPECT_TRUE(LevelWorld::alive(holder));
    w.seconds(0.6f);  // crumbles; the hero falls through, the block is gone
    EXPECT_FALSE(LevelWorld::alive(holder));
    EXPECT_LT(w.pos().y, -0.5f);
}

TEST(BreakingBlocks, TouchingItFromTheSideOrFromBelowStartsNothing) {
    struct Case {
        const char* name;
        eng::Vec2 block;
        eng::Vec2 hero;
        bool walkRight;
        bool jump;
    };
    const Case cases[] = {
        {"side", {2, 0.5f}, {0, 0}, true, false},
        {"below", {0, 2.2f}, {0, 0}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w;
        w.flatGround();
        eng::GameObject* holder = w.place("prefabs/level/BreakingBlock.json", c.block);
        auto* block = holder->GetComponentInChildren<game::BreakingBlock>();
        w.standingHero(c.hero);
        // Right is not released in this test, so in the side case he keeps pushing against the
        // block through both waits.
        if (c.walkRight) w.pc->RightPressed();
        if (c.jump) w.pc->JumpPressed();
        w.seconds(1);
        w.pc->JumpRelease();
        w.seconds(1);
        EXPECT_FALSE(block->startCounting);
        EXPECT_TRUE(LevelWorld::alive(holder));
    }
}

TEST(VolcanoVents, ItCatchesTheHeroInAFlyingBubbleOnceAndAnEnemysHitPopsIt) {
    LevelWorld w;
    w.flatGround();
    w.place("prefabs/core/SoundManager.json", {0, 0});
    w.place("prefabs/level/Vulcano.json", {3, 0});
    w.standingHero({0, 0});
    w.pc->RightPressed();
    // Checks the state before each frame for at most 120 frames, so the button is released as soon
    // as he is caught.
    for (int i = 0; i < 120 && w.player->playerState != game::Player::PlayerState::BALOON; ++i) w.frames(1);
    w.pc->RightRelease();
    ASSERT_EQ(w.player->playerState, game::Player::PlayerState::BALOON);
    EXPECT_EQ(w.pc->groundType, GT::IN_FLY_BUBBLE);
    EXPECT_EQ(played(w, "vulcanoeFly"), 1);

    // Already flying: a second pass through the plume does nothing more.
    w.hero->transform.setPosition({3, 0.5f, 0});
    w.frames(5);
    EXPECT_EQ(played(w, "vulcanoeFly"), 1);

    // An enemy's hit: the bubble is gone (and the hit brings the shield).
    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    // The hit is the raised event itself; no enemy is in the world. No frame runs before these
    // checks, so the listeners must have done their work inside Raise.
    EXPECT_NE(w.pc->groundType, GT::IN_FLY_BUBBLE);
    EXPECT_NE(w.player->playerState, game::Player::PlayerState::BALOON);
    EXPECT_TRUE(w.pc->canJump);
}

TEST(VolcanoVents, AHitAfterTheBubbleWasPoppedLeavesTheHerosStateAlone) {
    LevelWorld w;
    w.flatGround();
    w.place("prefabs/level/Vulcano.json", {0, 0});
    w.standingHero({0, 0});  // caught at once
    ASSERT_EQ(w.pc->groundType, GT::IN_FLY_BUBBLE);
    w.pc->FireBubblePressed();  // pops it
    ASSERT_NE(w.pc->groundType, GT::IN_FLY_BUBBLE);
    w.seconds(0.5f);
    // Held by something else (a net) when an enemy hits him.
    w.hero->transform.setPosition({-6, 0, 0});
    // At x = -6 he is away from the vent at x = 0, so it is not touching him when the hit comes.
    w.seconds(0.5f);
    // Builds the held state by hand. A hit during the flight gives canJump back, as the test above
    // shows, so a vent still reacting after the pop would overwrite the false set here.
    w.pc->canJump = false;
    w.pc->groundType = GT::SPIDER_NET;
    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    EXPECT_FALSE(w.pc->canJump);
    EXPECT_EQ(w.pc->groundType, GT::SPIDER_NET);
}

namespace {
// The secret area's layer: the template plus the solid tiles the map gives it.
eng::GameObject* secretArea(LevelWorld& w, int x0, int x1, float top) {
    eng::GameObject* o = w.place("prefabs/level/SecretAreaTileMap.json", {0, 0});
    std::vector<herotest::Cell> cells;
    // Two rows make the wall: with a top of 2 they are laid at 2 and 1, so a hero at ground level
    // walks into it.
    herotest::HeroWorld::row(cells, x0, x1, top);
    herotest::HeroWorld::row(cells, x0, x1, top - 1);
    o->AddComponent<eng::TilemapCollider2D>()->setCells(cells);
    return o;
}
}  // namespace

TEST(SecretAreas, TheFirstTouchRaisesTheFindOnceThenTheCoverFadesAndGoes) {
    LevelWorld w;
    w.flatGround();
    w.place("prefabs/core/SoundManager.json", {0, 0});
    eng::Ref<eng::GameObject> cover = secretArea(w, 3, 6, 2);
    w.standingHero({0, 0});
    Counter found(game::SecretAreaTileMap::PlayerFindSecretArea);
    // He bumps into it, steps back and bumps into it again.
    for (int bump = 0; bump < 2; ++bump) {
        w.pc->RightPressed();
        w.seconds(0.4f);
        w.pc->LeftPressed();
        w.seconds(0.3f);
        w.pc->LeftRelease();
    }
    // Two bumps, yet one raise and one clip: the second touch comes before the cover is gone and
    // must be ignored.
    EXPECT_EQ(found.count, 1);
    EXPECT_EQ(played(w, "secretArea"), 1);
    w.seconds(1);
    EXPECT_FALSE(LevelWorld::alive(cover));
    // What it covered is open now.
    w.pc->RightPressed();
    w.seconds(1);
    // x = 5 lies inside the 3 to 6 range of the tiles, so he can only get there once their
    // collider has gone with the cover.
    EXPECT_GT(w.pos().x, 5);
}

TEST(SecretAreas, ABubbleBurstsOnTheCover) {
    LevelWorld w;
    w.flatGround();
    secretArea(w, 3, 6, 2);
    w.standingHero({0, 0});
    w.pc->FireBubblePressed();
    w.seconds(1);
    EXPECT_EQ(w.scene().FindObjectOfType<game::BubbleFire>(), nullptr);
}
