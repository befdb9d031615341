#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace game {

// One operation per analytics event, sent to the engine's analytics service. The event names and keys are the
// contract with the analytics back end; they are sent exactly as written here.
class AnalyticsLogger {
public:
    static void LogLevelPassed(eng::Engine& engine, int levelNumber, int timesPlayed, int timesPassed, float timeSpent);
    // The failure count goes under "times_passed", the key the back end already uses.
    static void LogLevelFailed(eng::Engine& engine, int levelNumber, int timesPlayed, int timesFailed, float timeSpent);
    static void LogTimeSpentOnLevel(eng::Engine& engine, int levelNumber, float totalTimeSpent);
    static void LogAllLevelsCompleted(eng::Engine& engine, int lastLevel);
    static void LogPowerupUsed(eng::Engine& engine, const std::string& powerupType, int numPowerUps);
    static void LogCardSetCompleted(eng::Engine& engine, const std::string& setName);
    static void LogItemPurchased(eng::Engine& engine, const std::string& itemName, float itemIdentifier);
    static void LogPetFeed(eng::Engine& engine, const std::string& petName, bool isFullMeal);
    static void LogRateUsStars(eng::Engine& engine, int starsClicked);
};

}  // namespace game
