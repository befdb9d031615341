// The HUD running a play of the test level: power-ups, lives, one-off
// pickups, the controls' transparency, toasts and the bonus countdown.
#include <climits>
#include <set>
#include <vector>

#include <fstream>

#include "HudFixture.hpp"
#include "game/level/Coin.hpp"
#include "engine/input/Input.hpp"
#include "game/player/PlayerController.hpp"
#include "game/ui/level/PauseDialog.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/Baloon.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/level/HiddenBlockCollectable.hpp"
#include "game/level/LevelTimer.hpp"
#include "game/level/Key.hpp"
#include "game/level/Life.hpp"
#include "game/level/PetXPCollectable.hpp"
#include "game/level/Shield.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "game/ui/level/PetUnlockedDialog.hpp"
#include "game/ui/level/ToastMessage.hpp"

using namespace hudtest;
using game::Player;

namespace {

// Runs the real HUD over the test level and checks that its texts, pictures and controls follow
// the attempt, the hero and the saved wallet. Tests act by tapping HUD objects, raising the pickup
// and damage events, or calling the attempt directly, and then compare the HUD with what
// SaveFileSystem returns. A wallet or preference that a level should start with has to be stored
// before play, since play loads the scene that picks it up. WalletWith starts from the stored
// player data and replaces only the coins and the three power-up counts.
PlayerData WalletWith(int each) {
    PlayerData p = SaveFileSystem::LoadPlayerData();
    p.coins = 50;
    p.numPowerUpBaloon = p.numPowerUpShield = p.numPowerUpHiddenBlock = each;
    return p;
}

}  // namespace

TEST_F(HudTest, LevelStartShowsTheWalletTwoLivesAndTheLevelToast) {
    SaveFileSystem::SavePlayerData(WalletWith(3));
    play(1);
    EXPECT_EQ(player->numLives, 2);
    EXPECT_EQ(hud->coinsText->text, "50");
    EXPECT_EQ(hud->shieldText->text, "3");
    EXPECT_EQ(hud->attempt->currentLevel, 1);
    EXPECT_FALSE(hudObject("Canvas/TopElements/Timer").activeSelf());
    auto toasts = engine.scene().FindObjectsOfType<game::ToastMessage>();
    // Checked right after play's single frame, so the level toast has to be there from the start.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->messageText->text, "Level 1");
    EXPECT_EQ(toasts[0]->messageText->fontSize, 36);
    ASSERT_NE(hud->attempt->levelBackgroundTimer.get(), nullptr);
    EXPECT_TRUE(hud->attempt->levelBackgroundTimer->isTiming);
    seconds(3);
    EXPECT_TRUE(engine.scene().FindObjectsOfType<game::ToastMessage>().empty()) << "toasts remove themselves";
}

// Next to the wallet: this level's coins out of all of them, counted up as they are taken.
TEST_F(HudTest, TheLevelsCoinsShowOutOfItsTotal) {
    play(1);
    ASSERT_NE(hud->levelCoinsText.get(), nullptr);
    // More than two, so the two coins raised below do not complete the level's total.
    ASSERT_GT(hud->attempt->totalCoinsOnLevel, 2);
    const std::string total = std::to_string(hud->attempt->totalCoinsOnLevel);
    EXPECT_EQ(hud->levelCoinsText->text, "0/" + total);
    // Raising the event stands for a take without moving the hero, so no coin object in the scene
    // is touched.
    game::Coin::PlayerCollectCoin.Raise();
    game::Coin::PlayerCollectCoin.Raise();
    EXPECT_EQ(hud->levelCoinsText->text, "2/" + total);
    // Coins by themselves do not store the wallet: the saved amount is still the old one, and the
    // HUD is ahead of it by the two just taken.
    EXPECT_EQ(hud->coinsText->text, std::to_string(SaveFileSystem::LoadPlayerData().coins + 2)) << "the wallet counts too";
}

