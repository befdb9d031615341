/*
 * Checks analytics at both ends: the name, keys, order and value types AnalyticsLogger sends, and
 * the JSON lines FileAnalytics writes from such events. The fixture swaps the engine's analytics
 * service for one that keeps events in memory, where expectLast compares the newest. The last test
 * leaves the engine's own service in place and reads the file from its data directory, which joins
 * the two halves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "support/TestEngine.hpp"

using game::AnalyticsLogger;
using Value = std::variant<std::string, int64_t, double>;

namespace {

struct Expected {
    std::string name;
    // A vector and not a map, because the order is compared as well. The variant also compares the
    // type held, so int64_t(3) does not equal 3.0.
    std::vector<std::pair<std::string, Value>> params;
};

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        memory = std::make_shared<eng::MemoryAnalytics>();
        // Must happen before the first log call, or the event would go to the service the engine
        // already had.
        engine->provide<eng::AnalyticsService>(memory);
    }
    // Looks only at the newest event, so call it right after the log call it checks. A failed
    // ASSERT leaves this helper but not the calling test; the size check keeps the loop from
    // reading past the end of the shorter list.
    void expectLast(const Expected& e) {
        ASSERT_FALSE(memory->events.empty());
        const auto& got = memory->events.back();
        EXPECT_EQ(got.name, e.name);
        ASSERT_EQ(got.parameters.size(), e.params.size()) << e.name;
        for (size_t i = 0; i < e.params.size(); ++i) {
            EXPECT_EQ(got.parameters[i].key, e.params[i].first) << e.name << " #" << i;
            EXPECT_EQ(got.parameters[i].value, e.params[i].second) << e.name << " " << e.params[i].first;
        }
    }
    test::TestEngine engine;
    std::shared_ptr<eng::MemoryAnalytics> memory;
};

}  // namespace

TEST_F(Analytics, EveryEventCarriesItsNamesKeysAndKindsInOrder) {
    // 61.5, like 12.25 and 300.5 below, is exact in a float, so widening it to double gives an
    // equal value. A time such as 0.1f would not match 0.1.
    AnalyticsLogger::LogLevelPassed(*engine, 3, 5, 2, 61.5f);
    expectLast({"Level_Passed",
                {{"level_number", int64_t(3)}, {"times_played", int64_t(5)}, {"times_passed", int64_t(2)}, {"time_spent", 61.5}}});
    AnalyticsLogger::LogLevelFailed(*engine, 4, 7, 6, 12.25f);
    expectLast({"Level_Failed",
                {{"level_number", int64_t(4)}, {"times_played", int64_t(7)}, {"times_passed", int64_t(6)}, {"time_spent", 12.25}}});
    AnalyticsLogger::LogTimeSpentOnLevel(*engine, 4, 300.5f);
    expectLast({"Time_Spent_On_Level", {{"level_number", int64_t(4)}, {"time_spent", 300.5}}});
    AnalyticsLogger::LogAllLevelsCompleted(*engine, 36);
    expectLast({"All_Levels_Completed", {{"last_level_in_game", int64_t(36)}}});
    AnalyticsLogger::LogPowerupUsed(*engine, "hidden_block", 0);
    expectLast({"Powerup_Used", {{"powerup_type", std::string("hidden_block")}, {"remaining_powerups", int64_t(0)}}});
    AnalyticsLogger::LogCardSetCompleted(*engine, "Forest");
    expectLast({"Card_Set_Completed", {{"set_name", std::string("Forest")}}});
    // The identifier goes out as a double, 3.0, unlike the counts and level numbers, which are
    // int64_t.
    AnalyticsLogger::LogItemPurchased(*engine, "chest", 3);
    expectLast({"Item_Purchased", {{"item_name", std::string("chest")}, {"item_identifier", 3.0}}});
    AnalyticsLogger::LogPetFeed(*engine, "Rex", true);
    expectLast({"Pet_Fed", {{"pet_name", std::string("Rex")}, {"meal_type", std::string("full_meal")}}});
    AnalyticsLogger::LogPetFeed(*engine, "Rex", false);
    expectLast({"Pet_Fed", {{"pet_name", std::string("Rex")}, {"meal_type", std::string("free_meal")}}});
    AnalyticsLogger::LogRateUsStars(*engine, 5);
    AnalyticsLogger::LogRateUsStars(*engine, 2);
    expectLast({"Rate_Stars", {{"stars", int64_t(2)}}});
    // Eleven log calls, eleven events: none is doubled or lost, including the five-star rating
    // that was not compared above.
    EXPECT_EQ(memory->events.size(), 11u);
}

TEST(AnalyticsFile, AppendsOneTypedJsonLinePerEvent) {
    test::TempDir dir;
    // Nothing here creates "sub", so the writer has to make the missing directory.
    auto path = dir.path() / "sub" / "analytics.jsonl";
    {
        // The clock returns microseconds: 1766484000 seconds after the Unix epoch is 10:00 UTC on
        // 23 December 2025, the time expected below. The inner block destroys the writer before
        // the file is read.
        eng::FileAnalytics a(path, [] { return int64_t(1766484000) * 1000000; });
        a.SetUserId("0123456789abcdef0123456789abcdef");
        a.LogEvent("Level_Passed", {{"level_number", int64_t(1)}, {"time_spent", 2.5}});
        a.LogEvent("Pet_Fed", {{"pet_name", std::string("Rex")}});
        // Takes effect for later events only; the two lines already logged stay, and the third
        // getline must fail.
        a.SetAnalyticsCollectionEnabled(false);
        a.LogEvent("Dropped", {});
    }
    std::ifstream in(path);
    std::string l1, l2, l3;
    ASSERT_TRUE(std::getline(in, l1));
    ASSERT_TRUE(std::getline(in, l2));
    EXPECT_FALSE(std::getline(in, l3));
    auto j = nlohmann::json::parse(l1);
    EXPECT_EQ(j["event"], "Level_Passed");
    EXPECT_EQ(j["time"], "2025-12-23T10:00:00.000Z");
    EXPECT_EQ(j["user"], "0123456789abcdef0123456789abcdef");
    // Parameters are an array of objects, which keeps their order. The type text comes from the
    // variant: int64_t gives "integer", double "number" and string "text".
    EXPECT_EQ(j["parameters"][0]["key"], "level_number");
    EXPECT_EQ(j["parameters"][0]["type"], "integer");
    EXPECT_EQ(j["parameters"][0]["value"], 1);
    EXPECT_EQ(j["parameters"][1]["type"], "number");
    EXPECT_EQ(nlohmann::json::parse(l2)["parameters"][0]["type"], "text");
}

TEST(AnalyticsFile, TheEngineWritesIntoItsDataDirectory) {
    test::TestEngine e;
    AnalyticsLogger::LogRateUsStars(*e, 4);
    std::ifstream in(e.dataDir() / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["event"], "Rate_Stars");
}
