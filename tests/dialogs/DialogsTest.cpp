// The dialogs that end, extend or pause a level attempt, run headless in a
// small level: a HUD, the hero, an enemy, the ad manager over a simulated
// network that this test moves along with the frames.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/level/FallZone.hpp"
#include "game/player/Player.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/level/BonusPassedDialog.hpp"
#include "game/ui/level/ExtraLifeDialog.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/level/LevelTimer.hpp"
#include "game/ui/level/GameUI.hpp"
#include "game/ui/level/LevelFailed.hpp"
#include "game/ui/level/PauseDialog.hpp"
#include "support/TestEngine.hpp"

namespace {

// Length of one frame in seconds. The advert network is advanced by this amount for each engine
// step, so its clock and the game's stay together.
constexpr double kFrame = 1.0 / 60.0;

// What a test may vary about its level; the defaults are a normal level with adverts available.
struct Options {
    int level = 2;
    bool isBonus = false;
    bool adsFill = true;
};

// Builds a complete small level in code and runs it for one second, so that a test starts with a
// hero on the ground and adverts loaded. Make one World at a time: GameManager and
// Player::Instance are static and would be shared.
struct World {
    explicit World(Options o = Options()) {
        // GameManager's static data outlives a World, so it is cleared before this level's values
        // are set.
        GameManager::Reset();
        GameManager::Level::level = o.level;
        GameManager::Level::isBonus = o.isBonus;
        GameManager::Level::levelTime = 0;
        GameManager::EnsureInitialized();
        analytics = std::make_shared<eng::MemoryAnalytics>();
        engine->provide<eng::AnalyticsService>(analytics);
        eng::SimulatedAdNetwork::Config c;
        c.loadSeconds = 0.5;
        // A rate of 0 or 1 makes each load certain to succeed or certain to fail, so no test
        // depends on chance.
        c.failureRate = o.adsFill ? 0 : 1;
        // Longer than the whole extra life offer, which lasts about 6.6 s. The tests use this to
        // show that the offer waits for the advert.
        c.rewardedSeconds = 15;
        net = std::make_shared<eng::SimulatedAdNetwork>(c, [] { return 0.5; });
        engine->provide<eng::AdNetwork>(net);

        auto& s = engine.scene();
        // Added after both services are provided, so they are in place when the manager starts.
        s.CreateObject("Ads")->AddComponent<AdsManager>();
        hero = s.Instantiate(prefab("prefabs/player/Hero.json"), eng::Vec3{2, 2, 0}, eng::Quat{});
        auto* ground = s.CreateObject("Ground");
        ground->transform.setPosition({2, 0, 0});
        ground->AddComponent<eng::Rigidbody2D>()->setBodyType(eng::RigidbodyType2D::Static);
        // The ground is centred on the hero's x and is 1 high, so its top lies at y = 0.5 and the
        // hero drops onto it from y = 2.
        ground->AddComponent<eng::BoxCollider2D>()->setSize({20, 1});
        enemy = s.CreateObject("Enemy")->AddComponent<game::Enemy>();
        enemy->transform().setPosition({12, 5, 0});

        auto* hudObject = s.CreateObject("HUD");
        hudObject->AddComponent<eng::Canvas>();
        timer = hudObject->AddComponent<game::LevelTimer>();
        hudObject->AddComponent<game::LevelAttempt>();
        hud = hudObject->AddComponent<game::GameUI>();
        // The HUD is built in code, not from a prefab, so the dialogs it opens have to be assigned
        // here before the first frame.
        hud->extraLifeDialogPrifab = prefab("prefabs/ui/level/ExtraLifeDialog.json");
        hud->pauseDialogPrifab = prefab("prefabs/ui/level/PauseDialog.json");
        hud->bonusPassedDialogPrifab = prefab("prefabs/ui/level/BonusPassedDialog.json");
        seconds(1);  // starts, the adverts load, the hero lands
    }
    eng::PrefabRef prefab(const char* path) { return eng::PrefabRef{engine->assets().prefab(path)}; }
    // Tests should advance time through this method or seconds. Stepping the engine directly would
    // leave the advert network behind.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->step();
            net->advance(kFrame);
        }
    }
    // Adding 0.5 rounds to the nearest frame, so 3.1 s is 186 frames even if the product comes out
    // slightly below that.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    template <class T>
    T* find() {
        return engine.scene().FindObjectOfType<T>();
    }
    template <class T>
    size_t count() {
        return engine.scene().FindObjectsOfType<T>().size();
    }
    game::Player* player() { return game::Player::Instance; }
    // Both lives lost at once, then the death animation plays out.
    void die() {
        game::FallZone::PlayerLostLife.Raise();
        game::FallZone::PlayerLostLife.Raise();
        // Stops on the frame in which the offer appears. The limit of 600 frames, 10 s, turns an
        // offer that never comes into a failed check instead of an endless loop.
        for (int i = 0; i < 600 && !find<game::ExtraLifeDialog>(); ++i) frames(1);
    }
    game::LevelFailed* openLevelFailed() {
        // Created under the HUD with its local placement kept, in place of waiting for a real
        // failure. The frame that follows lets the dialog start and record the attempt.
        engine.scene().Instantiate(prefab("prefabs/ui/level/LevelFailedDialog.json"), &hud->transform(), false);
        frames(1);
        return find<game::LevelFailed>();
    }
    // Searches from the newest event backwards, so after two attempts it returns the second one's
    // event; null if the name was never sent. The result points into the recorded list, so use it
    // before more events are added.
    const eng::AnalyticsEvent* lastEvent(const std::string& name) const {
        for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    // Declared before the other members, so it is destroyed after them.
    test::TestEngine engine;
    std::shared_ptr<eng::MemoryAnalytics> analytics;
    std::shared_ptr<eng::SimulatedAdNetwork> net;
    // These pointers do not own anything; the scene does, and they are valid only while their
    // objects exist.
    eng::GameObject* hero = nullptr;
    game::Enemy* enemy = nullptr;
    game::GameUI* hud = nullptr;
    game::LevelTimer* timer = nullptr;
};

