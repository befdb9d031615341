// The shops inside a level: the HUD's empty power-up buttons and coin counter,
// the pause dialog's shop button, the counters that follow a purchase, the
// enemies frozen while a shop is open, the upgrades in play, and the whole
// road from the map's shop to a shield bought again in the level.
#include "ShopFixture.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Shield.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/player/BubbleFire.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/ui/level/GameUI.hpp"
#include "game/ui/level/PauseDialog.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/ui/meta/DailyRewardSystem.hpp"
#include "game/ui/meta/Dashboard.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/ShopSmall.hpp"

namespace shoptest {
namespace {

// Plays the first level headless on top of the shop fixture. A test saves the wallet it wants,
// calls play(), then taps through hud and looks at enemy to see whether the game behind a shop
// stands still. The wallet has to be saved before play(), because the HUD takes its numbers from
// the save as the level loads.
class LevelShop : public ShopTest {
protected:
    // This and enemy point into the scene that play() loaded last. Another call to play() finds
    // them again, so a test must not keep older copies across it.
    game::GameUI* hud = nullptr;
    game::Enemy* enemy = nullptr;

    // The level to play is set in GameManager before the scene loads. An ASSERT that fails in here
    // leaves play() alone, not the test that called it.
    void play() {
        GameManager::EnsureInitialized();
        GameManager::Level::level = 1;
        GameManager::Level::levelTime = 0;
        GameManager::Level::isBonus = false;
        engine->loadSceneNow("Level_1");
        engine.frames(1);
        hud = engine.scene().FindObjectOfType<game::GameUI>();
        ASSERT_NE(hud, nullptr);
        enemy = engine.scene().FindObjectOfType<game::Enemy>();
        // The freeze checks need at least one enemy to look at, so one is added when the scene has
        // none, with a frame to start in.
        if (!enemy) {
            enemy = engine.scene().CreateObject("Enemy")->AddComponent<game::Enemy>();
            engine.frames(1);
        }
        seconds(1);
    }
    eng::GameObject& hudObject(const std::string& path) { return child(*hud, path); }
    bool allEnemiesFrozen() {
        auto all = engine.scene().FindObjectsOfType<game::Enemy>();
        // The test for an empty list matters: all_of is true for no elements, and a level without
        // enemies would pass as frozen.
        return !all.empty() && std::all_of(all.begin(), all.end(), [](auto* e) { return e->freeze; });
    }
    template <class T>
    T* find() {
        return engine.scene().FindObjectOfType<T>();
    }
};

TEST_F(LevelShop, EmptyPowerUpButtonsOpenTheSmallShopOnTheirKind) {
    play();
    struct Case {
        const char* button;
        const char* firstOffer;
    };
    const Case cases[] = {
        {"Canvas/Controls/Shield", "Shield"},
        {"Canvas/Controls/Balloon", "Balloon"},
        {"Canvas/Controls/HiddenBlock", "Hidden Block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Nothing was saved beforehand, so the stock is empty and the button opens the shop
        // instead of using a power-up.
        tap(hudObject(c.button));
        engine.frames(1);
        ShopSmall* small = find<ShopSmall>();
        ASSERT_NE(small, nullptr);
        ASSERT_FALSE(small->itemsParent->transform.children().empty());
        // The offer on top must match the tapped button, so the small shop orders its list by the
        // kind it was opened for.
        EXPECT_EQ(textOf(small->itemsParent->transform.children()[0]->gameObject(), "Title"), c.firstOffer);
        EXPECT_TRUE(allEnemiesFrozen());
        // lastToast() gives "" when no toast is on show, which passes here too.
        EXPECT_EQ(lastToast().find("power-ups"), std::string::npos);
        tap(child(*small, "Panel/Close"));
        engine.frames(1);
        EXPECT_EQ(find<ShopSmall>(), nullptr);
        // The enemy moves again before the next button is tried, so the next pass sees a freeze of
        // its own and not one left over.
        EXPECT_FALSE(enemy->freeze);
    }
}

TEST_F(LevelShop, TheCoinCounterOpensTheShopAndTheCountersFollowIt) {
    saveWallet(100);
    play();
    tap(hudObject("Canvas/TopElements/Coins"));
    engine.frames(1);
    Shop* shop = find<Shop>();
    ASSERT_NE(shop, nullptr);
    // The locked tab button marks the tab on show: the coin counter opens the shop on the
    // power-ups.
    EXPECT_FALSE(shop->powerupsTabButton->interactable);
    EXPECT_TRUE(allEnemiesFrozen());
    for (auto* t : shop->itemsGridParent->transform.children())
        if (textOf(t->gameObject(), "Title") == "Balloon") tap(t->gameObject());
    seconds(0.5);
    screenshot("level_shop");
    tap(child(*shop, "Panel/Close"));
    seconds(0.5);
    EXPECT_FALSE(enemy->freeze);
    // 100 coins less the 35 that the Balloon costs.
    EXPECT_EQ(hud->coinsText->text, "65");
    EXPECT_EQ(hud->balloonsText->text, "1");
    // The running attempt holds its own copy of the player data. It has to follow the purchase as
    // well, or a later save by the HUD would write the old stock back.
    EXPECT_EQ(hud->attempt->playerData.numPowerUpBaloon, 1);
}

// Coins and power-ups that reach the HUD while a shop is open survive a
// purchase, whether the HUD has saved them yet or not.
TEST_F(LevelShop, PickupsWhileTheSmallShopIsOpenSurviveAPurchase) {
    struct Case {
        const char* name;
        bool shieldPickup;  // the HUD saves the wallet at a power-up pickup
    };
    for (auto c : {Case{"coins only", false}, Case{"coins and a shield pickup", true}}) {
        SCOPED_TRACE(c.name);
        // Also puts the shields back to 0 through the default argument, so the second pass does
        // not start with those of the first.
        saveWallet(100);
        play();
        tap(hudObject("Canvas/Controls/Shield"));
        engine.frames(1);
        ShopSmall* small = find<ShopSmall>();
        ASSERT_NE(small, nullptr);
        // The events are raised directly, with no coin or shield object in the scene: what counts
        // is that the HUD hears them while the shop is open.
        for (int i = 0; i < 3; ++i) game::Coin::PlayerCollectCoin.Raise();
        if (c.shieldPickup) game::Shield::PlayerCollectShield.Raise();
        tap(small->itemsParent->transform.children()[0]->gameObject());  // one shield for 40
        engine.frames(1);
        // One bought, plus one picked up in the second case.
        const int shields = 1 + (c.shieldPickup ? 1 : 0);
        // 100 - 40 + 3 = 63. If the shop wrote back the wallet it read on opening, the three coins
        // would be lost; if the HUD wrote its own old copy, the purchase would be undone.
        EXPECT_EQ(hud->coinsText->text, std::to_string(100 - 40 + 3));
        EXPECT_EQ(hud->shieldText->text, std::to_string(shields));
        tap(child(*small, "Panel/Close"));
        engine.frames(1);
        tap(hudObject("Canvas/TopElements/Pause"));  // the HUD saves the wallet here
        engine.frames(1);
        // Read from disk and not from the HUD, so a counter that is right on screen but saved
        // wrongly still fails.
        PlayerData onDisk = SaveFileSystem::LoadPlayerData();
        EXPECT_EQ(onDisk.coins, 100 - 40 + 3);
        EXPECT_EQ(onDisk.numPowerUpShield, shields);
    }
}

// A shop covers the on-screen controls; the keyboard must not move the hero
// behind it either. Closed, the arrow still held takes him on.
TEST_F(LevelShop, BehindAShopInALevelTheKeyboardDoesNotMoveTheHero) {
    struct Case {
        const char* opener;
        const char* close;  // the close button, on whichever shop opened
    };
    const Case cases[] = {
        {"Canvas/Controls/Shield", "Panel/Close"},
        {"Canvas/TopElements/Coins", "Panel/Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        // The level is loaded anew for each opener, which also gives a new hero, so the pointer to
        // him is fetched after this.
        play();
        auto* input = engine->system<eng::InputSystem>();
        ASSERT_NE(input, nullptr);
        game::Player* hero = game::Player::Instance;
        ASSERT_NE(hero, nullptr);
        tap(hudObject(c.opener));
        engine.frames(1);
        // The empty Shield button opens the small shop and the coin counter the full one; a
        // Component pointer serves for both.
        eng::Component* shop = find<ShopSmall>();
        if (!shop) shop = find<Shop>();
        ASSERT_NE(shop, nullptr);
        // A copy of the position, taken before any key is held, for the comparisons below.
        const eng::Vec3 at = hero->transform().position();
        // Stays held while the shop closes, so the hero must set off without a new key press.
        input->setSource(eng::InputSystem::Source::Right, true);
        seconds(1);
        input->setSource(eng::InputSystem::Source::Up, true);
        seconds(0.5);
        // Up is let go before the shop closes, so that Right alone carries the hero on afterwards.
        input->setSource(eng::InputSystem::Source::Up, false);
        EXPECT_NEAR(hero->transform().position().x, at.x, 1e-3);
        EXPECT_NEAR(hero->transform().position().y, at.y, 1e-3);
        tap(child(*shop, c.close));
        seconds(2);
        EXPECT_GT(hero->transform().position().x, at.x + 1);
        // The input system outlives the level, and a key left held would move the hero in the next
        // case.
        input->setSource(eng::InputSystem::Source::Right, false);
        engine.frames(1);
    }
}

TEST_F(LevelShop, AShopOverThePauseDialogLeavesTheEnemiesFrozen) {
    play();
    hud->OnPauseClick();
    engine.frames(1);
    auto* pause = find<game::PauseDialog>();
    ASSERT_NE(pause, nullptr);
    // tap() aims at where the button is at that moment, so the dialog gets half a second to come
    // to rest.
    seconds(0.5);
    tap(child(*pause, "Panel/Buttons/Shop"));
    engine.frames(1);
    Shop* shop = find<Shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->powerupsTabButton->interactable);
    tap(child(*shop, "Panel/Close"));
    seconds(0.5);
    EXPECT_EQ(find<Shop>(), nullptr);
    // Closing the shop must not lift a freeze that the pause dialog still needs; resuming is what
    // ends it.
    EXPECT_TRUE(allEnemiesFrozen());  // still paused
    pause->OnResumeClick();
    seconds(0.5);
    EXPECT_EQ(find<game::PauseDialog>(), nullptr);
    EXPECT_FALSE(enemy->freeze);
}

// The hero's bubble and shield follow the levels bought in the upgrades dialog.
TEST_F(LevelShop, UpgradesChangeWhatTheHeroDoes) {
    struct Measured {
        float bubbleSpeed = 0, bubbleReach = 0, shieldSeconds = 0;
    };
    // Saves one level number for the three upgrades, loads the level so that the hero starts with
    // them, then times a bubble and a shield. The save must come before play().
    auto measure = [&](int level) {
        PlayerData p = SaveFileSystem::LoadPlayerData();
        p.bubbleSpeedLevel = p.bubbleDistanceLevel = p.shiledTimeLevel = level;
        SaveFileSystem::SavePlayerData(p);
        play();
        Measured m;
        game::Player* hero = game::Player::Instance;
        hero->playerController->FireBubblePressed();
        hero->playerController->FireBubbleRelease();
        game::BubbleFire* bubble = nullptr;
        // The bubble need not appear in the frame of the release, so up to a second is allowed for
        // it.
        for (int i = 0; i < 60 && !bubble; ++i) {
            engine.frames(1);
            bubble = find<game::BubbleFire>();
        }
        EXPECT_NE(bubble, nullptr);
        // ASSERT cannot be used in a lambda that returns a value, so a missing bubble is reported
        // above and the empty result returned here.
        if (!bubble) return m;
        // The bubble can be gone after any frame, so it is held by a Ref that is tested before
        // use.
        eng::Ref<game::BubbleFire> ref(bubble);
        engine.frames(3);
        if (ref && ref->rb) m.bubbleSpeed = std::abs(ref->rb->velocity().x);
        float startX = ref ? ref->bubblestartPos.x : 0;
        // Follows the bubble until it goes, for ten seconds at the longest, and keeps the greatest
        // distance from its start.
        for (int i = 0; i < 600 && ref && !ref->gameObject().isDestroying(); ++i) {
            m.bubbleReach = std::max(m.bubbleReach, std::abs(ref->transform().position().x - startX));
            engine.frames(1);
        }
        hero->ActiveShield();
        int frames = 0;
        // The limit of 3600 frames, one minute, turns a shield that does not end into a failed
        // comparison instead of an endless loop.
        while (hero->playerState == game::Player::PlayerState::SHIELD && frames < 60 * 60) {
            engine.frames(1);
            ++frames;
        }
        // Frames at 60 a second: 300 of them would be 5 seconds. The tolerance of 0.1 below is
        // thus six frames.
        m.shieldSeconds = float(frames) / 60;
        return m;
    };
    Measured base = measure(0);
    Measured top = measure(5);
    const auto& tables = *game::Player::Instance->upgradeDefaultData;
    EXPECT_NEAR(base.bubbleSpeed, tables.speedData.speedList[0].value, 0.2f);
    EXPECT_NEAR(top.bubbleSpeed, tables.speedData.speedList[5].value, 0.2f);
    // Reach is compared between the two runs, not with a table: the top level must carry the
    // bubble over one unit further.
    EXPECT_GT(top.bubbleReach, base.bubbleReach + 1);
    EXPECT_NEAR(base.shieldSeconds, tables.shieldData.shieldList[0].value, 0.1f);
    EXPECT_NEAR(top.shieldSeconds, tables.shieldData.shieldList[5].value, 0.1f);
}

// On a save with coins: a shield bought in the map's shop, level 1 started,
// the shield used and run out, another bought in the small shop; the disk
// holds the coins and the stock that this leaves.
TEST_F(LevelShop, FromTheMapsShopToTheSmallShopInLevelOne) {
    saveWallet(200);
    // Today's reward was taken already: no popup covers the map.
    eng::preferences(*engine).SetString("LastTimeRewardReceived", eng::DateTime::Now(engine->clock())
                                                               .ToString(DailyRewardSystem::kStoredTimePattern));
    eng::preferences(*engine).SetInt("RewardReceivedForDay", 1);
    engine->loadSceneNow("DashboardScene");
    engine.frames(30);
    auto* map = find<Dashboard>();
    ASSERT_NE(map, nullptr);
    eng::GameObject* shopButton = engine.scene().Find("Canvas/Top Bar/Shop");
    ASSERT_NE(shopButton, nullptr);
    tap(*shopButton);
    engine.frames(1);
    Shop* shop = find<Shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->powerupsTabButton->interactable);
    seconds(0.5);
    for (auto* t : shop->itemsGridParent->transform.children())
        if (textOf(t->gameObject(), "Title") == "Shield") tap(t->gameObject());
    // No frame has run since the tap, so the purchase is on disk within the tap itself.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, 1);
    tap(child(*shop, "Panel/Close"));
    seconds(0.5);
    // 200 - 40, shown on the map once the shop has closed.
    EXPECT_EQ(map->coinsText->text, "160");

    play();
    EXPECT_EQ(hud->shieldText->text, "1");
    // With one in stock the same button uses the shield and opens no shop.
    tap(hudObject("Canvas/Controls/Shield"));
    game::Player* hero = game::Player::Instance;
    EXPECT_EQ(hero->playerState, game::Player::PlayerState::SHIELD);
    EXPECT_EQ(hud->shieldText->text, "0");
    // Waits for the shield to run out, for at most 1800 frames or thirty seconds.
    for (int i = 0; i < 60 * 30 && hero->playerState == game::Player::PlayerState::SHIELD; ++i) engine.frames(1);
    EXPECT_EQ(hero->playerState, game::Player::PlayerState::NORMAL);

    tap(hudObject("Canvas/Controls/Shield"));  // none left: the small shop
    engine.frames(1);
    ShopSmall* small = find<ShopSmall>();
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(allEnemiesFrozen());
    seconds(0.5);
    tap(small->itemsParent->transform.children()[0]->gameObject());  // "Shield", 40
    // Checked with no frame in between: the HUD's counter changes during the tap.
    EXPECT_EQ(hud->shieldText->text, "1");
    screenshot("level_small_shop");
    tap(child(*small, "Panel/Close"));
    engine.frames(1);
    EXPECT_FALSE(enemy->freeze);
    tap(hudObject("Canvas/Controls/Shield"));
    EXPECT_EQ(hero->playerState, game::Player::PlayerState::SHIELD);

    // Saves may still be on their way to the disk, so they are waited for before the file is read.
    eng::waitForDurableWrites();
    PlayerData onDisk = SaveFileSystem::LoadPlayerData();
    // 200 - 40 - 40 = 120, plus any coins the hero picked up while the level ran.
    EXPECT_EQ(onDisk.coins, 200 - 40 - 40 + hud->attempt->coinsCollectedInLevel);
    EXPECT_EQ(onDisk.numPowerUpShield, 0);
    // One from the map's shop and one from the small shop in the level.
    EXPECT_EQ(purchasesLogged("shield"), 2);
}

}  // namespace
}  // namespace shoptest
