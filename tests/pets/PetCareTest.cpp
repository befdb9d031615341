// The pet care rules on their own: when a pet is awake, what meals do, the
// daily free meal, how experience raises a level, and a clock set back.
#include <gtest/gtest.h>

#include <climits>

#include "game/pets/PetCare.hpp"

using eng::DateTime;
using game::PetDefaultData;
namespace care = game::PetCare;

namespace {

const DateTime kMeal(2026, 12, 20, 10, 0, 0, eng::DateTimeKind::Local);

PetsData::PetData FedAt(DateTime when, int minutes) {
    PetsData::PetData p;
    p.hatched = true;
    p.lastMealDateTime = when;
    p.lastMealsDuratioMin = minutes;
    return p;
}

// Three levels: 50, 80 and 120 XP; full meals of 10, 12 and 14 minutes.
PetDefaultData ThreeLevels() {
    PetDefaultData d;
    d.petName = "Test";
    d.freeSnackTimeMin = 15;
    d.petLevels = {{50, 10}, {80, 12}, {120, 14}};
    return d;
}

}  // namespace

TEST(PetCare, AwakeUpToTheLastSecondOfItsPeriod) {
    struct Case {
        double after;  // seconds after the meal
        bool awake;
        double left;
    } cases[] = {
        {0, true, 600},         {0.2, true, 599},    {599, true, 1},     {599.5, true, 0},
        {600, true, 0},         {600.01, false, -1}, {601, false, -1},   {86400, false, -85800},
    };
    for (const auto& c : cases) {
        auto pet = FedAt(kMeal, 10);
        DateTime now = kMeal.AddSeconds(c.after);
        EXPECT_EQ(care::IsAwake(pet, now), c.awake) << c.after << " s after";
        EXPECT_DOUBLE_EQ(care::AwakeSecondsLeft(pet, now), c.left) << c.after << " s after";
    }
    PetsData::PetData fresh;  // never fed
    fresh.lastMealDateTime = kMeal;
    EXPECT_FALSE(care::IsAwake(fresh, kMeal));
}

TEST(PetCare, MealStartsAPeriodOrLengthensTheRunningOne) {
    // A sleeping pet starts afresh now.
    auto asleep = FedAt(kMeal, 10);
    DateTime later = kMeal.AddHours(2);
    EXPECT_FALSE(care::ApplyMeal(asleep, 15, later));
    EXPECT_EQ(asleep.lastMealDateTime, later);
    EXPECT_EQ(asleep.lastMealsDuratioMin, 15);
    // An awake pet keeps its start and gets the minutes on top.
    auto awake = FedAt(kMeal, 10);
    DateTime during = kMeal.AddMinutes(4);
    EXPECT_TRUE(care::ApplyMeal(awake, 12, during));
    EXPECT_EQ(awake.lastMealDateTime, kMeal);
    EXPECT_EQ(awake.lastMealsDuratioMin, 22);
    EXPECT_DOUBLE_EQ(care::AwakeSecondsLeft(awake, during), 22 * 60 - 240);
    // A full meal is worth the current level's minutes.
    auto def = ThreeLevels();
    awake.currentLevel = 2;
    EXPECT_EQ(care::FullMealMinutes(def, awake), 12);
    awake.currentLevel = 9;
    EXPECT_EQ(care::FullMealMinutes(def, awake), 0);
}

TEST(PetCare, OneFreeMealEveryDay) {
    PetsData data;
    data.timeDateLastFree = kMeal;
    struct Case {
        double after;
        bool due;
    } cases[] = {{0, false}, {3600, false}, {86399, false}, {86399.5, false}, {86400, true}, {30 * 3600, true}, {5 * 86400, true}};
    for (const auto& c : cases)
        EXPECT_EQ(care::IsFreeMealDue(data, kMeal.AddSeconds(c.after)), c.due) << c.after << " s after";
    EXPECT_DOUBLE_EQ(care::SecondsToFreeMeal(data, kMeal.AddHours(1)), 82800);
    PetsData fresh;  // the zero date: due at once
    EXPECT_TRUE(care::IsFreeMealDue(fresh, kMeal));
}

