#pragma once
#include <string>

#include "engine/core/DateTime.hpp"
#include "game/core/PetDefaultData.hpp"
#include "game/core/PetsData.hpp"

namespace game {

// The pet care rules shared by the pets scene and the in-level pet: when a pet
// is awake, what a meal does, the daily free meal and how experience raises a
// level. Every rule takes the moment "now" from the caller, so that the game's
// clock (and a test's) decides.
namespace PetCare {

inline constexpr double FREE_MEAL_TIME_SEC = 86400;

// Seconds from `from` to `now`; negative when the clock was set back.
double SecondsSince(const eng::DateTime& from, const eng::DateTime& now);

// Awake seconds left: lastMealsDuratioMin x 60 minus the whole seconds (rounded
// up) since lastMealDateTime. Zero or less means asleep.
double AwakeSecondsLeft(const PetsData::PetData& pet, const eng::DateTime& now);
bool IsAwake(const PetsData::PetData& pet, const eng::DateTime& now);

// Feeds `minutes` of awake time: an awake pet's period grows (its start
// stays), a sleeping pet starts a new period now. Returns whether the pet was
// awake before the meal.
bool ApplyMeal(PetsData::PetData& pet, int minutes, const eng::DateTime& now);

// Minutes of a full meal at the pet's current level (0 outside the table).
int FullMealMinutes(const PetDefaultData& def, const PetsData::PetData& pet);

// Seconds until the next free meal (zero or less: one is due now).
double SecondsToFreeMeal(const PetsData& data, const eng::DateTime& now);
bool IsFreeMealDue(const PetsData& data, const eng::DateTime& now);

// A clock set back before a saved moment would otherwise make a free meal due
// at once every time (and a pet awake for longer than any meal gives). Dates
// that lie in the future are moved to now; returns whether anything changed,
// so the caller saves the record.
bool SettleClockSetBack(PetsData& data, const eng::DateTime& now);

// A pet given as a reward (a completed set, a daily reward): hatched and made
// the player's pet. False, and nothing changes, when the record has no pet
// with that id.
bool GivePet(PetsData& data, int petId);

// Spends experience from the shared pool on one pet, raising at most one level.
struct XPUse {
    int spent = 0;           // taken from the pool
    bool levelUp = false;    // the level rose by one
    bool maxLevel = false;   // the pet is at its highest level and its bar is full
};
XPUse UseXP(PetsData::PetData& pet, int& pool, const PetDefaultData& def);

// "hh:mm:ss" of a span of seconds, counting all its hours (a full day's wait
// reads 24:00:00, not 00:00:00); negative spans show as 00:00:00.
std::string FormatTimer(double seconds);

}  // namespace PetCare

}  // namespace game
