/*
 * Passes the level once when the opening animation starts and shows the closing dialog when it
 * ends. PerformStagePassed looks up the HUD, which holds the wallet, the timer and the chest flag;
 * SaveLevelPassedData then updates the level's record and hands record, wallet and sets over in a
 * single save. Without a HUD or with a level number below 1, just the card sets are opened. Start
 * must have run first, because it fixes currentLevel for all of this.
 */
#include "game/level/Door.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/core/Counter.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/core/SoundManager.hpp"
#include "game/level/Coin.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/services/AnalyticsLogger.hpp"

namespace game {

namespace {
// The pointer leads into the vector, so it holds only until levels grows; null means the level has
// no record yet.
GameData::Level* FindLevel(GameData& gameData, int level) {
    for (auto& l : gameData.levels)
        if (l.level == level) return &l;
    return nullptr;
}
}  // namespace

void Door::Fields(eng::FieldSet& f) {
    f("allSetsDefData", &Door::allSetsDefData)("levelCompletedDialogPrifab", &Door::levelCompletedDialogPrifab);
    f.method("OnOpenDoorAnimationStart", &Door::OnOpenDoorAnimationStart)
        .method("OnOpenDoorAnimationEnd", &Door::OnOpenDoorAnimationEnd)
        .method("PerformStagePassed", &Door::PerformStagePassed);
}

void Door::Start() {
    GameManager::EnsureInitialized();
    anim = GetComponent<eng::Animator>();
    currentLevel = GameManager::Level::level;
    passed_ = false;
}

// --- the doorway ---------------------------------------------------------

void Door::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Raised for the first of the hero's colliders to arrive: with two inside, there is one event
    // on entry and one when the second leaves.
    if (contacts_.Enter(other)) PlayerEnterDoor.Raise();
}

void Door::OnTriggerExit2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (contacts_.Exit(other)) PlayerExitDoor.Raise();
}

// --- passing the level -----------------------------------------------------

void Door::OnOpenDoorAnimationStart() { PerformStagePassed(); }

void Door::PerformStagePassed() {
    // One pass per play, even if the opening were started again.
    if (passed_) return;
    passed_ = true;
    GameManager::EnsureInitialized();
    LevelAttempt* gameUI = scene().FindObjectOfType<LevelAttempt>();
    if (!gameUI) {
        eng::log::error("Door: no level attempt (HUD) in the scene; the pass of level " +
                        std::to_string(currentLevel) + " is not saved");
    } else {
        // Recorded before the pass, so the record holds the chest when it is saved.
        if (gameUI->isChestCollectd) gameUI->SaveChestCollected();
        gameUI->FreezeEnemies();
        SaveLevelPassedData(*gameUI);
        return;
    }
    OpenSetsWithoutPass();
}

// Without a pass to save with them, the sets of this level open on their own.
void Door::OpenSetsWithoutPass() {
    SetsData setsData = SaveFileSystem::LoadSetData();
    if (CheckForOpenSet(currentLevel, setsData)) SaveFileSystem::SaveSetsData(setsData);
}

