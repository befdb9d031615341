/*
 * Checks when AdsManager shows an advert: the level must be above four, six minutes must have
 * passed since lastAdTime, and an advert must be loaded. Game builds an engine over a given
 * directory; tests move its clock with minutesPass and the simulated network with settle, then
 * report a level result and look at showing(). GameManager::Level::level is static and outlives a
 * Game, so tests set it before reporting a result. The LastAdTime preference carries the spacing
 * from one run to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/core/GameManager.hpp"
#include "game/services/AdsManager.hpp"
#include "support/TestEngine.hpp"

namespace {

// An engine over a given data directory with a network that never fails.
struct Game {
    explicit Game(const std::filesystem::path& dataDir, int64_t startLocal) {
        eng::EngineOptions o;
        o.headless = true;
        o.dataDir = dataDir;
        o.seeded = true;
        o.clockLocalMicros = startLocal;
        engine = std::make_unique<eng::Engine>(test::gameDefinition(), o);
        eng::SimulatedAdNetwork::Config c;
        c.loadSeconds = 1;
        c.failureRate = 0;
        // A constant in place of a random source, so each run behaves the same.
        net = std::make_shared<eng::SimulatedAdNetwork>(c, [] { return 0.5; });
        // The network has to be in place before the step below runs Start, so that the adverts are
        // requested from it.
        engine->provide<eng::AdNetwork>(net);
        ads = engine->scene().CreateObject("Ads")->AddComponent<AdsManager>();
        engine->step();  // Start
        settle();
    }
    // Two seconds cover the one-second load time set in the constructor.
    void settle() {
        net->advance(2);  // loads finish
    }
    // Moves only the engine's clock; the network has its own time, moved by settle and
    // closeAdvert.
    void minutesPass(double m) { engine->clock().advance(m * 60); }
    bool showing() const { return net->showing().has_value(); }
    // Lets ten seconds of network time go by before closing, then settles so the replacement
    // advert is loaded too.
    void closeAdvert() {
        net->advance(10);
        net->close();
        settle();
    }
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::SimulatedAdNetwork> net;
    // Belongs to the scene, so it must not be used once engine is gone.
    AdsManager* ads;
};

const int64_t kStart = *eng::Clock::parseIso8601Local("2026-12-23T10:00:00");

}  // namespace

TEST(AdsManagerRules, FirstStartWritesTheTimeAndTheFirstAdComesSixMinutesLater) {
    test::TempDir dir;
    Game g(dir.path(), kStart);
    EXPECT_EQ(AdsManager::instance, g.ads);
    EXPECT_TRUE(eng::preferences(*g.engine).HasKey("LastAdTime"));
    EXPECT_EQ(eng::preferences(*g.engine).GetString("LastAdTime"), std::to_string(g.ads->lastAdTime.Ticks()));
    ASSERT_TRUE(g.ads->interstitialAd);
    ASSERT_TRUE(g.ads->rewardedAd);
    GameManager::Level::level = 5;
    g.minutesPass(3);
    g.ads->LevelPassed();
    EXPECT_FALSE(g.showing());
    // The second three minutes bring the wait to exactly six, which is already enough.
    g.minutesPass(3);
    g.ads->LevelPassed();
    EXPECT_TRUE(g.showing());
}

TEST(AdsManagerRules, LevelFourAndLowerNeverShowAnAdvert) {
    test::TempDir dir;
    Game g(dir.path(), kStart);
    // Ten hours is far beyond the spacing, so only the level can be what holds the advert back.
    g.minutesPass(600);
    for (int level : {1, 2, 3, 4}) {
        GameManager::Level::level = level;
        g.ads->LevelPassed();
        g.ads->LevelFailed();
        EXPECT_FALSE(g.showing()) << level;
    }
}

TEST(AdsManagerRules, SpacingHoldsAcrossARestart) {
    test::TempDir dir;
    // Declared outside the block, because the first Game must be destroyed before the second one
    // opens the same directory.
    int64_t shownAt;
    {
        Game g(dir.path(), kStart);
        GameManager::Level::level = 7;
        g.minutesPass(10);
        g.ads->LevelPassed();
        ASSERT_TRUE(g.showing());
        shownAt = g.ads->lastAdTime.Ticks();
        g.closeAdvert();
        ASSERT_TRUE(g.ads->interstitialAd) << "a fresh advert is loaded after a show";
        g.minutesPass(5);
        g.ads->LevelPassed();
        EXPECT_FALSE(g.showing());
    }
    // The new run starts 930 seconds after kStart. The advert came at 600 seconds, so 330 have
    // passed and the last half minute completes the 360.
    Game again(dir.path(), kStart + int64_t(10 * 60 + 5 * 60 + 30) * 1000000);
    EXPECT_EQ(again.ads->lastAdTime.Ticks(), shownAt);
    GameManager::Level::level = 8;
    again.ads->LevelPassed();  // 5.5 minutes after the last one
    EXPECT_FALSE(again.showing());
    again.minutesPass(0.5);
    again.ads->LevelPassed();
    EXPECT_TRUE(again.showing());
}

TEST(AdsManagerRules, NothingIsShownWhileNoAdvertIsLoadedAndTheNextPassTriesAgain) {
    test::TempDir dir;
    Game g(dir.path(), kStart);
    // Level 6 and seven minutes meet the other conditions, leaving the missing advert as the only
    // reason to show nothing.
    g.ads->interstitialAd.reset();
    GameManager::Level::level = 6;
    g.minutesPass(7);
    auto before = g.ads->lastAdTime;
    g.ads->LevelPassed();
    EXPECT_FALSE(g.showing());
    // A failed attempt must not restart the wait: once an advert is loaded, the next pass shows it
    // with no more time added.
    EXPECT_EQ(g.ads->lastAdTime, before);
    g.ads->LoadInterstitialAd();
    g.settle();
    g.ads->LevelPassed();
    EXPECT_TRUE(g.showing());
}

TEST(AdsManagerRules, AStoredTimeThatIsNotANumberIsRewritten) {
    test::TempDir dir;
    {
        auto prefs = eng::createPreferences(dir.path());
        prefs->SetString("LastAdTime", "yesterday");
    }
    Game g(dir.path(), kStart);
    EXPECT_EQ(eng::preferences(*g.engine).GetString("LastAdTime"), std::to_string(g.ads->lastAdTime.Ticks()));
    // The tolerance is 20000 microseconds, or 20 ms, to allow for the step taken in the
    // constructor.
    EXPECT_NEAR(double(g.ads->lastAdTime.ToUnixMicros() - kStart), 0, 20000);  // now, one frame in
}

TEST(AdsManagerRules, ALaterCopyRemovesItself) {
    test::TempDir dir;
    Game g(dir.path(), kStart);
    auto* second = g.engine->scene().CreateObject("Ads2")->AddComponent<AdsManager>();
    // The Ref becomes false when its component is destroyed, which the raw pointer cannot tell.
    // The step gives the second copy the chance to run and remove itself.
    eng::Ref<AdsManager> ref = second;
    g.engine->step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(AdsManager::instance, g.ads);
}
