/*
 * Checks how the hero loses lives, dies, and moves between his normal, shield and balloon states.
 * Damage runs through a chain: an enemy trigger overlaps the hero, the lost-life event is raised,
 * and a small listener lowers the lives or starts the death animation. The balloon and shield
 * tests set states directly and follow the countdowns over frames. Player::Instance is shared
 * state, used by the listener and by the test with two heroes.
 */
#include <gtest/gtest.h>

#include "game/enemies/Enemy.hpp"
#include "game/player/DiePlayer.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "tests/player/HeroWorld.hpp"

using game::Player;
using game::PlayerEnemyCollision;
using namespace herotest;

namespace {

// Counts lives down the way the level's HUD does.
struct LivesCounter {
    int raised = 0;
    eng::Subscription id;
    LivesCounter() {
        // The callback keeps a pointer to this object, so the counter must stay in place while it
        // is subscribed.
        id = PlayerEnemyCollision::PlayerLostLife.Listen([this] {
            ++raised;
            Player* p = Player::Instance;
            if (!p) return;
            // With 2 lives a hit leaves 1; with 1 it leaves 0 and starts the death animation.
            if (p->numLives > 1) {
                p->numLives -= 1;
            } else {
                p->numLives = 0;
                p->PlayDieAnimation();
            }
        });
    }
};

struct DamageWorld : HeroWorld {
    eng::GameObject* enemy = nullptr;
    DamageWorld() {
        flatGround();
        standingHero({0, 0.5f});
        // Sets the remaining time and the value it is refilled from, so the first shield and later
        // ones all last 2 s.
        player->timeShildActiveFixed = player->timeShildActive = 2;
    }
    // A harmful thing moved into the hero and out again.
    void touch() {
        // The enemy is created on the first touch and moved after that, so repeated touches come
        // from the same object.
        if (!enemy) {
            enemy = scene().CreateObject("Spikes");
            enemy->layer = eng::Layers::NameToLayer("Enemy");
            auto* c = enemy->AddComponent<eng::BoxCollider2D>();
            c->setSize({0.5f, 0.5f});
            c->setIsTrigger(true);
            enemy->AddComponent<game::Enemy>();
        }
        enemy->transform.setPosition({pos().x, pos().y + 0.7f, 0});
        frames(3);
        // Moving it 10 units away ends the overlap, so the next call is a new contact.
        enemy->transform.setPosition({pos().x + 10, pos().y + 0.7f, 0});
        frames(3);
    }
};

}  // namespace

TEST(HeroDamage, TwoTouchesInQuickSuccessionCostOneLife) {
    DamageWorld w;
    LivesCounter hud;
    w.touch();
    EXPECT_EQ(w.player->numLives, 1);
    EXPECT_EQ(w.player->playerState, Player::PlayerState::SHIELD);
    EXPECT_TRUE(w.hero->transform.Find("ShieldBubble")->gameObject().activeSelf());
    // A touch takes six frames, 0.1 s, so this one falls well within the 2 s shield.
    w.touch();
    EXPECT_EQ(hud.raised, 1);
    EXPECT_EQ(w.player->numLives, 1);
    // The shield ends with its time and the hit zone comes back.
    w.seconds(2.2f);
    EXPECT_EQ(w.player->playerState, Player::PlayerState::NORMAL);
    EXPECT_FALSE(w.hero->transform.Find("ShieldBubble")->gameObject().activeSelf());
    // The remaining time is full again, ready for the next shield.
    EXPECT_FLOAT_EQ(w.player->timeShildActive, 2);
    w.touch();
    EXPECT_EQ(hud.raised, 2);
}

TEST(HeroDamage, TheLastLifeEndsInTheDeathAnimation) {
    DamageWorld w;
    LivesCounter hud;
    int ended = 0;
    auto id = game::DiePlayer::DieAnimationEnd.Listen([&] { ++ended; });
    // One life left makes the listener take its last-life branch.
    w.player->numLives = 1;
    w.touch();
    EXPECT_EQ(w.player->numLives, 0);
    EXPECT_EQ(w.player->playerState, Player::PlayerState::NORMAL);  // no shield after the last life
    EXPECT_FALSE(w.hero->activeSelf());
    EXPECT_EQ(w.rb().bodyType(), eng::RigidbodyType2D::Static);
    // The animation runs on a separate object, since the hero himself is now inactive.
    auto* die = w.scene().FindObjectOfType<game::DiePlayer>();
    ASSERT_NE(die, nullptr);
    EXPECT_NEAR(die->transform().position().y, w.pos().y + 0.8f, 1e-4);
    w.seconds(1);
    EXPECT_EQ(ended, 0);
    w.seconds(1.5f);  // the animation's last frame calls OnPlayerDieAnimationEnd
    id.reset();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(w.scene().FindObjectOfType<game::DiePlayer>(), nullptr);
}