// A missing key is reported as a test failure and gives -1, so the test goes on. A value stored
// under another type makes std::get throw instead.
int64_t IntParam(const eng::AnalyticsEvent& e, const std::string& key) {
    for (auto& p : e.parameters)
        if (p.key == key) return std::get<int64_t>(p.value);
    ADD_FAILURE() << "no " << key;
    return -1;
}
// Reads only values stored as double; an integer parameter needs IntParam.
double NumberParam(const eng::AnalyticsEvent& e, const std::string& key) {
    for (auto& p : e.parameters)
        if (p.key == key) return std::get<double>(p.value);
    ADD_FAILURE() << "no " << key;
    return -1;
}

// The scene a button press loads. Scenes this data does not ship (the map,
// later levels) fail to load with a message naming them; that name counts.
std::string SceneLoadedBy(World& w, const std::function<void()>& press) {
    try {
        press();
    } catch (const eng::LoadError& e) {
        std::string m = e.what();
        // The name is the text between this marker and the next quote: a message with there is no
        // scene "Level_5" gives Level_5.
        const std::string marker = "there is no scene \"";
        size_t at = m.find(marker);
        // Another kind of load error is a real failure and is passed on to the test.
        if (at == std::string::npos) throw;
        at += marker.size();
        return m.substr(at, m.find('"', at) - at);
    }
    // Nothing was thrown, so either the scene loaded or the press did nothing; in the second case
    // this is still the scene from before.
    return w.engine->scene().name();
}

GameData::Level Passed(int level, int stars) {
    GameData::Level l;
    l.level = level;
    l.stars = stars;
    l.numPlayed = 1;
    // Zero stars stand for a level that was played but never passed.
    l.numPassed = stars > 0 ? 1 : 0;
    return l;
}

}  // namespace

// --- level failed -------------------------------------------------------------

