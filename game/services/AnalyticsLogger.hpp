#pragma once
#include <string>

namespace game {

// One operation per analytics event. The event names and keys are the
// contract with the analytics back end; they are sent exactly as written here.
class AnalyticsLogger {
public:
    static void LogLevelPassed(int levelNumber, int timesPlayed, int timesPassed, float timeSpent);
    // The failure count goes under "times_passed", the key the back end already uses.
    static void LogLevelFailed(int levelNumber, int timesPlayed, int timesFailed, float timeSpent);
    static void LogTimeSpentOnLevel(int levelNumber, float totalTimeSpent);
    static void LogAllLevelsCompleted(int lastLevel);
    static void LogPowerupUsed(const std::string& powerupType, int numPowerUps);
    static void LogCardSetCompleted(const std::string& setName);
    static void LogItemPurchased(const std::string& itemName, float itemIdentifier);
    static void LogPetFeed(const std::string& petName, bool isFullMeal);
    static void LogRateUsStars(int starsClicked);
};

}  // namespace game
