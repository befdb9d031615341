// What the player sees on a hit: the hero winces and blinks, the lost heart flies off,
// and a shield about to end flickers; and what he sees when he takes a pickup.
#include "HudFixture.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Key.hpp"
#include "game/player/HitFeedback.hpp"
#include "game/player/PlayerEnemyCollision.hpp"

using hudtest::HudTest;

namespace {

TEST_F(HudTest, AHitBlinksTheHeroAndSendsTheLostHeartOff) {
    play(1);
    auto* feedback = player->GetComponent<game::HitFeedback>();
    ASSERT_NE(feedback, nullptr);
    auto* sprite = player->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(hud->lostLife1 && hud->lostLife2);
    EXPECT_FALSE(hud->lostLife2->activeSelf());
    EXPECT_EQ(sprite->color, eng::Color{});

    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    engine.frames(1);
    EXPECT_TRUE(feedback->flashing());
    EXPECT_EQ(sprite->color, feedback->flashColor) << "red at once";
    EXPECT_TRUE(hud->lostLife2->activeSelf()) << "the second heart goes first";
    EXPECT_FALSE(hud->lostLife1->activeSelf());
    auto* animator = player->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hurt")) << "he winces";
    // Blinks: the hero is see-through between the red flashes.
    bool faded = false;
    for (int i = 0; i < 18; ++i) {
        engine.frames(1);
        faded = faded || (sprite->color.a < 1 && sprite->color.r == 1 && sprite->color.g == 1);
    }
    EXPECT_TRUE(faded);
    // The flying copy swells and fades out over its animation.
    auto* copy = hud->lostLife2->GetComponent<eng::Image>();
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(hud->lostLife2->transform.localScale().x, 1.1f);
    seconds(0.7);
    EXPECT_LT(copy->color.a, 0.05f);
    EXPECT_FALSE(feedback->flashing());
    EXPECT_EQ(sprite->color, eng::Color{}) << "the hero's own colours come back";
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo().IsName("Hurt")) << "and his own pose";

    // The next loss sends the first heart off; the hero dies, but the heart still goes.
    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    engine.frames(1);
    EXPECT_TRUE(hud->lostLife1->activeSelf());
}

TEST_F(HudTest, TheShieldFlickersInItsLastSecondOnly) {
    play(1);
    auto* feedback = player->GetComponent<game::HitFeedback>();
    ASSERT_NE(feedback, nullptr);
    player->timeShildActiveFixed = player->timeShildActive = 3;
    player->ActiveShield();
    auto* bubble = player->shiledBubble->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(bubble, nullptr);

    struct Phase {
        double seconds;  // how long to watch
        bool flickers;
    };
    for (const Phase& p : {Phase{1.9, false}, Phase{0.9, true}}) {
        int off = 0, frames = int(p.seconds * 60);
        for (int i = 0; i < frames; ++i) {
            engine.frames(1);
            if (!bubble->enabled()) ++off;
        }
        if (p.flickers) {
            EXPECT_GT(off, frames / 4) << "off for about half of the last second";
            EXPECT_LT(off, frames * 3 / 4);
        } else {
            EXPECT_EQ(off, 0) << "steady while time is left";
        }
    }
    seconds(0.5);
    EXPECT_EQ(player->playerState, game::Player::PlayerState::NORMAL);
    player->ActiveShield();
    engine.frames(1);
    EXPECT_TRUE(bubble->enabled()) << "a new shield starts steady";
}

}  // namespace

namespace {

// Not feedback on a hit, but seen in the same first seconds: a row of coins
// does not turn as one.
TEST_F(HudTest, CoinsSpinOutOfStepWithOneAnother) {
    play(1);
    engine.frames(2);
    std::vector<float> phases;
    for (auto* coin : engine.scene().FindObjectsOfType<game::Coin>()) {
        auto* animator = coin->transform().parent()->gameObject().GetComponent<eng::Animator>();
        ASSERT_NE(animator, nullptr);
        float t = animator->GetCurrentAnimatorStateInfo().normalizedTime;
        phases.push_back(t - std::floor(t));
    }
    ASSERT_GE(phases.size(), 4u);
    std::sort(phases.begin(), phases.end());
    int distinct = 1;
    for (size_t i = 1; i < phases.size(); ++i) distinct += phases[i] - phases[i - 1] > 0.02f;
    EXPECT_GE(distinct, int(phases.size()) / 2) << "most coins at a point of their spin of their own";
}

}  // namespace

namespace {

// The moment of a take shows where it happened: a coin leaves a sparkle and a
// "+1", a power-up a burst; each effect plays once and clears itself away.
TEST_F(HudTest, ATakenPickupLeavesItsEffectWhichThenGoes) {
    play(1);
    struct Case {
        const char* what;
        eng::Component* pickup;
        const char* effect;  // the effect's sprite at its first frame
    } cases[] = {
        {"coin", engine.scene().FindObjectOfType<game::Coin>(), "art/fx/sparkle_0.svg"},
        {"key", engine.scene().FindObjectOfType<game::Key>(), "art/fx/burst_0.svg"},
    };
    auto effects = [&](const char* sprite) {
        int n = 0;
        for (auto* s : engine.scene().FindObjectsOfType<eng::SpriteRenderer>())
            n += s->sprite.path() == sprite;
        return n;
    };
    auto* body = player->GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.pickup, nullptr);
        EXPECT_EQ(effects(c.effect), 0);
        body->setPosition(c.pickup->transform().position().xy() - eng::Vec2{0, 0.5f});
        engine.frames(3);
        EXPECT_EQ(effects(c.effect), 1) << "at the take";
        seconds(1.2);
        EXPECT_EQ(effects(c.effect), 0) << "gone after it played";
        EXPECT_EQ(effects("art/fx/plus_one.svg"), 0);
    }
}

}  // namespace