TEST(LevelFailedDialog, NextButtonOnlyForAPassedLevelThatIsNotTheLast) {
    struct Case {
        const char* what;
        int level;
        int stars;  // of the level's entry; -1: no entry
        int totalLevels;
        bool shown;
    } cases[] = {
        {"never passed", 2, 0, 10, false},
        {"never played", 2, -1, 10, false},
        {"passed before", 2, 2, 10, true},
        {"passed, but the last level", 10, 3, 10, false},
        {"passed, map not opened in this process", 2, 1, 0, true},
    };
    // Treats levels 1 to 10 as shipped, so the button depends on the table's values and not on the
    // data at hand. The setting outlasts each World and is put back to 0 at the end.
    test::ShipLevelsUpTo(10);
    for (const Case& c : cases) {
        World w({.level = c.level});
        GameManager::gameData.levels.clear();
        // Fills in all earlier levels as passed, so only the entry of the level under test differs
        // between cases.
        for (int l = 1; l < c.level; ++l) GameManager::gameData.levels.push_back(Passed(l, 3));
        if (c.stars >= 0) GameManager::gameData.levels.push_back(Passed(c.level, c.stars));
        // A total of 0 means that the map has not been opened yet. The button is then still shown
        // for a passed level.
        GameManager::totalNormalLevels = c.totalLevels;
        game::LevelFailed* dialog = w.openLevelFailed();
        ASSERT_TRUE(dialog) << c.what;
        ASSERT_TRUE(dialog->nextButton) << c.what;
        EXPECT_EQ(dialog->nextButton->gameObject().activeSelf(), c.shown) << c.what;
        EXPECT_EQ(dialog->levelTitleText->text, "LEVEL " + std::to_string(c.level)) << c.what;
    }
    test::ShipLevelsUpTo(0);
}

TEST(LevelFailedDialog, NoNextAfterTheLastLevelThatShipsAndNoLoadOfOneThatDoesNot) {
    // The last level of data/; the map may list more.
    const int last = test::LastShippedLevel();
    ASSERT_GT(last, 0);
    // Tries both an unknown map size and a map that lists four levels more than are shipped;
    // neither may offer a next level.
    for (int mapLevels : {0, last + 4}) {
        World w({.level = last});
        GameManager::gameData.levels.clear();
        for (int level = 1; level <= last; ++level) GameManager::gameData.levels.push_back(Passed(level, 3));
        GameManager::totalNormalLevels = mapLevels;
        game::LevelFailed* dialog = w.openLevelFailed();
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->nextButton->gameObject().activeSelf()) << mapLevels;
        // Pressed all the same: refused, the level plays on.
        const std::string before = w.engine->scene().name();
        // Calls the handler directly although the button is hidden, so the handler must do its own
        // check.
        EXPECT_NO_THROW(dialog->OnNextLevelClick());
        EXPECT_EQ(w.engine->scene().name(), before);
    }
}

