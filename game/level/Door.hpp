#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/AllSetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/GameData.hpp"
#include "game/core/SetsData.hpp"
#include "game/level/HeroContacts.hpp"

namespace eng {
class Animator;
}

namespace game {

class LevelAttempt;

// The exit door. Tells the HUD when the hero stands in the doorway; its
// opening animation passes the level: at the first frame the stars, the
// records, the wallet, analytics and the card sets of this level; at the
// last frame the level-completed dialog.
class Door : public eng::Component {
public:
    using OnPlayerEnterDoor = eng::Event<>::Handler;
    using OnPlayerExitDoor = eng::Event<>::Handler;
    static inline eng::Event<> PlayerEnterDoor;
    static inline eng::Event<> PlayerExitDoor;

    CatalogueRef<AllSetsDefaultData> allSetsDefData;
    eng::PrefabRef levelCompletedDialogPrifab;

    int starsEarned = 1;
    eng::Ref<eng::Animator> anim;
    int currentLevel = 0;

    // Animation events of the opening.
    void OnOpenDoorAnimationStart();
    void OnOpenDoorAnimationEnd();

    void PerformStagePassed();
    void SaveLevelPassedData(LevelAttempt& gameUI);
    static bool IsLevelPlayed(const GameData& gameData, int level);
    int CalculateStartEarned(const LevelAttempt& gameUI) const;
    // Stars for a share of the level's coins (1 to 3).
    static int StarsFor(int totalCoins, int coinsLeft);
    // Adds the sets that open on `level` to `setsData`; true when one was added.
    bool CheckForOpenSet(int level, SetsData& setsData);
    bool WriteOpenSet(int setID, SetsData& setsData);
    void OpenSetsWithoutPass();
    static bool IsSetAlreadyOpen(const SetsData& setsData, int setID);

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

private:
    HeroContacts contacts_;
    bool passed_ = false;
};

}  // namespace game
