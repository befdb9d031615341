#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PetsData.hpp"

namespace eng {
class Animator;
class Button;
class Image;
class Text;
}  // namespace eng

namespace game {

class PetAwakeController;

// The pet panel of a level's HUD: the selected pet's button (egg, awake or
// sleeping) with its awake-time bar; opened, it switches between hatched pets
// and feeds the selected pet without leaving the level.
class PetGameUI : public eng::Component {
public:
    // A message for the player (no egg hatched yet, no meals left); the
    // level's HUD shows it as a toast.
    static inline eng::Event<const std::string&> ShowMessage;

    eng::Ref<eng::Image> petButtonImage;
    eng::Ref<eng::Image> petAwakeProgressImage;
    eng::Ref<eng::Button> nextPetButton, previousPetButton;
    eng::Ref<eng::Button> freeMealButton, fullMealButton;
    eng::Ref<eng::Text> fullMealNumber;
    eng::Sprite eggButtonSprite;
    eng::PrefabRef shopSmallPrifab;

    bool isPetsInfoVisible = false;
    CatalogueRef<AllPetsDefaultData> petsDefaultData;
    PetsData petsData;
    eng::Ref<PetAwakeController> petAwakeControllerScript;
    double timeUntillSleep = 0;
    double timeToFreeMeal = 0;

    void OnPetsButtonClick();
    void OnNextPetClick();
    void OnPrviousPetClick();
    void OnFreeMealClick();
    void OnFullMealClick();
    // Closes the panel (the hero's controls call it on every move, jump and shot).
    void HidePetsUI();
    void OnShopValuesChanged();

    void GeneratePetUI(int petID);
    void PopulateAwakeProgress();
    double IsPetAwake(int petID) const;
    int FindNextOpenPetID(int currentPetId) const;
    int FindPreviousOpenPetID(int currentPetId) const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    eng::Routine StartAwakeProgressTimer();
    // After a meal: a sleeping pet wakes into the level at once.
    void AfterMeal(bool wasAwake, bool fullMeal);
    const PetDefaultData* Selected() const;
    void SetTrigger(const char* name);
    eng::DateTime Now() const;

    eng::Ref<eng::Animator> anim_;
};

}  // namespace game
