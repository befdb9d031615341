/*
 * Turns game happenings into named analytics events with typed parameters. Each public operation
 * builds its parameter list with the small helpers and hands it to one common sender, which looks
 * up the service on the engine passed in. Nothing is stored between calls, so there is no required
 * order, and without an analytics service the events are dropped silently.
 */
#include "game/services/AnalyticsLogger.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/platform/Analytics.hpp"

namespace game {
namespace {

using P = eng::AnalyticsParameter;

// Widened explicitly because braces reject a narrowing conversion and the parameter's value must
// pick one definite type.
P integer(const char* key, int v) { return {key, int64_t(v)}; }
// Widening keeps the float's own rounding: 0.1f goes out as about 0.100000001, not 0.1.
P number(const char* key, float v) { return {key, double(v)}; }
P text(const char* key, std::string v) { return {key, std::move(v)}; }

// The list is taken by value so that it can be moved on to the service without a second copy.
void send(eng::Engine& engine, const char* name, std::vector<P> params) {
    if (auto* service = engine.service<eng::AnalyticsService>()) service->LogEvent(name, std::move(params));
}

}  // namespace

void AnalyticsLogger::LogLevelPassed(eng::Engine& engine, int levelNumber, int timesPlayed, int timesPassed, float timeSpent) {
    send(engine, "Level_Passed", {integer("level_number", levelNumber), integer("times_played", timesPlayed),
                          integer("times_passed", timesPassed), number("time_spent", timeSpent)});
}

void AnalyticsLogger::LogLevelFailed(eng::Engine& engine, int levelNumber, int timesPlayed, int timesFailed, float timeSpent) {
    send(engine, "Level_Failed", {integer("level_number", levelNumber), integer("times_played", timesPlayed),
                          integer("times_passed", timesFailed), number("time_spent", timeSpent)});
}

void AnalyticsLogger::LogTimeSpentOnLevel(eng::Engine& engine, int levelNumber, float totalTimeSpent) {
    send(engine, "Time_Spent_On_Level", {integer("level_number", levelNumber), number("time_spent", totalTimeSpent)});
}

void AnalyticsLogger::LogAllLevelsCompleted(eng::Engine& engine, int lastLevel) {
    send(engine, "All_Levels_Completed", {integer("last_level_in_game", lastLevel)});
}

void AnalyticsLogger::LogPowerupUsed(eng::Engine& engine, const std::string& powerupType, int numPowerUps) {
    // The count travels as "remaining_powerups", so callers must pass what is left, not how many
    // were used.
    send(engine, "Powerup_Used", {text("powerup_type", powerupType), integer("remaining_powerups", numPowerUps)});
}

void AnalyticsLogger::LogCardSetCompleted(eng::Engine& engine, const std::string& setName) {
    send(engine, "Card_Set_Completed", {text("set_name", setName)});
}

void AnalyticsLogger::LogItemPurchased(eng::Engine& engine, const std::string& itemName, float itemIdentifier) {
    send(engine, "Item_Purchased", {text("item_name", itemName), number("item_identifier", itemIdentifier)});
}

void AnalyticsLogger::LogPetFeed(eng::Engine& engine, const std::string& petName, bool isFullMeal) {
    // The flag becomes a word: true sends "full_meal", false sends "free_meal".
    send(engine, "Pet_Fed", {text("pet_name", petName), text("meal_type", isFullMeal ? "full_meal" : "free_meal")});
}

void AnalyticsLogger::LogRateUsStars(eng::Engine& engine, int starsClicked) {
    send(engine, "Rate_Stars", {integer("stars", starsClicked)});
}

}  // namespace game
