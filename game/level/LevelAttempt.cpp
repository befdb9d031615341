/*
 * Keeps the running totals of one play and writes them to the save. Begin runs once, takes stock
 * of the scene and loads the wallet, then Subscribe binds the pickup, damage and door events to
 * the methods that change the counts. Coins stay in memory until SaveWallet next runs, while
 * power-ups and their one-off marks are written at once. At the end of a play the door calls in
 * for the chest, the freeze, the timer and the final save.
 */
#include "game/level/LevelAttempt.hpp"

#include <array>

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/core/Counter.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/level/Baloon.hpp"
#include "game/level/Chest.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/FallZone.hpp"
#include "game/level/HiddenBlockCollectable.hpp"
#include "game/level/Key.hpp"
#include "game/level/LevelTimer.hpp"
#include "game/level/Life.hpp"
#include "game/level/PetXPCollectable.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/level/Shield.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerEnemyCollision.hpp"

namespace game {

std::span<const char* const> enumNames(LevelAttempt::UniqueCollectable) {
    static constexpr std::array<const char*, 5> names{"CHEST", "SHIELD", "BALOON", "HIDDEN_BLOCK", "PET_XP"};
    return names;
}

void LevelAttempt::Fields(eng::FieldSet& f) {
    f("totalCoinsOnLevel", &LevelAttempt::totalCoinsOnLevel);
    f.method("FreezeEnemies", &LevelAttempt::FreezeEnemies);
}

void LevelAttempt::Start() { Begin(); }

// Switched off and on again, a begun play takes up its events again.
void LevelAttempt::OnEnable() {
    // Before Begin has run there is no player or wallet to act on, so the first subscription is
    // left to Begin.
    if (begun_) Subscribe();
}

void LevelAttempt::OnDisable() { subscriptions_.clear(); }

void LevelAttempt::Subscribe() {
    // Begin and OnEnable can both get here; a second set of listeners would count each coin twice.
    if (!subscriptions_.empty()) return;
    subscriptions_ += Coin::PlayerCollectCoin.Listen([this] { CollectCoin(); });
    subscriptions_ += PetXPCollectable::PlayerCollectPetXP.Listen(
        [this](int32_t) { SaveCollectableCollected(UniqueCollectable::PET_XP); });
    subscriptions_ += Baloon::PlayerCollectBaloon.Listen([this] { CollectPowerUp(PowerUp::BALOON); });
    subscriptions_ += Shield::PlayerCollectShield.Listen([this] { CollectPowerUp(PowerUp::SHIELD); });
    subscriptions_ += HiddenBlockCollectable::PlayerCollectHiddenBlock.Listen(
        [this] { CollectPowerUp(PowerUp::HIDDEN_BLOCK); });
    // Just noted here: the door saves the chest with the pass, so a chest from an unfinished play
    // is not recorded.
    subscriptions_ += Chest::PlayerCollectChest.Listen([this] { isChestCollectd = true; });
    subscriptions_ += Life::PlayerCollectLife.Listen([this] { AddLife(); });
    subscriptions_ += SecretAreaTileMap::PlayerFindSecretArea.Listen([this] { FindSecretArea(); });
    subscriptions_ += PlayerEnemyCollision::PlayerLostLife.Listen([this] { LoseLife(); });
    subscriptions_ += FallZone::PlayerLostLife.Listen([this] { LoseLife(); });
    // The door opens for a hero who holds the key and stands at it.
    subscriptions_ += Key::PlayerCollectKey.Listen([this] {
        if (player) player->isKeyCollectd = true;
    });
    subscriptions_ += Door::PlayerEnterDoor.Listen([this] {
        if (player) player->isPlayerOnDoor = true;
    });
    subscriptions_ += Door::PlayerExitDoor.Listen([this] {
        if (player) player->isPlayerOnDoor = false;
    });
}

void LevelAttempt::Begin() {
    if (begun_) return;
    begun_ = true;
    GameManager::EnsureInitialized();
    currentLevel = GameManager::Level::level;
    startTime_ = time().time();
    // Negative means still running, which StopLevelTimer tests.
    stoppedAt_ = -1;
    // Counted at the start; the door compares this total with the coins left at the end.
    totalCoinsOnLevel = int(scene().FindObjectsOfType<Coin>().size());
    coinsCollectedInLevel = 0;
    playerData = SaveFileSystem::LoadPlayerData();
    coinsNotSaved = 0;
    isChestCollectd = false;
    isHiddenBlockUsed = false;
    isSecretAreaOpened = false;
    isSecretAreaOnLevel = scene().FindObjectOfType<SecretAreaTileMap>() != nullptr;
    if (auto* tagged = scene().FindWithTag("Player")) {
        player = tagged->GetComponent<Player>();
        if (!player) player = tagged->GetComponentInParent<Player>();
    }
    if (!player) player = Player::Instance;
    if (player) player->numLives = 2;
    levelBackgroundTimer = scene().FindObjectOfType<LevelTimer>();
    if (levelBackgroundTimer) levelBackgroundTimer->StartBackgroundTimer();
    // Last, so that listeners find the counts and the player in place; a disabled attempt
    // subscribes in OnEnable instead.
    if (isActiveAndEnabled()) Subscribe();
}

// --- counts ----------------------------------------------------------------------

void LevelAttempt::CollectCoin() {
    coinsCollectedInLevel += 1;
    Counter::Add(playerData.coins, 1);  // saved with the next save of the wallet
    // Remembers what the save file does not have yet, so ReloadWallet can add it back.
    coinsNotSaved += 1;
    Changed.Raise();
}

// Points into playerData, so a change through it changes the wallet. Callers rely on kind being
// one of the three cases.
int* LevelAttempt::count(PowerUp kind) {
    switch (kind) {
        case PowerUp::BALOON: return &playerData.numPowerUpBaloon;
        case PowerUp::SHIELD: return &playerData.numPowerUpShield;
        case PowerUp::HIDDEN_BLOCK: return &playerData.numPowerUpHiddenBlock;
    }
    return nullptr;
}

int LevelAttempt::PowerUps(PowerUp kind) const {
    switch (kind) {
        case PowerUp::BALOON: return playerData.numPowerUpBaloon;
        case PowerUp::SHIELD: return playerData.numPowerUpShield;
        case PowerUp::HIDDEN_BLOCK: return playerData.numPowerUpHiddenBlock;
    }
    return 0;
}

void LevelAttempt::CollectPowerUp(PowerUp kind) {
    Counter::Add(*count(kind), 1);
    SaveWallet();
    Changed.Raise();
    switch (kind) {
        case PowerUp::BALOON: SaveCollectableCollected(UniqueCollectable::BALOON); break;
        case PowerUp::SHIELD: SaveCollectableCollected(UniqueCollectable::SHIELD); break;
        case PowerUp::HIDDEN_BLOCK: SaveCollectableCollected(UniqueCollectable::HIDDEN_BLOCK); break;
    }
}

bool LevelAttempt::TakePowerUp(PowerUp kind) {
    int& n = *count(kind);
    // An empty count is refused without a save or an event.
    if (n <= 0) return false;
    n -= 1;
    SaveWallet();
    Changed.Raise();
    return true;
}

// Returns whether he is still alive: 2 lives become 1 and true, while 1 becomes 0, plays the death
// animation and gives false.
bool LevelAttempt::LoseLife() {
    if (!player) return false;
    const int before = player->numLives;
    bool left = before > 1;
    if (left) {
        player->numLives -= 1;
    } else {
        player->numLives = 0;
        player->PlayDieAnimation();
    }
    Changed.Raise();
    // Listeners of Changed have run by now, so player is tested again before it is read.
    LifeLost.Raise(before, player ? player->numLives : 0);
    return left;
}

void LevelAttempt::AddLife() {
    // Two lives are the limit: at 1 he goes to 2, at 2 the pickup adds nothing.
    if (!player || player->numLives > 1) return;
    player->numLives += 1;
    Changed.Raise();
}

int LevelAttempt::Lives() const { return player ? player->numLives : 0; }

// Adds the wallet to whatever the caller passes, so the door's level record and sets go out in the
// same save; coins are then no longer pending.
void LevelAttempt::SaveWallet(SaveFileSystem::Change with) {
    with.player = &playerData;
    SaveFileSystem::SaveTogether(with);
    coinsNotSaved = 0;
}

void LevelAttempt::ReloadWallet() {
    playerData = SaveFileSystem::LoadPlayerData();
    // With 50 coins on file and 3 pending the wallet shows 53; the 3 stay pending until
    // SaveWallet.
    Counter::Add(playerData.coins, coinsNotSaved);
}

// --- one-off pickups ---------------------------------------------------------------

void LevelAttempt::SaveCollectableCollected(UniqueCollectable kind) {
    // A level number of 0 or less gets no record.
    if (currentLevel <= 0) return;
    auto mark = [kind](GameData::Collectables& c) {
        switch (kind) {
            case UniqueCollectable::CHEST: c.chest = true; break;
            case UniqueCollectable::SHIELD: c.shield = true; break;
            case UniqueCollectable::BALOON: c.balloon = true; break;
            case UniqueCollectable::HIDDEN_BLOCK: c.hiddenBlock = true; break;
            case UniqueCollectable::PET_XP: c.petXP = true; break;
        }
    };
    GameData& data = GameManager::gameData;
    if (auto* flags = GameManager::GetLevelCollectableData(currentLevel)) {
        mark(*flags);
    } else {
        // A chest is saved just before the pass, which counts this play; any
        // other pickup may be the last thing saved of a play left unfinished.
        GameData::Level record;
        record.level = currentLevel;
        record.stars = 0;
        // A chest starts the record at 0 and the pass adds 1, giving 1; starting at 1 would count
        // the play twice.
        record.numPlayed = kind == UniqueCollectable::CHEST ? 0 : 1;
        mark(record.collectables);
        data.levels.push_back(record);
    }
    SaveFileSystem::SaveGameData(data);
}

void LevelAttempt::SaveChestCollected() { SaveCollectableCollected(UniqueCollectable::CHEST); }

// --- the end of the play -----------------------------------------------------------

void LevelAttempt::FreezeEnemies() { Enemy::FreezeAll(scene()); }

float LevelAttempt::StopLevelTimer() {
    if (levelBackgroundTimer) return levelBackgroundTimer->StopTimer();
    // Kept from the first call, so asking again returns the same time.
    if (stoppedAt_ < 0) stoppedAt_ = time().time();
    return stoppedAt_ - startTime_;
}

void LevelAttempt::PauseLevelTimer() {
    // Without a LevelTimer there is nothing to pause, and StopLevelTimer measures straight from
    // start to stop.
    if (levelBackgroundTimer) levelBackgroundTimer->PauseTimer();
}

void LevelAttempt::ResumeLevelTimer() {
    if (levelBackgroundTimer) levelBackgroundTimer->ResumeTimer();
}

}  // namespace game