TEST(HeroDamage, AShieldPowerUpTakesTheTouchButStillSwitchesTheZoneOff) {
    DamageWorld w;
    LivesCounter hud;
    w.player->ActiveShield();
    w.touch();
    EXPECT_EQ(hud.raised, 0);
    EXPECT_EQ(w.player->numLives, 2);
    auto* zone = w.hero->transform.Find("HitZone")->gameObject().GetComponent<eng::BoxCollider2D>();
    EXPECT_FALSE(zone->enabled());
    // A shield touch costs no life, but the hit zone is off until the shield's 2 s are over.
    w.seconds(2.1f);
    EXPECT_TRUE(zone->enabled());
}

TEST(HeroState, APoppedBalloonKeepsItsTimeAndARunOutOneResets) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    const float full = w.player->timePlayerInBaloonFlyFixed;
    // The flight below uses up 2 s, so a longer full time is needed to leave a remainder.
    ASSERT_GT(full, 2);
    w.player->ActiveBaloon();
    w.seconds(2);
    w.pc->FireBubblePressed();  // pops it
    EXPECT_EQ(w.player->playerState, Player::PlayerState::NORMAL);
    EXPECT_NEAR(w.player->timePlayerInBaloonFly, full - 2, 0.05f);
    w.seconds(2);
    EXPECT_NEAR(w.player->timePlayerInBaloonFly, full - 2, 0.05f);  // stands still on the ground
    // The second flight continues with the remainder: with a full time of 10 s it would have 8 s
    // left. The checks sit 0.1 s before and after that end.
    w.player->ActiveBaloon();
    w.seconds(full - 2 - 0.1f);
    EXPECT_EQ(w.player->playerState, Player::PlayerState::BALOON);
    w.seconds(0.2f);
    EXPECT_EQ(w.player->playerState, Player::PlayerState::NORMAL);
    EXPECT_FLOAT_EQ(w.player->timePlayerInBaloonFly, full);
    EXPECT_TRUE(w.pc->canJump);
    EXPECT_FALSE(w.hero->transform.Find("FlyBubble")->gameObject().activeSelf());
}

TEST(HeroState, AShieldDuringAFlightHoldsTheFlightCountdown) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    w.player->timeShildActiveFixed = w.player->timeShildActive = 1;
    w.player->ActiveBaloon();
    w.seconds(1);
    // Time left when the shield starts; it must be unchanged half a second later.
    const float left = w.player->timePlayerInBaloonFly;
    w.player->ActiveShield();
    w.seconds(0.5f);
    EXPECT_FLOAT_EQ(w.player->timePlayerInBaloonFly, left);
    EXPECT_EQ(w.pc->groundType, game::PlayerController::PlayerGroundType::IN_FLY_BUBBLE);
    EXPECT_TRUE(w.hero->transform.Find("FlyBubble")->gameObject().activeSelf());
    w.seconds(1);  // the shield has ended: still flying until popped
    // playerState and groundType are separate: the first is back to NORMAL while the second still
    // says he is flying, until the pop clears it.
    EXPECT_EQ(w.player->playerState, Player::PlayerState::NORMAL);
    EXPECT_EQ(w.pc->groundType, game::PlayerController::PlayerGroundType::IN_FLY_BUBBLE);
    w.pc->FireBubblePressed();
    EXPECT_EQ(w.pc->groundType, game::PlayerController::PlayerGroundType::NONE);
}

TEST(HeroState, ASecondHeroRemovesItselfWhileTheFirstLives) {
    HeroWorld w;
    w.flatGround();
    w.standingHero({0, 0.5f});
    Player* first = Player::Instance;
    ASSERT_EQ(first, w.player);
    auto prefab = eng::PrefabRef{w.engine->assets().prefab("prefabs/player/Hero.json")};
    eng::GameObject* second = w.scene().Instantiate(prefab, eng::Vec3{3, 0.5f, 0}, eng::Quat::identity());
    // The reference turns null once the object is destroyed, whereas the raw pointer would dangle
    // and could not be tested.
    eng::Ref<eng::GameObject> secondRef = second;
    w.frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Player::Instance, first);
    EXPECT_EQ(w.scene().FindObjectsOfType<Player>().size(), 1u);
}
