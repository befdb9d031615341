/*
 * Runs the small pet panel inside a level: it shows the selected pet's state, pages between
 * hatched pets and feeds the selected one. It works on its own copy of the pets record, loaded at
 * start, and the click handlers that change it save it at once. PetCare decides awake time and
 * free meals from saved dates, so nothing here counts time itself. Paging and feeding end by
 * telling the PetAwakeController and, where needed, restarting the one-second loop behind the
 * awake bar.
 */
#include "game/pets/PetGameUI.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/pets/PetAwakeController.hpp"
#include "game/pets/PetCare.hpp"
#include "game/pets/PetShopLink.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/ui/level/DialogSupport.hpp"

namespace game {

// The strings are the names under which fields and click handlers are bound, odd spellings
// included, so renaming a member must not change its string.
void PetGameUI::Fields(eng::FieldSet& f) {
    f("petButtonImage", &PetGameUI::petButtonImage)("petAwakeProgressImage", &PetGameUI::petAwakeProgressImage);
    f("nextPetButton", &PetGameUI::nextPetButton)("previousPetButton", &PetGameUI::previousPetButton);
    f("freeMealButton", &PetGameUI::freeMealButton)("fullMealButton", &PetGameUI::fullMealButton);
    f("fullMealNumber", &PetGameUI::fullMealNumber)("eggButtonSprite", &PetGameUI::eggButtonSprite);
    f("shopSmallPrifab", &PetGameUI::shopSmallPrifab);
    f.method("OnPetsButtonClick", &PetGameUI::OnPetsButtonClick).method("OnNextPetClick", &PetGameUI::OnNextPetClick);
    f.method("OnPrviousPetClick", &PetGameUI::OnPrviousPetClick).method("OnFreeMealClick", &PetGameUI::OnFreeMealClick);
    f.method("OnFullMealClick", &PetGameUI::OnFullMealClick).method("HidePetsUI", &PetGameUI::HidePetsUI);
}

eng::DateTime PetGameUI::Now() const { return eng::DateTime::Now(scene().engine().clock()); }

void PetGameUI::OnEnable() { subscriptions_ += PetShopLink::ValuesChanged().Listen([this] { OnShopValuesChanged(); }); }
// The listener captures this, so it must not outlive the enabled component.
void PetGameUI::OnDisable() { subscriptions_.clear(); }

// The order matters: the record and the default data must both be in place before GeneratePetUI
// picks a sprite. The default data is borrowed from the controller, so without a controller in the
// scene this leaves it unset.
void PetGameUI::Start() {
    isPetsInfoVisible = false;
    anim_ = GetComponent<eng::Animator>();
    petsData = SaveFileSystem::LoadPetData();
    petAwakeControllerScript = scene().FindObjectOfType<PetAwakeController>();
    if (petAwakeControllerScript) petsDefaultData = petAwakeControllerScript->petsDefaultData;
    GeneratePetUI(petsData.selectedPetId);
    PopulateAwakeProgress();
}

// Null when there is no table or no entry for the selected id; the meal handlers use that as their
// signal to do nothing.
const PetDefaultData* PetGameUI::Selected() const {
    return petsDefaultData ? petsDefaultData->GetPet(petsData.selectedPetId) : nullptr;
}

// Returns the awake seconds left, not a flag: 0 for a sleeping pet and for an id outside the
// record. Callers test for > 0.
double PetGameUI::IsPetAwake(int petID) const {
    if (petID < 0 || size_t(petID) >= petsData.pet.size()) return 0;
    const auto& pet = petsData.pet[size_t(petID)];
    return PetCare::IsAwake(pet, Now()) ? PetCare::AwakeSecondsLeft(pet, Now()) : 0;
}

// Redraws the button and panel for one pet. A negative id means no pet yet, so only the egg is
// drawn and the rest stays as it was.
void PetGameUI::GeneratePetUI(int petID) {
    if (petID < 0) {
        if (petButtonImage) petButtonImage->sprite = eggButtonSprite;
        return;
    }
    if (const PetDefaultData* def = petsDefaultData ? petsDefaultData->GetPet(petID) : nullptr; def && petButtonImage)
        petButtonImage->sprite = IsPetAwake(petID) > 0 ? def->petAwakeUIImage : def->petSleepUIImage;
    // The paging buttons use the same searches as their click handlers, so an enabled button has a
    // pet to go to.
    if (nextPetButton) nextPetButton->interactable = FindNextOpenPetID(petID) != -1;
    if (previousPetButton) previousPetButton->interactable = FindPreviousOpenPetID(petID) != -1;
    // The wait is measured only when the panel is redrawn; no timer here turns the button on while
    // the panel stays open.
    timeToFreeMeal = PetCare::SecondsToFreeMeal(petsData, Now());
    if (freeMealButton) freeMealButton->interactable = timeToFreeMeal <= 0;
    if (fullMealNumber) fullMealNumber->text = std::to_string(petsData.totalFullMeals);
}

// Takes the first match in list order, so it gives the nearest pet only while the record is sorted
// by petID. With 0, 2 and 3 hatched, 0 leads to 2, and 3 gives -1.
int PetGameUI::FindNextOpenPetID(int currentPetId) const {
    for (const auto& p : petsData.pet)
        if (p.hatched && p.petID > currentPetId) return p.petID;
    return -1;
}

// Walks down from the current pet's slot, taking index and petID to agree; the start is capped at
// the last slot. With 0, 2 and 3 hatched out of four, 3 leads to 2, and 0 gives -1.
int PetGameUI::FindPreviousOpenPetID(int currentPetId) const {
    int from = std::min(currentPetId, int(petsData.pet.size()) - 1);
    for (int i = from; i >= 0; --i) {
        const auto& p = petsData.pet[size_t(i)];
        if (p.hatched && p.petID < currentPetId) return p.petID;
    }
    return -1;
}

void PetGameUI::PopulateAwakeProgress() {
    if (petsData.selectedPetId < 0 || size_t(petsData.selectedPetId) >= petsData.pet.size()) return;
    // Keeps a single bar loop alive. It stops every coroutine of this component, so another one
    // added here would be stopped too.
    StopAllCoroutines();
    timeUntillSleep = PetCare::AwakeSecondsLeft(petsData.pet[size_t(petsData.selectedPetId)], Now());
    if (timeUntillSleep <= 0) {
        if (petAwakeProgressImage) petAwakeProgressImage->fillAmount = 0;
    } else {
        StartCoroutine(StartAwakeProgressTimer());
    }
}

eng::Routine PetGameUI::StartAwakeProgressTimer() {
    while (timeUntillSleep > 0) {
        // Looked up afresh on each tick: during the wait a meal may lengthen the period, or a shop
        // sale may replace the whole record.
        const auto& pet = petsData.pet[size_t(petsData.selectedPetId)];
        timeUntillSleep = PetCare::AwakeSecondsLeft(pet, Now());
        double whole = double(pet.lastMealsDuratioMin) * 60.0;
        // The bar is the share of the current period still left: 450 seconds of a 30-minute period
        // give 450 / 1800 = 0.25. A period of zero minutes shows an empty bar instead of dividing
        // by zero.
        if (petAwakeProgressImage) petAwakeProgressImage->fillAmount = whole > 0 ? float(std::max(0.0, timeUntillSleep) / whole) : 0;
        co_await eng::WaitForSeconds{1};
    }
    // Asleep now: the button shows it.
    GeneratePetUI(petsData.selectedPetId);
}

void PetGameUI::SetTrigger(const char* name) {
    if (anim_) anim_->SetTrigger(name);
}

void PetGameUI::OnPetsButtonClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    // With no pet to manage, the click explains how the first pet is hatched and the panel stays
    // closed.
    if (petsData.selectedPetId < 0) {
        const PetDefaultData* first = petsDefaultData ? petsDefaultData->GetPet(0) : nullptr;
        if (first) ShowMessage.Raise(first->hatchDescription);
        return;
    }
    if (isPetsInfoVisible) {
        SetTrigger("hide");
    } else {
        // Redrawn just before opening, because the pet may have fallen asleep or a free meal come
        // due while the panel was closed.
        GeneratePetUI(petsData.selectedPetId);
        SetTrigger("show");
    }
    isPetsInfoVisible = !isPetsInfoVisible;
}