TEST(LevelFailedDialog, FailingTwiceCountsTwiceAndSumsTheTimes) {
    World w({.level = 1});
    ASSERT_EQ(GameManager::gameData.levels.size(), 1u);  // the fresh record's level 1, never played
    w.seconds(3);
    // Kept before the dialog opens, because opening it stops the timer and the elapsed time is
    // compared with this start.
    float first = w.timer->startTime;
    game::LevelFailed* dialog = w.openLevelFailed();
    ASSERT_TRUE(dialog);
    float t1 = w.timer->timeElapsed;
    EXPECT_NEAR(t1, w.engine->time().time() - first, 0.05);
    EXPECT_FALSE(w.timer->isTiming);
    const GameData::Level& entry = GameManager::gameData.levels[0];
    EXPECT_EQ(entry.numPlayed, 1);
    EXPECT_EQ(entry.numFailed, 1);
    // After one attempt the total is just that attempt's time.
    EXPECT_FLOAT_EQ(entry.totalTimePlayed, t1);

    const eng::AnalyticsEvent* failed = w.lastEvent("Level_Failed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(IntParam(*failed, "level_number"), 1);
    EXPECT_EQ(IntParam(*failed, "times_played"), 1);
    EXPECT_EQ(IntParam(*failed, "times_passed"), 1);
    // Level_Failed carries the time of this attempt alone, unlike Time_Spent_On_Level further
    // down, which carries the sum.
    EXPECT_NEAR(NumberParam(*failed, "time_spent"), t1, 1e-4);

    // A second attempt of another length.
    w.engine.scene().Destroy(&dialog->gameObject());
    // Opening the dialog stopped the timer, so it is started again for the second attempt. The old
    // dialog is destroyed first, so that the next search finds the new one.
    w.timer->StartBackgroundTimer();
    w.seconds(2);
    dialog = w.openLevelFailed();
    float t2 = w.timer->timeElapsed;
    // Two seconds of play plus the one frame that openLevelFailed runs.
    EXPECT_NEAR(t2, 2 + kFrame, 0.05);
    // The second failure updates the existing entry instead of adding another.
    EXPECT_EQ(GameManager::gameData.levels.size(), 1u);
    EXPECT_EQ(GameManager::gameData.levels[0].numPlayed, 2);
    EXPECT_EQ(GameManager::gameData.levels[0].numFailed, 2);
    EXPECT_NEAR(GameManager::gameData.levels[0].totalTimePlayed, t1 + t2, 1e-4);
    const eng::AnalyticsEvent* spent = w.lastEvent("Time_Spent_On_Level");
    ASSERT_TRUE(spent);
    EXPECT_NEAR(NumberParam(*spent, "time_spent"), t1 + t2, 1e-3);
    // Saved as it is in memory.
    EXPECT_EQ(SaveFileSystem::LoadGameData(), GameManager::gameData);
}

TEST(LevelFailedDialog, FirstFailureAppendsAnUnpassedEntryAndFreezesTheEnemies) {
    World w({.level = 2});
    // Only level 1 has a record, so the failure at level 2 has to create one, which lands at index
    // 1.
    GameManager::gameData.levels = {Passed(1, 2)};
    // Set by hand before the dialog opens, since it puts this number into its text.
    w.hud->attempt->coinsCollectedInLevel = 7;
    game::LevelFailed* dialog = w.openLevelFailed();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(GameManager::gameData.levels.size(), 2u);
    const GameData::Level& entry = GameManager::gameData.levels[1];
    EXPECT_EQ(entry.level, 2);
    EXPECT_EQ(entry.stars, 0);
    EXPECT_EQ(entry.numPlayed, 1);
    EXPECT_EQ(entry.numFailed, 1);
    EXPECT_EQ(entry.numPassed, 0);
    EXPECT_EQ(dialog->coinsCollected->text, "7");
    EXPECT_TRUE(w.enemy->freeze);
}

TEST(LevelFailedDialog, ButtonsLoadTheLevelsAndTheMap) {
    // Pairs a button handler, held as a member pointer, with the scene it should ask for.
    struct Case {
        void (game::LevelFailed::*press)();
        const char* scene;
    } cases[] = {
        {&game::LevelFailed::OnReplyClick, "Level_4"},
        {&game::LevelFailed::OnHomeClick, "DashboardScene"},
        {&game::LevelFailed::OnNextLevelClick, "Level_5"},
    };
    // Level 5 must count as shipped, otherwise the next button's press would be refused.
    test::ShipLevelsUpTo(5);
    for (const Case& c : cases) {
        World w({.level = 4});
        // Level 4 is passed already, which is what makes a next level available after failing it.
        GameManager::gameData.levels = {Passed(1, 1), Passed(2, 1), Passed(3, 1), Passed(4, 3)};
        game::LevelFailed* dialog = w.openLevelFailed();
        ASSERT_TRUE(dialog);
        // A failed bonus level leads on to normal levels, too.
        GameManager::Level::isBonus = true;
        GameManager::Level::levelTime = 30;
        EXPECT_EQ(SceneLoadedBy(w, [&] { (dialog->*c.press)(); }), c.scene);
        // Going on to a normal level also has to clear the bonus state set above, or level 5 would
        // start as a bonus level with a time limit.
        if (c.press == &game::LevelFailed::OnNextLevelClick) {
            EXPECT_EQ(GameManager::Level::level, 5);
            EXPECT_FALSE(GameManager::Level::isBonus);
            EXPECT_EQ(GameManager::Level::levelTime, 0);
        }
    }
    test::ShipLevelsUpTo(0);
}

// --- extra life -----------------------------------------------------------------

TEST(ExtraLifeDialog, AdvertWatchedToTheEndRevivesWithOneLifeAndAShield) {
    World w;
    w.die();
    game::ExtraLifeDialog* offer = w.find<game::ExtraLifeDialog>();
    ASSERT_TRUE(offer);
    // The hero is switched off while the offer is open and comes back only with the reward.
    EXPECT_FALSE(w.hero->activeSelf());
    EXPECT_EQ(w.player()->numLives, 0);
    ASSERT_TRUE(offer->closeButton);
    EXPECT_FALSE(offer->closeButton->activeSelf());
    // The close button is hidden at first and has appeared by this time.
    w.seconds(3.1);
    EXPECT_TRUE(offer->closeButton->activeSelf());

    offer->OnWatchVideoAdClick();
    // Set while the advert is up, which also keeps the pause dialog from opening when the app goes
    // to the background.
    EXPECT_TRUE(GameManager::isPausedByRewardedAd);
    ASSERT_TRUE(w.net->showing());
    // The advert is longer than the offer; the offer waits for it.
    w.seconds(14);
    EXPECT_TRUE(w.find<game::ExtraLifeDialog>());
    EXPECT_FALSE(w.find<game::LevelFailed>());
    w.seconds(1.5);

    EXPECT_FALSE(w.find<game::ExtraLifeDialog>());
    EXPECT_FALSE(w.find<game::LevelFailed>());
    EXPECT_FALSE(GameManager::isPausedByRewardedAd);
    EXPECT_TRUE(w.hero->activeSelf());
    EXPECT_EQ(w.player()->numLives, 1);
    EXPECT_EQ(w.player()->playerState, game::Player::PlayerState::SHIELD);
    // The body must be dynamic again, or the revived hero would not fall and collide as before.
    EXPECT_EQ(w.hero->GetComponent<eng::Rigidbody2D>()->bodyType(), eng::RigidbodyType2D::Dynamic);
    // The next death offers the advert again.
    w.seconds(1);
    // One raise is enough here, because the hero was revived with a single life.
    game::FallZone::PlayerLostLife.Raise();
    for (int i = 0; i < 600 && !w.find<game::ExtraLifeDialog>(); ++i) w.frames(1);
    EXPECT_TRUE(w.find<game::ExtraLifeDialog>());
}

TEST(ExtraLifeDialog, AdvertClosedEarlyGivesNothingAndTheOfferRunsOut) {
    World w;
    w.die();
    game::ExtraLifeDialog* offer = w.find<game::ExtraLifeDialog>();
    ASSERT_TRUE(offer);
    offer->OnWatchVideoAdClick();
    w.seconds(5);
    // Closes the advert after 5 of its 15 s, so no reward is earned.
    EXPECT_TRUE(w.net->close());
    w.frames(1);
    EXPECT_FALSE(offer->isAdvertShowing());
    EXPECT_TRUE(GameManager::isPausedByRewardedAd);  // only the reward clears it
    EXPECT_FALSE(w.hero->activeSelf());
    // The offer starts counting again after the advert, and 10 s are more than it has left.
    for (int i = 0; i < 60 * 10 && !w.find<game::LevelFailed>(); ++i) w.frames(1);
    EXPECT_FALSE(w.find<game::ExtraLifeDialog>());
    ASSERT_TRUE(w.find<game::LevelFailed>());
    // The failure dialog hangs under the HUD, not under the offer that has just gone.
    EXPECT_EQ(w.find<game::LevelFailed>()->gameObject().transform.parent(), &w.hud->transform());
    EXPECT_EQ(GameManager::gameData.levels.back().numFailed, 1);
    EXPECT_EQ(w.player()->numLives, 0);
}

TEST(ExtraLifeDialog, WithoutAnAdvertTheNoAdsNoticePlaysAndTheLevelFails) {
    World w({.adsFill = false});
    // Confirms the setup: the failed load leaves no rewarded advert to show.
    ASSERT_FALSE(AdsManager::instance->rewardedAd);
    w.die();
    game::ExtraLifeDialog* offer = w.find<game::ExtraLifeDialog>();
    ASSERT_TRUE(offer);
    w.seconds(1);
    offer->OnWatchVideoAdClick();
    // Gives the animator time to enter the notice's state before it is checked.
    w.frames(2);
    // No advert came up, so the game must not be marked as paused by one.
    EXPECT_FALSE(GameManager::isPausedByRewardedAd);
    EXPECT_TRUE(offer->anim->GetCurrentAnimatorStateInfo().IsName("ExtraLifeNoAds"));
    for (int i = 0; i < 60 * 10 && !w.find<game::LevelFailed>(); ++i) w.frames(1);
    EXPECT_TRUE(w.find<game::LevelFailed>());
    EXPECT_FALSE(w.find<game::ExtraLifeDialog>());
}

// The notice does not cut the offer short: it still runs out with its heart
// animation, whenever the button was pressed.
TEST(ExtraLifeDialog, TheNoAdsNoticeLeavesTheOfferItsTime) {
    // During the pop-in, early, and when the notice outlasts the offer.
    for (double pressAt : {0.1, 1.0, 3.0, 5.5}) {
        SCOPED_TRACE(pressAt);
        World w({.adsFill = false});
        w.die();
        game::ExtraLifeDialog* offer = w.find<game::ExtraLifeDialog>();
        ASSERT_TRUE(offer);
        int shownFrames = 0;
        // Counts only frames in which the offer exists and stops when it is gone, so shownFrames
        // measures the offer's whole life.
        auto runFor = [&](double s) {
            for (int i = 0; i < int(s * 60 + 0.5) && w.find<game::ExtraLifeDialog>(); ++i, ++shownFrames) w.frames(1);
        };
        runFor(pressAt);
        offer->OnWatchVideoAdClick();
        w.frames(2);
        // These two frames ran outside runFor and would otherwise be missing from the count.
        shownFrames += 2;
        EXPECT_TRUE(offer->anim->GetCurrentAnimatorStateInfo().IsName("ExtraLifeNoAds"));
        runFor(10);
        // Pop-in, heart and hide: about 6.6 s whatever the press.
        EXPECT_NEAR(shownFrames / 60.0, 6.6, 0.1);
        EXPECT_TRUE(w.find<game::LevelFailed>());
    }
}

// --- bonus passed --------------------------------------------------------------

TEST(BonusPassedDialog, EachPassIsRecordedAndNextGoesToTheLevelAfterTheBonus) {
    World w({.level = 1, .isBonus = true});
    // Bonus level 1 comes after normal level 2, so the next button has to lead to level 3 and not
    // to the bonus level's own number plus one.
    GameManager::bonusLevels = {{.level = 1, .levelTime = 30, .previousLevel = 2}};
    w.hud->attempt->coinsCollectedInLevel = 12;
    // Passes the same bonus level twice. Each pass adds a record, in memory and in the saved file,
    // rather than replacing the earlier one.
    for (int pass = 1; pass <= 2; ++pass) {
        w.engine.scene().Instantiate(w.prefab("prefabs/ui/level/BonusPassedDialog.json"), &w.hud->transform(), false);
        w.frames(1);
        game::BonusPassedDialog* dialog = w.find<game::BonusPassedDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->coinsCollectedText->text, "12");
        ASSERT_EQ(GameManager::gameData.bonusLevels.size(), size_t(pass));
        EXPECT_EQ(GameManager::gameData.bonusLevels.back().level, 1);
        EXPECT_EQ(SaveFileSystem::LoadGameData().bonusLevels.size(), size_t(pass));
        // The button is pressed only on the last pass, because it leaves the level that the loop
        // still needs.
        if (pass == 2) {
            EXPECT_TRUE(GameManager::IsBonusLevelPassed(1));
            EXPECT_EQ(SceneLoadedBy(w, [&] { dialog->OnNextLevelClick(); }), "Level_3");
            EXPECT_EQ(GameManager::Level::level, 3);
            EXPECT_FALSE(GameManager::Level::isBonus);
            break;
        }
        // Removes the first dialog, so that the next search cannot return it.
        w.engine.scene().Destroy(&dialog->gameObject());
        w.frames(1);
    }
}