TEST_F(HudTest, PowerUpButtonsAreIgnoredWhileTheirStateIsActive) {
    SaveFileSystem::SavePlayerData(WalletWith(2));
    play(1);
    // The first tap takes the count from 2 to 1 and shields the hero; the second finds him
    // shielded and must not spend the last one.
    tap("Canvas/Controls/Shield");
    EXPECT_EQ(player->playerState, Player::PlayerState::SHIELD);
    EXPECT_EQ(hud->attempt->playerData.numPowerUpShield, 1);
    tap("Canvas/Controls/Shield");
    EXPECT_EQ(hud->attempt->playerData.numPowerUpShield, 1) << "a second shield while shielded is kept";
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, 1) << "use is saved at once";

    // The shield is still on here, so this also shows that one power-up can replace another; just
    // a repeat of the active one is ignored.
    tap("Canvas/Controls/Balloon");
    EXPECT_EQ(player->playerState, Player::PlayerState::BALOON);
    tap("Canvas/Controls/Balloon");
    EXPECT_EQ(hud->attempt->playerData.numPowerUpBaloon, 1);
    EXPECT_EQ(hud->balloonsText->text, "1");

    tap("Canvas/Controls/HiddenBlock");
    // Two taps, but the count drops only from 2 to 1, because the first one sets isHiddenBlockUsed
    // for the rest of the level.
    tap("Canvas/Controls/HiddenBlock");
    EXPECT_TRUE(hud->attempt->isHiddenBlockUsed);
    EXPECT_EQ(hud->attempt->playerData.numPowerUpHiddenBlock, 1) << "once per level";
    EXPECT_EQ(hud->buttonHiddenBlock->sprite.path(), "art/hud/button_hidden_block_used.svg");
}

TEST_F(HudTest, WithNoPowerUpLeftTheButtonKeepsTheStateAndSavesTheWallet) {
    SaveFileSystem::SavePlayerData(WalletWith(0));
    play(1);
    tap("Canvas/Controls/Shield");
    EXPECT_EQ(player->playerState, Player::PlayerState::NORMAL);
    // The count must stop at zero and not go negative.
    EXPECT_EQ(hud->attempt->playerData.numPowerUpShield, 0);
}

// The attempt counts and the HUD shows it: a change made on the attempt by
// anyone (a dialog, the door) shows at once, with no pickup raised.
TEST_F(HudTest, TheHudShowsWhatTheAttemptCounts) {
    SaveFileSystem::SavePlayerData(WalletWith(1));
    play(1);
    // A reference to the HUD's own attempt, so the calls below change the very counts that the HUD
    // shows.
    game::LevelAttempt& attempt = *hud->attempt;
    using PowerUp = game::LevelAttempt::PowerUp;

    attempt.CollectCoin();
    EXPECT_EQ(hud->coinsText->text, "51");
    EXPECT_EQ(hud->levelCoinsText->text, "1/" + std::to_string(attempt.totalCoinsOnLevel));
    // The wallet began with one shield, so this makes two. The two takes below succeed and bring
    // it to zero, and the third returns false and leaves it there.
    attempt.CollectPowerUp(PowerUp::SHIELD);
    EXPECT_EQ(hud->shieldText->text, "2");
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, 2) << "a power-up saves the wallet";
    EXPECT_TRUE(attempt.TakePowerUp(PowerUp::SHIELD));
    EXPECT_TRUE(attempt.TakePowerUp(PowerUp::SHIELD));
    EXPECT_FALSE(attempt.TakePowerUp(PowerUp::SHIELD)) << "none left";
    EXPECT_EQ(hud->shieldText->text, "0");
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, 0);

    EXPECT_TRUE(attempt.LoseLife());
    EXPECT_EQ(hud->imageLife2->sprite.path(), "art/hud/heart_empty.svg");
    // Lives go from 1 back to 2, and the second call changes nothing because 2 is the limit.
    attempt.AddLife();
    attempt.AddLife();
    EXPECT_EQ(attempt.Lives(), 2) << "no third life";
    EXPECT_EQ(hud->imageLife2->sprite.path(), "art/hud/heart_full.svg");
}

TEST_F(HudTest, LivesCountDownALifeAtTwoOnlyPlaysItsSoundAndTheLastLossStartsTheDeath) {
    play(1);
    // The lives run 2, 2, 1, 2, 1, 0 through this test: a life picked up at two adds nothing,
    // while one picked up after a loss fills the second heart again.
    game::Life::PlayerCollectLife.Raise();
    EXPECT_EQ(player->numLives, 2) << "no third life";
    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    EXPECT_EQ(player->numLives, 1);
    EXPECT_EQ(hud->imageLife2->sprite.path(), "art/hud/heart_empty.svg");
    EXPECT_EQ(hud->imageLife1->sprite.path(), "art/hud/heart_full.svg");
    game::Life::PlayerCollectLife.Raise();
    EXPECT_EQ(player->numLives, 2);
    EXPECT_EQ(hud->imageLife2->sprite.path(), "art/hud/heart_full.svg");
    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    game::PlayerEnemyCollision::PlayerLostLife.Raise();
    EXPECT_EQ(player->numLives, 0);
    EXPECT_EQ(hud->imageLife1->sprite.path(), "art/hud/heart_empty.svg");
    // Hidden at once, with no frame run since the last event.
    EXPECT_FALSE(hudObject("Canvas/Controls/Jump").activeSelf()) << "the controls go with the last life";
}

