#include "game/level/LevelAttempt.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/core/Counter.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/level/Coin.hpp"

namespace game {

void LevelAttempt::Fields(eng::FieldSet& f) {
    f("totalCoinsOnLevel", &LevelAttempt::totalCoinsOnLevel);
    f.method("FreezeEnemies", &LevelAttempt::FreezeEnemies);
}

void LevelAttempt::Start() {
    startTime_ = time().time();
    stoppedAt_ = -1;
    totalCoinsOnLevel = int(scene().FindObjectsOfType<Coin>().size());
    playerData = SaveFileSystem::LoadPlayerData();
    coinsNotSaved = 0;
}

void LevelAttempt::SaveWallet(SaveFileSystem::Change with) {
    with.player = &playerData;
    SaveFileSystem::SaveTogether(with);
    coinsNotSaved = 0;
}

void LevelAttempt::ReloadWallet() {
    playerData = SaveFileSystem::LoadPlayerData();
    Counter::Add(playerData.coins, coinsNotSaved);
}

void LevelAttempt::SaveChestCollected() {
    int level = GameManager::Level::level;
    if (level <= 0) return;
    if (auto* flags = GameManager::GetLevelCollectableData(level)) {
        flags->chest = true;
    } else {
        // The pass that follows counts this play; the record starts unplayed.
        GameData::Level record;
        record.level = level;
        record.collectables.chest = true;
        GameManager::gameData.levels.push_back(record);
    }
    SaveFileSystem::SaveGameData(GameManager::gameData);
}

void LevelAttempt::FreezeEnemies() {
    Enemy::FreezeAll(scene());
}

float LevelAttempt::StopLevelTimer() {
    if (stoppedAt_ < 0) stoppedAt_ = time().time();
    return stoppedAt_ - startTime_;
}

}  // namespace game

