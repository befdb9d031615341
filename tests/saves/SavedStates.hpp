/*
 * Builds one list of named record values, covering the five save record types in first-start,
 * empty, ordinary and extreme forms. states() fills each record field by field and pairs it with a
 * file name. The dates are fixed values and nothing reads the clock, so a test gets the same
 * records in the same order on every run.
 */
#pragma once
// Record states whose save bytes are kept in tests/fixtures/saves/NAME: the
// bytes the game wrote for them, so a change in how records are written
// shows as a changed byte rather than as a save that no longer loads.
#include <climits>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/DateTime.hpp"
#include "game/core/CardsData.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SetsData.hpp"

namespace saved_states {

using AnyRecord = std::variant<GameData, PlayerData, PetsData, SetsData, CardsData>;

// The prefix of the file name follows the type held in record: gdt- for GameData, pldt- for
// PlayerData, petdt-, setdt- and carddt- for the rest. Keep the two in step when adding a state.
struct State {
    std::string file;  // under tests/fixtures/saves
    AnyRecord record;
};

inline eng::DateTime local(int y, int mo, int d, int h, int mi, int s) {
    return eng::DateTime(y, mo, d, h, mi, s, eng::DateTimeKind::Local);
}

// Ids 0 to 3 equal the positions in the list, so states() can replace pet[n] with a pet of id n.
// All four start with the same meal time.
inline PetsData fourPets(eng::DateTime meal) {
    PetsData p;
    for (int i = 0; i < 4; ++i) p.pet.push_back({i, false, 1, 0, 0, meal});
    return p;
}

inline std::vector<State> states() {
    using eng::DateTime;
    using eng::DateTimeKind;
    std::vector<State> out;

    GameData firstStart;
    firstStart.levels.push_back({1, 0, 0, 0, 0, 0.0f, {}});
    out.push_back({"gdt-first-start", firstStart});
    out.push_back({"gdt-empty", GameData{}});

    GameData played;
    // Picked for their bits: 0.1f has no exact binary form, and -0.0f equals 0.0f in a comparison
    // but differs in its sign bit, so only a byte check tells them apart. The loop reads times[i -
    // 1], so five levels need five entries.
    const float times[] = {61.25f, 0.1f, 1e9f, -0.0f, std::numeric_limits<float>::infinity()};
    for (int i = 1; i <= 5; ++i)
        played.levels.push_back({i, i % 4, i * 3, i, i * 2, times[i - 1], {i == 1, i == 2, i == 3, i == 4, i == 5}});
    played.bonusLevels = {{2}, {2}, {5}};  // a bonus level passed twice
    out.push_back({"gdt-played", played});

    GameData long_;
    for (int i = 1; i <= 40; ++i)
        long_.levels.push_back({i, 3, i, 0, i, float(i) * 7.5f, {true, i % 2 == 0, false, i % 3 == 0, true}});
    // Cycles through 1, 2, 3, 4 five times, so the long list holds repeats that must not be
    // merged.
    for (int i = 0; i < 20; ++i) long_.bonusLevels.push_back({i % 4 + 1});
    out.push_back({"gdt-forty-levels", long_});

    GameData extremes;
    extremes.levels.push_back({INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MAX, std::numeric_limits<float>::max(),
                               {true, true, true, true, true}});
    // denorm_min is the smallest positive float; it would turn into zero if subnormal values were
    // flushed on the way to the file.
    extremes.levels.push_back({-1, -3, 0, 0, 0, std::numeric_limits<float>::denorm_min(), {}});
    extremes.bonusLevels = {{INT_MIN}, {0}};
    out.push_back({"gdt-extremes", extremes});

    out.push_back({"pldt-first-start", PlayerData{}});
    // Neighbouring values differ, so two adjacent fields written in swapped order would change the
    // bytes.
    out.push_back({"pldt-upgraded", PlayerData{1234, 2, 3, 4, 1, 2, 3, 4, 5, 6}});
    out.push_back({"pldt-extremes", PlayerData{INT_MAX, INT_MAX, INT_MAX, INT_MAX, -1, INT_MIN, INT_MAX, 0, -9, 99}});

    PetsData firstPets = fourPets(local(2025, 1, 31, 23, 59, 59));
    // Matches none of the ids 0 to 3 in the list.
    firstPets.selectedPetId = -1;
    out.push_back({"petdt-first-start", firstPets});

    PetsData cared = fourPets(local(2024, 7, 14, 21, 5, 9));
    cared.selectedPetId = 3;
    cared.timeDateLastFree = local(2024, 7, 14, 8, 0, 0);
    cared.totalUnusedXP = 40;
    cared.totalFullMeals = 3;
    cared.pet[1] = {1, true, 4, 17, 120, DateTime(2023, 12, 7, 10, 0, 0, DateTimeKind::Utc)};
    // A leap day with ticks that do not add up to a whole second, so a time cut to seconds would
    // show.
    cared.pet[2] = {2, true, 9, 0, 240, DateTime(2020, 2, 29, 23, 59, 59).AddTicks(1234567)};
    cared.pet[3] = {3, true, 2, INT_MAX, INT_MAX, DateTime(DateTime::MaxTicks, DateTimeKind::Local)};
    // A local time in the hour that daylight saving repeats keeps its own kind bits.
    cared.pet[0].lastMealDateTime = DateTime::FromBinaryRaw(0xC000'0000'0000'0000ull | 638'000'000'000'000'000ull);
    out.push_back({"petdt-cared", cared});

    PetsData noPets;
    // Id 0 is selected while the list is empty, so the selection refers to no entry.
    noPets.selectedPetId = 0;
    out.push_back({"petdt-no-pets", noPets});

    out.push_back({"setdt-empty", SetsData{}});
    // The ids 1, 6, 3 are out of order on purpose of the bytes: sorting them while writing would
    // show.
    out.push_back({"setdt-opened", SetsData{{{1, 8, true}, {6, 0, false}, {3, 5, false}}}});

    out.push_back({"carddt-empty", CardsData{}});
    out.push_back({"carddt-owned",
                   CardsData{{{3, 1, local(2024, 1, 2, 3, 4, 5)},
                              {4, 9, DateTime(2023, 12, 7, 10, 0, 0, DateTimeKind::Utc)},
                              {5, INT_MAX, DateTime()},
                              {17, 2, DateTime(2020, 2, 29, 23, 59, 59).AddTicks(1234567)}}}});
    return out;
}

}  // namespace saved_states