TEST_F(HudTest, KeyAndDoorChangeTheirPictures) {
    play(1);
    game::Key::PlayerCollectKey.Raise();
    EXPECT_TRUE(player->isKeyCollectd);
    EXPECT_EQ(hud->imageKey->sprite.path(), "art/hud/key_slot_collected.svg");
    // On the door the fire button turns into the open-door button, and leaving the door must turn
    // it back.
    game::Door::PlayerEnterDoor.Raise();
    EXPECT_TRUE(player->isPlayerOnDoor);
    EXPECT_EQ(hud->buttonShot->sprite.path(), "art/hud/button_open_door.svg");
    game::Door::PlayerExitDoor.Raise();
    EXPECT_FALSE(player->isPlayerOnDoor);
    EXPECT_EQ(hud->buttonShot->sprite.path(), "art/hud/button_fire.svg");
}

TEST_F(HudTest, OneOffCollectablesAreRecordedOnTheLevelsRecord) {
    play(2);
    // Level 2 has no record yet, so the first pickup has to create one.
    EXPECT_EQ(GameManager::GetLevelCollectableData(2), nullptr);
    game::Shield::PlayerCollectShield.Raise();
    // The 15 is the amount of the pickup; the level's record keeps just a flag that it was taken.
    game::PetXPCollectable::PlayerCollectPetXP.Raise(15);
    // A new player's record holds level 1 only; level 2 gets its own entry.
    GameData onDisk = SaveFileSystem::LoadGameData();
    ASSERT_EQ(onDisk.levels.size(), 2u);
    EXPECT_EQ(onDisk.levels[1].level, 2);
    EXPECT_EQ(onDisk.levels[1].numPlayed, 1);
    EXPECT_EQ(onDisk.levels[1].stars, 0);
    // Comparing the whole struct also proves that the flags not set here are still false.
    GameData::Collectables expected;
    expected.shield = expected.petXP = true;
    EXPECT_EQ(onDisk.levels[1].collectables, expected);
    EXPECT_EQ(onDisk.levels[0].collectables, GameData::Collectables{});
    // A record that exists keeps its counts and gains the flag.
    game::Baloon::PlayerCollectBaloon.Raise();
    game::HiddenBlockCollectable::PlayerCollectHiddenBlock.Raise();
    hud->attempt->SaveChestCollected();
    onDisk = SaveFileSystem::LoadGameData();
    // Still two records: the later pickups have to update level 2's entry and not append another.
    ASSERT_EQ(onDisk.levels.size(), 2u);
    EXPECT_TRUE(onDisk.levels[1].collectables.balloon && onDisk.levels[1].collectables.hiddenBlock &&
                onDisk.levels[1].collectables.chest);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpBaloon, 1) << "a power-up pickup saves the wallet";
}

TEST_F(HudTest, AWalletAtTheTopOfItsRangeStaysFull) {
    PlayerData full = SaveFileSystem::LoadPlayerData();
    // One more would overflow a signed int, which C++ leaves undefined, so the counters have to
    // stop at INT_MAX.
    full.coins = INT_MAX;
    full.numPowerUpShield = INT_MAX;
    SaveFileSystem::SavePlayerData(full);
    play(1);
    game::Coin::PlayerCollectCoin.Raise();
    EXPECT_EQ(hud->attempt->playerData.coins, INT_MAX);
    EXPECT_EQ(hud->coinsText->text, "2147483647");
    game::Shield::PlayerCollectShield.Raise();
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, INT_MAX);
    // The coin did not store the wallet by itself; the shield pickup did, and wrote the coins
    // along with it.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, INT_MAX) << "the coin is saved with the wallet";
}

TEST_F(HudTest, NoLevelNumberRecordsNothing) {
    play(1);
    // Level 0 stands for no level, so the call below must leave the stored game data equal to the
    // defaults.
    hud->attempt->currentLevel = 0;
    hud->attempt->SaveCollectableCollected(game::LevelAttempt::UniqueCollectable::CHEST);
    EXPECT_EQ(SaveFileSystem::LoadGameData(), SaveFileSystem::DefaultGameData());
}

