/*
 * Runs the pets screen: it pages through the pets of the default table, shows each as an egg or a
 * hatched pet, and lets the player select, feed and level them. Two ids steer it: currentPetId is
 * the pet on view, selectedPetId in the record is the chosen one, and feeding or using experience
 * needs both to match. Click handlers change the scene's copy of the record, save it and refresh
 * the view. Coroutines count down the awake time and the free meal, working from saved dates on
 * each tick, while Update eases the level bar.
 */
#include "game/pets/PetsSceneUI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/pets/PetCare.hpp"
#include "game/pets/PetShopLink.hpp"
#include "game/ui/level/DialogSupport.hpp"
#include "game/ui/level/ToastMessage.hpp"

namespace game {

namespace {
// These helpers skip references that are not set, so a layout may leave out a text, button or
// panel.
void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void SetInteractable(const eng::Ref<eng::Button>& b, bool on) {
    if (b) b->interactable = on;
}
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void DestroyChildren(eng::Scene& scene, eng::GameObject* parent) {
    if (!parent) return;
    for (eng::Transform* c : parent->transform.children()) scene.Destroy(&c->gameObject());
}
}  // namespace

void PetsSceneUI::Fields(eng::FieldSet& f) {
    f("petName", &PetsSceneUI::petName)("petLevel", &PetsSceneUI::petLevel)("currentXP", &PetsSceneUI::currentXP);
    f("unhatcedDescription", &PetsSceneUI::unhatcedDescription)("abilityDescription", &PetsSceneUI::abilityDescription);
    f("abilityCurrent", &PetsSceneUI::abilityCurrent)("abilityNext", &PetsSceneUI::abilityNext);
    f("totalAbilityTimer", &PetsSceneUI::totalAbilityTimer)("totalFullMeals", &PetsSceneUI::totalFullMeals);
    f("unusedXP", &PetsSceneUI::unusedXP)("freeMealCounter", &PetsSceneUI::freeMealCounter);
    f("freeMealTimer", &PetsSceneUI::freeMealTimer)("previousPetButton", &PetsSceneUI::previousPetButton);
    f("nextPetButton", &PetsSceneUI::nextPetButton)("selectPetButton", &PetsSceneUI::selectPetButton);
    f("fullMealsButton", &PetsSceneUI::fullMealsButton)("freeMealsButton", &PetsSceneUI::freeMealsButton);
    f("levelProgressImage", &PetsSceneUI::levelProgressImage)("petAbilityImage", &PetsSceneUI::petAbilityImage);
    f("panelPetInfo", &PetsSceneUI::panelPetInfo)("panelEggInfo", &PetsSceneUI::panelEggInfo);
    f("petContainer", &PetsSceneUI::petContainer)("eggContainer", &PetsSceneUI::eggContainer);
    f("panelPetEggInfo", &PetsSceneUI::panelPetEggInfo)("toastMessagePrifab", &PetsSceneUI::toastMessagePrifab);
    f("shopSmallPrifab", &PetsSceneUI::shopSmallPrifab)("feedArrow", &PetsSceneUI::feedArrow);
    f("petsDefaultData", &PetsSceneUI::petsDefaultData);
    f.method("OnUseFreeMealClick", &PetsSceneUI::OnUseFreeMealClick).method("OnUseFullMealClick", &PetsSceneUI::OnUseFullMealClick);
    f.method("OnUseXPClick", &PetsSceneUI::OnUseXPClick).method("OnSelectPetClick", &PetsSceneUI::OnSelectPetClick);
    f.method("OnNextPetClick", &PetsSceneUI::OnNextPetClick).method("OnPreviousPetClick", &PetsSceneUI::OnPreviousPetClick);
    f.method("OnBackArrowClick", &PetsSceneUI::OnBackArrowClick).method("OnUnhatchedEggClick", &PetsSceneUI::OnUnhatchedEggClick);
    f.method("fillStartPetData", &PetsSceneUI::fillStartPetData);
}

eng::DateTime PetsSceneUI::Now() const { return eng::DateTime::Now(scene().engine().clock()); }
const PetDefaultData* PetsSceneUI::Def(int petID) const { return petsDefaultData ? petsDefaultData->GetPet(petID) : nullptr; }
// The id doubles as the index into the record. The pointer leads into petsData, so it must not be
// kept once that vector is replaced or resized.
PetsData::PetData* PetsSceneUI::Pet(int petID) {
    return petID >= 0 && size_t(petID) < petsData.pet.size() ? &petsData.pet[size_t(petID)] : nullptr;
}
double PetsSceneUI::SecondsSinceLastFree() const { return PetCare::SecondsSince(petsData.timeDateLastFree, Now()); }
void PetsSceneUI::Save() { SaveFileSystem::SavePetsData(petsData); }

void PetsSceneUI::OnEnable() { subscriptions_ += PetShopLink::ValuesChanged().Listen([this] { OnShopValuesChanged(); }); }
void PetsSceneUI::OnDisable() { subscriptions_.clear(); }

void PetsSceneUI::Start() {
    GameManager::EnsureInitialized();
    petsData = SaveFileSystem::LoadPetData();
    // A clock set back must not make every visit a free meal.
    if (PetCare::SettleClockSetBack(petsData, Now())) Save();
    if (panelPetEggInfo) infoAnim_ = panelPetEggInfo->GetComponent<eng::Animator>();
    freeMealAvaliable = false;
    abilityTimer = false;
    isFreeMealCorutimeActive = false;
    // With no pet selected the id is negative, so the view opens on pet 0.
    currentPetId = std::max(0, petsData.selectedPetId);
    if (freeMealTimer) freeMealTimer->gameObject().SetActive(false);
    if (levelProgressImage) levelProgressImage->fillAmount = currentLevelProgress;
    StartCoroutine(DisplayPetEggInfo(currentPetId, 0));
    UpdatePetNavigationButtonStates();
    CheckForFirstPetUnlock();
}

// Eases the bar toward currentLevelProgress by a share of the remaining gap: a frame of 0.02 s
// moves it by 0.1 of the gap, so from 0 toward 1 it reaches 0.1, then 0.19. The clamp keeps a long
// frame from overshooting.
void PetsSceneUI::Update() {
    if (!levelProgressImage || levelProgressImage->fillAmount == currentLevelProgress) return;
    float& fill = levelProgressImage->fillAmount;
    fill += (currentLevelProgress - fill) * std::clamp(time().deltaTime() * 5, 0.0f, 1.0f);
    // Easing alone only creeps closer, so the last bit is snapped; the equality test at the top
    // then stops the work.
    if (std::fabs(fill - currentLevelProgress) < 0.001f) fill = currentLevelProgress;
}

void PetsSceneUI::fillStartPetData() {
    if (petsData.selectedPetId != 0) return;
    if (const auto* def = Def(0)) SetText(unhatcedDescription, def->hatchDescription);
}

// A one-time hint: the stored 1 is set back to 0 as soon as the feed arrow is shown, so the next
// visit does not show it again.
void PetsSceneUI::CheckForFirstPetUnlock() {
    auto& prefs = eng::preferences(scene().engine());
    if (prefs.GetInt(PreferenceKeys::FIRST_PET_UNLOCKED, 0) != 1) return;
    Show(feedArrow, true);
    prefs.SetInt(PreferenceKeys::FIRST_PET_UNLOCKED, 0);
}

// --- showing a pet -------------------------------------------------------------------

void PetsSceneUI::PlayInfoPanel(const char* state) {
    if (infoAnim_) infoAnim_->Play(state);
}

// The id is the one given at the click, and the delay leaves time for the panel's out animation
// before its content changes. A pet missing from the record is shown as an egg.
eng::Routine PetsSceneUI::DisplayPetEggInfo(int petID, float delay) {
    if (delay > 0) co_await eng::WaitForSeconds{delay};
    const PetsData::PetData* pet = Pet(petID);
    if (pet && pet->hatched) DisplayPetInfo(petID);
    else DisplayEggInfo(petID);
}

void PetsSceneUI::DisplayEggInfo(int petID) {
    PlayInfoPanel("PanelPetInfoInAnim");
    Show(panelPetInfo, false);
    Show(panelEggInfo, true);
    // An egg cannot be fed, so both meal buttons go off here; DisplayPetInfo turns them on again.
    SetInteractable(fullMealsButton, false);
    SetInteractable(freeMealsButton, false);
    SetText(petName, "Unhatched egg");
    // Both containers are emptied, since the previous view may have been either a pet or an egg.
    DestroyChildren(scene(), eggContainer.get());
    DestroyChildren(scene(), petContainer.get());
    const PetDefaultData* def = Def(petID);
    if (def && def->eggPrifabUI && eggContainer)
        currentEggPrifab = scene().Instantiate(def->eggPrifabUI, &eggContainer->transform, false);
    if (def) SetText(unhatcedDescription, def->hatchDescription);
}

void PetsSceneUI::DisplayPetInfo(int petID) {
    const PetDefaultData* def = Def(petID);
    PetsData::PetData* pet = Pet(petID);
    if (!def || !pet) return;
    PlayInfoPanel("PanelPetInfoInAnim");
    Show(panelPetInfo, true);
    Show(panelEggInfo, false);
    SetInteractable(fullMealsButton, true);
    SetInteractable(freeMealsButton, true);
    if (petAbilityImage) {
        petAbilityImage->sprite = def->petAbilityImage;
        petAbilityImage->SetNativeSize();
    }
    DestroyChildren(scene(), petContainer.get());
    DestroyChildren(scene(), eggContainer.get());
    if (def->petPrifabUI && petContainer) {
        currentPetPrifab = scene().Instantiate(def->petPrifabUI, &petContainer->transform, false);
        // The fresh figure must exist before this call, which sets its fly or sleep state.
        SetCurrentPetAnimation();
    }
    SetInteractable(selectPetButton, petID != petsData.selectedPetId);
    const auto* level = def->GetLevel(pet->currentLevel);
    nextLevelXP = level ? level->nextLevelXP : 0;
    SetText(petName, def->petName);
    SetText(petLevel, std::to_string(pet->currentLevel));
    // 30 of 120 points give 0.25. A level with no next threshold, or one missing from the table,
    // shows a full bar and avoids a division by zero.
    currentLevelProgress = nextLevelXP > 0 ? float(pet->currentLevelXP) / float(nextLevelXP) : 1.0f;
    // Set directly as well, so that a newly shown pet's bar stands right at once; only a use of
    // experience leaves Update something to ease.
    if (levelProgressImage) levelProgressImage->fillAmount = currentLevelProgress;
    // "max level" only where the pet can rise no further; a full bar below it
    // shows its numbers until the next use of experience raises the level.
    bool atTop = pet->currentLevel >= def->MaxLevel();
    SetText(currentXP, atTop && pet->currentLevelXP >= nextLevelXP
                           ? std::string("max level")
                           : std::to_string(pet->currentLevelXP) + " / " + std::to_string(nextLevelXP));
    UpdateAbilityInfo();
    ShowStock();
    // The free meal is worked out from the date of the last one.
    if (PetCare::SettleClockSetBack(petsData, Now())) Save();
    timeToFreeMeal = PetCare::SecondsToFreeMeal(petsData, Now());
    // The flag keeps paging from starting a second countdown while one is running.
    if (timeToFreeMeal <= 0) AddFreeMeal();
    else if (!isFreeMealCorutimeActive) StartCoroutine(StartFreeMealTimer());
}

void PetsSceneUI::ShowStock() {
    SetText(totalFullMeals, std::to_string(petsData.totalFullMeals));
    SetText(unusedXP, std::to_string(petsData.totalUnusedXP) + " XP");
}

// Looks the pet up itself because the Pet helper is not const. An id outside the record counts as
// not awake.
bool PetsSceneUI::IsPetActive(int petID) const {
    const auto* pet = petID >= 0 && size_t(petID) < petsData.pet.size() ? &petsData.pet[size_t(petID)] : nullptr;
    return pet && PetCare::IsAwake(*pet, Now());
}

void PetsSceneUI::SetCurrentPetAnimation() {
    eng::GameObject* figure = currentPetPrifab.get();
    if (!figure) return;
    bool awake = IsPetActive(currentPetId);
    if (auto* anim = figure->GetComponent<eng::Animator>()) {
        // The opposite trigger is cleared first, so that a leftover one cannot pull the figure
        // back out of the state just asked for.
        anim->ResetTrigger(awake ? "sleep" : "fly");
        anim->SetTrigger(awake ? "fly" : "sleep");
    }
    // The hungry sign is an optional child of the figure and shows exactly while the pet sleeps.
    if (eng::Transform* hungry = figure->transform.Find("PetHungry")) hungry->gameObject().SetActive(!awake);
}

void PetsSceneUI::UpdateAbilityInfo() {
    const PetDefaultData* def = Def(currentPetId);
    const PetsData::PetData* pet = Pet(currentPetId);
    if (!def || !pet) return;
    const auto* now = def->GetLevel(pet->currentLevel);
    SetText(abilityCurrent, std::to_string(now ? now->abilityTimeMin : 0) + " min");
    if (abilityNext) {
        const auto* next = def->GetLevel(Counter::Sum(pet->currentLevel, 1));
        // No next entry in the level table means there is nothing to announce, so the text is
        // hidden and not left with the previous pet's value.
        abilityNext->gameObject().SetActive(next != nullptr);
        if (next) abilityNext->text = std::to_string(next->abilityTimeMin) + " min";
    }
    SetText(abilityDescription, def->petAbilityDescription);
    if (IsPetActive(currentPetId)) {
        // Must be set before the countdown starts, because its loop runs only while this is true.
        abilityTimer = true;
        StartAbilityTimerOnce();
    } else {
        SetText(totalAbilityTimer, "00:00");
    }
}

void PetsSceneUI::StartAbilityTimerOnce() {
    // One countdown at a time, for the pet shown now.
    if (abilityRoutineRunning_) StopCoroutine(abilityRoutine_);
    abilityRoutine_ = StartCoroutine(StartAbilityTimer());
}

// Counts down the awake time of the pet on view. Paging clears abilityTimer, which ends the loop
// at its next check unless a newer countdown has replaced it first.
eng::Routine PetsSceneUI::StartAbilityTimer() {
    abilityRoutineRunning_ = true;
    const PetsData::PetData* pet = Pet(currentPetId);
    double r = pet ? PetCare::AwakeSecondsLeft(*pet, Now()) : 0;
    while (r > 0 && abilityTimer) {
        pet = Pet(currentPetId);
        // Worked out again from the record and the clock, so a meal shows up by itself and a late
        // tick adds no error. The last pass writes 00:00:00 before the loop ends.
        r = pet ? PetCare::AwakeSecondsLeft(*pet, Now()) : 0;
        SetText(totalAbilityTimer, PetCare::FormatTimer(r));
        co_await eng::WaitForSeconds{1};
    }
    abilityRoutineRunning_ = false;
    // When time has run out, this sends the figure to sleep and shows its hungry sign.
    SetCurrentPetAnimation();
}

// --- the free meal ---------------------------------------------------------------------

void PetsSceneUI::AddFreeMeal() {
    freeMealAvaliable = true;
    SetText(freeMealCounter, "1");
}

eng::Routine PetsSceneUI::StartFreeMealTimer() {
    isFreeMealCorutimeActive = true;
    // Rounded up, so 0.4 seconds left still counts as 1 and the meal does not come early.
    timeToFreeMeal = std::ceil(FREE_MEAL_TIME_SEC - SecondsSinceLastFree());
    if (freeMealTimer) freeMealTimer->gameObject().SetActive(true);
    // The wait is measured from the saved date on each tick, so a new date set by a meal is picked
    // up without a restart.
    while (timeToFreeMeal > 0 && isFreeMealCorutimeActive) {
        timeToFreeMeal = std::ceil(FREE_MEAL_TIME_SEC - SecondsSinceLastFree());
        SetText(freeMealTimer, PetCare::FormatTimer(timeToFreeMeal));
        co_await eng::WaitForSeconds{1};
    }
    // The meal is added before the flag is cleared, with no wait between, so no click can see the
    // countdown ended but the meal still absent.
    AddFreeMeal();
    isFreeMealCorutimeActive = false;
    if (freeMealTimer) freeMealTimer->gameObject().SetActive(false);
}

void PetsSceneUI::OnUseFreeMealClick() {
    if (!freeMealAvaliable) return;
    // Only the selected pet may eat; the free meal stays available after this message.
    if (currentPetId != petsData.selectedPetId) {
        ShowToastMessage("Please select this pet first!");
        return;
    }
    const PetDefaultData* def = Def(currentPetId);
    PetsData::PetData* pet = Pet(currentPetId);
    if (!def || !pet) return;
    freeMealAvaliable = false;
    abilityTimer = true;
    SetText(freeMealCounter, "0");
    // The date must move before the countdown starts, which reads it to find the remaining wait.
    // With the old date the wait would already be over and another meal would be given.
    petsData.timeDateLastFree = Now();
    timeToFreeMeal = std::ceil(FREE_MEAL_TIME_SEC - SecondsSinceLastFree());
    if (!isFreeMealCorutimeActive) StartCoroutine(StartFreeMealTimer());
    // The meal must come before the ability countdown: for a pet still asleep that loop would find
    // no seconds left and end at once.
    PetCare::ApplyMeal(*pet, def->freeSnackTimeMin, Now());
    StartAbilityTimerOnce();
    SetCurrentPetAnimation();
    // One save covers both the new free-meal date and the pet's longer awake time.
    Save();
    dialogs::Play(&SoundManager::petMeal, 0.5f);
    Show(feedArrow, false);
}

void PetsSceneUI::OnUseFullMealClick() {
    // The stock is checked before the selection, so with no meals left the shop opens whichever
    // pet is on view.
    if (petsData.totalFullMeals <= 0) {
        dialogs::Play(&SoundManager::buttonClick, 0.3f);
        eng::Canvas* canvas = scene().FindObjectOfType<eng::Canvas>();
        // The shop goes under a canvas found in the scene, or under this object when there is
        // none. The toast replaces the shop only if it could not be opened.
        if (!PetShopLink::Open(scene(), shopSmallPrifab, canvas ? &canvas->transform() : &transform(), ShopItemType::MEAL))
            ShowToastMessage("No full meals left!");
        return;
    }
    if (currentPetId != petsData.selectedPetId) {
        ShowToastMessage("Please select this pet first!");
        return;
    }
    const PetDefaultData* def = Def(currentPetId);
    PetsData::PetData* pet = Pet(currentPetId);
    if (!def || !pet || !pet->hatched) return;
    // The length follows the pet's current level, so the same meal can last longer after a level
    // is gained.
    PetCare::ApplyMeal(*pet, PetCare::FullMealMinutes(*def, *pet), Now());
    abilityTimer = true;
    StartAbilityTimerOnce();
    petsData.totalFullMeals -= 1;
    Save();
    SetCurrentPetAnimation();
    SetText(totalFullMeals, std::to_string(petsData.totalFullMeals));
    dialogs::Play(&SoundManager::petMeal, 0.5f);
}

// --- experience ------------------------------------------------------------------------

void PetsSceneUI::OnUseXPClick() {
    if (petsData.totalUnusedXP <= 0) {
        dialogs::Play(&SoundManager::buttonClick, 0.3f);
        eng::Canvas* canvas = scene().FindObjectOfType<eng::Canvas>();
        if (!PetShopLink::Open(scene(), shopSmallPrifab, canvas ? &canvas->transform() : &transform(), ShopItemType::XP))
            ShowToastMessage("No XP left!");
        return;
    }
    PetsData::PetData* pet = Pet(currentPetId);
    const PetDefaultData* def = Def(currentPetId);
    // Tested before the selection, so the player of an egg is told to hatch it and not to select
    // it, which would be refused.
    if (!pet || !def || !pet->hatched) {
        ShowToastMessage("Hatch this pet first!");
        return;
    }
    if (currentPetId != petsData.selectedPetId) {
        ShowToastMessage("Please select this pet first!");
        return;
    }
    // The pool is passed by reference, so UseXP itself lowers the saved stock. It raises at most
    // one level, and any points left in the pool wait for the next click.
    PetCare::XPUse use = PetCare::UseXP(*pet, petsData.totalUnusedXP, *def);
    Save();
    ShowStock();
    if (!use.levelUp && !use.maxLevel) {
        SetText(currentXP, std::to_string(pet->currentLevelXP) + " / " + std::to_string(nextLevelXP));
        // Only the target changes here; Update moves the bar there over the next frames.
        currentLevelProgress = nextLevelXP > 0 ? float(pet->currentLevelXP) / float(nextLevelXP) : 1.0f;
    } else {
        if (use.levelUp)
            if (const auto* level = def->GetLevel(pet->currentLevel)) nextLevelXP = level->nextLevelXP;
        // The bar first fills to the end, even after a level gain, so that the player sees the old
        // level completed; DisplayNewLevelUI then empties it.
        currentLevelProgress = 1;
        StartCoroutine(DisplayNewLevelUI(use.maxLevel));
        UpdateAbilityInfo();
    }
    dialogs::Play(&SoundManager::petUseXp, 0.5f);
}

eng::Routine PetsSceneUI::DisplayNewLevelUI(bool isMaxLevel) {
    // Remembers the pet before the wait, since paging changes currentPetId at once.
    const int shown = currentPetId;
    co_await eng::WaitForSeconds{1.5f};
    // The player may have paged on meanwhile: the new view has its own texts.
    if (shown != currentPetId) co_return;
    const PetsData::PetData* pet = Pet(currentPetId);
    if (!pet) co_return;
    if (isMaxLevel) {
        SetText(currentXP, "max level");
    } else {
        SetText(petLevel, std::to_string(pet->currentLevel));
        SetText(currentXP, std::to_string(pet->currentLevelXP) + " / " + std::to_string(nextLevelXP));
        currentLevelProgress = 0;
        // Set directly along with the target, so the bar drops to empty instead of sliding
        // backwards through Update.
        if (levelProgressImage) levelProgressImage->fillAmount = 0;
    }
}

// --- selection and paging ----------------------------------------------------------------

void PetsSceneUI::OnSelectPetClick() {
    if (currentPetId == petsData.selectedPetId) return;
    const PetsData::PetData* pet = Pet(currentPetId);
    // Only a hatched pet can go into levels.
    if (!pet || !pet->hatched) {
        ShowToastMessage("Hatch this pet first!");
        return;
    }
    // Selecting changes only the record and this button; the pet on view is already the right one,
    // so nothing is redrawn.
    petsData.selectedPetId = currentPetId;
    SetInteractable(selectPetButton, false);
    Save();
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
}

void PetsSceneUI::OnNextPetClick() {
    // The limit comes from the default table, not from what the player has hatched, so eggs can be
    // paged to as well.
    int count = petsDefaultData ? int(petsDefaultData->pets.size()) : 0;
    if (currentPetId < count - 1) {
        // Ends the countdown of the pet being left, so it does not go on during the change of
        // view.
        abilityTimer = false;
        // The id changes at once although the new view follows 0.15 seconds later; the buttons and
        // the level-up coroutine already go by the new one.
        currentPetId += 1;
        PlayInfoPanel("PanelPetInfoOutAnim");
        StartCoroutine(DisplayPetEggInfo(currentPetId, 0.15f));
        UpdatePetNavigationButtonStates();
    }
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
}

void PetsSceneUI::OnPreviousPetClick() {
    if (currentPetId > 0) {
        abilityTimer = false;
        currentPetId -= 1;
        PlayInfoPanel("PanelPetInfoOutAnim");
        StartCoroutine(DisplayPetEggInfo(currentPetId, 0.15f));
        UpdatePetNavigationButtonStates();
    }
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
}

// With four pets, last is 3: pet 0 offers only next, pets 1 and 2 offer both ways, and pet 3
// offers only previous.
void PetsSceneUI::UpdatePetNavigationButtonStates() {
    int last = petsDefaultData ? int(petsDefaultData->pets.size()) - 1 : 0;
    if (currentPetId <= 0) {
        SetInteractable(previousPetButton, false);
        if (last > 0) SetInteractable(nextPetButton, true);
    } else if (currentPetId >= last) {
        SetInteractable(nextPetButton, false);
        SetInteractable(previousPetButton, true);
    } else {
        SetInteractable(previousPetButton, true);
        SetInteractable(nextPetButton, true);
    }
}

void PetsSceneUI::OnBackArrowClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    // Nothing is saved on leaving, because selecting, feeding and using experience each saved the
    // record when they happened.
    scene().engine().LoadScene("DashboardScene");
}

// The text is kept and logged even when no toast prefab is set, so the message leaves a trace
// without any visible toast.
void PetsSceneUI::ShowToastMessage(const std::string& message) {
    lastToast_ = message;
    eng::log::info("pets: " + message);
    if (!toastMessagePrifab) return;
    eng::Canvas* canvas = scene().FindObjectOfType<eng::Canvas>();
    eng::GameObject* toast = scene().Instantiate(toastMessagePrifab, canvas ? &canvas->transform() : &transform(), false);
    if (auto* t = toast->GetComponent<ToastMessage>()) t->SetMessage(message);
}

void PetsSceneUI::OnShopValuesChanged() {
    // Only the stock is taken from the file: the rest of this copy is the scene's.
    PetsData fresh = SaveFileSystem::LoadPetData();
    petsData.totalFullMeals = fresh.totalFullMeals;
    petsData.totalUnusedXP = fresh.totalUnusedXP;
    // Only the stock texts need a refresh: a sale changes neither the pet on view nor its timers.
    ShowStock();
}

}  // namespace game

