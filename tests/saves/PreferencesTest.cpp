#include "SavesFixture.hpp"
#include "engine/platform/Preferences.hpp"

TEST_F(SavesTest, PreferencesRoundTripThroughTheirFile) {
    auto path = file("preferences.json");
    {
        eng::FilePreferences p(path);
        EXPECT_EQ(p.GetInt("sound", 1), 1);
        EXPECT_FLOAT_EQ(p.GetFloat("controls_transparency", 0.8f), 0.8f);
        EXPECT_FALSE(p.HasKey("LastAdTime"));
        p.SetInt("sound", 0);
        p.SetFloat("controls_transparency", 0.35f);
        p.SetFloat("whole", 1.0f);
        p.SetString("LastAdTime", "638375400000000000");
        p.SetString("quote", "a \"b\"\n\xC3\xA9");
        p.SetInt("gone", 5);
        p.DeleteKey("gone");
    }
    eng::FilePreferences q(path);
    EXPECT_EQ(q.GetInt("sound", 1), 0);
    EXPECT_EQ(q.GetFloat("controls_transparency"), 0.35f);
    EXPECT_EQ(q.GetFloat("whole"), 1.0f);
    EXPECT_EQ(q.GetInt("whole", 7), 7);  // a float key read as int yields the default
    EXPECT_EQ(q.GetString("LastAdTime"), "638375400000000000");
    EXPECT_EQ(q.GetString("quote"), "a \"b\"\n\xC3\xA9");
    EXPECT_FALSE(q.HasKey("gone"));
    EXPECT_FALSE(std::filesystem::exists(file("preferences.json.tmp")));
}

TEST_F(SavesTest, DamagedPreferencesAreKeptAsideAndTheBackupUsed) {
    auto path = file("preferences.json");
    {
        eng::FilePreferences p(path);
        p.SetInt("music", 0);
        p.SetInt("scroll_position", 12);  // the backup now holds music = 0
    }
    put("preferences.json", {'{', '"', 'm'});
    eng::FilePreferences q(path);
    EXPECT_EQ(q.GetInt("music", 1), 0);
    EXPECT_EQ(damagedCopies().size(), 1u);
    EXPECT_FALSE(errors.empty());
}

TEST(Preferences, MemoryStoreHasTheSameRules) {
    eng::MemoryPreferences p;
    p.SetString("k", "v");
    EXPECT_EQ(p.GetInt("k", 3), 3);
    EXPECT_EQ(p.GetString("k"), "v");
    p.SetInt("k", 4);
    EXPECT_EQ(p.GetString("k", "d"), "d");
    EXPECT_EQ(p.GetInt("k"), 4);
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("k"));
}