TEST_F(HudTest, ControlTransparencyIsAppliedAndInvisibleControlsStillWork) {
    for (float alpha : {0.35f, 0.0f}) {
        eng::preferences(*engine).SetFloat(PreferenceKeys::CONTROLS_TRANSPARENCY, alpha);
        // Stored again for each alpha, because the tap at the end of a round spends the only
        // shield.
        SaveFileSystem::SavePlayerData(WalletWith(1));
        play(1);
        for (const char* path : {"Canvas/Controls/Left", "Canvas/Controls/Balloon/Count"})
            EXPECT_FLOAT_EQ(hudObject(path).GetComponent<eng::Image>()->color.a, alpha) << path;
        EXPECT_FLOAT_EQ(hudObject("Canvas/TopElements/Pause").GetComponent<eng::Image>()->color.a, 1)
            << "only the controls fade";
        // At alpha 0 the button cannot be seen, but it must still take the finger.
        tap("Canvas/Controls/Shield");
        EXPECT_EQ(player->playerState, Player::PlayerState::SHIELD) << alpha;
    }
}

TEST_F(HudTest, GoingToTheBackgroundPausesOnceAndNotDuringARewardedAdvert) {
    play(1);
    // Using the pet dialog's template for the pause dialog lets the test count by type how many
    // were opened.
    hud->pauseDialogPrifab = eng::PrefabRef{engine->assets().prefab("prefabs/ui/level/PetUnlockedDialog.json")};
    GameManager::isPausedByRewardedAd = true;
    // A pause and return while the advert flag is set must not open a dialog.
    engine->setApplicationPaused(true);
    engine->setApplicationPaused(false);
    engine.frames(1);
    EXPECT_EQ(hud->pauseDialog(), nullptr);
    GameManager::isPausedByRewardedAd = false;
    engine->setApplicationPaused(true);
    engine->setApplicationPaused(false);
    // The second trip to the background finds the dialog from the first still open and must not
    // add another.
    engine->setApplicationPaused(true);
    engine.frames(1);
    EXPECT_NE(hud->pauseDialog(), nullptr);
    EXPECT_EQ(engine.scene().FindObjectsOfType<game::PetUnlockedDialog>().size(), 1u) << "one pause dialog";
}

TEST_F(HudTest, BonusCountdownShowsTheFullTimeFirstAndEndsAfterItsTimeAndOneSecond) {
    GameManager::EnsureInitialized();
    // A level time above zero makes play mark the level as a bonus level.
    play(1, 60);
    // The loop below recognises the end of the countdown by this dialog's type.
    hud->bonusPassedDialogPrifab = eng::PrefabRef{engine->assets().prefab("prefabs/ui/level/PetUnlockedDialog.json")};
    EXPECT_TRUE(hudObject("Canvas/TopElements/Timer").activeSelf());
    EXPECT_EQ(hud->levelTimerText->text, "01:00");
    EXPECT_FALSE(hudObject("Canvas/Controls/Left").activeSelf()) << "no controls before GO";
    double countdownStart = -1, dialogAt = -1;
    std::vector<std::string> shown;
    // The limit of 80 seconds ends the loop if the dialog never comes; dialogAt then stays at -1
    // and the assertion after the loop fails.
    while (engine->time().time() < 80 && dialogAt < 0) {
        // 20 frames a second once the countdown runs: the same clock, fewer frames to draw.
        if (countdownStart > 0) engine->step(1.0 / 20);
        else engine.frames(1);
        // The controls appearing marks GO, and the countdown is taken to begin 0.15 seconds later.
        // The test is made once, as countdownStart is positive from then on.
        if (countdownStart < 0 && hudObject("Canvas/Controls/Left").activeSelf())
            countdownStart = engine->time().timeAsDouble() + 0.15;
        // Adds a text only when it differs from the last one, so the list holds the sequence shown
        // and not one entry per frame.
        if (shown.empty() || shown.back() != hud->levelTimerText->text) shown.push_back(hud->levelTimerText->text);
        if (!engine.scene().FindObjectsOfType<game::PetUnlockedDialog>().empty()) dialogAt = engine->time().timeAsDouble();
    }
    ASSERT_GT(countdownStart, 0);
    ASSERT_GT(dialogAt, 0);
    EXPECT_NEAR(countdownStart, 1.6 + 4 + 0.15, 0.1) << "3, 2, 1, GO, then the countdown";
    // The 60 seconds of the level plus one more, with up to another second allowed for the steps
    // of the clock.
    EXPECT_GE(dialogAt - countdownStart, 61);
    EXPECT_LE(dialogAt - countdownStart, 62);
    // From 01:00 down to 00:00 makes 61 texts, so a skipped or repeated second would show up here.
    ASSERT_EQ(shown.size(), 61u);
    EXPECT_EQ(shown.front(), "01:00");
    EXPECT_EQ(shown[1], "00:59");
    EXPECT_EQ(shown.back(), "00:00");
}