void Door::SaveLevelPassedData(LevelAttempt& gameUI) {
    starsEarned = CalculateStartEarned(gameUI);
    float timeSpent = gameUI.StopLevelTimer();
    if (currentLevel < 1) {
        OpenSetsWithoutPass();
        return;
    }

    GameData& gameData = GameManager::gameData;
    // The record is found by its number: the list is kept in level order, but
    // a list that is not must not get another level's record changed.
    GameData::Level* r = FindLevel(gameData, currentLevel);
    if (r) {
        // A chest saved just before this may have created the record with numPlayed 0; adding 1
        // makes it 1, so the play counts once.
        Counter::Add(r->numPlayed, 1);
        Counter::Add(r->numPassed, 1);
        r->totalTimePlayed += timeSpent;
        // The best result stays: 3 stars on record and 2 earned now leaves 3.
        if (r->stars < starsEarned) r->stars = starsEarned;
    } else {
        GameData::Level fresh;
        fresh.level = currentLevel;
        fresh.stars = starsEarned;
        fresh.numPlayed = 1;
        fresh.numFailed = 0;
        fresh.numPassed = 1;
        fresh.totalTimePlayed = timeSpent;
        gameData.levels.push_back(fresh);
        r = &gameData.levels.back();
    }
    // The level, the wallet and the sets this pass opens are one change.
    SetsData setsData = SaveFileSystem::LoadSetData();
    bool setsOpened = CheckForOpenSet(currentLevel, setsData);
    // With no set newly opened, sets is null and the save carries just the game data and the
    // wallet.
    gameUI.SaveWallet({.game = &gameData, .sets = setsOpened ? &setsData : nullptr});

    AnalyticsLogger::LogLevelPassed(scene().engine(), currentLevel, r->numPlayed, r->numPassed, timeSpent);
    AnalyticsLogger::LogTimeSpentOnLevel(scene().engine(), currentLevel, r->totalTimePlayed);
    if (currentLevel == GameManager::LastLevel(scene().engine()))
        AnalyticsLogger::LogAllLevelsCompleted(scene().engine(), currentLevel);
}

// A record is enough for true, even one made by a one-off pickup in a play that was not passed.
bool Door::IsLevelPlayed(const GameData& gameData, int level) {
    for (const auto& l : gameData.levels)
        if (l.level == level) return true;
    return false;
}

int Door::StarsFor(int totalCoins, int coinsLeft) {
    if (totalCoins <= 0) return 1;  // a level without coins
    // Coins taken as a share: 20 in total with 3 left is 85 percent and 3 stars, 9 left is 55 and
    // 2 stars, 11 left is 45 and 1 star.
    float percent = float(totalCoins - coinsLeft) / float(totalCoins) * 100.0f;
    if (percent >= 80) return 3;
    if (percent >= 50) return 2;
    return 1;
}

int Door::CalculateStartEarned(const LevelAttempt& gameUI) const {
    return StarsFor(gameUI.totalCoinsOnLevel, int(scene().FindObjectsOfType<Coin>().size()));
}

// --- card sets -----------------------------------------------------------

bool Door::CheckForOpenSet(int level, SetsData& setsData) {
    if (!allSetsDefData) return false;
    bool opened = false;
    // WriteOpenSet stands before the ||, so every set for this level is tried; the other order
    // would stop after the first one added.
    for (const auto& set : allSetsDefData->setsDefData)
        if (set.openOnLevel == level) opened = WriteOpenSet(set.setID, setsData) || opened;
    return opened;
}

bool Door::WriteOpenSet(int setID, SetsData& setsData) {
    // A set already in the list is left alone, so replaying a level neither duplicates it nor
    // resets its entry.
    if (IsSetAlreadyOpen(setsData, setID)) return false;
    setsData.sets.push_back(SetsData::SetData{setID, 0, false});
    return true;
}

bool Door::IsSetAlreadyOpen(const SetsData& setsData, int setID) {
    for (const auto& s : setsData.sets)
        if (s.setID == setID) return true;
    return false;
}

// --- the end of the opening --------------------------------------------------

void Door::OnOpenDoorAnimationEnd() {
    if (levelCompletedDialogPrifab) {
        // Climbs to the topmost ancestor, so the dialog becomes a child of the root; a door
        // without a parent is itself the root.
        eng::Transform* top = &transform();
        while (top->parent()) top = top->parent();
        scene().Instantiate(levelCompletedDialogPrifab, top, false);
    } else {
        eng::log::info("Door: no level-completed dialog is set");
    }
    if (GameManager::Audio::isMusicOn && SoundManager::instance) {
        SoundManager& sm = *SoundManager::instance;
        auto* music = sm.audioSource ? sm.audioSource.get() : sm.GetComponent<eng::AudioSource>();
        if (music) music->Stop();
    }
}

}  // namespace game

