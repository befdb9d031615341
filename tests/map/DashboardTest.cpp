/*
 * The tests here start the level map in a headless engine over a chosen progress record and check
 * what it shows and does: button states and pictures, level starts, scrolling, coins, pets,
 * dialogs, sounds and damaged-save notices. MapRun builds a small map from JSON, while MapEngine
 * opens the map scene that ships with the game. Both put a scene source in front of the engine's
 * own, which answers from the set in shippedLevels and records each start in loadedScenes. Those
 * two lists and the static GameManager state outlive a single engine, so the fixture clears them
 * around every test, and an engine, its progress record and its saved files have to be in place
 * before the map starts.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/GamingServices.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/CoreModule.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/core/SoundManager.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/meta/BonusLevelUI.hpp"
#include "game/ui/meta/DailyRewardSystem.hpp"
#include "game/ui/meta/Dashboard.hpp"
#include "game/ui/meta/LevelUI.hpp"
#include "game/ui/meta/MapKeys.hpp"
#include "game/ui/meta/SaveNotice.hpp"
#include "game/ui/meta/SettingsDialog.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/UpgradesDialog.hpp"
#include "support/TestEngine.hpp"

using nlohmann::json;

namespace {

// Level scenes the tests pretend the game ships; loading one leaves an empty scene.
std::set<std::string>& shippedLevels() {
    // One set for the whole process. The scene source looks into it on every question, so a test
    // can add or erase a level at any time before the map asks, even when the engine already
    // exists.
    static std::set<std::string> s;
    return s;
}
// Names of the started levels in order of loading. Tests compare the whole list, so a second,
// unwanted start fails them as surely as a missing one.
std::vector<std::string>& loadedScenes() {
    static std::vector<std::string> v;
    return v;
}
// Asked before the shipped levels.
void addLevelSource(eng::EngineDefinition& d) {
    // Inserting at the front gives this source the first say, so a level named in the set loads as
    // an empty recorded scene even if the data folder holds a real one. For names outside the set
    // it answers false.
    d.sceneSources.insert(d.sceneSources.begin(), {"map test levels",
                              [](eng::Engine&, const std::string& name) { return shippedLevels().count(name) > 0; },
                              [](eng::Engine& e, const std::string& name) {
                                  // The scene is replaced by an empty one, so pointers to objects
                                  // of the map must not be used after a level has started.
                                  e.beginScene(json::object());
                                  loadedScenes().push_back(name);
                              }});
}

// The shipped data without its level maps, so that only the levels this test
// ships through its own scene source exist for the map.
const std::filesystem::path& dataWithoutLevels() {
    static test::TempDir dir;
    // The static initialiser runs its lambda once per process, so the links are made a single time
    // and later calls just return the same folder. The folder is declared first because the lambda
    // needs it to exist.
    static const bool made = [] {
        for (const auto& entry : std::filesystem::directory_iterator(eng::Assets::defaultRoot()))
            if (entry.path().filename() != "levels")
                std::filesystem::create_symlink(entry.path(), dir.path() / entry.path().filename());
        return true;
    }();
    (void)made;
    return dir.path();
}

// Replaces the whole set with numbered names: shipLevels(3, 1) leaves Level_1, Level_2, Level_3
// and Bonus_Level_1. Numbers start at 1, and zero adds none of that kind.
void shipLevels(int levels, int bonusLevels) {
    shippedLevels().clear();
    for (int i = 1; i <= levels; ++i) shippedLevels().insert("Level_" + std::to_string(i));
    for (int i = 1; i <= bonusLevels; ++i) shippedLevels().insert("Bonus_Level_" + std::to_string(i));
}

// Filled by position, so the order matters: {1, 2, 60} is bonus 1, standing after level 2, with a
// level time of 60. GameManager::BonusLevelData has the last two the other way round.
struct Bonus {
    int level, previousLevel, levelTime;
};

// A map like the shipped one, small: level buttons 400 apart on a wide content.
json mapJson(int levels, const std::vector<Bonus>& bonuses) {
    json content = json::array();
    // Makes the parts which level and bonus buttons share. The component comes in by value because
    // the path of its own object is added as the background image, and its type then picks the
    // click method the button calls.
    auto button = [](const std::string& name, float x, json component) {
        std::string me = "Map/Content/" + name;
        component["backgroundImage"] = me;
        json o = {{"name", name},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {x, 500}},
                     {"sizeDelta", {150, 150}}},
                    {{"type", "Image"}, {"sprite", "art/map/level_closed.svg"}},
                    {{"type", "Button"},
                     {"onClick", {{{"target", me}, {"component", component["type"]}, {"method", component["type"] == "LevelUI" ? "OnLevelClick" : "OnBonusLevelClick"}}}}},
                    component}}};
        return o;
    };
    for (int i = 1; i <= levels; ++i) {
        std::string name = "Level " + std::to_string(i), me = "Map/Content/" + name;
        // Level i sits at x = 400 * i, so level 3 is at 1200. The content is 400 * (levels + 1)
        // wide, which leaves the same 400 free after the last button as before the first.
        json o = button(name, 400.0f * float(i),
                        {{"type", "LevelUI"}, {"level", i}, {"closedSprite", "art/map/level_closed.svg"},
                         {"passedSprite", "art/map/level_passed.svg"}, {"nextSprite", "art/map/level_next.svg"},
                         {"starsImage", me + "/Stars"}, {"levelText", me + "/Number"},
                         {"stars0", "art/map/stars_0.svg"}, {"stars1", "art/map/stars_1.svg"},
                         {"stars2", "art/map/stars_2.svg"}, {"stars3", "art/map/stars_3.svg"}});
        // The question mark is only a start value: a passed level's label must read its number
        // once the map has started, which shows that LevelUI wrote it.
        o["children"] = {{{"name", "Number"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", "?"}}}}},
                         {{"name", "Stars"},
                          {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"sprite", "art/map/stars_0.svg"}}}}}};
        content.push_back(o);
    }
    // A bonus stands halfway between its level and the next: after level 2 that is 400 * 2 + 200 =
    // 1000, between 800 and 1200, so the buttons, 150 wide, do not overlap and a tap hits just
    // one.
    for (const Bonus& b : bonuses)
        content.push_back(button("Bonus " + std::to_string(b.level), 400.0f * float(b.previousLevel) + 200,
                                 {{"type", "BonusLevelUI"}, {"level", b.level}, {"levelTime", b.levelTime},
                                  {"previousLevel", b.previousLevel}, {"closedSprite", "art/map/bonus_closed.svg"},
                                  {"passedSprite", "art/map/bonus_passed.svg"}, {"openSprite", "art/map/bonus_open.svg"}}));
    return {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"name", "Map"},
           {"components",
            {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
             {{"type", "Image"}, {"color", "#00000000"}},
             {{"type", "RectMask2D"}},
             {{"type", "ScrollRect"}, {"content", "Map/Content"}, {"vertical", false}},
             {{"type", "MapKeys"}, {"scrollRect", "Map"}}}},
           {"children",
            {{{"name", "Content"},
              {"components",
               {{{"type", "RectTransform"}, {"anchorMin", {0, 0.5}}, {"anchorMax", {0, 0.5}}, {"pivot", {0, 0.5}},
                 {"sizeDelta", {400 * (levels + 1), 1080}}}}},
              {"children", content}}}}},
          {{"name", "Coins"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
          {{"name", "Pet"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"sprite", "art/map/button_pets.svg"}, {"raycastTarget", false}}}}},
          {{"name", "Dashboard"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Dashboard"}, {"coinsText", "Coins"}, {"petButtonImage", "Pet"}, {"eggButtonSprite", "art/map/egg.svg"},
              {"petsDefaultData", "catalogues/pets.json"},
              {"scrollViewTransform", "Map/Content"}}}}}}}};
}

// Progress of one level, whose number is its place in the list. The stars decide whether it counts
// as passed: {0, 3}, played three times without a star, still leaves level 1 as the next one.
struct Record {
    int stars, numPlayed;
};

// One start of the map over a given progress record.
class MapRun {
public:
    // The engine member is already built when this body runs, so its data folder exists before
    // GameManager reads it. The beforeStart callback comes after the progress is set and before
    // the map is built, which makes it the place for saved files, preferences or settings that the
    // map must find at its start.
    MapRun(int levels, std::vector<Bonus> bonuses, std::vector<Record> records, std::vector<int> passedBonuses = {},
           std::function<void(eng::Engine&)> beforeStart = {}) {
        GameManager::Reset();
        GameManager::EnsureInitialized();  // reads the fresh data folder
        GameData data;
        for (size_t i = 0; i < records.size(); ++i)
        {
            GameData::Level l;
            // Records count from 0 and levels from 1, so records[0] becomes level 1.
            l.level = int(i + 1);
            l.stars = records[i].stars;
            l.numPlayed = records[i].numPlayed;
            data.levels.push_back(l);
        }
        for (int b : passedBonuses) data.bonusLevels.push_back({b});
        // Set after EnsureInitialized, so that what was read from the empty folder does not
        // replace the given record.
        GameManager::gameData = data;
        if (beforeStart) beforeStart(*engine);
        ui = eng::UiSystem::of(*engine);
        // The size is fixed before the map is built, since centring and scroll limits depend on
        // the width, and tap converts heights with the same 1080.
        ui->setScreenSize(eng::Vec2{1920, 1080});
        root = engine->buildObject(mapJson(levels, bonuses), "map test");
        // One frame lets the components start, so states, pictures and labels can be read as soon
        // as the constructor returns.
        engine.frames(1);
        map = root->transform.Find("Dashboard")->gameObject().GetComponent<Dashboard>();
    }
    // The number must be one the map was built with, because the result of find is used without a
    // null check. The same goes for bonus.
    LevelUI* level(int n) { return find("Map/Content/Level " + std::to_string(n))->GetComponent<LevelUI>(); }
    BonusLevelUI* bonus(int n) { return find("Map/Content/Bonus " + std::to_string(n))->GetComponent<BonusLevelUI>(); }
    eng::RectTransform* content() { return find("Map/Content")->GetComponent<eng::RectTransform>(); }
    // Takes a path below the canvas. An unknown path fails the test with the path in the message,
    // but the test runs on and gets null.
    eng::GameObject* find(const std::string& path) {
        eng::Transform* t = root->transform.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
    // Writes one letter per level from level 1 up, so "PNC" means passed, next, closed. The
    // state's value is the index into the letters, so reordering LevelUI::State means reordering
    // this string too.
    std::string levelStates(int levels) {
        std::string s;
        for (int i = 1; i <= levels; ++i) s += "PNC"[int(level(i)->state)];
        return s;
    }
    // Works like levelStates with O for open, but in the order of the given list and not by bonus
    // number: for bonuses listed as 2, 1 the first letter belongs to bonus 2.
    std::string bonusStates(const std::vector<Bonus>& bonuses) {
        std::string s;
        for (const Bonus& b : bonuses) s += "POC"[int(bonus(b.level)->state)];
        return s;
    }
    // Presses and releases at the middle of the object. World rectangles count y upwards and
    // pointer events downwards from the top, hence 1080 - y: a centre at y = 500 is touched at
    // 580. The object has to be on the screen at that moment.
    void tap(eng::GameObject& o) {
        eng::Rect r = o.GetComponent<eng::RectTransform>()->worldRect();
        eng::Vec2 p{r.center().x, 1080 - r.center().y};
        // Through the frame loop, as a finger's events come: a level started
        // from the click then loads at the end of that frame.
        auto* input = engine->system<eng::InputSystem>();
        input->pointer(eng::PointerEvent::Type::Down, 1, p, false);
        engine.frames(1);
        input->pointer(eng::PointerEvent::Type::Up, 1, p, false);
        engine.frames(1);
    }

    // Declared ahead of the pointers below, which refer to things this engine owns. The map and
    // its root are gone once a level has loaded, so look at them before that.
    test::TestEngine engine{dataWithoutLevels(), addLevelSource};
    eng::UiSystem* ui = nullptr;
    eng::GameObject* root = nullptr;
    Dashboard* map = nullptr;
};

// The game on a fresh game state and data folder (the shipped data, or that
// without levels), on a full-HD screen, for the shipped map scene.
class MapEngine : public test::TestEngine {
public:
    // The base class is built before any body code could run, so the reset is slipped into its
    // argument: resetFirst clears GameManager and then passes the folder on unchanged.
    explicit MapEngine(std::filesystem::path assets = {}) : TestEngine(resetFirst(std::move(assets)), addLevelSource) {
        eng::UiSystem::of(**this)->setScreenSize(eng::Vec2{1920, 1080});
    }
    // Loads the scene at once instead of at the end of a frame, then runs frames so that its
    // components start. Calling it again opens the map anew on the same engine, as a return to the
    // map does.
    void openMap(int settleFrames = 2) {
        (*this)->loadSceneNow("DashboardScene");
        frames(settleFrames);
    }

private:
    static std::filesystem::path resetFirst(std::filesystem::path assets) {
        GameManager::Reset();
        return assets;
    }
};

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // More levels and bonuses than the small maps use, so a scene is missing only where a test
        // erases it or ships fewer.
        shipLevels(40, 10);
        loadedScenes().clear();
    }
    void TearDown() override {
        shippedLevels().clear();
        GameManager::Reset();
    }
};

// Each case gives the progress and the expected letters. A level with stars is passed, and the one
// after it is next unless a bonus between them is still to be passed. A missing scene closes a
// button whatever the progress says.
TEST_F(MapTest, ButtonStatesFollowProgressBonusGatesAndShippedScenes) {
    const std::vector<Bonus> afterTwo{{1, 2, 60}};
    // Both bonuses follow level 2, and bonus 1 decides about level 3. With only bonus 2 passed,
    // level 3 stays closed and the letters read "PO", because bonus 2 is listed first.
    const std::vector<Bonus> twoAfterTwo{{2, 2, 60}, {1, 2, 45}};  // listed out of order on purpose
    struct Case {
        const char* name;
        std::vector<Bonus> bonuses;
        std::vector<Record> records;
        std::vector<int> passedBonuses;
        std::set<std::string> missingScenes;
        const char* levels;
        const char* bonusStates;
    };
    const Case cases[] = {
        {"fresh install", afterTwo, {{0, 0}}, {}, {}, "NCCCC", "C"},
        {"first level played and failed", afterTwo, {{0, 3}}, {}, {}, "NCCCC", "C"},
        {"first level passed", afterTwo, {{2, 1}, {0, 0}}, {}, {}, "PNCCC", "C"},
        {"level before the bonus passed: the bonus opens, the next level waits", afterTwo,
         {{3, 1}, {1, 2}, {0, 0}}, {}, {}, "PPCCC", "O"},
        {"bonus passed: the next level opens", afterTwo, {{3, 1}, {1, 2}, {0, 0}}, {1}, {}, "PPNCC", "P"},
        {"every level passed: none is next", afterTwo, {{3, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 1}}, {1}, {},
         "PPPPP", "P"},
        {"a passed bonus whose level has no stars stays closed", afterTwo, {{1, 1}, {0, 4}}, {1}, {}, "PNCCC",
         "C"},
        {"two bonuses after one level: the smaller number decides (it is passed)", twoAfterTwo,
         {{3, 1}, {1, 2}, {0, 0}}, {1}, {}, "PPNCC", "OP"},
        {"two bonuses after one level: the smaller number decides (it is not)", twoAfterTwo,
         {{3, 1}, {1, 2}, {0, 0}}, {2}, {}, "PPCCC", "PO"},
        {"a level whose scene is missing is closed", {}, {{3, 1}, {1, 2}, {0, 0}}, {}, {"Level_3"}, "PPCCC", ""},
        {"a passed level whose scene went is closed", {}, {{3, 1}, {1, 2}, {0, 0}}, {}, {"Level_1"}, "CPNCC", ""},
        {"a bonus whose scene is missing is closed", afterTwo, {{3, 1}, {1, 2}, {0, 0}}, {}, {"Bonus_Level_1"},
         "PPCCC", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shipLevels(40, 10);
        // Erased before the map is built, as the states are worked out when it starts.
        for (auto& m : c.missingScenes) shippedLevels().erase(m);
        MapRun run(5, c.bonuses, c.records, c.passedBonuses);
        EXPECT_EQ(run.levelStates(5), c.levels);
        EXPECT_EQ(run.bonusStates(c.bonuses), c.bonusStates);
    }
}

TEST_F(MapTest, ButtonsShowTheirStatePicturesNumbersAndStars) {
    auto path = [](const eng::Ref<eng::Image>& i) { return i->sprite.path(); };
    {
    // Level 1 has two stars and level 2 three. Bonus 1 after level 2 is not passed yet, so it
    // shows its open picture and level 3 stays closed, with its number and stars hidden.
    MapRun run(4, {{1, 2, 60}}, {{2, 1}, {3, 1}, {0, 1}});
    EXPECT_EQ(run.levelStates(4), "PPCC");  // level 3 waits for the bonus
    LevelUI* first = run.level(1);
    EXPECT_EQ(path(first->backgroundImage), "art/map/level_passed.svg");
    EXPECT_EQ(first->levelText->text, "1");
    EXPECT_EQ(path(first->starsImage), "art/map/stars_2.svg");
    EXPECT_EQ(path(run.level(2)->starsImage), "art/map/stars_3.svg");
    LevelUI* closed = run.level(3);
    EXPECT_EQ(path(closed->backgroundImage), "art/map/level_closed.svg");
    EXPECT_FALSE(closed->levelText->gameObject().activeSelf());
    EXPECT_FALSE(closed->starsImage->gameObject().activeSelf());
    EXPECT_EQ(path(run.bonus(1)->backgroundImage), "art/map/bonus_open.svg");

    // Stars outside 0..3 leave the template's picture.
    first->SetStars(7);
    EXPECT_EQ(path(first->starsImage), "art/map/stars_2.svg");
    // Zero is within the range and has its own picture, unlike the 7 before it, which changes
    // nothing.
    first->SetStars(0);
    EXPECT_EQ(path(first->starsImage), "art/map/stars_0.svg");
    }
    // Without a bonus in the way, one star on level 1 makes level 2 the next level.
    MapRun next(3, {}, {{1, 1}, {0, 0}});
    EXPECT_EQ(next.level(2)->state, LevelUI::State::Next);
    EXPECT_EQ(path(next.level(2)->backgroundImage), "art/map/level_next.svg");
    EXPECT_FALSE(next.level(2)->levelText->gameObject().activeSelf()) << "its play sign stands for the number";
    EXPECT_FALSE(next.level(2)->starsImage->gameObject().activeSelf());
}

TEST_F(MapTest, StartFillsTheSharedLevelListsInBonusOrder) {
    // The bonuses are given as 3, 1, 2 to show that the start sorts them by number. The frame rate
    // is set to 30 beforehand, so the 60 found afterwards must come from the map's start.
    MapRun run(6, {{3, 5, 90}, {1, 2, 60}, {2, 4, 75}}, {{0, 0}}, {}, [](eng::Engine& e) { e.setTargetFrameRate(30); });
    EXPECT_EQ(GameManager::totalNormalLevels, 6);
    // The fields here are number, time and previous level, so the bonus given as {1, 2, 60} is
    // expected as {1, 60, 2}.
    std::vector<GameManager::BonusLevelData> want{{1, 60, 2}, {2, 75, 4}, {3, 90, 5}};
    EXPECT_EQ(GameManager::bonusLevels, want);
    EXPECT_EQ(run.engine->time().targetFrameRate(), 60);
}

TEST_F(MapTest, ClickingANextLevelStartsItAndAClosedOneDoesNothing) {
    MapRun run(4, {}, {{0, 0}});
    // Leftovers as from an earlier bonus level. Starting a normal level has to clear both, or it
    // would be played as a timed bonus.
    GameManager::Level::levelTime = 33;
    GameManager::Level::isBonus = true;
    // The closed level is tapped first, while nothing is stored yet: neither the level number nor
    // the scroll position may be written by a tap that starts nothing.
    run.tap(*run.find("Map/Content/Level 2"));
    EXPECT_TRUE(loadedScenes().empty());
    EXPECT_EQ(GameManager::Level::level, 0);
    EXPECT_FALSE(eng::preferences(*run.engine).HasKey("scroll_position"));

    run.tap(*run.find("Map/Content/Level 1"));
    EXPECT_EQ(loadedScenes(), std::vector<std::string>{"Level_1"});
    EXPECT_EQ(GameManager::Level::level, 1);
    EXPECT_FALSE(GameManager::Level::isBonus);
    EXPECT_EQ(GameManager::Level::levelTime, 0);
    EXPECT_TRUE(eng::preferences(*run.engine).HasKey("scroll_position"));
}

TEST_F(MapTest, PassedLevelsReplayAndOnlyOpenBonusLevelsStart) {
    {
        MapRun run(4, {{1, 2, 60}}, {{3, 1}, {2, 1}, {0, 0}});
        run.tap(*run.find("Map/Content/Bonus 1"));
        EXPECT_EQ(loadedScenes(), std::vector<std::string>{"Bonus_Level_1"});
        EXPECT_EQ(GameManager::Level::level, 1);
        EXPECT_TRUE(GameManager::Level::isBonus);
        EXPECT_EQ(GameManager::Level::levelTime, 60);
    }
    loadedScenes().clear();
    {
        MapRun run(4, {{1, 2, 60}}, {{3, 1}, {2, 1}, {0, 0}}, {1});
        // The tap that must do nothing comes before the one that starts a level, because after a
        // start the map's buttons no longer exist.
        run.tap(*run.find("Map/Content/Bonus 1"));  // passed: not again from the map
        EXPECT_TRUE(loadedScenes().empty());
        run.tap(*run.find("Map/Content/Level 2"));
        EXPECT_EQ(loadedScenes(), std::vector<std::string>{"Level_2"});
    }
}

TEST_F(MapTest, ScrollPositionIsStoredRoundedToEvenAndRestored) {
    float width = 0;
    {
    MapRun run(10, {}, {{0, 0}});
    // Halves go to the even neighbour: -12.5 gives -12 and -13.5 gives -14, while 3.5 gives 4.
    // Rounding halves away from zero would give -13 and -3 for -12.5 and -2.5.
    const std::pair<float, int> cases[] = {{-12.5f, -12}, {-13.5f, -14}, {7.4f, 7}, {-2.5f, -2}, {3.5f, 4}};
    for (auto [offset, stored] : cases) {
        SCOPED_TRACE(offset);
        eng::RectTransform* content = run.content();
        content->setAnchoredPosition({offset, content->anchoredPosition().y});
        run.map->WriteCurrentScrollPosition();
        EXPECT_EQ(GameManager::scrollPosition, stored);
        // The position is kept twice, in GameManager and in the preferences. The fallback 999 is
        // not among the expected values, so a key that was never written shows up as a failure.
        EXPECT_EQ(eng::preferences(*run.engine).GetInt("scroll_position", 999), stored);
    }
    // A later start puts the whole map back where it was, at its own width.
    width = run.content()->rect().width;
    }
    // Both places are filled as after an earlier visit. The map of ten levels is 400 * 11 = 4400
    // wide and the screen 1920, so -1500 lies inside the scroll range, which ends at 1920 - 4400 =
    // -2480.
    MapRun back(10, {}, {{0, 0}}, {}, [](eng::Engine& e) {
        eng::preferences(e).SetInt("scroll_position", -1500);
        GameManager::scrollPosition = -1500;
    });
    EXPECT_FLOAT_EQ(back.content()->offsetMin().x, -1500);
    // Guards against moving only the left edge: that would reach -1500 as well, but stretch the
    // content.
    EXPECT_FLOAT_EQ(back.content()->rect().width, width);
}

TEST_F(MapTest, FirstOpeningShowsTheNextLevelInTheMiddle) {
    {
        // Eight passed levels make level 9 the next one. It stands at 400 * 9 = 3600, so the
        // content has to move to 960 - 3600 = -2640 to centre it, which is within the limit of
        // 1920 - 5200 = -3280.
        std::vector<Record> records(8, {2, 1});
        records.push_back({0, 0});
        MapRun run(12, {}, records);
        ASSERT_EQ(run.level(9)->state, LevelUI::State::Next);
        eng::Rect r = run.level(9)->GetComponent<eng::RectTransform>()->worldRect();
        EXPECT_NEAR(r.center().x, 960, 1);
    }

    // Near the start the map stays at its left end.
    MapRun fresh(12, {}, {{0, 0}});
    EXPECT_FLOAT_EQ(fresh.content()->offsetMin().x, 0);
}

TEST_F(MapTest, CoinsLabelFollowsTheWalletOnEachRefreshEvent) {
    MapRun run(2, {}, {{0, 0}}, {}, [](eng::Engine&) {
        PlayerData p;
        p.coins = 250;
        SaveFileSystem::SavePlayerData(p);
    });
    eng::Text* coins = run.find("Coins")->GetComponent<eng::Text>();
    EXPECT_EQ(coins->text, "250");
    eng::Event<>* events[] = {&Shop::ShopValuesChanged, &UpgradesDialog::UpgradesValuesChanged,
                              &DailyRewardSystem::CoinsValuesChanged};
    int coinsNow = 250;
    for (auto* e : events) {
        PlayerData p = SaveFileSystem::LoadPlayerData();
        // The wallet gets a new total before each event, 350, 450 and then 550, so a label that
        // misses any one event keeps the old number and fails. No frame runs between, so the label
        // must change during Raise itself.
        p.coins = coinsNow += 100;
        SaveFileSystem::SavePlayerData(p);
        e->Raise();
        EXPECT_EQ(coins->text, std::to_string(coinsNow));
    }
    // A map that was left listens no more.
    run.map->gameObject().SetActive(false);
    // These events are static and outlive the map, so a subscription left behind would call into a
    // map that is gone.
    for (auto* e : events) EXPECT_EQ(e->subscriberCount(), 0u);
}

TEST_F(MapTest, PetsButtonShowsTheSelectedPetAwakeOrTheEgg) {
    const std::pair<int, const char*> cases[] = {
        {-1, "art/map/egg.svg"}, {2, "art/pets/digby_awake.svg"}, {0, "art/pets/biscuit_awake.svg"},
        {9, "art/map/egg.svg"}};  // an id the catalogue does not know
    for (const auto& c : cases) {
        const int id = c.first;
        const char* picture = c.second;
        SCOPED_TRACE(id);
        // The choice is saved into the engine's data folder before the map is built, since the
        // picture is picked at the start.
        MapRun run(2, {}, {{0, 0}}, {}, [id](eng::Engine&) {
            PetsData pets = SaveFileSystem::LoadPetData();
            pets.selectedPetId = id;
            SaveFileSystem::SavePetsData(pets);
        });
        EXPECT_EQ(run.find("Pet")->GetComponent<eng::Image>()->sprite.path(), picture);
    }
}

// Stands in for a platform that is offline: it throws out of InitializeAsync itself and never
// calls the completion function. The map has to catch this during its own start.
class FailingGamingServices : public eng::GamingServices {
public:
    void InitializeAsync(const eng::InitializationOptions&, std::function<void()>) override {
        throw eng::GamingServicesError("offline");
    }
    bool IsInitialized() const override { return false; }
};

TEST_F(MapTest, GamingServicesStartInProductionAndTheirFailureIsIgnored) {
    {
        MapRun run(2, {}, {{0, 0}});
        auto* services = dynamic_cast<eng::DesktopGamingServices*>(run.engine->service<eng::GamingServices>());
        ASSERT_NE(services, nullptr);
        EXPECT_EQ(services->environment(), "production");
        EXPECT_FALSE(services->IsInitialized());  // finishes on a later frame, not inside the map's start
        run.engine.frames(1);
        EXPECT_TRUE(services->IsInitialized());
    }
    // A platform that refuses to start leaves the map as it is.
    shipLevels(40, 10);
    MapEngine engine;
    // Provided before the map is built, because the map asks for the service when it starts. Level
    // 1 being next afterwards shows that the rest of the start still ran.
    engine->provide<eng::GamingServices>(std::make_shared<FailingGamingServices>());
    eng::GameObject* root = engine->buildObject(mapJson(3, {}), "map test");
    engine.frames(2);
    EXPECT_EQ(root->transform.Find("Map/Content/Level 1")->gameObject().GetComponent<LevelUI>()->state,
              LevelUI::State::Next);
}

// The shipped scene: every level and bonus button, the managers, scrolling.
TEST_F(MapTest, ShippedMapStartsWithItsManagersAndIsPlayedByKeys) {
    shipLevels(36, 6);
    MapEngine engine;
    engine.openMap();
    EXPECT_EQ(GameManager::totalNormalLevels, 36);
    ASSERT_EQ(GameManager::bonusLevels.size(), 6u);
    std::vector<int> after;
    for (auto& b : GameManager::bonusLevels) {
        after.push_back(b.previousLevel);
        EXPECT_GT(b.levelTime, 0);
    }
    // The list is in order of bonus number, so bonus 1 follows level 2, bonus 2 follows level 6,
    // and then one comes after every sixth level.
    EXPECT_EQ(after, (std::vector<int>{2, 6, 12, 18, 24, 30}));
    EXPECT_TRUE(SoundManager::instance);
    EXPECT_NE(AdsManager::instance, nullptr);
    auto* map = engine.scene().FindObjectOfType<Dashboard>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLevelState(1), LevelUI::State::Next);
    EXPECT_EQ(map->petButtonImage->sprite.path(), "art/map/egg.svg");
    // The playable button breathes; closed ones keep still.
    engine.frames(20);
    auto scaleOf = [&](const char* path) { return engine.scene().Find(path)->transform.localScale().x; };
    EXPECT_GT(scaleOf("Map Canvas/Map/Content/Level 1"), 1.01f);
    EXPECT_FLOAT_EQ(scaleOf("Map Canvas/Map/Content/Level 2"), 1);

    // Without a pointer: the focus opens on the playable level, the arrows move
    // it along the map, which scrolls to keep it in view, and Return presses it.
    using Src = eng::InputSystem::Source;
    auto* ui = eng::UiSystem::of(*engine);
    auto focusName = [&] { return ui->focused() ? ui->focused()->gameObject().name : std::string(); };
    auto* input = engine->system<eng::InputSystem>();
    // Keeps a key down for the given number of frames and runs one more after the release, so that
    // the next press of the same key counts as a new one.
    auto hold = [&](Src s, int frames) {
        input->setSource(s, true);
        engine.frames(frames);
        input->setSource(s, false);
        engine.frames(1);
    };
    // The first day's reward covers the map and takes the keys until Return collects it.
    auto* daily = engine.scene().FindObjectOfType<DailyRewardSystem>();
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(daily->dailyRewardDialog);
    EXPECT_EQ(focusName(), "");
    engine.frames(100);  // it takes the tap after a moment
    hold(Src::Return, 2);
    engine.frames(150);
    EXPECT_FALSE(daily->dailyRewardDialog);
    EXPECT_EQ(focusName(), "Level 1");
    auto* content = map->scrollRectTransform.get();
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->offsetMin().x, 0);
    hold(Src::Left, 10);  // already at the left end
    EXPECT_EQ(focusName(), "Level 1");
    EXPECT_FLOAT_EQ(content->offsetMin().x, 0);
    hold(Src::PadRight, 90);
    float moved = content->offsetMin().x;
    // Level 1 starts with the offset at 0. The focus has to pass the right edge of the screen
    // before the map needs to scroll, which is why the key is held for 90 frames.
    EXPECT_LT(moved, -600);
    engine.frames(5);
    EXPECT_FLOAT_EQ(content->offsetMin().x, moved);  // no drift once released
    // Far right the focus stops on the last level, in view.
    hold(Src::Right, 420);
    EXPECT_EQ(focusName(), "Level 36");
    eng::Rect last = engine.scene().Find("Map Canvas/Map/Content/Level 36")->GetComponent<eng::RectTransform>()->worldRect();
    EXPECT_GE(last.xMin(), 0);
    EXPECT_LE(last.xMax(), 1920);
    // A locked level plays nothing; the first one, back at the map's start, plays.
    hold(Src::Return, 2);
    EXPECT_EQ(loadedScenes(), std::vector<std::string>{});
    hold(Src::Left, 420);
    EXPECT_EQ(focusName(), "Level 1");
    // Read before Return is pressed, since loading the level takes the content away. The stored
    // position is a whole number, hence the tolerance of 1 below.
    float start = content->offsetMin().x;
    hold(Src::Return, 2);
    EXPECT_EQ(loadedScenes(), std::vector<std::string>{"Level_1"});
    EXPECT_EQ(GameManager::Level::level, 1);
    EXPECT_NEAR(GameManager::scrollPosition, start, 1);
}

TEST_F(MapTest, AClosedLevelShakesAndKnocksOnceOnATapAndStaysClosed) {
    shipLevels(36, 6);
    MapEngine engine;
    engine.openMap();
    LevelUI* closed = nullptr;
    for (auto* l : engine.scene().FindObjectsOfType<LevelUI>())
        if (l->level == 2) closed = l;
    ASSERT_NE(closed, nullptr);
    ASSERT_EQ(closed->state, LevelUI::State::Closed);
    auto* rect = closed->GetComponent<eng::RectTransform>();
    const eng::Vec2 home = rect->anchoredPosition();
    auto* device = eng::AudioSystem::of(*engine)->nullDevice();
    ASSERT_NE(device, nullptr);
    // Drops the sounds recorded while the map opened, so the counts below cover the taps alone.
    device->clearRecords();

    closed->OnLevelClick();
    EXPECT_EQ(device->countStarted("levelLocked"), 1);
    float widest = 0;
    // The offset swings, so a single frame could catch the button near its middle. The widest of
    // eight frames is compared instead.
    for (int i = 0; i < 8; ++i) {
        engine.frames(1);
        widest = std::max(widest, std::abs(rect->anchoredPosition().x - home.x));
        EXPECT_EQ(rect->anchoredPosition().y, home.y) << "side to side only";
    }
    EXPECT_GT(widest, 4);
    closed->OnLevelClick();  // a second tap in the middle of the shake
    EXPECT_EQ(device->countStarted("levelLocked"), 1) << "one knock per shake";
    // Long enough for the shake to end. The position is compared exactly: if the tap in mid-shake
    // had taken the shifted place as home, the button would come to rest beside its old one.
    engine.frames(30);
    EXPECT_FALSE(closed->shaking());
    EXPECT_EQ(rect->anchoredPosition(), home) << "back exactly where it was";
    EXPECT_TRUE(loadedScenes().empty());
    closed->OnLevelClick();
    EXPECT_EQ(device->countStarted("levelLocked"), 2) << "a later tap is answered again";
}

TEST_F(MapTest, ConfirmKeyPicksTheOpenBonusBeforeTheNextLevel) {
    // Levels 1 and 2 are passed, so bonus 1 is open and holds level 3 back. Each map is asked
    // before the next one is built, because building a MapRun resets the shared GameManager state.
    MapRun run(5, {{1, 2, 60}, {2, 4, 60}}, {{3, 1}, {2, 1}, {0, 0}}, {}, [](eng::Engine&) {});
    auto* keys = run.find("Map")->GetComponent<MapKeys>();
    EXPECT_EQ(keys->PlayableButton(), run.bonus(1));
    MapRun later(5, {{1, 2, 60}}, {{3, 1}, {2, 1}, {0, 0}}, {1});
    EXPECT_EQ(later.find("Map")->GetComponent<MapKeys>()->PlayableButton(), later.level(3));
    MapRun done(2, {}, {{3, 1}, {2, 1}});
    EXPECT_EQ(done.find("Map")->GetComponent<MapKeys>()->PlayableButton(), nullptr);
}

}  // namespace

// A damaged save found at start is told on the map, once, in the player's
// words: the cards restored from their copy (with the copy's date), the pets
// with no copy left started again; OK closes it and it does not come back.
TEST_F(MapTest, DamagedSavesAreToldOnceOnTheMap) {
    shipLevels(3, 0);
    MapEngine engine;
    engine->clock().setLocalOffset(0);
    CardsData older{{{4, 2, eng::DateTime(2026, 12, 1, 9, 0, 0, eng::DateTimeKind::Local)}}};
    SaveFileSystem::SaveCardData(older);
    // Saving a second time keeps the first save as carddt.bak. The two differ in one number, 2
    // against 3, so the comparison after the start tells the restored copy from the newer save.
    SaveFileSystem::SaveCardData(CardsData{{{4, 3, eng::DateTime(2026, 12, 1, 9, 0, 0, eng::DateTimeKind::Local)}}});
    // The saves must have reached the disk before the files are overwritten, or a late write could
    // replace the damaged text.
    eng::waitForDurableWrites();
    auto put = [&](const char* name, const char* text) { std::ofstream(engine.dataDir() / name) << text; };
    put("carddt", "damaged");
    // Pets were never saved here, so no copy exists and they can only start again, unlike the
    // cards.
    put("petdt", "damaged too");
    const timespec copyTime[2] = {{1797788700, 0}, {1797788700, 0}};  // 20 Dec 2026 17:45 UTC
    // The notice takes its date from the copy's modification time, so that is set by hand.
    // Together with the clock's offset of 0 this makes the expected text the same on every
    // machine.
    ASSERT_EQ(::utimensat(AT_FDCWD, (engine.dataDir() / "carddt.bak").c_str(), copyTime, 0), 0);

    game::startGameState(*engine);  // what start does: every record on disk is read
    EXPECT_EQ(SaveFileSystem::LoadCardData(), older);
    engine.openMap();
    auto* notice = engine.scene().FindObjectOfType<game::SaveNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->messageText->text,
              "Your pets could not be read and no earlier copy was left, so they start again from the beginning.\n"
              "Your cards could not be read, so the copy saved on 20 Dec 2026 at 17:45 was restored.");

    eng::GameObject* ok = engine.scene().Find("Canvas/Dashboard/SaveNotice/Panel/Ok");
    ASSERT_NE(ok, nullptr);
    eng::Rect r = ok->GetComponent<eng::RectTransform>()->worldRect();
    eng::Vec2 p{r.center().x, 1080 - r.center().y};
    auto* ui = eng::UiSystem::of(*engine);
    ui->pointerDown(1, p, false);
    ui->pointerUp(1, p, false);
    engine.frames(2);
    EXPECT_EQ(engine.scene().FindObjectOfType<game::SaveNotice>(), nullptr);

    // Opening the map again on the same engine shows that the notice was used up, not merely
    // closed.
    engine.openMap();
    EXPECT_EQ(engine.scene().FindObjectOfType<game::SaveNotice>(), nullptr);
}

// A player on keys or a gamepad closes the notice as well: the focus starts
// on its button, and Cancel clicks it from anywhere.
TEST_F(MapTest, TheTopBarOpensOneDialogAtATime) {
    shipLevels(3, 0);
    MapEngine engine;
    engine.openMap();
    auto* map = engine.scene().FindObjectOfType<Dashboard>();
    ASSERT_NE(map, nullptr);
    // Pairs a click method of Dashboard with a count of the dialogs that click should open, so the
    // loop can try every button against all the others.
    struct Case {
        const char* button;
        void (Dashboard::*click)();
        std::function<size_t()> dialogs;
    };
    const Case cases[] = {
        {"settings", &Dashboard::OnSettingsClick,
         [&] { return engine.scene().FindObjectsOfType<SettingsDialog>().size(); }},
        {"upgrades", &Dashboard::OnUpgradesClick,
         [&] { return engine.scene().FindObjectsOfType<UpgradesDialog>().size(); }},
        {"shop", &Dashboard::OnShopClick, [&] { return engine.scene().FindObjectsOfType<Shop>().size(); }},
    };
    // Dialogs open as children of the dashboard, so the number of its children is the number of
    // open dialogs of whatever kind.
    auto openDialogs = [&] { return map->transform().children().size(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Two taps before the first dialog has drawn a frame.
        (map->*c.click)();
        (map->*c.click)();
        engine.frames(2);
        EXPECT_EQ(c.dialogs(), 1u);
        for (const Case& other : cases) (map->*other.click)();
        engine.frames(2);
        EXPECT_EQ(openDialogs(), 1u) << "no other dialog opens over it";
        // Closes whatever is open without pressing a button. The frame after it lets the removal
        // take effect before the dialogs are counted and the next case begins.
        for (eng::Transform* dialog : map->transform().children()) engine.scene().Destroy(&dialog->gameObject());
        engine.frames(1);
        EXPECT_EQ(c.dialogs(), 0u);
    }
    // Once closed, the same button opens its dialog again.
    map->OnSettingsClick();
    engine.frames(1);
    EXPECT_EQ(engine.scene().FindObjectsOfType<SettingsDialog>().size(), 1u);
}

TEST_F(MapTest, TheSaveNoticeClosesByKeys) {
    shipLevels(3, 0);
    // Every key gets a fresh engine with a damaged card file, since a closed notice does not come
    // back on the same one. Return works through the focused button and Escape as cancel.
    for (auto key : {eng::InputSystem::Source::Return, eng::InputSystem::Source::Escape}) {
        SCOPED_TRACE(int(key));
        MapEngine engine;
        std::ofstream(engine.dataDir() / "carddt") << "damaged";
        game::startGameState(*engine);
        engine.openMap(60);
        ASSERT_NE(engine.scene().FindObjectOfType<game::SaveNotice>(), nullptr);
        auto* input = engine->system<eng::InputSystem>();
        input->setSource(key, true);
        engine.frames(1);
        input->setSource(key, false);
        engine.frames(2);
        EXPECT_EQ(engine.scene().FindObjectOfType<game::SaveNotice>(), nullptr);
    }
}

TEST(SaveNoticeText, NamesWhatWasLostAndWhatWasDone) {
    using Outcome = SaveFileSystem::RecoveryNotice::Outcome;
    struct Case {
        const char* file;
        Outcome outcome;
        // Zero means the time of the copy is unknown, and the text then says "just before" instead
        // of a date.
        std::time_t copySavedAt;
        const char* text;
    } cases[] = {
        {"gdt", Outcome::RestoredPreviousCopy, 1797788700,
         "Your level progress could not be read, so the copy saved on 20 Dec 2026 at 17:45 was restored."},
        {"pldt", Outcome::RestoredPreviousCopy, 0,
         "Your coins and power-ups could not be read, so the copy saved just before was restored."},
        {"gdt", Outcome::ResetToDefault, 0,
         "Your level progress could not be read and no earlier copy was left, so it starts again from the beginning."},
        {"setdt", Outcome::ResetToDefault, 0,
         "Your card sets could not be read and no earlier copy was left, so they start again from the beginning."},
    };
    eng::Clock utc;
    // Describe turns the time into a date with the clock it is given, so a fixed offset keeps
    // 17:45 from shifting with the machine's time zone.
    utc.setLocalOffset(0);
    for (const auto& c : cases) {
        // The reason "bad bytes" appears in none of the expected texts: the player is told what
        // was lost, not the technical cause.
        SaveFileSystem::RecoveryNotice n{c.file, c.outcome, {}, "bad bytes"};
        n.copySavedAt = c.copySavedAt;
        EXPECT_EQ(game::SaveNotice::Describe(n, utc), c.text) << c.file;
    }
}

// With every level the game ships passed, no level is next; the map says why
// instead of leaving the player to look for one.
TEST_F(MapTest, TheShippedMapSaysSoWhenEveryShippedLevelIsPassed) {
    struct Case {
        const char* name;
        int passed;  // levels 1.. passed, of the six shipped
        bool told;
    };
    const Case cases[] = {{"none passed", 0, false}, {"all but the last", 5, false}, {"all six", 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shipLevels(6, 1);
        // Runs on the data without level maps, so that Level_7 and later do not exist and level 6
        // is truly the last one.
        MapEngine engine(dataWithoutLevels());
        GameManager::EnsureInitialized();
        GameData data;
        for (int i = 1; i <= c.passed; ++i) {
            GameData::Level l;
            l.level = i;
            l.stars = 2;
            l.numPlayed = 1;
            l.numPassed = 1;
            data.levels.push_back(l);
        }
        // Bonus 1 stands after level 2 on the shipped map. Recording it as passed keeps it from
        // holding level 3 back.
        data.bonusLevels.push_back({1});
        GameManager::gameData = data;
        engine.openMap();
        auto* map = engine.scene().FindObjectOfType<Dashboard>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->allLevelsPassedMessage);
        EXPECT_EQ(map->allLevelsPassedMessage->activeInHierarchy(), c.told);
        // With six levels passed, level 7 would be next by progress alone. It is closed because
        // its scene does not exist, and that is when the message has to appear.
        EXPECT_EQ(map->GetLevelState(7), LevelUI::State::Closed);
    }
}
