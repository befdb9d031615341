/*
 * Checks the preference stores, one kept in a JSON file and one held in memory, through their
 * typed getters and setters. The file tests write a store or plant raw bytes as the main file and
 * its .bak, then open a new store on the same path, so that what it returns has come through
 * loading. Values are checked first, then the damaged copies that loading set aside.
 */
#include "SavesFixture.hpp"
#include "engine/platform/Preferences.hpp"

#include <cmath>
#include <limits>

TEST_F(SavesTest, PreferencesRoundTripThroughTheirFile) {
    auto path = file("preferences.json");
    {
        eng::FilePreferences p(path);
        EXPECT_EQ(p.GetInt("sound", 1), 1);
        EXPECT_FLOAT_EQ(p.GetFloat("controls_transparency", 0.8f), 0.8f);
        EXPECT_FALSE(p.HasKey("LastAdTime"));
        p.SetInt("sound", 0);
        p.SetFloat("controls_transparency", 0.35f);
        // A float with no fraction must still be a float after the reload. Were it stored as a
        // bare 1, the GetInt below would find an int and return 1, not the default 7.
        p.SetFloat("whole", 1.0f);
        p.SetString("LastAdTime", "638375400000000000");
        p.SetString("quote", "a \"b\"\n\xC3\xA9");
        p.SetInt("gone", 5);
        p.DeleteKey("gone");
    }
    eng::FilePreferences q(path);
    EXPECT_EQ(q.GetInt("sound", 1), 0);
    // Compared exactly, not with FLOAT_EQ: the text in the file must carry enough digits to give
    // back the same float.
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
    // The file now ends inside its first key, so music = 0 can come only from the backup; the
    // default passed below is 1.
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
    // Setting a key replaces its type as well as its value, so the string is gone and GetString
    // falls back to "d".
    p.SetInt("k", 4);
    EXPECT_EQ(p.GetString("k", "d"), "d");
    EXPECT_EQ(p.GetInt("k"), 4);
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("k"));
}

// Files the game may find: each start must keep every good value it can and
// never let a file that would not load replace the backup.
TEST_F(SavesTest, PreferencesOutOfRangeOrWithADamagedBackupKeepWhatIsGood) {
    struct Case {
        const char* name;
        std::string main, backup;  // "" for no file
        int music;                 // what "music" reads after the start
        size_t damagedCopies;
    } cases[] = {
        {"a float beyond its range", R"({"music": 0, "controls_transparency": 1e39})", R"({"music": 1})", 1, 1},
        {"null written by an older game", R"({"music": 0, "controls_transparency": null})", R"({"music": 1})", 1, 1},
        {"a damaged backup beside a good file", R"({"music": 0})", "{\"mu", 0, 0},
        {"both damaged", R"({"music": 1e39})", "{\"mu", 7, 2},
        {"only a damaged backup", "", "{\"mu", 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto path = file("preferences.json");
        auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
        if (!c.main.empty()) put("preferences.json", text(c.main));
        if (!c.backup.empty()) put("preferences.json.bak", text(c.backup));
        // The first start meets the planted files, the later two meet what it left. The SetInt at
        // the end of each start makes the store write, which is when a bad main file could become
        // the backup.
        for (int start = 0; start < 3; ++start) {
            eng::FilePreferences p(path);
            EXPECT_EQ(p.GetInt("music", 7), c.music) << "start " << start;
            // 1e39 is above the largest float, about 3.4e38, and would turn into infinity if it
            // were simply narrowed.
            EXPECT_TRUE(std::isfinite(p.GetFloat("controls_transparency", 0.8f)));
            p.SetInt("scroll_position", start);
        }
        eng::waitForDurableWrites();
        EXPECT_EQ(damagedCopies().size(), c.damagedCopies);
        // Whatever is kept as the backup loads.
        if (std::filesystem::exists(file("preferences.json.bak"))) {
            // Opened as a main file of its own, a backup that did not load would be set aside and
            // raise the count.
            eng::FilePreferences b(file("preferences.json.bak"));
            EXPECT_EQ(damagedCopies().size(), c.damagedCopies) << "the backup would not load";
        }
    }
}

TEST(Preferences, AValueThatIsNotAFiniteNumberIsRefused) {
    eng::MemoryPreferences p;
    p.SetFloat("f", 0.5f);
    p.SetFloat("f", std::numeric_limits<float>::infinity());
    p.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p.GetFloat("f"), 0.5f);
}