TEST(PetCare, ClockSetBackGrantsNoFreeMealAndNoEndlessPeriod) {
    PetsData data;
    data.timeDateLastFree = kMeal;
    data.pet = {FedAt(kMeal, 10)};
    DateTime back = kMeal.AddDays(-3);  // the player moved the clock three days back
    // Read raw, a date in the future gives a period longer than the meal.
    EXPECT_LE(care::AwakeSecondsLeft(data.pet[0], back), 600);
    EXPECT_TRUE(care::SettleClockSetBack(data, back));
    EXPECT_EQ(data.timeDateLastFree, back);
    EXPECT_EQ(data.pet[0].lastMealDateTime, back);
    EXPECT_FALSE(care::IsFreeMealDue(data, back));
    EXPECT_DOUBLE_EQ(care::SecondsToFreeMeal(data, back), 86400);
    // Moving the clock forward again to the real day does not make it due either.
    EXPECT_FALSE(care::IsFreeMealDue(data, back.AddDays(0.5)));
    EXPECT_FALSE(care::SettleClockSetBack(data, back.AddDays(0.5)));
}

TEST(PetCare, ExperienceFillsTheLevelThenRaisesItOneAtATime) {
    auto def = ThreeLevels();
    struct Case {
        const char* what;
        int level, levelXP, pool;
        int wantLevel, wantLevelXP, wantPool;
        bool levelUp, maxLevel;
    } cases[] = {
        {"part of the need", 1, 20, 10, 1, 30, 0, false, false},
        {"pool 30, need 50", 1, 0, 30, 1, 30, 0, false, false},
        {"exactly the need: the level stays", 1, 30, 20, 1, 50, 0, false, false},
        {"full bar: the next use raises it for nothing", 1, 50, 7, 2, 0, 7, true, false},
        {"more than needed: one level, the rest stays", 1, 40, 200, 2, 0, 190, true, false},
        {"top level topped up", 3, 100, 50, 3, 120, 30, false, true},
        {"top level already full spends nothing", 3, 120, 50, 3, 120, 50, false, true},
        {"empty pool", 2, 10, 0, 2, 10, 0, false, false},
        // A damaged save's bar far below zero takes the pool without wrapping round.
        {"bar at the bottom of the range", 1, INT_MIN, 10, 1, INT_MIN + 10, 0, false, false},
    };
    for (const auto& c : cases) {
        PetsData::PetData pet;
        pet.currentLevel = c.level;
        pet.currentLevelXP = c.levelXP;
        int pool = c.pool;
        auto r = care::UseXP(pet, pool, def);
        EXPECT_EQ(pet.currentLevel, c.wantLevel) << c.what;
        EXPECT_EQ(pet.currentLevelXP, c.wantLevelXP) << c.what;
        EXPECT_EQ(pool, c.wantPool) << c.what;
        EXPECT_EQ(r.spent, c.pool - c.wantPool) << c.what;
        EXPECT_EQ(r.levelUp, c.levelUp) << c.what;
        EXPECT_EQ(r.maxLevel, c.maxLevel) << c.what;
    }
    // A large pool climbs one level per use.
    PetsData::PetData pet;
    int pool = 1000;
    for (int use = 0; use < 4; ++use) care::UseXP(pet, pool, def);
    EXPECT_EQ(pet.currentLevel, 3);
    EXPECT_EQ(pet.currentLevelXP, 120);
    EXPECT_EQ(pool, 1000 - 50 - 80 - 120);
}

TEST(PetCare, TimerShowsHoursMinutesSeconds) {
    EXPECT_EQ(care::FormatTimer(0), "00:00:00");
    EXPECT_EQ(care::FormatTimer(59.9), "00:00:59");
    EXPECT_EQ(care::FormatTimer(3 * 3600 + 25 * 60 + 7), "03:25:07");
    EXPECT_EQ(care::FormatTimer(86400), "24:00:00");  // the free meal's whole wait
    EXPECT_EQ(care::FormatTimer(26 * 3600 + 61), "26:01:01");
    EXPECT_EQ(care::FormatTimer(-5), "00:00:00");
}
