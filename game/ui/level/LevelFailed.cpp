/*
 * Closes a failed play and shows its result. Start holds the hero, saves the wallet and pet
 * experience, freezes the enemies, stops the timer, then adds the failure to the level's record
 * and saves it before logging. The same record decides whether Next is offered: a level that
 * already has stars may be skipped past. The button handlers then load the next level, this level
 * again or the dashboard.
 */
#include "game/ui/level/LevelFailed.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/pets/PetAwakeController.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/ui/level/DialogSupport.hpp"

namespace game {

namespace {
// Returns null when no record carries the number. For level 0 the subtraction wraps to a huge
// index, which fails the bounds test and falls through to the search.
GameData::Level* EntryOf(GameData& data, int level) {
    // Level n sits at position n - 1; look it up by number so a record that
    // breaks that order is still found instead of a wrong one being changed.
    size_t at = size_t(level - 1);
    if (at < data.levels.size() && data.levels[at].level == level) return &data.levels[at];
    for (auto& l : data.levels)
        if (l.level == level) return &l;
    return nullptr;
}
// The cast is harmless because the lookup changes nothing, and the result is const again.
const GameData::Level* EntryOf(const GameData& data, int level) { return EntryOf(const_cast<GameData&>(data), level); }

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void LevelFailed::Fields(eng::FieldSet& f) {
    f("levelTitleText", &LevelFailed::levelTitleText)("coinsCollected", &LevelFailed::coinsCollected);
    f("petXPCollected", &LevelFailed::petXPCollected)("nextButton", &LevelFailed::nextButton);
    f.method("OnNextLevelClick", &LevelFailed::OnNextLevelClick)
        .method("OnReplyClick", &LevelFailed::OnReplyClick)
        .method("OnHomeClick", &LevelFailed::OnHomeClick)
        .method("OnDialogShownCompleted", &LevelFailed::OnDialogShownCompleted);
}

void LevelFailed::Start() {
    dialogs::HoldHero(this);  // the attempt is over
    // 1. The level, the shared record, the attempt; the wallet is kept.
    currentLevel = GameManager::Level::level;
    gameData = &GameManager::gameData;
    attempt = scene().FindObjectOfType<LevelAttempt>();
    if (attempt) attempt->SaveWallet();
    else eng::log::error("LevelFailed: no level attempt in the scene");
    // 2. The pet's experience of this level goes into the pool.
    int petXP = 0;
    if (auto* pets = scene().FindObjectOfType<PetAwakeController>()) {
        pets->SavePetXP();
        petXP = pets->petXpOnLevel;
    }
    SetText(petXPCollected, std::to_string(petXP));
    // 3. Texts.
    SetText(levelTitleText, "LEVEL " + std::to_string(currentLevel));
    SetText(coinsCollected, std::to_string(attempt ? attempt->coinsCollectedInLevel : 0));
    totalLevels = GameManager::LastLevel(scene().engine());
    // 4. Nothing moves behind the dialog.
    if (attempt) attempt->FreezeEnemies();
    // 5. The failed attempt.
    float time = attempt ? attempt->StopLevelTimer() : 0;
    // Level numbers start at 1; for anything lower nothing is recorded, saved or logged.
    if (currentLevel > 0) {
        RecordFailedAttempt(*gameData, currentLevel, time);
        SaveFileSystem::SaveGameData(*gameData);
        // The dereference relies on RecordFailedAttempt having just found or added this level's
        // record. The lookup comes after it because adding to the vector can move the entries.
        const GameData::Level& entry = *EntryOf(*gameData, currentLevel);
        AnalyticsLogger::LogLevelFailed(scene().engine(), currentLevel, entry.numPlayed, entry.numFailed, time);
        AnalyticsLogger::LogTimeSpentOnLevel(scene().engine(), currentLevel, entry.totalTimePlayed);
    }
    // 6. The next button.
    if (nextButton) nextButton->gameObject().SetActive(IsNextOffered(*gameData, currentLevel, totalLevels));
}

// Adds one failed play to the level's record, creating it if needed. A first failure after 42
// seconds stores a total of 42; another after 30 makes it 72. Existing stars are left alone, so an
// earlier pass still counts.
void LevelFailed::RecordFailedAttempt(GameData& data, int level, float time) {
    if (level <= 0) return;
    if (GameData::Level* entry = EntryOf(data, level)) {
        Counter::Add(entry->numPlayed, 1);
        Counter::Add(entry->numFailed, 1);
        entry->totalTimePlayed += time;
        return;
    }
    GameData::Level entry;
    entry.level = level;
    entry.stars = 0;
    entry.numPlayed = 1;
    entry.numFailed = 1;
    entry.totalTimePlayed = time;
    data.levels.push_back(entry);
}

// False on the last level, without a record, or with 0 stars. Failing level 7 of 20 after once
// earning 2 stars there still offers level 8.
bool LevelFailed::IsNextOffered(const GameData& data, int level, int totalLevels) {
    if (level == totalLevels) return false;
    const GameData::Level* entry = EntryOf(data, level);
    return entry && entry->stars > 0;
}

// Repeats the test that set the button's visibility, so a call before Start, when gameData may be
// null, or on a level never passed does nothing.
void LevelFailed::OnNextLevelClick() {
    if (!gameData || !IsNextOffered(*gameData, currentLevel, totalLevels)) return;
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    // Set before loading, so that the new scene starts with the right level.
    GameManager::Level::level = currentLevel + 1;
    GameManager::Level::levelTime = 0;
    GameManager::Level::isBonus = false;
    scene().engine().LoadScene(dialogs::LevelScene(currentLevel + 1));
}

void LevelFailed::OnReplyClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    scene().engine().LoadScene(dialogs::LevelScene(currentLevel));
}

void LevelFailed::OnHomeClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    scene().engine().LoadScene("DashboardScene");
}

}  // namespace game

