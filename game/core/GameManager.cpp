/*
 * Loads the shared game state once and answers questions about level progress from it.
 * EnsureInitialized reads the saved record and the preferences, and the level lookups call it
 * themselves; Reset clears the state so that the next call loads again. Loading needs a bound
 * engine, because the preferences come from it.
 */
#include "game/core/GameManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Clock.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/core/SaveFileSystem.hpp"

namespace {

eng::DateTime utcNow() {
    if (eng::Engine* e = GameManager::BoundEngine()) return eng::DateTime::UtcNow(e->clock());
    static eng::Clock realClock;
    return eng::DateTime::UtcNow(realClock);
}

eng::Preferences& prefs() {
    eng::Engine* e = GameManager::BoundEngine();
    if (!e) throw std::logic_error("GameManager: no engine bound, so no preferences to read or keep");
    return eng::preferences(*e);
}

}  // namespace

void GameManager::EnsureInitialized() {
    // The flag is set before the loads, so a nested call returns at once.
    if (initialized_) return;
    initialized_ = true;
    // Entries added before the first initialisation are dropped here.
    bonusLevels = {};
    gameData = SaveFileSystem::LoadGameData();
    Audio::LoadFromPreferences();
    scrollPosition = prefs().GetInt(PreferenceKeys::SCROLL_POSITION, PreferenceKeys::SCROLL_POSITION_DEFAULT);
    isPausedByRewardedAd = false;
}

// Clears memory only: stored preferences and the bound engine stay as they are.
void GameManager::Reset() {
    initialized_ = false;
    gameData = {};
    totalNormalLevels = 0;
    scrollPosition = 0;
    bonusLevels.clear();
    isPausedByRewardedAd = false;
    Level::level = 0;
    Level::isBonus = false;
    Level::levelTime = 0;
    Audio::isMusicOn = true;
    Audio::isSoundOn = true;
}

void GameManager::Audio::LoadFromPreferences() {
    auto& store = prefs();
    isMusicOn = store.GetInt(PreferenceKeys::MUSIC, PreferenceKeys::MUSIC_DEFAULT) != 0;
    isSoundOn = store.GetInt(PreferenceKeys::SOUND, PreferenceKeys::SOUND_DEFAULT) != 0;
}

// Writes the store only; isMusicOn and isSoundOn keep their values until set or loaded again.
void GameManager::Audio::SaveToPreferences(bool music, bool sound) {
    auto& store = prefs();
    store.SetInt(PreferenceKeys::MUSIC, music ? 1 : 0);
    store.SetInt(PreferenceKeys::SOUND, sound ? 1 : 0);
}

bool GameManager::IsBonusLevelPassed(int bonusLevel) {
    EnsureInitialized();
    for (auto& b : gameData.bonusLevels)
        if (b.level == bonusLevel) return true;
    return false;
}

std::optional<GameManager::BonusLevelData> GameManager::IsNextLevelBonus(int currentLevel) {
    EnsureInitialized();
    for (auto& b : bonusLevels)
        if (b.previousLevel == currentLevel) return b;
    return std::nullopt;
}

// Counts up to the first gap: scenes 1, 2 and 4 give 2. A positive totalNormalLevels caps the
// result, so 30 scenes and a total of 25 give 25.
int GameManager::LastLevel(eng::Engine& engine) {
    int shipped = 0;
    while (engine.sceneExists("Level_" + std::to_string(shipped + 1))) ++shipped;
    return totalNormalLevels > 0 ? std::min(shipped, totalNormalLevels) : shipped;
}

// Points into gameData.levels, so growing that vector or calling Reset invalidates the result.
// Null means the level has no record.
GameData::Collectables* GameManager::GetLevelCollectableData(int currentLevel) {
    EnsureInitialized();
    for (auto& l : gameData.levels)
        if (l.level == currentLevel) return &l.collectables;
    return nullptr;
}

bool GameManager::IsUtcDateTimePassed(const std::string& utcDateTimeString) {
    EnsureInitialized();
    eng::DateTime moment = eng::DateTime::ParseExact(utcDateTimeString, "dd:MM:yyyy HH:mm", eng::DateTimeKind::Utc);
    // Strictly before: the exact moment itself has not passed yet.
    return moment < utcNow();
}