TEST(BonusPassedDialog, ABonusLevelTheMapDoesNotListLeadsToTheMap) {
    World w({.level = 1, .isBonus = true});
    // With no entry there is no previous level to count on from, so the map is the way out.
    GameManager::bonusLevels.clear();
    w.engine.scene().Instantiate(w.prefab("prefabs/ui/level/BonusPassedDialog.json"), &w.hud->transform(), false);
    w.frames(1);
    game::BonusPassedDialog* dialog = w.find<game::BonusPassedDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SceneLoadedBy(w, [&] { dialog->OnNextLevelClick(); }), "DashboardScene");
}

// --- pause ---------------------------------------------------------------------

TEST(PauseDialog, ReplayIsLockedOnlyInABonusLevel) {
    for (bool bonus : {false, true}) {
        World w({.level = 1, .isBonus = bonus});
        w.hud->OnPauseClick();
        w.frames(1);
        game::PauseDialog* pause = w.find<game::PauseDialog>();
        ASSERT_TRUE(pause);
        ASSERT_TRUE(pause->replyButton);
        // A locked replay must also do nothing when its handler is called directly, so both the
        // button's state and the result of a press are checked.
        EXPECT_EQ(pause->replyButton->interactable, !bonus);
        EXPECT_EQ(SceneLoadedBy(w, [&] { pause->OnReplyClick(); }), bonus ? "" : "Level_1");
    }
}

