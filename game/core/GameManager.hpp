#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameData.hpp"

namespace eng {
class Engine;
}

// The process-wide game state that outlives scene loads. Never instantiated.
//
// The static initialisation runs once, on first use: EnsureInitialized() is
// called by every operation here and by the engine when it starts, so the
// members are set before any scene reads them.
struct GameManager {
    GameManager() = delete;

    // The level scene being played; set all three before loading it.
    struct Level {
        static inline int level = 0;
        static inline bool isBonus = false;
        static inline int levelTime = 0;  // seconds; > 0 marks a bonus level
    };

    struct BonusLevelData {
        int level = 0;
        int levelTime = 0;
        int previousLevel = 0;
        bool operator==(const BonusLevelData&) const = default;
    };

    // The two sound switches, swapped as the game names them: isMusicOn
    // switches the sound effects, isSoundOn the background music.
    struct Audio {
        static inline bool isMusicOn = true;
        static inline bool isSoundOn = true;
        static void LoadFromPreferences();
        static void SaveToPreferences(bool music, bool sound);
    };

    static inline GameData gameData;
    static inline int totalNormalLevels = 0;
    static inline int scrollPosition = 0;
    static inline std::vector<BonusLevelData> bonusLevels;
    static inline bool isPausedByRewardedAd = false;

    // The last regular level the player can reach: the map's count when the
    // map has been shown, never past the last level scene this build ships.
    static int LastLevel(eng::Engine& engine);

    static bool IsBonusLevelPassed(int bonusLevel);
    static std::optional<BonusLevelData> IsNextLevelBonus(int currentLevel);
    // The flags of the level's record, changed in place by the caller; null
    // when the level has no record yet.
    static GameData::Collectables* GetLevelCollectableData(int currentLevel);
    // "dd:MM:yyyy HH:mm" taken as UTC, strictly before now. Throws
    // eng::DateTime::FormatError for text of another form.
    static bool IsUtcDateTimePassed(const std::string& utcDateTimeString);

    static void EnsureInitialized();
    // Forgets the state, as a new process would; the next use initialises again.
    static void Reset();
    static bool IsInitialized() { return initialized_; }

    // The engine whose preferences and clock the game state uses; bound by the
    // game's start-up step for the engine's lifetime, nullptr unbinds. Reading
    // or writing a setting unbound throws std::logic_error.
    static void BindEngine(eng::Engine* engine) { engine_ = engine; }
    static eng::Engine* BoundEngine() { return engine_; }

private:
    static inline bool initialized_ = false;
    static inline eng::Engine* engine_ = nullptr;
};

// The preference keys the game keeps.
namespace PreferenceKeys {
inline constexpr const char* SCROLL_POSITION = "scroll_position";
inline constexpr const char* MUSIC = "music";
inline constexpr const char* SOUND = "sound";
inline constexpr const char* CONTROLS_TRANSPARENCY = "controls_transparency";
inline constexpr const char* LAST_AD_TIME = "LastAdTime";
inline constexpr const char* USER_ID_SENT_KEY = "User_Id_Sent_Key";
inline constexpr const char* LAST_TIME_REWARD_RECEIVED = "LastTimeRewardReceived";
inline constexpr const char* REWARD_RECEIVED_FOR_DAY = "RewardReceivedForDay";
inline constexpr const char* DAY_COUNT = "DayCount";
inline constexpr const char* CURRENT_REWARD_WEEK = "current_reward_week";
inline constexpr const char* FIRST_PET_UNLOCKED = "first_pet_unlocked";
inline constexpr const char* LAST_RATED_ON_LEVEL = "last_rated_on_level";
inline constexpr const char* USER_RATED = "user_rated";

inline constexpr int SCROLL_POSITION_DEFAULT = 0;
inline constexpr int MUSIC_DEFAULT = 1;
inline constexpr int SOUND_DEFAULT = 1;
inline constexpr float CONTROLS_TRANSPARENCY_DEFAULT = 0.8f;
}  // namespace PreferenceKeys
