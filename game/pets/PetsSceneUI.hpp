/*
 * Declares the component that ties the pets scene's widgets to the player's pet data. The public
 * Refs and PrefabRefs name the scene objects it works on, and the plain fields after them hold the
 * state of the page on show. Public handlers and display methods share that state with four
 * private routines, which can run over several frames.
 */
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PetsData.hpp"

namespace eng {
// Only named inside eng::Ref here, so declarations are enough; a source file that uses their
// members must include their headers.
class Animator;
class Button;
class Image;
class Text;
}  // namespace eng

namespace game {

// The pets scene: pages through the eggs and pets, shows a pet's level,
// experience and awake time, selects the pet that goes into levels, feeds it
// (the daily free meal or a full meal from stock) and spends the shared
// experience pool on it.
class PetsSceneUI : public eng::Component {
public:
    // One day: 24 * 60 * 60 = 86400 seconds.
    static constexpr double FREE_MEAL_TIME_SEC = 86400;

    eng::Ref<eng::Text> petName, petLevel, currentXP;
    eng::Ref<eng::Text> unhatcedDescription;
    eng::Ref<eng::Text> abilityDescription, abilityCurrent, abilityNext, totalAbilityTimer;
    eng::Ref<eng::Text> totalFullMeals, unusedXP;
    eng::Ref<eng::Text> freeMealCounter, freeMealTimer;
    eng::Ref<eng::Button> previousPetButton, nextPetButton, selectPetButton, fullMealsButton, freeMealsButton;
    eng::Ref<eng::Image> levelProgressImage;
    eng::Ref<eng::Image> petAbilityImage;
    eng::Ref<eng::GameObject> panelPetInfo, panelEggInfo;
    eng::Ref<eng::GameObject> petContainer, eggContainer;
    eng::Ref<eng::GameObject> panelPetEggInfo;
    eng::PrefabRef toastMessagePrifab;
    eng::PrefabRef shopSmallPrifab;
    eng::Ref<eng::GameObject> feedArrow;
    CatalogueRef<AllPetsDefaultData> petsDefaultData;

    // Held by value: this scene has its own PetsData object, not a reference to one kept
    // elsewhere.
    PetsData petsData;
    int currentPetId = 0;
    int nextLevelXP = 0;
    float currentLevelProgress = 0;
    bool freeMealAvaliable = false;
    double timeToFreeMeal = 0;
    bool isFreeMealCorutimeActive = false;
    bool abilityTimer = false;
    // Despite the names, these are Refs to game objects, not PrefabRefs like the toast and shop
    // fields above.
    eng::Ref<eng::GameObject> currentPetPrifab, currentEggPrifab;

    void OnUseFreeMealClick();
    void OnUseFullMealClick();
    void OnUseXPClick();
    void OnSelectPetClick();
    void OnNextPetClick();
    void OnPreviousPetClick();
    void OnBackArrowClick();
    void OnUnhatchedEggClick() {}
    void fillStartPetData();

    void DisplayPetInfo(int petID);
    void DisplayEggInfo(int petID);
    void SetCurrentPetAnimation();
    void UpdateAbilityInfo();
    bool IsPetActive(int petID) const;
    void AddFreeMeal();
    void UpdatePetNavigationButtonStates();
    void CheckForFirstPetUnlock();
    void ShowToastMessage(const std::string& message);
    void OnShopValuesChanged();

    // The last toast shown (for tests and the log).
    const std::string& lastToast() const { return lastToast_; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    // petID is passed by value, so the routine keeps the pet it was started for even if
    // currentPetId changes during a wait.
    eng::Routine DisplayPetEggInfo(int petID, float delay);
    eng::Routine StartAbilityTimer();
    eng::Routine StartFreeMealTimer();
    eng::Routine DisplayNewLevelUI(bool isMaxLevel);
    void PlayInfoPanel(const char* state);
    void StartAbilityTimerOnce();
    void ShowStock();
    void Save();
    eng::DateTime Now() const;
    const PetDefaultData* Def(int petID) const;
    // Not const, unlike Def: the caller gets a pointer through which the pet's data can be
    // changed.
    PetsData::PetData* Pet(int petID);
    double SecondsSinceLastFree() const;

    eng::Ref<eng::Animator> infoAnim_;
    eng::RoutineId abilityRoutine_ = 0;
    bool abilityRoutineRunning_ = false;
    // lastToast() returns a reference to this string, so copy it to compare one toast with a later
    // one.
    std::string lastToast_;
};

}  // namespace game
