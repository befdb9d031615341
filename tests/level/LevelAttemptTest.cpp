// A level attempt with no HUD beside it hears of the play itself: what the
// hero picks up, the hits he takes and the door he stands at.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "game/level/Baloon.hpp"
#include "game/level/Chest.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/FallZone.hpp"
#include "game/level/HiddenBlockCollectable.hpp"
#include "game/level/Key.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/level/Life.hpp"
#include "game/level/PetXPCollectable.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/level/Shield.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "tests/level/LevelWorld.hpp"

using namespace leveltest;
using game::LevelAttempt;
using PowerUp = game::LevelAttempt::PowerUp;

namespace {

// A world for level 3 by default, with the hero standing in it before the attempt is created. That
// order lets the attempt find him: the table test asserts that its player is this hero before it
// raises anything.
struct AttemptWorld : LevelWorld {
    LevelAttempt* attempt = nullptr;
    explicit AttemptWorld(int level = 3) : LevelWorld(level) {
        flatGround();
        standingHero({0, 1});
        attempt = scene().CreateObject("Attempt")->AddComponent<LevelAttempt>();
        frames(1);
    }
    // The record of this level, where the one-off pickups are marked.
    static const GameData::Level* record() {
        // The level is fixed at 3, so this only fits worlds built with the default argument. It
        // returns null when there is no record for that level.
        for (const auto& l : GameManager::gameData.levels)
            if (l.level == 3) return &l;
        return nullptr;
    }
};

}  // namespace

TEST(LevelAttempt, APlainAttemptCountsWhatItHearsOf) {
    struct Case {
        const char* what;
        // Takes no world because the events are static: raising one reaches whatever attempt is
        // listening. Only the check needs the world, to read the outcome.
        std::function<void()> raise;
        std::function<void(AttemptWorld&)> check;
    };
    const std::vector<Case> cases = {
        {"coins", [] { game::Coin::PlayerCollectCoin.Raise(); game::Coin::PlayerCollectCoin.Raise(); },
         [](AttemptWorld& w) {
             EXPECT_EQ(w.attempt->coinsCollectedInLevel, 2);
             // The same two coins are counted a second time as not yet saved, since nothing in
             // this case saves them.
             EXPECT_EQ(w.attempt->coinsNotSaved, 2);
         }},
        {"power-ups", [] {
             game::Baloon::PlayerCollectBaloon.Raise();
             game::Shield::PlayerCollectShield.Raise();
             game::HiddenBlockCollectable::PlayerCollectHiddenBlock.Raise();
         },
         [](AttemptWorld& w) {
             EXPECT_EQ(w.attempt->PowerUps(PowerUp::BALOON), 1);
             EXPECT_EQ(w.attempt->PowerUps(PowerUp::SHIELD), 1);
             EXPECT_EQ(w.attempt->PowerUps(PowerUp::HIDDEN_BLOCK), 1);
             // No door is opened in this case, so the marks must be written at the pickup and not
             // left for the pass.
             ASSERT_NE(w.record(), nullptr);
             EXPECT_TRUE(w.record()->collectables.balloon && w.record()->collectables.shield &&
                         w.record()->collectables.hiddenBlock);
         }},
        {"pet experience", [] { game::PetXPCollectable::PlayerCollectPetXP.Raise(15); },
         [](AttemptWorld& w) {
             ASSERT_NE(w.record(), nullptr);
             EXPECT_TRUE(w.record()->collectables.petXP);
         }},
        {"chest", [] { game::Chest::PlayerCollectChest.Raise(); },
         [](AttemptWorld& w) { EXPECT_TRUE(w.attempt->isChestCollectd); }},
        {"secret area", [] { game::SecretAreaTileMap::PlayerFindSecretArea.Raise(); },
         [](AttemptWorld& w) { EXPECT_TRUE(w.attempt->isSecretAreaOpened); }},
        {"a hit, a fall, then a life", [] {
             // The order is hit, life, fall. From the two lives he starts with, that goes 2 to 1,
             // back to 2, and down to 1.
             game::PlayerEnemyCollision::PlayerLostLife.Raise();
             game::Life::PlayerCollectLife.Raise();
             game::FallZone::PlayerLostLife.Raise();
         },
         [](AttemptWorld& w) { EXPECT_EQ(w.attempt->Lives(), 1); }},
        {"key and door", [] {
             game::Key::PlayerCollectKey.Raise();
             game::Door::PlayerEnterDoor.Raise();
         },
         [](AttemptWorld& w) {
             EXPECT_TRUE(w.player->isKeyCollectd);
             EXPECT_TRUE(w.player->isPlayerOnDoor);
             // The exit is raised inside the check, because the flag has to be seen set before it
             // can be seen cleared.
             game::Door::PlayerExitDoor.Raise();
             EXPECT_FALSE(w.player->isPlayerOnDoor);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so the counts start from zero and no pickup from an earlier
        // case is left in the record.
        AttemptWorld w;
        ASSERT_EQ(w.attempt->player.get(), w.player);
        c.raise();
        c.check(w);
    }
}

TEST(LevelAttempt, EachLifeLostIsToldWithTheLivesBeforeAndAfter) {
    AttemptWorld w;
    std::vector<std::pair<int, int>> told;
    // The listener writes to told by reference. Since told is declared first it is destroyed last,
    // so the listener never refers to a vector that is gone.
    auto listening = w.attempt->LifeLost.Listen([&](int before, int after) { told.emplace_back(before, after); });
    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    game::FallZone::PlayerLostLife.Raise();
    game::FallZone::PlayerLostLife.Raise();  // already dying: no life below none
    // The third loss is still told, as 0 to 0: a listener has to compare the two numbers and
    // cannot take every call as a life gone.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{2, 1}, {1, 0}, {0, 0}}));
    // The hero's own count follows the attempt and stops at 0 as well.
    EXPECT_EQ(w.player->numLives, 0);
}

TEST(LevelAttempt, ItHearsNothingWhileSwitchedOffAndNothingOnceGone) {
    AttemptWorld w;
    w.attempt->setEnabled(false);
    game::Coin::PlayerCollectCoin.Raise();
    EXPECT_EQ(w.attempt->coinsCollectedInLevel, 0);
    w.attempt->setEnabled(true);
    game::Coin::PlayerCollectCoin.Raise();
    // 1 and not 2: the coin raised while it was switched off is lost, not held back and counted
    // later.
    EXPECT_EQ(w.attempt->coinsCollectedInLevel, 1) << "switched on again, it counts again";

    // Compared with the count before and not with zero, so the test does not depend on who else
    // listens to coins.
    const size_t before = game::Coin::PlayerCollectCoin.subscriberCount();
    w.scene().Destroy(&w.attempt->gameObject());
    // The destruction takes effect during this frame. From here on the attempt pointer is stale
    // and must not be read.
    w.frames(1);
    EXPECT_LT(game::Coin::PlayerCollectCoin.subscriberCount(), before);
    game::Coin::PlayerCollectCoin.Raise();  // must not reach the destroyed attempt
}
