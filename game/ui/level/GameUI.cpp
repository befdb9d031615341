/*
 * Runs the in-level HUD: counters, lives, touch controls, power-up buttons, messages and the bonus
 * level's countdown. Awake settles the level number, then Start begins the LevelAttempt on the
 * same object, subscribes to the game's events and wires the buttons. The attempt owns the wallet
 * and the coin counts; its Changed event leads to ShowAttempt, which copies them to the texts,
 * while most pickup handlers here add only sound or an overlay. The wallet is saved before a shop
 * opens and read again when the shop reports a change. A level time above zero selects the bonus
 * flow, a chain of two coroutines that ends in the bonus-passed dialog.
 */
#include "game/ui/level/GameUI.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/core/ShopTypes.hpp"
#include "game/core/SoundManager.hpp"
#include "game/enemies/GameEnemyControler.hpp"
#include "game/level/Baloon.hpp"
#include "game/level/Chest.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/HiddenBlock.hpp"
#include "game/level/HiddenBlockCollectable.hpp"
#include "game/level/Key.hpp"
#include "game/level/Life.hpp"
#include "game/level/Mushroom.hpp"
#include "game/level/ParkedPickup.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/level/PetXPCollectable.hpp"
#include "game/level/Shield.hpp"
#include "game/level/Freeze.hpp"
#include "game/player/DiePlayer.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/pets/PetGameUI.hpp"
#include "game/ui/level/ExtraLifeDialog.hpp"
#include "game/ui/level/FreezeEffect.hpp"
#include "game/ui/level/MushroomEffect.hpp"
#include "game/ui/level/ScreenMessage.hpp"
#include "game/ui/level/ToastMessage.hpp"
#include "game/ui/meta/Dashboard.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/ShopSmall.hpp"

