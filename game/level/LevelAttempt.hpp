#pragma once
#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SaveFileSystem.hpp"

namespace game {

class LevelTimer;
class Player;

// One play of a level: the coins gathered, the wallet and its power-ups, the
// hero's lives, the one-off pickups recorded in the level's record, the chest
// and the secret area, the hero's key and door state, and the play-time
// stopwatch. The door and the dialogs of the level read and end it; the HUD
// only shows it.
//
// Once begun it listens to the pickups, the hits and the door itself, while
// enabled. `Changed` is raised after every change of a count or of the
// lives, for whatever displays them; `LifeLost` after each life lost.
class LevelAttempt : public eng::Component {
public:
    enum class UniqueCollectable { CHEST = 0, SHIELD = 1, BALOON = 2, HIDDEN_BLOCK = 3, PET_XP = 4 };
    enum class PowerUp { BALOON, SHIELD, HIDDEN_BLOCK };

    int currentLevel = 0;
    bool isChestCollectd = false;
    int totalCoinsOnLevel = 0;
    int coinsCollectedInLevel = 0;
    PlayerData playerData;
    // Coins picked up since the wallet was last written. A shop saves its own
    // copy of the wallet; reloading after it must not drop these.
    int coinsNotSaved = 0;
    bool isHiddenBlockUsed = false;
    bool isSecretAreaOnLevel = false;
    bool isSecretAreaOpened = false;
    eng::Ref<Player> player;
    // The level's stopwatch when the scene has one; else the attempt's own.
    eng::Ref<LevelTimer> levelBackgroundTimer;

    eng::Event<> Changed;
    // The hero's lives before and after the loss (0 after: he is dying).
    eng::Event<int, int> LifeLost;

    // Sets the attempt up for a new play; done once, by whichever of the
    // attempt and the HUD starts first.
    void Begin();

    // --- counts ---
    void CollectCoin();
    // A power-up picked up: counted, the wallet saved and the pickup recorded
    // as taken in this level.
    void CollectPowerUp(PowerUp kind);
    // Takes one power-up of the kind from the wallet and saves it; false when
    // there is none left.
    bool TakePowerUp(PowerUp kind);
    int PowerUps(PowerUp kind) const;
    // The hero loses a life: true while he has one left; on the last one he
    // starts dying.
    bool LoseLife();
    // A life back, up to two.
    void AddLife();
    int Lives() const;

    // Writes the wallet, with the other records of the same event (a pass's
    // level record) as one change; nothing is left unsaved.
    void SaveWallet(SaveFileSystem::Change with = {});
    // The saved wallet plus the coins not saved yet.
    void ReloadWallet();

    // --- one-off pickups, the chest, the secret area ---
    void SaveCollectableCollected(UniqueCollectable kind);
    // Marks the chest in the level's record and saves the game data.
    void SaveChestCollected();
    void FindSecretArea() { isSecretAreaOpened = true; }

    // Every enemy on an active object freezes.
    void FreezeEnemies();
    // Stops the play-time stopwatch; the seconds played.
    float StopLevelTimer();
    void PauseLevelTimer();
    void ResumeLevelTimer();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Fields(eng::FieldSet& f);

private:
    void Subscribe();
    eng::Subscriptions subscriptions_;
    int* count(PowerUp kind);
    bool begun_ = false;
    float startTime_ = 0;
    float stoppedAt_ = -1;
};

std::span<const char* const> enumNames(LevelAttempt::UniqueCollectable);

}  // namespace game
