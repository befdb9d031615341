/*
 * Shows the selected pet's figure while its awake time lasts and turns clock time in the level
 * into experience. Start calls CheckForActivePet, which loads the save, replaces an earlier figure
 * and starts counting; Update removes the figure once petActiveTime runs out. Counting goes in
 * stretches: ResumePetXP stamps a start and PausePetXP adds the seconds since then to
 * petXpOnLevel. After SavePetXP no new stretch or figure starts.
 */
#include "game/pets/PetAwakeController.hpp"

#include <cmath>
#include <optional>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/core/Counter.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/pets/PetCare.hpp"

namespace game {

void PetAwakeController::Fields(eng::FieldSet& f) {
    f("petsDefaultData", &PetAwakeController::petsDefaultData)("playerPos", &PetAwakeController::playerPos);
}

eng::DateTime PetAwakeController::Now() const { return eng::DateTime::Now(scene().engine().clock()); }

void PetAwakeController::Start() {
    petXpOnLevel = 0;
    timePetActiveLevel = eng::DateTime();
    if (!playerPos) playerPos = scene().FindWithTag("Player");
    CheckForActivePet();
}

void PetAwakeController::CheckForActivePet() {
    petsData = SaveFileSystem::LoadPetData();
    if (PetCare::SettleClockSetBack(petsData, Now())) SaveFileSystem::SavePetsData(petsData);
    if (petsData.selectedPetId < 0) return;
    // The same pet placed again (after a pause) stays where it flew.
    std::optional<eng::Vec3> keepAt;
    if (currentPetPrifab && shownPetId_ == petsData.selectedPetId) keepAt = currentPetPrifab->transform.position();
    // Has to follow the keepAt line, since it drops the old figure and with it the position.
    DeactivatePet();
    double a = IsPetAwake(petsData.selectedPetId);
    petActiveTime = a;
    // A pet in the last second of its period, awake but with 0 seconds left, gets no figure.
    isPetActive = a > 0;
    if (!isPetActive || levelEnded_) {
        isPetActive = false;
        return;
    }
    const PetDefaultData* def = petsDefaultData ? petsDefaultData->GetPet(petsData.selectedPetId) : nullptr;
    if (!def || !def->petPrifabGame) {
        eng::log::error("PetAwakeController: pet " + std::to_string(petsData.selectedPetId) + " has no level figure");
        isPetActive = false;
        return;
    }
    if (!playerPos) playerPos = scene().FindWithTag("Player");
    eng::Vec3 at = playerPos ? playerPos->transform.position() + eng::Vec3{-5, 5, 0} : transform().position();
    if (keepAt) at = *keepAt;
    eng::GameObject* figure = scene().Instantiate(def->petPrifabGame, at, eng::Quat{});
    figure->transform.SetParent(&transform(), true);
    currentPetPrifab = figure;
    shownPetId_ = petsData.selectedPetId;
    ResumePetXP();
}

double PetAwakeController::IsPetAwake(int petID) const {
    if (petID < 0 || size_t(petID) >= petsData.pet.size()) return 0;
    const auto& pet = petsData.pet[size_t(petID)];
    return PetCare::IsAwake(pet, Now()) ? PetCare::AwakeSecondsLeft(pet, Now()) : 0;
}

void PetAwakeController::PausePetXP() {
    if (counting()) {
        // Whole seconds only; a clock set back in between earns nothing.
        double s = PetCare::SecondsSince(timePetActiveLevel, Now());
        // Each stretch is rounded down on its own: 10.7 s and then 5.6 s earn 10 + 5 = 15 points.
        if (s > 0) petXpOnLevel += int(std::floor(s));
    }
    timePetActiveLevel = eng::DateTime();
}

void PetAwakeController::ResumePetXP() {
    if (levelEnded_) return;
    // Overwrites the stamp, so a running stretch must be paused first or its seconds are lost.
    timePetActiveLevel = Now();
}

void PetAwakeController::SavePetXP() {
    PausePetXP();
    levelEnded_ = true;
    // Only what is not yet banked is added: with 42 points earned, the first call adds 42, and a
    // second finds 42 - 42 = 0 and leaves the save alone.
    int add = petXpOnLevel - xpBanked_;
    if (add <= 0) return;
    // Read now, not the copy from the level start: meals, purchases and pet
    // changes saved meanwhile by others stay.
    PetsData data = SaveFileSystem::LoadPetData();
    Counter::Add(data.totalUnusedXP, add);
    SaveFileSystem::SavePetsData(data);
    xpBanked_ = petXpOnLevel;
}

void PetAwakeController::DeactivatePet() {
    PausePetXP();
    if (currentPetPrifab) scene().Destroy(currentPetPrifab.get());
    currentPetPrifab.reset();
}

void PetAwakeController::RefreshAwakeTime() {
    if (!isPetActive) return;
    petsData = SaveFileSystem::LoadPetData();
    // If another pet has been selected meanwhile, the figure on show keeps its old countdown.
    if (petsData.selectedPetId == shownPetId_) petActiveTime = IsPetAwake(shownPetId_);
}

void PetAwakeController::Update() { checkForPetDeactivation(); }

void PetAwakeController::checkForPetDeactivation() {
    if (!isPetActive) return;
    if (petActiveTime > 0) petActiveTime -= time().deltaTime();
    if (petActiveTime <= 0) {
        DeactivatePet();
        petActiveTime = 0;
        isPetActive = false;
    }
}

}  // namespace game