TEST(PauseDialog, StopwatchLeavesOutThePauseAndResumeUnfreezes) {
    World w;
    w.seconds(2);
    float start0 = w.timer->startTime;
    w.hud->OnPauseClick();
    w.frames(1);
    game::PauseDialog* pause = w.find<game::PauseDialog>();
    ASSERT_TRUE(pause);
    EXPECT_TRUE(w.timer->isPaused);
    EXPECT_TRUE(w.enemy->freeze);
    // Taken from the timer itself, because the pause began somewhere within the frame just run.
    float pausedAt = w.timer->pauseStartTime;
    w.seconds(5);
    pause->OnResumeClick();
    float resumedAt = w.engine->time().time();
    EXPECT_FALSE(w.timer->isPaused);
    EXPECT_TRUE(w.enemy->freeze);  // until the hide animation ends
    // Long enough for the hide animation, after which the dialog is gone and the enemies move
    // again.
    w.seconds(0.5);
    EXPECT_FALSE(w.find<game::PauseDialog>());
    EXPECT_FALSE(w.enemy->freeze);
    w.seconds(1);
    float elapsed = w.timer->StopTimer();
    float now = w.engine->time().time();
    // Time played before the pause plus time played after it. The hide animation counts as play,
    // since the timer runs again from the moment of the press.
    EXPECT_NEAR(elapsed, (pausedAt - start0) + (now - resumedAt), 1e-3);
    EXPECT_LT(elapsed, now - start0 - 4.9f);  // five paused seconds left out
}