void PetGameUI::HidePetsUI() {
    // The early return keeps frequent calls from firing the hide trigger on a closed panel.
    if (!isPetsInfoVisible) return;
    SetTrigger("hide");
    isPetsInfoVisible = false;
}

void PetGameUI::OnNextPetClick() {
    int p = FindNextOpenPetID(petsData.selectedPetId);
    if (p < 0) return;
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    // The new id must be set before PopulateAwakeProgress, which reads it to choose whose time the
    // bar shows. The record is saved before the controller is asked to check the active pet.
    petsData.selectedPetId = p;
    GeneratePetUI(p);
    SaveFileSystem::SavePetsData(petsData);
    if (petAwakeControllerScript) petAwakeControllerScript->CheckForActivePet();
    PopulateAwakeProgress();
}

void PetGameUI::OnPrviousPetClick() {
    int p = FindPreviousOpenPetID(petsData.selectedPetId);
    if (p < 0) return;
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    petsData.selectedPetId = p;
    GeneratePetUI(p);
    SaveFileSystem::SavePetsData(petsData);
    if (petAwakeControllerScript) petAwakeControllerScript->CheckForActivePet();
    PopulateAwakeProgress();
}

void PetGameUI::OnFreeMealClick() {
    const PetDefaultData* def = Selected();
    // Usable only while a free meal is due, whatever called it.
    if (!def || !PetCare::IsFreeMealDue(petsData, Now())) return;
    if (freeMealButton) freeMealButton->interactable = false;
    // Moving the date to now starts the next full wait, which also makes a second click fail the
    // check above.
    petsData.timeDateLastFree = Now();
    timeToFreeMeal = PetCare::SecondsToFreeMeal(petsData, Now());
    bool wasAwake = PetCare::ApplyMeal(petsData.pet[size_t(petsData.selectedPetId)], def->freeSnackTimeMin, Now());
    dialogs::Play(&SoundManager::petMeal, 0.5f);
    SaveFileSystem::SavePetsData(petsData);
    AnalyticsLogger::LogPetFeed(scene().engine(), def->petName, false);
    AfterMeal(wasAwake, false);
}

