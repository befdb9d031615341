/*
 * Shows the rewards of one filled set and credits them to the player's saved records, unless the
 * file already marks the set as rewarded. The creator must fill setDefaultData before Start, which
 * checks the file, builds the reward rows and pays. Payment thus does not depend on the button
 * being pressed; the button just decides where to go next. isNewPetUnlocked links the two halves:
 * building the rows sets it, and the click reads it to choose the pets scene over closing.
 */
#include "game/cards/SetCompleteDialog.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/pets/PetCare.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/ui/level/DialogSupport.hpp"

namespace game {

void SetCompleteDialog::Fields(eng::FieldSet& f) {
    f("setCompletedText", &SetCompleteDialog::setCompletedText)("setImage", &SetCompleteDialog::setImage);
    f("rewardItemsDefData", &SetCompleteDialog::rewardItemsDefData);
    f("rewardItemPrifab", &SetCompleteDialog::rewardItemPrifab);
    f("rewardItemParent", &SetCompleteDialog::rewardItemParent);
    f("petsDefaultData", &SetCompleteDialog::petsDefaultData);
    f.method("OnCollectRewardsClick", &SetCompleteDialog::OnCollectRewardsClick);
}

void SetCompleteDialog::Start() {
    if (!setDefaultData) {
        eng::log::error("SetCompleteDialog: opened without a set");
        return;
    }
    if (setCompletedText) setCompletedText->text = "Set " + setDefaultData->setName + " completed!";
    if (setImage) setImage->sprite = setDefaultData->setOpenImage;
    isNewPetUnlocked = false;
    // The record on file decides: a set is paid once, even if a second dialog
    // for it were opened before the first one was collected.
    paidNow = !IsRewardedOnFile(setDefaultData->setID);
    // paidNow has to be settled before PayRewards, which sets the very mark it was read from. The
    // rows are shown either way; payment and the analytics entry are skipped for a set already
    // rewarded.
    GenerateRewardItemsUI();
    if (paidNow) PayRewards();
    dialogs::Play(&SoundManager::setCompleted, 0.5f);
    if (paidNow) AnalyticsLogger::LogCardSetCompleted(scene().engine(), setDefaultData->setName);
}

void SetCompleteDialog::GenerateRewardItemsUI() {
    for (const auto& reward : setDefaultData->rewards) {
        eng::GameObject* row = rewardItemPrifab ? scene().Instantiate(rewardItemPrifab,
                                                                      rewardItemParent ? &rewardItemParent->transform
                                                                                       : &transform(),
                                                                      false)
                                                : nullptr;
        // The row's parts are found by the child names Image and Text. Without them, or without a
        // row at all, nothing is drawn for the reward, but the loop below can still set
        // isNewPetUnlocked.
        eng::Transform* imageAt = row ? row->transform.Find("Image") : nullptr;
        eng::Transform* textAt = row ? row->transform.Find("Text") : nullptr;
        auto* image = imageAt ? imageAt->gameObject().GetComponent<eng::Image>() : nullptr;
        auto* text = textAt ? textAt->gameObject().GetComponent<eng::Text>() : nullptr;
        if (!rewardItemsDefData) continue;
        for (const auto& item : rewardItemsDefData->rewardItems) {
            if (item.type != reward.type) continue;
            // For a pet, value is an index into the pets catalogue, so 2 means the third pet,
            // whose own name and picture are shown instead of the item's. For the other types it
            // is an amount: 50 of an item named Coins reads "50 x Coins".
            if (reward.type == SetDefaultData::RewardType::PET) {
                const PetDefaultData* pet = nullptr;
                if (petsDefaultData && reward.value >= 0 && reward.value < int(petsDefaultData->pets.size()))
                    pet = &petsDefaultData->pets[size_t(reward.value)];
                if (image && pet) image->sprite = pet->petFullImage;
                if (text) text->text = pet ? pet->petName : "";
                isNewPetUnlocked = true;
            } else {
                if (image) image->sprite = item.image;
                if (text) text->text = std::to_string(reward.value) + " x " + item.rewardName;
            }
            if (text) text->color = item.fontColor;
            if (image) image->SetNativeSize();
        }
    }
}

// A kill while paying leaves the set unpaid and unmarked, never marked with
// part of its rewards.
void SetCompleteDialog::PayRewards() {
    // Changes stay in these loaded records until SaveTogether, so rewards and mark land in a
    // single save. Saving the rewards first and the mark later could leave a paid set unmarked,
    // and the next dialog would pay it again.
    PetsData pets = SaveFileSystem::LoadPetData();
    PlayerData player = SaveFileSystem::LoadPlayerData();
    SetsData sets = SaveFileSystem::LoadSetData();
    for (const auto& reward : setDefaultData->rewards) AddReward(reward, player, pets);
    for (auto& s : sets.sets)
        if (s.setID == setDefaultData->setID) {
            s.isRewardedForComplete = true;
            break;
        }
    SaveFileSystem::SaveTogether({.player = &player, .pets = &pets, .sets = &sets});
}

// Changes only the records passed in; PayRewards must save them. A pet that GivePet refuses is
// logged, and the set's other rewards are still added.
void SetCompleteDialog::AddReward(const SetDefaultData::Reward& reward, PlayerData& player, PetsData& pets) {
    using Type = SetDefaultData::RewardType;
    switch (reward.type) {
        case Type::COINS: Counter::Add(player.coins, reward.value); break;
        case Type::PET_XP: Counter::Add(pets.totalUnusedXP, reward.value); break;
        case Type::PET_SNACK: Counter::Add(pets.totalFullMeals, reward.value); break;
        case Type::PET:
            if (!PetCare::GivePet(pets, reward.value))
                eng::log::error("SetCompleteDialog: no pet " + std::to_string(reward.value) + " to hatch");
            break;
        case Type::HIDDEN_BLOCK: Counter::Add(player.numPowerUpHiddenBlock, reward.value); break;
        case Type::BALLON: Counter::Add(player.numPowerUpBaloon, reward.value); break;
        case Type::SHIELD: Counter::Add(player.numPowerUpShield, reward.value); break;
        case Type::CHEST: break;  // a set pays no chest (the catalogue check refuses one)
    }
}

// A set with no record on file counts as not rewarded.
bool SetCompleteDialog::IsRewardedOnFile(int setID) {
    for (const auto& s : SaveFileSystem::LoadSetData().sets)
        if (s.setID == setID) return s.isRewardedForComplete;
    return false;
}

void SetCompleteDialog::OnCollectRewardsClick() {
    if (collected_) return;
    collected_ = true;
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    eng::Engine& engine = scene().engine();
    // On this path SetRewardCollected is not raised, so the chest dialog is not asked to hide; the
    // scene change takes the player away from both dialogs.
    if (isNewPetUnlocked && engine.sceneExists("PetsScene")) {
        engine.LoadScene("PetsScene");
        return;
    }
    if (isNewPetUnlocked) eng::log::error("SetCompleteDialog: there is no scene \"PetsScene\"; closing");
    SetRewardCollected.Raise();
    gameObject().SetActive(false);
}

}  // namespace game

