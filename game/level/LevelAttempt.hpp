#pragma once
#include "engine/core/Registry.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SaveFileSystem.hpp"

namespace game {

// What the exit door needs from the component that runs a play of the level
// (the HUD derives from it): whether the chest was taken, how many coins the
// level started with, the wallet gathered in this play, the play-time
// stopwatch, and the enemy freeze.
//
// On its own it is a complete, plain attempt: the stopwatch runs from its
// start, the chest is recorded in the level's record, and the freeze sweeps
// the enemies. Nothing here listens to pickups; whoever runs the attempt does.
class LevelAttempt : public eng::Component {
public:
    bool isChestCollectd = false;
    int totalCoinsOnLevel = 0;
    PlayerData playerData;
    // Coins picked up since the wallet was last written. A shop saves its own
    // copy of the wallet; reloading after it must not drop these.
    int coinsNotSaved = 0;

    // Writes the wallet, with the other records of the same event (a pass's
    // level record) as one change; nothing is left unsaved.
    void SaveWallet(SaveFileSystem::Change with = {});
    // The saved wallet plus the coins not saved yet.
    void ReloadWallet();

    // Marks the chest in the level's record and saves the game data.
    virtual void SaveChestCollected();
    // Every enemy on an active object freezes.
    virtual void FreezeEnemies();
    // Stops the play-time stopwatch; the seconds played.
    virtual float StopLevelTimer();

    void Start() override;

    static void Fields(eng::FieldSet& f);

protected:
    float startTime_ = 0;
    float stoppedAt_ = -1;
};

}  // namespace game