namespace game {

namespace {

// Takes a pointer to member rather than a clip, so the clip is looked up only once a sound manager
// is known to exist.
void Play(eng::AudioClipRef SoundManager::*clip, float volume) {
    if (SoundManager::instance) SoundManager::instance->PlayClip((*SoundManager::instance).*clip, volume);
}

void StopMusic() {
    if (!SoundManager::instance) return;
    SoundManager& sm = *SoundManager::instance;
    // Falls back to an AudioSource on the sound manager's own object when its audioSource field is
    // not set.
    auto* music = sm.audioSource ? sm.audioSource.get() : sm.GetComponent<eng::AudioSource>();
    if (music) music->Stop();
}

}  // namespace

void GameUI::Fields(eng::FieldSet& f) {
    f("coinsText", &GameUI::coinsText)("balloonsText", &GameUI::balloonsText)("shieldText", &GameUI::shieldText);
    f("hiddenBlockText", &GameUI::hiddenBlockText)("levelTimerText", &GameUI::levelTimerText);
    f("levelCoinsText", &GameUI::levelCoinsText);
    f("countdownDisplay", &GameUI::countdownDisplay)("imageKey", &GameUI::imageKey)("buttonShot", &GameUI::buttonShot);
    f("buttonHiddenBlock", &GameUI::buttonHiddenBlock)("imageLife1", &GameUI::imageLife1)("imageLife2", &GameUI::imageLife2);
    f("lostLife1", &GameUI::lostLife1)("lostLife2", &GameUI::lostLife2);
    f("colectedKeySprite", &GameUI::colectedKeySprite)("spriteOpenDoorButton", &GameUI::spriteOpenDoorButton);
    f("spriteFireButton", &GameUI::spriteFireButton)("spriteUsedHiddenBlockButton", &GameUI::spriteUsedHiddenBlockButton);
    f("imageLifeFull", &GameUI::imageLifeFull)("imageLifeEmpty", &GameUI::imageLifeEmpty);
    f("buttonsControll", &GameUI::buttonsControll);
    f("leftButton", &GameUI::leftButton)("rightButton", &GameUI::rightButton)("jumpButton", &GameUI::jumpButton);
    f("fireButton", &GameUI::fireButton);
    f("pauseDialogPrifab", &GameUI::pauseDialogPrifab)("extraLifeDialogPrifab", &GameUI::extraLifeDialogPrifab);
    f("bonusPassedDialogPrifab", &GameUI::bonusPassedDialogPrifab)("shopSmallPrifab", &GameUI::shopSmallPrifab);
    f("shopPrifab", &GameUI::shopPrifab)("toastMessagePrifab", &GameUI::toastMessagePrifab);
    f("screenMessagePrifab", &GameUI::screenMessagePrifab)("freezeEfectPrifab", &GameUI::freezeEfectPrifab);
    f("mushroomEfectPrifab", &GameUI::mushroomEfectPrifab)("badMushroomEffectParent", &GameUI::badMushroomEffectParent);
    f.method("OnUseBalloonClick", &GameUI::OnUseBalloonClick).method("OnUseShieldClick", &GameUI::OnUseShieldClick);
    f.method("OnUseHiddenBlockClick", &GameUI::OnUseHiddenBlockClick).method("OnCoinsClick", &GameUI::OnCoinsClick);
    f.method("OnPauseClick", &GameUI::OnPauseClick).method("UpdateTextValues", &GameUI::UpdateTextValues);
    f.method("HideControlButtons", &GameUI::HideControlButtons).method("ShowControlButtons", &GameUI::ShowControlButtons);
    f.method("OnPlayerFindSecretArea", &GameUI::OnPlayerFindSecretArea);
    f.method("OnShopValuesChanged", &GameUI::OnShopValuesChanged);
}

// --- level start -------------------------------------------------------------

void GameUI::Awake() {
    attempt = GetComponent<LevelAttempt>();
    // A level opened straight by name (from the command line or an editor)
    // was not chosen on the map: take its number from the scene's name, before
    // the door and the pickups read it.
    GameManager::EnsureInitialized();
    // A positive number was already chosen before this scene loaded, and its isBonus and levelTime
    // belong with it, so all three are left alone.
    if (GameManager::Level::level > 0) return;
    const std::string& name = scene().name();
    auto numberAfter = [&name](const std::string& prefix) {
        // Gives 0 for "no number": "Level_12" with the prefix "Level_" gives 12, while "Level_"
        // alone, "Level_2b" and "Bonus_Level_3" give 0. The prefix must stand at the very start,
        // which is why a bonus scene falls through to the second test below.
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return 0;
        int n = 0;
        for (char c : name.substr(prefix.size())) {
            // The limit is tested before the multiplication, so n is at most 100000 there and the
            // result at most 1000009, far from overflowing an int.
            if (c < '0' || c > '9' || n > 100000) return 0;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    if (int n = numberAfter("Level_"); n > 0) {
        GameManager::Level::level = n;
        GameManager::Level::isBonus = false;
        GameManager::Level::levelTime = 0;
    } else if (int b = numberAfter("Bonus_Level_"); b > 0) {
        // The map fills the table of bonus levels; opened without it, the level
        // reads its time from the map's file, or it would play with no countdown.
        if (GameManager::bonusLevels.empty())
            GameManager::bonusLevels = Dashboard::BonusLevelsOnMapFile(scene().engine().assets());
        // The loop does not stop at a match, so with two entries for the same level the later
        // one's time is used.
        for (const auto& bonus : GameManager::bonusLevels)
            if (bonus.level == b) {
                GameManager::Level::level = b;
                GameManager::Level::isBonus = true;
                GameManager::Level::levelTime = bonus.levelTime;
            }
        // The number is still unset only when no entry matched. The level time was not touched
        // either, and Start takes a time of zero or less as a normal level.
        if (GameManager::Level::level <= 0)
            eng::log::error("GameUI: bonus level " + std::to_string(b) + " is not on the map; it has no countdown");
    }
}

void GameUI::Start() {
    GameManager::EnsureInitialized();
    if (!attempt) attempt = GetComponent<LevelAttempt>();
    // Without an attempt nothing below runs, and started_ stays false, so OnEnable does not
    // subscribe later either.
    if (!attempt) {
        eng::log::error("GameUI: no LevelAttempt beside the HUD; the play is not counted");
        return;
    }
    attempt->Begin();  // the coin count, the wallet and the hero, as the door expects them
    player = attempt->player;
    // The HUD works from its own copy of the time; Begin has run by now, so player and the
    // attempt's counts are ready for the listeners and texts that follow.
    levelTime = GameManager::Level::levelTime;

    Subscribe();
    // Set only after the attempt exists. Until then OnEnable does nothing, so the first
    // subscription is made here and not before the HUD is ready.
    started_ = true;
    if (SoundManager::instance) SoundManager::instance->PlayBackgroundMusic();
    ApplyControlsTransparency();
    WireMoveButtons();
    UpdateTextValues();

    // A time of zero or less means a normal level: it is announced by number and the countdown
    // stays hidden. Otherwise the full time is shown at once, but it does not run until the
    // opening sequence is over.
    if (levelTime <= 0) {
        ShowToastMessage("Level " + std::to_string(attempt->currentLevel));
        if (countdownDisplay) countdownDisplay->SetActive(false);
    } else {
        // The hero cannot be steered by the on-screen buttons during the opening words;
        // BonusLevelStart brings the controls back one second after "GO".
        HideControlButtons();
        if (levelTimerText) levelTimerText->text = FormatTime(levelTime);
        if (countdownDisplay) countdownDisplay->SetActive(true);
        StartCoroutine(BonusLevelStart());
    }
}

// Notices are polled here rather than announced by an event, so one raised at any moment of the
// level appears at the end of that frame. Notices with the same text are shown once per batch: two
// that read alike and one that differs give two toasts.
void GameUI::LateUpdate() {
    if (!SaveFileSystem::HasRecoveryNotices()) return;
    std::vector<std::string> shown;
    for (const auto& n : SaveFileSystem::TakeRecoveryNotices()) {
        std::string text = SaveFileSystem::NoticeText(n);
        if (std::find(shown.begin(), shown.end(), text) != shown.end()) continue;
        ShowToastMessage(text);
        shown.push_back(std::move(text));
    }
}

void GameUI::OnEnable() {
    // Subscriptions are made at start; a HUD switched off and on again takes them up again.
    if (started_) Subscribe();
}

// Listeners hold a raw this, and many of the events are static and outlive the scene, so a HUD
// that is switched off must let go of them.
void GameUI::OnDisable() { Unsubscribe(); }

void GameUI::Subscribe() {
    // Start and OnEnable both come here; without the flag a second call would register each
    // listener twice and play each sound double.
    if (subscribed_ || !attempt) return;
    subscribed_ = true;
    subscriptions_ += attempt->Changed.Listen([this] { ShowAttempt(); });
    subscriptions_ += PetGameUI::ShowMessage.Listen([this](const std::string& m) { ShowToastMessage(m); });
    // The counterpart of the hiding in OnPlayerLostLife: the controls come back when the
    // extra-life offer ends in a revival.
    subscriptions_ += ExtraLifeDialog::PlayerRevived.Listen([this] { ShowControlButtons(); });
    subscriptions_ += attempt->LifeLost.Listen([this](int before, int after) { OnPlayerLostLife(before, after); });
    subscriptions_ += Coin::PlayerCollectCoin.Listen([this] { OnCoinCollected(); });
    subscriptions_ += PetXPCollectable::PlayerCollectPetXP.Listen([this](int32_t xp) { PetXPCollected(xp); });
    subscriptions_ += Freeze::PlayerCollectFreeze.Listen([this] { OnCollectFreeze(); });
    subscriptions_ += Mushroom::PlayerCollectBadMushrom.Listen([this] { OnCollectBadMushrom(); });
    subscriptions_ += Baloon::PlayerCollectBaloon.Listen([this] { OnCollectPowerUp(); });
    subscriptions_ += Shield::PlayerCollectShield.Listen([this] { OnCollectPowerUp(); });
    subscriptions_ += HiddenBlockCollectable::PlayerCollectHiddenBlock.Listen([this] { OnCollectPowerUp(); });
    subscriptions_ += Chest::PlayerCollectChest.Listen([this] { OnPlayerCollectChest(); });
    subscriptions_ += Key::PlayerCollectKey.Listen([this] { OnCollectKey(); });
    subscriptions_ += Door::PlayerEnterDoor.Listen([this] { OnPlayerEnterDoor(); });
    subscriptions_ += Door::PlayerExitDoor.Listen([this] { OnPlayerExitDoor(); });
    subscriptions_ += Life::PlayerCollectLife.Listen([this] { OnPlayerCollectLife(); });
    subscriptions_ += DiePlayer::DieAnimationEnd.Listen([this] { OnPlayerDieAnimationEnd(); });
    subscriptions_ += SecretAreaTileMap::PlayerFindSecretArea.Listen([this] { OnPlayerFindSecretArea(); });
    subscriptions_ += Shop::ShopValuesChanged.Listen([this] { OnShopValuesChanged(); });
    subscriptions_ += ShopSmall::SmallShopValuesChanged.Listen([this] { OnShopValuesChanged(); });
    subscriptions_ += PlayerController::DoorNeedsKey.Listen([this] { ShowToastMessage("Collect the key first!"); });
    subscriptions_ += PlayerController::DoorOpening.Listen([this] { HideControlButtons(); });
}

void GameUI::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    // Drops the whole set at once, so a listener added in Subscribe needs no line of its own here
    // as long as it goes into subscriptions_.
    subscriptions_.clear();
}

void GameUI::ApplyControlsTransparency() {
    // The preference is read once, at level start; a value changed during the level does not reach
    // the buttons through this method until the next start.
    float alpha = eng::preferences(scene().engine())
                      .GetFloat(PreferenceKeys::CONTROLS_TRANSPARENCY, PreferenceKeys::CONTROLS_TRANSPARENCY_DEFAULT);
    // Found by path, so renaming or moving these objects in the scene leaves the images at their
    // own transparency without any message.
    eng::Transform* controls = transform().Find("Canvas/Controls");
    if (!controls) return;
    for (auto* image : controls->gameObject().GetComponentsInChildren<eng::Image>(false)) image->setAlpha(alpha);
}

// Called from Start and not from Subscribe: these listeners are never removed here, so adding them
// on every enable would make one press count several times.
void GameUI::WireMoveButtons() {
    // The buttons reach whichever hero is alive when pressed.
    auto controller = [this]() -> PlayerController* {
        // Prefers the hero's stored controller and searches his components only when that is not
        // set. Without a hero the result is null and the press is ignored.
        if (player && player->playerController) return player->playerController.get();
        return player ? player->GetComponent<PlayerController>() : nullptr;
    };
    auto wire = [&](const eng::Ref<eng::Button>& b, void (PlayerController::*press)(),
                    void (PlayerController::*release)()) {
        if (!b) return;
        // Both captures are copies, because the local lambda and the parameters are gone by the
        // time a button is pressed.
        b->onPress.AddListener([controller, press] {
            if (auto* c = controller()) (c->*press)();
        });
        if (release)
            b->onRelease.AddListener([controller, release] {
                if (auto* c = controller()) (c->*release)();
            });
    };
    wire(leftButton, &PlayerController::LeftPressed, &PlayerController::LeftRelease);
    wire(rightButton, &PlayerController::RightPressed, &PlayerController::RightRelease);
    wire(jumpButton, &PlayerController::JumpPressed, &PlayerController::JumpRelease);
    wire(fireButton, &PlayerController::FireBubblePressed, &PlayerController::FireBubbleRelease);
}

// --- counters ------------------------------------------------------------------

void GameUI::ShowCount(const eng::Ref<eng::Text>& text, int value) {
    if (text) text->text = std::to_string(value);
}

void GameUI::UpdateTextValues() {
    if (!attempt) return;
    // The wallet is read again before it is shown, so this is the call to use after something
    // else, such as a shop, has changed it. ShowAttempt alone shows the counts already held.
    attempt->ReloadWallet();
    ShowAttempt();
}

void GameUI::ShowAttempt() {
    if (!attempt) return;
    const PlayerData& wallet = attempt->playerData;
    ShowCount(coinsText, wallet.coins);
    ShowCount(balloonsText, wallet.numPowerUpBaloon);
    ShowCount(shieldText, wallet.numPowerUpShield);
    ShowCount(hiddenBlockText, wallet.numPowerUpHiddenBlock);
    ShowLevelCoins();
    ShowLives();
}

void GameUI::SavePlayer() {
    if (attempt) attempt->SaveWallet();
}

void GameUI::ShowLives() {
    // Both images are required: with one missing neither is changed, so the HUD does not show half
    // a count.
    if (!player || !imageLife1 || !imageLife2) return;
    switch (player->numLives) {
        case 0: imageLife1->sprite = imageLifeEmpty; imageLife2->sprite = imageLifeEmpty; break;
        case 1: imageLife1->sprite = imageLifeFull; imageLife2->sprite = imageLifeEmpty; break;
        case 2: imageLife1->sprite = imageLifeFull; imageLife2->sprite = imageLifeFull; break;
        // Two hearts can show no more than two lives; any count outside 0 to 2 leaves the pictures
        // as they are.
        default: break;
    }
}

std::string GameUI::FormatTime(int seconds) {
    // The bonus countdown can pass a negative value after a long pause, which is shown as 00:00.
    // Minutes are not split into hours: 125 gives "02:05" and 3600 gives "60:00".
    if (seconds < 0) seconds = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

// --- event handlers ------------------------------------------------------------

void GameUI::OnPlayerLostLife(int before, int after) {
    // The heart that empties now flies off; started again on a later loss.
    const eng::Ref<eng::GameObject>& lost = before >= 2 ? lostLife2 : lostLife1;
    // With before at 2 the second heart flies, at 1 the first, and at 0 none is left to lose.
    // Switching the object off and on restarts its effect if it was still active from an earlier
    // loss.
    if (lost && before >= 1) {
        lost->SetActive(false);
        lost->SetActive(true);
    }
    // Losing the last life takes the controls away, and they stay away unless PlayerRevived is
    // raised. The sound is chosen by after instead: anything above 0 is a lost life, the rest a
    // failed level.
    if (before <= 1) HideControlButtons();
    if (after > 0) Play(&SoundManager::lostLife, 0.5f);
    else Play(&SoundManager::levelFailed, 0.5f);
}

// Only the sound belongs here; the coin numbers are written by ShowAttempt when the attempt
// reports a change.
void GameUI::OnCoinCollected() { Play(&SoundManager::coinCollect, 0.2f); }

void GameUI::ShowLevelCoins() {
    if (levelCoinsText && attempt)
        levelCoinsText->text =
            std::to_string(attempt->coinsCollectedInLevel) + "/" + std::to_string(attempt->totalCoinsOnLevel);
}

void GameUI::PetXPCollected(int /*amount*/) { Play(&SoundManager::powerupCollect, 0.5f); }

// Gives null when no prefab is set, so callers test the result before setting a duration. The
// overlay goes under badMushroomEffectParent, or under the HUD itself without one.
eng::GameObject* GameUI::AddOverlay(const eng::PrefabRef& prefab) {
    if (!prefab) return nullptr;
    eng::Transform* parent = badMushroomEffectParent ? &badMushroomEffectParent->transform : &transform();
    return scene().Instantiate(prefab, parent, false);
}

void GameUI::OnCollectFreeze() {
    // The duration follows the player's upgrade level. It can be set right after the overlay is
    // made because FreezeEffect::Start leaves the time alone; with no hero or upgrade data the
    // prefab's own time stays in force.
    if (auto* o = AddOverlay(freezeEfectPrifab))
        if (auto* fx = o->GetComponent<FreezeEffect>(); fx && player && player->upgradeDefaultData)
            fx->freezeEffectTime = ParkedPickup::UpgradeValue(player->upgradeDefaultData->freezeData.freezeList,
                                                              player->playerData.freezeTimeLevel);
    Play(&SoundManager::freezeCollect, 0.5f);
}

void GameUI::OnCollectBadMushrom() {
    // Works like the freeze overlay, with the bad mushroom's own list and upgrade level; the sound
    // plays even when no overlay could be made.
    if (auto* o = AddOverlay(mushroomEfectPrifab))
        if (auto* fx = o->GetComponent<MushroomEffect>(); fx && player && player->upgradeDefaultData)
            fx->mushroomEffectTime = ParkedPickup::UpgradeValue(
                player->upgradeDefaultData->badMushroomData.badMushroomList, player->playerData.badMushroomTimeLevel);
    Play(&SoundManager::mushroomCollect, 0.5f);
}

void GameUI::OnCollectPowerUp() { Play(&SoundManager::powerupCollect, 0.5f); }

void GameUI::OnPlayerCollectChest() { Play(&SoundManager::chestCollect, 0.5f); }

void GameUI::OnCollectKey() {
    Play(&SoundManager::keyCollect, 0.5f);
    if (imageKey) imageKey->sprite = colectedKeySprite;
}

// Only the picture changes at the door; the handlers wired to the buttons stay the same, and
// leaving the door puts the fire picture back.
void GameUI::OnPlayerEnterDoor() {
    if (buttonShot) buttonShot->sprite = spriteOpenDoorButton;
}

void GameUI::OnPlayerExitDoor() {
    if (buttonShot) buttonShot->sprite = spriteFireButton;
}

void GameUI::OnPlayerCollectLife() { Play(&SoundManager::powerupCollect, 0.5f); }

void GameUI::OnPlayerDieAnimationEnd() {
    // The music stops while the offer is open; ExtraLifeDialog::Revive starts it again if the
    // player comes back and music is on.
    OpenDialog(extraLifeDialogPrifab, "extra-life");
    SavePlayer();
    if (GameManager::Audio::isMusicOn) StopMusic();
}

void GameUI::OnPlayerFindSecretArea() { DisplayScreenMessage("Secret Area!", true); }

void GameUI::OnShopValuesChanged() { UpdateTextValues(); }

// --- buttons ---------------------------------------------------------------------

eng::GameObject* GameUI::OpenDialog(const eng::PrefabRef& prefab, const char* what) {
    // A missing prefab is logged and gives null, not an error that stops the level, so callers
    // carry on with their saving and sounds.
    if (!prefab) {
        eng::log::info(std::string("GameUI: no ") + what + " dialog is set");
        return nullptr;
    }
    return scene().Instantiate(prefab, &transform(), false);
}

void GameUI::OpenSmallShop(ShopItemType itemType) {
    // Saved before the shop opens: a purchase comes back through OnShopValuesChanged, which
    // reloads the wallet, and counts not yet saved could be lost in that reload.
    SavePlayer();
    if (!ShopSmall::Open(scene(), shopSmallPrifab, &transform(), itemType))
        eng::log::error("GameUI: no small shop is set");
    Play(&SoundManager::buttonClick, 0.3f);
}

void GameUI::OnUseBalloonClick() {
    if (!attempt) return;
    // The stock is tested before the hero, so an empty button leads to the shop even when there is
    // no hero to use the power-up.
    if (attempt->PowerUps(LevelAttempt::PowerUp::BALOON) <= 0) {
        OpenSmallShop(ShopItemType::BALLOON);
        return;
    }
    // A second press while the balloon is active returns before TakePowerUp, so it costs nothing.
    if (!player || player->playerState == Player::PlayerState::BALOON) return;
    player->ActiveBaloon();
    attempt->TakePowerUp(LevelAttempt::PowerUp::BALOON);
    Play(&SoundManager::vulcanoeFly, 0.5f);
    // The count is read after TakePowerUp, so the report carries what is left and not what there
    // was before the press.
    AnalyticsLogger::LogPowerupUsed(scene().engine(), "balloon", attempt->PowerUps(LevelAttempt::PowerUp::BALOON));
}

void GameUI::OnUseShieldClick() {
    if (!attempt) return;
    if (attempt->PowerUps(LevelAttempt::PowerUp::SHIELD) <= 0) {
        OpenSmallShop(ShopItemType::SHIELD);
        return;
    }
    // The shield follows the balloon's order: nothing is taken from the wallet unless the hero can
    // receive it now.
    if (!player || player->playerState == Player::PlayerState::SHIELD) return;
    player->ActiveShield();
    attempt->TakePowerUp(LevelAttempt::PowerUp::SHIELD);
    Play(&SoundManager::powerupUse, 0.5f);
    AnalyticsLogger::LogPowerupUsed(scene().engine(), "shield", attempt->PowerUps(LevelAttempt::PowerUp::SHIELD));
}

void GameUI::OnUseHiddenBlockClick() {
    if (!attempt) return;
    if (attempt->PowerUps(LevelAttempt::PowerUp::HIDDEN_BLOCK) <= 0) {
        OpenSmallShop(ShopItemType::HIDDEN_BLOCK);
        return;
    }
    // One use per attempt is enough, since it changes the blocks of the whole scene. This test
    // comes after the stock test, so a player with none left is sent to the shop even after using
    // one.
    if (attempt->isHiddenBlockUsed) return;
    for (HiddenBlock* block : scene().FindObjectsOfType<HiddenBlock>())
        block->ChangeBlockState(HiddenBlock::BlockState::EMPTY);
    attempt->TakePowerUp(LevelAttempt::PowerUp::HIDDEN_BLOCK);
    if (buttonHiddenBlock) buttonHiddenBlock->sprite = spriteUsedHiddenBlockButton;
    // Kept on the attempt rather than on the HUD, next to the counts it goes with; the changed
    // button picture is only its visible sign.
    attempt->isHiddenBlockUsed = true;
    Play(&SoundManager::powerupUse, 0.5f);
    AnalyticsLogger::LogPowerupUsed(scene().engine(), "hidden_block",
                                    attempt->PowerUps(LevelAttempt::PowerUp::HIDDEN_BLOCK));
}

void GameUI::OnCoinsClick() {
    // Saved first for the same reason as in OpenSmallShop: the shop's changes lead to a reload of
    // the wallet.
    SavePlayer();
    Play(&SoundManager::buttonClick, 0.3f);
    // The coin counter in a level: power-ups are what a player buys mid-level.
    if (!Shop::Open(scene(), shopPrifab, &transform(), Shop::Tab::POWERUPS)) eng::log::error("GameUI: no shop is set");
}

void GameUI::OnPauseClick() {
    Play(&SoundManager::buttonClick, 0.3f);
    // Comes before the test for an open dialog, so the wallet is saved on every press, even one
    // that opens nothing.
    SavePlayer();
    if (pauseDialog_) return;  // one pause dialog at a time
    pauseDialog_ = OpenDialog(pauseDialogPrifab, "pause");
}

void GameUI::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Leaving the app opens the pause dialog, with its sound and save, so the player comes back to
    // a paused level. A rewarded advert can also send the app to the background, and then the
    // extra-life offer must stay in front, hence the flag.
    if (!pauseDialog_ && !GameManager::isPausedByRewardedAd) OnPauseClick();
}

void GameUI::HideControlButtons() {
    for (auto& b : buttonsControll)
        if (b) b->SetActive(false);
}

void GameUI::ShowControlButtons() {
    // Shows the whole list without asking why it was hidden, so a caller must be sure that no
    // other reason to hide the controls still holds.
    for (auto& b : buttonsControll)
        if (b) b->SetActive(true);
}

// --- messages ------------------------------------------------------------------

void GameUI::ShowToastMessage(const std::string& message) {
    if (!toastMessagePrifab) return;
    // Toasts go under the scene's "TopElements" object when there is one and under the HUD
    // otherwise.
    eng::GameObject* top = scene().Find("TopElements");
    eng::GameObject* toast = scene().Instantiate(toastMessagePrifab, top ? &top->transform : &transform(), false);
    // Shifts the toast by 80 units from wherever the prefab places it, so moving the prefab moves
    // the result as well.
    if (auto* rt = toast->GetComponent<eng::RectTransform>())
        rt->setAnchoredPosition(rt->anchoredPosition() + eng::Vec2{0, 80});
    if (auto* t = toast->GetComponent<ToastMessage>()) {
        if (t->messageText) t->messageText->fontSize = 36;
        t->SetMessage(message);
    }
}

void GameUI::DisplayScreenMessage(const std::string& message, bool durationLong) {
    if (!screenMessagePrifab) return;
    auto* canvas = scene().FindObjectOfType<eng::Canvas>();
    if (auto* own = GetComponentInChildren<eng::Canvas>()) canvas = own;  // the HUD's, not a dialog's
    eng::Transform* parent = canvas ? &canvas->transform() : &transform();
    eng::GameObject* o = scene().Instantiate(screenMessagePrifab, parent, false);
    if (auto* m = o->GetComponent<ScreenMessage>()) m->SetMessageText(message);
    // The prefab's default animation is the long one; the short state is played for the countdown
    // words, which follow each other a second apart.
    if (!durationLong)
        if (auto* anim = o->GetComponent<eng::Animator>()) anim->Play("ScreenMessageShort");
}

// --- bonus level -----------------------------------------------------------------

eng::Routine GameUI::BonusLevelStart() {
    // Measured from the start, "Bonus Level!" comes at 0.15 s, "3" with the timer sound at 1.6 s,
    // "2" at 2.6, "1" at 3.6 and "GO" at 4.6. The controls return at 5.6 s and the timer coroutine
    // begins at 5.75 s, give or take a frame for each wait. The sound starts once for the whole
    // count, so changing one of the later waits puts the words out of step with it.
    co_await eng::WaitForSeconds{0.15f};
    DisplayScreenMessage("Bonus Level!", true);
    co_await eng::WaitForSeconds{1.6f - 0.15f};
    Play(&SoundManager::bonusTimer, 0.25f);
    DisplayScreenMessage("3", false);
    for (const char* word : {"2", "1", "GO"}) {
        co_await eng::WaitForSeconds{1};
        DisplayScreenMessage(word, false);
    }
    co_await eng::WaitForSeconds{1};
    ShowControlButtons();
    co_await eng::WaitForSeconds{0.15f};
    StartCoroutine(StartLevelTimer());
}

eng::Routine GameUI::StartLevelTimer() {
    eng::Clock& clock = scene().engine().clock();
    // The local start time is only stored; the countdown below does not use it.
    timeLevelStarted = clock.localNowMicros();
    // The clock, not game time: the countdown goes on in the pause dialog. Measured
    // in UTC, so a change of the local zone's offset (summer time) during the run
    // neither adds an hour nor ends it at once.
    const int64_t startedUtc = clock.utcNowMicros();
    // Runs one second behind the real elapsed time, so the loop condition amounts to "elapsed at
    // the last tick is still below levelTime".
    double passed = 0;
    co_await eng::WaitForSeconds{0.15f};
    // Fractions count, so the first tick shows the full time and 00:00 shows once.
    while (passed + 1 < levelTime) {
        double elapsed = double(clock.utcNowMicros() - startedUtc) / 1e6;
        passed = elapsed - 1;
        // With a level time of 30, the first tick at 0.15 s has passed = -0.85 and shows
        // int(30.85) = 30, and the next shows int(29.85) = 29. The tick at 30.15 s shows int(0.85)
        // = 0, and after one more second the loop ends. Each tick reads the clock afresh, so late
        // frames do not add up, and a long absence leads straight to 00:00 and the end.
        if (levelTimerText) levelTimerText->text = FormatTime(int(levelTime - passed));
        co_await eng::WaitForSeconds{1};
    }
    if (GameManager::Audio::isMusicOn) StopMusic();
    // The dialog's own Start records the passed bonus level and saves the coins with it; the save
    // below runs even when no dialog is set.
    OpenDialog(bonusPassedDialogPrifab, "bonus-passed");
    SavePlayer();
}

}  // namespace game