void PetGameUI::OnFullMealClick() {
    const PetDefaultData* def = Selected();
    if (!def) return;
    // An empty stock turns the click into a way to the shop; the message appears only when no shop
    // could be opened.
    if (petsData.totalFullMeals <= 0) {
        dialogs::Play(&SoundManager::buttonClick, 0.3f);
        if (!PetShopLink::Open(scene(), shopSmallPrifab, &transform(), ShopItemType::MEAL))
            ShowMessage.Raise("No meals left!");
        return;
    }
    auto& pet = petsData.pet[size_t(petsData.selectedPetId)];
    // The minutes come from the pet's current level. ApplyMeal also reports whether the pet was
    // awake before, which decides the path AfterMeal takes.
    bool wasAwake = PetCare::ApplyMeal(pet, PetCare::FullMealMinutes(*def, pet), Now());
    // Meal and reduced stock go into the same save, so the file never holds one without the other.
    petsData.totalFullMeals -= 1;
    SaveFileSystem::SavePetsData(petsData);
    if (fullMealNumber) fullMealNumber->text = std::to_string(petsData.totalFullMeals);
    dialogs::Play(&SoundManager::petMeal, 0.5f);
    AnalyticsLogger::LogPetFeed(scene().engine(), def->petName, true);
    AfterMeal(wasAwake, true);
}

// An awake pet still has its bar loop running, so only the controller needs the new time. For a
// sleeping pet that loop has ended: it is started again, the controller checks the pet and the
// button turns to the awake picture.
void PetGameUI::AfterMeal(bool wasAwake, bool /*fullMeal*/) {
    if (wasAwake) {
        // The bar follows on its next tick; the figure stays for the longer period.
        if (petAwakeControllerScript) petAwakeControllerScript->RefreshAwakeTime();
        return;
    }
    PopulateAwakeProgress();
    if (petAwakeControllerScript) petAwakeControllerScript->CheckForActivePet();
    if (const PetDefaultData* def = Selected(); def && petButtonImage) petButtonImage->sprite = def->petAwakeUIImage;
}

void PetGameUI::OnShopValuesChanged() {
    // The whole copy is replaced by the file, so a change made here but not yet saved would be
    // lost. The handlers above save before they return for this reason to hold.
    petsData = SaveFileSystem::LoadPetData();
    if (fullMealNumber) fullMealNumber->text = std::to_string(petsData.totalFullMeals);
}

}  // namespace game

