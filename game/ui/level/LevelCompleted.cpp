/*
 * Fills the result dialog of a passed level and leads the player out of it. Start gathers the
 * figures and may unlock the first pet. OnDialogShownCompleted then enables the buttons at once
 * when no chest was taken, or goes through the chest animation and the chest dialog first. The ads
 * manager is told after the last of these steps, so an advert does not cut into the chest opening.
 * The button handlers pick a scene and pass it to GoTo, and Next can be held up once by the rating
 * prompt.
 */
#include "game/ui/level/LevelCompleted.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/core/Constants.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/core/SoundManager.hpp"
#include "game/level/Door.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/pets/PetAwakeController.hpp"
#include "game/player/Player.hpp"
#include "game/services/AdsManager.hpp"

namespace game {

namespace {
void Click() {
    if (SoundManager::instance) SoundManager::instance->PlayClip(SoundManager::instance->buttonClick, 0.3f);
}
}  // namespace

void LevelCompleted::Fields(eng::FieldSet& f) {
    f("levelTitleText", &LevelCompleted::levelTitleText)("coinsCollectedText", &LevelCompleted::coinsCollectedText);
    f("petXPCollected", &LevelCompleted::petXPCollected)("starsImage", &LevelCompleted::starsImage);
    f("chestImage", &LevelCompleted::chestImage)("openChestPrifab", &LevelCompleted::openChestPrifab);
    f("rateUsDialogPrifab", &LevelCompleted::rateUsDialogPrifab)("homeButton", &LevelCompleted::homeButton);
    f("replyButton", &LevelCompleted::replyButton)("nextButton", &LevelCompleted::nextButton);
    f("allChestsDefaultData", &LevelCompleted::allChestsDefaultData);
    f("firstPetUnlockedDialogPrifab", &LevelCompleted::firstPetUnlockedDialogPrifab);
    f("secretAreaContainer", &LevelCompleted::secretAreaContainer)("starsSprites", &LevelCompleted::starsSprites);
    f("secretAreaImage", &LevelCompleted::secretAreaImage);
    f("secretAreaCollectedSprite", &LevelCompleted::secretAreaCollectedSprite);
    f("secretAreaNotCollectedSprite", &LevelCompleted::secretAreaNotCollectedSprite);
    f.method("OnNextClick", &LevelCompleted::OnNextClick).method("OnReplyClick", &LevelCompleted::OnReplyClick);
    f.method("OnHomeClick", &LevelCompleted::OnHomeClick);
    f.method("OnDialogShownCompleted", &LevelCompleted::OnDialogShownCompleted);
    f.method("OnChectAnimationCompleted", &LevelCompleted::OnChectAnimationCompleted);
    f.method("OnOpenChestDialogClosed", &LevelCompleted::OnOpenChestDialogClosed);
}

// Takes its figures from the objects still in the level scene: the attempt, the door and the pet
// controller. Each may be absent, and then a default is shown: one star, zero coins, zero
// experience.
void LevelCompleted::Start() {
    GameManager::EnsureInitialized();
    subscriptions_ += ChestOpenDialog::OpenChestDialogClosed.Listen([this] { OnOpenChestDialogClosed(); });
    isNextClicked = false;
    isRateShownOnThisLevel = false;
    // Kept as a copy because OnNextClick overwrites the shared level number while the handlers
    // here still need the level just played.
    currentLevel = GameManager::Level::level;
    attempt = scene().FindObjectOfType<LevelAttempt>();

    if (secretAreaContainer) secretAreaContainer->SetActive(attempt && attempt->isSecretAreaOnLevel);

    int stars = 1;
    if (auto* door = scene().FindObjectOfType<Door>()) stars = door->starsEarned;
    // Stars count from 1 and sprites from 0, so 3 stars with three sprites pick index 2. The clamp
    // shows the first sprite for 0 stars and the last one for a count beyond the list; an empty
    // list is ruled out first, as the clamp needs an upper bound of at least 1.
    if (starsImage && !starsSprites.empty())
        starsImage->sprite = starsSprites[size_t(std::clamp(stars, 1, int(starsSprites.size())) - 1)];

    // The pet's experience of this play goes into the pool now.
    int petXP = 0;
    if (auto* pets = scene().FindObjectOfType<PetAwakeController>()) {
        pets->SavePetXP();
        petXP = pets->petXpOnLevel;
    }
    if (petXPCollected) petXPCollected->text = std::to_string(petXP);

    // Must be set before ChestTaken is called below, since without a player that reports no chest
    // and the image would be hidden.
    player = Player::Instance;
    if (levelTitleText) levelTitleText->text = "LEVEL " + std::to_string(currentLevel);
    if (coinsCollectedText) coinsCollectedText->text = std::to_string(attempt ? attempt->coinsCollectedInLevel : 0);

    int chest = ChestTaken();
    if (chestImage) {
        if (chest == -1) chestImage->gameObject().SetActive(false);
        else chestImage->sprite = GetChestClosedSprite(chest);
    }
    if (secretAreaImage)
        secretAreaImage->sprite =
            attempt && attempt->isSecretAreaOpened ? secretAreaCollectedSprite : secretAreaNotCollectedSprite;

    totalLevels = GameManager::LastLevel(scene().engine());
    // More than a query: on the right level this opens the pet dialog and saves the unlocked pet.
    isFirstPetUnlockNow = CheckForFirstPetUnlock(currentLevel);
    if (SoundManager::instance) SoundManager::instance->PlayClip(SoundManager::instance->levelPassed, 0.6f);
}

// The requested name is stored before the check, so sceneToLoad holds it even when the scene does
// not exist.
void LevelCompleted::GoTo(const std::string& sceneName) {
    sceneToLoad = sceneName;
    eng::Engine& engine = scene().engine();
    // A scene missing from this build must not end the game: stay on the dialog.
    if (engine.sceneExists(sceneName)) engine.LoadScene(sceneName);
    else eng::log::error("LevelCompleted: there is no scene \"" + sceneName + "\"");
}

// Returns -1 when no chest was taken or there is no player; callers test for that value before
// asking for a sprite or opening a dialog.
int LevelCompleted::ChestTaken() const { return player ? player->collectedChestID : -1; }

// Climbs the parents to the root of this hierarchy. The pet and chest dialogs are attached there
// instead of under this dialog's own transform; if this dialog has no parent, the root is itself.
eng::Transform& LevelCompleted::TopAncestor() const {
    eng::Transform* top = &transform();
    while (top->parent()) top = top->parent();
    return *top;
}

// An id not in the catalogue gets the first entry's sprite, and a missing or empty catalogue gives
// an empty sprite.
eng::Sprite LevelCompleted::GetChestClosedSprite(int chestID) const {
    if (!allChestsDefaultData || allChestsDefaultData->chestsDefData.empty()) return {};
    for (const auto& c : allChestsDefaultData->chestsDefData)
        if (c.chestId == chestID) return c.chestSpriteClosed;
    return allChestsDefaultData->chestsDefData.front().chestSpriteClosed;
}

// Unlocks the first pet once: the saved hatched flag makes a later pass of the same level return
// false. The empty test has to come before front(), which needs at least one pet.
bool LevelCompleted::CheckForFirstPetUnlock(int level) {
    PetsData pets = SaveFileSystem::LoadPetData();
    if (level != Constants::FIRST_PET_UNLOCK_ON_STAGE || pets.pet.empty() || pets.pet.front().hatched) return false;
    // Without a template no dialog appears, but the pet is still unlocked and saved below.
    if (firstPetUnlockedDialogPrifab)
        petUnlockedDialog_ = scene().Instantiate(firstPetUnlockedDialogPrifab, &TopAncestor(), false);
    pets.pet.front().hatched = true;
    pets.selectedPetId = 0;
    SaveFileSystem::SavePetsData(pets);
    eng::preferences(scene().engine()).SetInt(PreferenceKeys::FIRST_PET_UNLOCKED, 1);
    return true;
}

void LevelCompleted::MakeButtonsInteractable() {
    for (auto* b : {homeButton.get(), replyButton.get(), nextButton.get()})
        if (b) b->interactable = true;
}

void LevelCompleted::TellAdsManager() {
    if (AdsManager::instance) AdsManager::instance->LevelPassed();
}

// With a chest the buttons are left alone here; OnChectAnimationCompleted enables them, so the
// player cannot leave before the chest has had its turn.
void LevelCompleted::OnDialogShownCompleted() {
    if (ChestTaken() == -1) {
        TellAdsManager();
        MakeButtonsInteractable();
        return;
    }
    auto* anim = GetComponent<eng::Animator>();
    if (anim) anim->Play("LevelCompletedChest");
    else OnChectAnimationCompleted();  // nothing to play: go on at once
}

// When the chest dialog opens, the ads manager is not told here but in OnOpenChestDialogClosed,
// through the subscription made in Start.
void LevelCompleted::OnChectAnimationCompleted() {
    chestDialog_ = openChestPrifab ? ChestOpenDialog::Open(scene(), ChestTaken(), &TopAncestor(), openChestPrifab)
                                   : nullptr;
    if (!chestDialog_) {
        // Nothing to open the chest with: the advert is not held back for it.
        MakeButtonsInteractable();
        TellAdsManager();
        return;
    }
    if (chestImage) chestImage->gameObject().SetActive(false);
    MakeButtonsInteractable();
}

void LevelCompleted::OnOpenChestDialogClosed() { TellAdsManager(); }

// The listener captures this component, so it is dropped here before the event could reach a
// disabled dialog.
void LevelCompleted::OnDisable() { subscriptions_.clear(); }

bool LevelCompleted::IsRateUsOnThisLevel() const {
    return std::find(std::begin(kRateUsLevels), std::end(kRateUsLevels), currentLevel) != std::end(kRateUsLevels);
}

// Opens the rating prompt and returns true if this level should ask. That takes a passed start
// date, a listed level with a record in the game data, a player not yet marked as having rated,
// and a level above the last one that asked. After a prompt on level 11, replaying 4 or 11 stays
// quiet, while 18 asks again.
bool LevelCompleted::CheckForRateUsDialog() {
    if (!GameManager::IsUtcDateTimePassed(kRateUsFrom)) return false;
    bool found = false;
    for (const auto& l : GameManager::gameData.levels)
        if (l.level == currentLevel && IsRateUsOnThisLevel()) found = true;
    if (!found) return false;
    auto& prefs = eng::preferences(scene().engine());
    int lastRated = prefs.GetInt(PreferenceKeys::LAST_RATED_ON_LEVEL, 0);
    int rated = prefs.GetInt(PreferenceKeys::USER_RATED, 0);
    if (rated != 0 || lastRated >= currentLevel) return false;
    // The prompt counts as given on this level even without a template, so
    // Next is not held up again by the same level.
    if (rateUsDialogPrifab) rateUsDialog_ = scene().Instantiate(rateUsDialogPrifab, &transform(), false);
    else eng::log::error("LevelCompleted: no rate-us dialog is set");
    prefs.SetInt(PreferenceKeys::LAST_RATED_ON_LEVEL, currentLevel);
    isRateShownOnThisLevel = true;
    return true;
}

// The first press may open the rating prompt and stop there; isRateShownOnThisLevel lets the
// second press through. isNextClicked blocks further presses once a load has been requested.
void LevelCompleted::OnNextClick() {
    if (isNextClicked) return;
    if (!isRateShownOnThisLevel && CheckForRateUsDialog()) return;
    std::string sceneName;
    if (currentLevel == totalLevels) {
        sceneName = "DashboardScene";
    } else {
        // An unpassed bonus level comes before the next regular one. From level 5 without such a
        // bonus the result is "Level_6"; with unpassed bonus 2 it is "Bonus_Level_2". The bonus is
        // dereferenced only after the null test has failed.
        auto bonus = GameManager::IsNextLevelBonus(currentLevel);
        if (!bonus || GameManager::IsBonusLevelPassed(bonus->level)) {
            // The shared level values are set before GoTo because the components of the loaded
            // scene read them when they start. Regular levels get a levelTime of 0, bonus levels
            // their own.
            GameManager::Level::level = currentLevel + 1;
            GameManager::Level::levelTime = 0;
            GameManager::Level::isBonus = false;
            sceneName = "Level_" + std::to_string(currentLevel + 1);
        } else {
            GameManager::Level::level = bonus->level;
            GameManager::Level::isBonus = true;
            GameManager::Level::levelTime = bonus->levelTime;
            sceneName = "Bonus_Level_" + std::to_string(bonus->level);
        }
    }
    // Loading may replace this scene at once, this dialog with it: nothing of it is touched after.
    Click();
    isNextClicked = true;
    GoTo(sceneName);
}

// Uses the level number copied in Start and leaves the shared level values as they stand.
void LevelCompleted::OnReplyClick() {
    Click();
    GoTo("Level_" + std::to_string(currentLevel));
}

void LevelCompleted::OnHomeClick() {
    Click();
    GoTo("DashboardScene");
}

}  // namespace game