TEST(PauseDialog, ResumingDuringAFreezeSetsTheEnemiesMovingAtOnce) {
    World w;
    // The enemy is frozen before the pause, so the pause does not change its state. Resuming
    // clears the freeze all the same and does not restore what was there before.
    w.enemy->Freeze();  // what the freeze pickup does to every enemy
    w.hud->OnPauseClick();
    w.frames(1);
    game::PauseDialog* pause = w.find<game::PauseDialog>();
    ASSERT_TRUE(pause);
    pause->OnResumeClick();
    w.seconds(0.5);
    EXPECT_FALSE(w.enemy->freeze);
}

TEST(PauseDialog, OpensOnceWhenTheAppGoesToTheBackgroundButNotDuringARewardedAdvert) {
    {
        World w;
        w.engine->setApplicationPaused(true);
        w.frames(1);
        w.engine->setApplicationPaused(false);
        // The app goes to the background a second time while the dialog is still open, and no
        // second dialog may appear.
        w.engine->setApplicationPaused(true);
        w.frames(1);
        EXPECT_EQ(w.count<game::PauseDialog>(), 1u);
        EXPECT_TRUE(w.timer->isPaused);
    }
    {
        // The first World has ended with its block, so this one starts with fresh static state.
        World w;
        w.die();
        game::ExtraLifeDialog* offer = w.find<game::ExtraLifeDialog>();
        ASSERT_TRUE(offer);
        offer->OnWatchVideoAdClick();
        // Stops the test here if no advert is up, because the check below would then say nothing
        // about adverts.
        ASSERT_TRUE(GameManager::isPausedByRewardedAd);
        w.engine->setApplicationPaused(true);
        w.frames(1);
        EXPECT_EQ(w.count<game::PauseDialog>(), 0u);
    }
}
