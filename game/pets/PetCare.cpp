#include "game/pets/PetCare.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace game::PetCare {

double SecondsSince(const eng::DateTime& from, const eng::DateTime& now) { return (now - from).TotalSeconds(); }

double AwakeSecondsLeft(const PetsData::PetData& pet, const eng::DateTime& now) {
    // A period never has more left than it was given, whatever the clock did.
    double elapsed = std::max(0.0, std::ceil(SecondsSince(pet.lastMealDateTime, now)));
    return double(pet.lastMealsDuratioMin) * 60.0 - elapsed;
}

bool IsAwake(const PetsData::PetData& pet, const eng::DateTime& now) {
    // Awake up to and including the last second of the period; a fresh record
    // (a period of 0 minutes) sleeps until the first meal.
    return pet.lastMealsDuratioMin > 0 && AwakeSecondsLeft(pet, now) >= 0;
}

bool ApplyMeal(PetsData::PetData& pet, int minutes, const eng::DateTime& now) {
    bool awake = IsAwake(pet, now);
    if (awake) {
        pet.lastMealsDuratioMin += minutes;
    } else {
        pet.lastMealDateTime = now;
        pet.lastMealsDuratioMin = minutes;
    }
    return awake;
}

int FullMealMinutes(const PetDefaultData& def, const PetsData::PetData& pet) {
    const auto* level = def.GetLevel(pet.currentLevel);
    return level ? level->abilityTimeMin : 0;
}

double SecondsToFreeMeal(const PetsData& data, const eng::DateTime& now) {
    return std::ceil(FREE_MEAL_TIME_SEC - SecondsSince(data.timeDateLastFree, now));
}

bool IsFreeMealDue(const PetsData& data, const eng::DateTime& now) { return SecondsToFreeMeal(data, now) <= 0; }

bool GivePet(PetsData& data, int petId) {
    for (auto& pet : data.pet)
        if (pet.petID == petId) {
            pet.hatched = true;
            data.selectedPetId = petId;
            return true;
        }
    return false;
}

bool SettleClockSetBack(PetsData& data, const eng::DateTime& now) {
    bool changed = false;
    auto settle = [&](eng::DateTime& d) {
        if (d > now) {
            d = now;
            changed = true;
        }
    };
    settle(data.timeDateLastFree);
    for (auto& p : data.pet) settle(p.lastMealDateTime);
    return changed;
}

XPUse UseXP(PetsData::PetData& pet, int& pool, const PetDefaultData& def) {
    XPUse r;
    const auto* level = def.GetLevel(pet.currentLevel);
    if (!level || pool <= 0) return r;
    // In 64 bits: the experience read from the save may sit at either end of int32.
    int64_t need = std::max<int64_t>(0, int64_t(level->nextLevelXP) - pet.currentLevelXP);
    if (pool <= need) {
        // The whole pool goes in; even when it fills the level exactly, the
        // level rises only on the next use.
        pet.currentLevelXP += pool;
        r.spent = pool;
        pool = 0;
        return r;
    }
    pool -= int(need);
    r.spent = int(need);
    if (pet.currentLevel < def.MaxLevel()) {
        pet.currentLevel += 1;
        pet.currentLevelXP = 0;
        r.levelUp = true;
    } else {
        pet.currentLevelXP = level->nextLevelXP;
        r.maxLevel = true;
    }
    return r;
}

std::string FormatTimer(double seconds) {
    long long s = seconds > 0 ? (long long)seconds : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

}  // namespace game::PetCare
