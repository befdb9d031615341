#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Object.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PetsData.hpp"

namespace game {

// One per level: puts the selected pet beside the hero while it is awake,
// sends it to sleep when its time is used up, and counts the experience it
// earns (one point per whole second of clock time in the level), which is
// banked into the pool when the level-completed or level-failed dialog opens.
class PetAwakeController : public eng::Component {
public:
    CatalogueRef<AllPetsDefaultData> petsDefaultData;
    eng::Ref<eng::GameObject> playerPos;

    PetsData petsData;
    double petActiveTime = 0;
    bool isPetActive = false;
    eng::Ref<eng::GameObject> currentPetPrifab;
    // When counting last resumed; the zero date means not counting.
    eng::DateTime timePetActiveLevel;
    int petXpOnLevel = 0;

    // Reloads the pets record and places the selected pet if it is awake.
    void CheckForActivePet();
    // Remaining awake seconds of a pet by the clock, 0 when it sleeps.
    double IsPetAwake(int petID) const;
    void PausePetXP();
    void ResumePetXP();
    // Banks this level's experience into the pool (once per level).
    void SavePetXP();
    void DeactivatePet();
    // The selected pet was fed while in the level: its figure stays for the
    // longer period.
    void RefreshAwakeTime();

    void Start() override;
    void Update() override;
    static void Fields(eng::FieldSet& f);

private:
    void checkForPetDeactivation();
    eng::DateTime Now() const;
    bool counting() const { return timePetActiveLevel != eng::DateTime(); }

    int shownPetId_ = -1;    // pet of currentPetPrifab
    int xpBanked_ = 0;       // of petXpOnLevel, already in the pool
    bool levelEnded_ = false;
};

}  // namespace game