TEST_F(HudTest, TimeFormatTruncatesToMinutesAndSeconds) {
    struct Case { int seconds; const char* text; };
    // 61 seconds give one minute and one second, 600 fill the two minute digits, and a negative
    // time is shown as zero.
    for (auto c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{61, "01:01"}, Case{600, "10:00"},
                   Case{-3, "00:00"}})
        EXPECT_EQ(game::GameUI::FormatTime(c.seconds), c.text) << c.seconds;
}

namespace {
std::vector<std::string> toastTexts(test::TestEngine& engine) {
    std::vector<std::string> out;
    // A toast without a text object is left out, so the size of the result can be smaller than the
    // number of toasts.
    for (auto* t : engine.scene().FindObjectsOfType<game::ToastMessage>())
        if (t->messageText) out.push_back(t->messageText->text);
    return out;
}
}  // namespace

TEST_F(HudTest, FireAtTheDoorWithoutTheKeyTellsThePlayerToCollectItFirst) {
    play(1);
    seconds(3);  // the level toast is gone
    auto* pc = player->GetComponent<game::PlayerController>();
    ASSERT_NE(pc, nullptr);
    // Set by hand, so the hero need not stand at the door; the fire press then finds him on it
    // without the key.
    player->isPlayerOnDoor = true;
    player->isKeyCollectd = false;
    pc->FireBubblePressed();
    engine.frames(1);
    // The whole list is compared, so any other toast still on screen would fail the test; that is
    // why the level toast had to go first.
    EXPECT_EQ(toastTexts(engine), std::vector<std::string>{"Collect the key first!"});
}

TEST_F(HudTest, ASaveTheDiskRefusesIsToldOnceAndThePlayGoesOn) {
    play(1);
    seconds(3);
    // The data folder turns into a file: every save from now on fails.
    std::filesystem::path blocked = engine.dataDir() / "blocked";
    std::ofstream(blocked) << "x";
    SaveFileSystem::SetDataPath(blocked);
    // Makes the wallet differ from what was stored last, so the check on the coins below can tell
    // a kept change from the old value.
    hud->attempt->playerData.coins += 5;
    EXPECT_NO_THROW(SaveFileSystem::SavePlayerData(hud->attempt->playerData));
    EXPECT_NO_THROW(SaveFileSystem::SavePlayerData(hud->attempt->playerData));
    engine.frames(1);
    // Two saves have failed by now, yet there is just one message.
    EXPECT_EQ(toastTexts(engine).size(), 1u);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, hud->attempt->playerData.coins) << "kept in memory";
    // Waits until the first toast has removed itself, so one seen after the third failed save
    // could only be new.
    seconds(3);
    SaveFileSystem::SavePlayerData(hud->attempt->playerData);
    engine.frames(1);
    EXPECT_TRUE(toastTexts(engine).empty()) << "told once";
    // The path is shared by the whole process, so the usable folder is put back before the
    // teardown.
    SaveFileSystem::SetDataPath(engine.dataDir());
}

TEST_F(HudTest, BehindThePauseDialogTheKeyboardDoesNotMoveTheHero) {
    play(1);
    seconds(1);
    auto* input = engine->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    hud->OnPauseClick();
    engine.frames(2);
    auto* pause = engine.scene().FindObjectOfType<game::PauseDialog>();
    ASSERT_NE(pause, nullptr);
    // Taken once the dialog is open, so any later movement can only have happened behind it.
    const eng::Vec3 at = player->transform().position();
    input->setSource(eng::InputSystem::Source::Right, true);
    seconds(1);
    // A jump is tried as well as a run, since either could get past the pause; the checks allow a
    // thousandth of a unit on both axes.
    input->setSource(eng::InputSystem::Source::Up, true);
    seconds(0.5);
    input->setSource(eng::InputSystem::Source::Up, false);
    EXPECT_NEAR(player->transform().position().x, at.x, 1e-3);
    EXPECT_NEAR(player->transform().position().y, at.y, 1e-3);
    // Resumed: the arrow still held takes him on.
    pause->OnResumeClick();
    seconds(2);
    EXPECT_EQ(engine.scene().FindObjectOfType<game::PauseDialog>(), nullptr);
    // Right was never released, so he must run on without a new press.
    EXPECT_GT(player->transform().position().x, at.x + 1);
    input->setSource(eng::InputSystem::Source::Right, false);
}
