/*
 * Starts a headless engine on a temporary data directory and checks what GameManager's static
 * state holds while it runs and after it is gone. Constructing the engine loads the records and
 * preferences into GameManager; destroying it unbinds both GameManager and SaveFileSystem. A
 * second start() in one test therefore stands for the next run of the game, which can learn of the
 * first one just from what was written to disk. The remaining tests call GameManager's queries on
 * that loaded state.
 */
#include "SavesFixture.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFormat.hpp"
#include "support/TestEngine.hpp"

namespace {

// A headless engine on the test's data directory: a fresh game process.
class GameManagerTest : public SavesTest {
protected:
    void SetUp() override {
        SavesTest::SetUp();
        // Comes after the base set-up, so that no path chosen there stays in force.
        SaveFileSystem::SetDataPath({});  // the engine's data directory is used
    }
    // The caller must hold on to the returned engine for as long as it uses GameManager: dropping
    // the pointer ends the run.
    std::unique_ptr<eng::Engine> start() {
        eng::EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        return std::make_unique<eng::Engine>(test::gameDefinition(), o);
    }
};

}  // namespace

TEST_F(GameManagerTest, FirstLaunchStartsWithDefaults) {
    auto engine = start();
    EXPECT_TRUE(GameManager::IsInitialized());
    EXPECT_TRUE(GameManager::Audio::isMusicOn);
    EXPECT_TRUE(GameManager::Audio::isSoundOn);
    EXPECT_EQ(GameManager::scrollPosition, 0);
    EXPECT_TRUE(GameManager::bonusLevels.empty());
    EXPECT_FALSE(GameManager::isPausedByRewardedAd);
    EXPECT_EQ(GameManager::gameData, SaveFileSystem::DefaultGameData());
    // The level record is written at the first start already, while the music switch is on without
    // any stored key: its default comes from the key being absent.
    EXPECT_TRUE(std::filesystem::exists(file("gdt")));
    EXPECT_FALSE(eng::preferences(*engine).HasKey(PreferenceKeys::MUSIC));
}

TEST_F(GameManagerTest, StateComesBackFromFilesAndPreferencesInTheNextRun) {
    {
        auto engine = start();
        GameManager::gameData.levels[0].stars = 3;
        GameManager::gameData.bonusLevels.push_back({1});
        SaveFileSystem::SaveGameData(GameManager::gameData);
        eng::preferences(*engine).SetInt(PreferenceKeys::SCROLL_POSITION, -420);
        GameManager::Audio::SaveToPreferences(false, true);
        // Held in memory alone, so the next run finds 0 again, unlike the values saved above.
        GameManager::Level::level = 7;
    }
    auto engine = start();
    EXPECT_EQ(GameManager::gameData.levels[0].stars, 3);
    EXPECT_TRUE(GameManager::IsBonusLevelPassed(1));
    EXPECT_EQ(GameManager::scrollPosition, -420);
    EXPECT_FALSE(GameManager::Audio::isMusicOn);
    EXPECT_TRUE(GameManager::Audio::isSoundOn);
    EXPECT_EQ(GameManager::Level::level, 0);
}

TEST_F(GameManagerTest, SaveToPreferencesLeavesTheSwitchesAlone) {
    auto engine = start();
    // The switches are set to the opposite of what is saved next, so a save that also changed them
    // would show.
    GameManager::Audio::isMusicOn = true;
    GameManager::Audio::isSoundOn = false;
    GameManager::Audio::SaveToPreferences(false, true);
    EXPECT_TRUE(GameManager::Audio::isMusicOn);
    EXPECT_FALSE(GameManager::Audio::isSoundOn);
    // The fallback is 1, so reading 0 proves that the key was written.
    EXPECT_EQ(eng::preferences(*engine).GetInt(PreferenceKeys::MUSIC, 1), 0);
    GameManager::Audio::LoadFromPreferences();
    EXPECT_FALSE(GameManager::Audio::isMusicOn);
    EXPECT_TRUE(GameManager::Audio::isSoundOn);
}

TEST_F(GameManagerTest, BonusLevelsPassedAndFollowing) {
    auto engine = start();
    // The third number of an entry is the level it follows, the first is its own. Levels passed
    // are kept apart from this table, in gameData.bonusLevels.
    GameManager::bonusLevels = {{1, 60, 5}, {2, 45, 9}, {3, 30, 9}};
    struct Case {
        int current;
        std::optional<GameManager::BonusLevelData> next;
    };
    for (auto& c : std::vector<Case>{{5, GameManager::BonusLevelData{1, 60, 5}},
                                     {9, GameManager::BonusLevelData{2, 45, 9}},  // first in map order
                                     {6, std::nullopt},
                                     {0, std::nullopt}})
        EXPECT_EQ(GameManager::IsNextLevelBonus(c.current), c.next) << c.current;

    EXPECT_FALSE(GameManager::IsBonusLevelPassed(2));
    // A bonus level may be recorded twice; the lookup asks whether the number occurs, not how
    // often.
    GameManager::gameData.bonusLevels = {{2}, {2}, {3}};
    EXPECT_TRUE(GameManager::IsBonusLevelPassed(2));
    EXPECT_TRUE(GameManager::IsBonusLevelPassed(3));
    EXPECT_FALSE(GameManager::IsBonusLevelPassed(1));
}

TEST_F(GameManagerTest, CollectableFlagsOfALevelAreChangedInPlace) {
    auto engine = start();
    EXPECT_EQ(GameManager::GetLevelCollectableData(2), nullptr);
    // Levels are looked up by their number, counted from 1, so level 1 is levels[0]. The pointer
    // leads into that vector and dangles once the vector grows or is replaced.
    GameData::Collectables* c = GameManager::GetLevelCollectableData(1);
    ASSERT_NE(c, nullptr);
    c->chest = true;
    EXPECT_TRUE(GameManager::gameData.levels[0].collectables.chest);
}

TEST_F(GameManagerTest, UtcCutOffIsStrictlyEarlierThanNow) {
    auto engine = start();
    const eng::DateTime cutOff(2023, 12, 7, 10, 0, 0, eng::DateTimeKind::Utc);
    const int64_t cutOffMicros = cutOff.ToUnixMicros();
    // With this offset the local clock reads 14:59 one minute before the cut-off, so a comparison
    // in local time would turn the first three rows true.
    engine->clock().setLocalOffset(5 * 3600);  // the local zone must not matter
    struct Case {
        int64_t utcMicros;
        bool passed;
    };
    // The steps are microseconds: a minute and a single step before, the exact moment, a single
    // step and a day after. The exact moment still counts as not passed.
    for (auto& c : std::vector<Case>{{cutOffMicros - 60'000'000, false},
                                     {cutOffMicros - 1, false},
                                     {cutOffMicros, false},
                                     {cutOffMicros + 1, true},
                                     {cutOffMicros + 86'400'000'000, true}}) {
        engine->clock().setUtcNow(c.utcMicros);
        EXPECT_EQ(GameManager::IsUtcDateTimePassed("07:12:2023 10:00"), c.passed) << c.utcMicros - cutOffMicros;
    }
    // A date in another layout throws instead of being answered with true or false.
    EXPECT_THROW(GameManager::IsUtcDateTimePassed("2023-12-07 10:00"), eng::DateTime::FormatError);
}

TEST_F(GameManagerTest, ADamagedLevelFileDoesNotStopTheGame) {
    // Six bytes end inside the 17-byte header of a save, so the read fails before it reaches any
    // record.
    put("gdt", {0, 1, 0, 0, 0, 0xFF});
    auto engine = start();
    EXPECT_EQ(GameManager::gameData, SaveFileSystem::DefaultGameData());
    auto notices = SaveFileSystem::TakeRecoveryNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, "gdt");
}

// Every record on disk is read at start, also those no screen reads before
// the player opens it (cards); a record never saved is not created early.
TEST_F(GameManagerTest, EveryRecordOnDiskIsCheckedAtStart) {
    struct Case {
        const char* file;
    } cases[] = {{"pldt"}, {"petdt"}, {"setdt"}, {"carddt"}};
    // The directory is emptied for each case, so the one notice and the one damaged copy can come
    // from no other file.
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        put(c.file, {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
        auto engine = start();
        auto notices = SaveFileSystem::TakeRecoveryNotices();
        ASSERT_EQ(notices.size(), 1u) << c.file;
        EXPECT_EQ(notices[0].file, c.file);
        EXPECT_EQ(damagedCopies().size(), 1u) << c.file;
        // The level record is not in this list because a first start does write it.
        for (const char* other : {"pldt", "petdt", "setdt", "carddt"})
            EXPECT_EQ(std::filesystem::exists(file(other)), std::string(other) == c.file) << c.file << " " << other;
    }
}

TEST_F(GameManagerTest, SettingsAndSavesFollowTheEngineThatRunsAndStopWithIt) {
    {
        // The inner scope destroys the engine before the checks on the unbound state below.
        auto engine = start();
        EXPECT_EQ(GameManager::BoundEngine(), engine.get());
        EXPECT_EQ(SaveFileSystem::DataPath(), dir);
        GameManager::Audio::SaveToPreferences(false, true);
        EXPECT_EQ(eng::preferences(*engine).GetInt(PreferenceKeys::MUSIC, 1), 0);
    }
    // No engine: a setting has nowhere to go, and saying so beats losing it.
    EXPECT_EQ(GameManager::BoundEngine(), nullptr);
    EXPECT_THROW(GameManager::Audio::SaveToPreferences(true, true), std::logic_error);
    EXPECT_NE(SaveFileSystem::DataPath(), dir);  // the engine's folder went with it
}
