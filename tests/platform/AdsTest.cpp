/*
 * Exercises the simulated network on its own, with time moved by hand and chance fixed by the
 * test, so results fall at known moments. The last test builds whole engines instead and compares
 * the pattern of filled and failed loads from run to run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/Ads.hpp"
#include "support/TestEngine.hpp"

namespace {

struct Net {
    // The lambda reads roll afresh at each draw, so assigning it decides the loads that follow. It
    // holds this object's address, so a Net must not be copied or moved. With the default rate of
    // 0, a roll of 0.5 is not below it and the load succeeds.
    explicit Net(double failure = 0) : net(config(failure), [this] { return roll; }) {}
    static eng::SimulatedAdNetwork::Config config(double failure) {
        eng::SimulatedAdNetwork::Config c;
        c.loadSeconds = 1;
        c.failureRate = failure;
        c.interstitialCloseAfterSeconds = 5;
        c.rewardedSeconds = 10;
        return c;
    }
    double roll = 0.5;
    eng::SimulatedAdNetwork net;
};

}  // namespace

TEST(SimulatedAds, LoadsTakeTimeAndCanFail) {
    Net n(0.3);
    std::shared_ptr<eng::InterstitialAd> ad;
    bool failed = false;
    n.net.LoadInterstitial("unit", {}, [&](auto a, auto err) {
        ad = a;
        failed = err.has_value();
    });
    n.net.advance(0.5);
    EXPECT_FALSE(ad);
    // 0.5 + 0.6 = 1.1 s passes the 1 s load time, and the roll of 0.5 is not below 0.3, so the
    // advert arrives.
    n.net.advance(0.6);
    ASSERT_TRUE(ad);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(ad->CanShowAd());

    n.roll = 0.1;  // below the failure rate
    std::shared_ptr<eng::RewardedAd> rewarded;
    n.net.LoadRewarded("unit", {}, [&](auto a, auto err) {
        rewarded = a;
        failed = err.has_value();
    });
    n.net.advance(2);
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(failed);
}

TEST(SimulatedAds, InterstitialClosesOnlyAfterItsCountdown) {
    Net n;
    std::shared_ptr<eng::InterstitialAd> ad;
    n.net.LoadInterstitial("unit", {}, [&](auto a, auto) { ad = a; });
    n.net.advance(1);
    ASSERT_TRUE(ad);
    int closed = 0;
    auto listening = ad->OnAdFullScreenContentClosed.Listen([&] { ++closed; });
    ad->Show();
    ASSERT_TRUE(n.net.showing());
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_FALSE(n.net.close());
    // Exactly the 5 s wait is enough for close() to be accepted.
    n.net.advance(5);
    EXPECT_TRUE(n.net.close());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(n.net.showing());
}

TEST(SimulatedAds, RewardOnlyWhenWatchedToTheEnd) {
    Net n;
    std::shared_ptr<eng::RewardedAd> ad;
    n.net.LoadRewarded("unit", {}, [&](auto a, auto) { ad = a; });
    n.net.advance(1);
    ASSERT_TRUE(ad);
    int rewards = 0, closed = 0;
    auto listening = ad->OnAdFullScreenContentClosed.Listen([&] { ++closed; });
    ad->Show([&](eng::AdReward) { ++rewards; });
    n.net.advance(3);
    EXPECT_TRUE(n.net.close());  // closed early
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closed, 1);

    std::shared_ptr<eng::RewardedAd> second;
    n.net.LoadRewarded("unit", {}, [&](auto a, auto) { second = a; });
    n.net.advance(1);
    ASSERT_TRUE(second);
    second->Show([&](eng::AdReward) { ++rewards; });
    // The full 10 s pays the reward and ends the advert without a close(). The counter is shared
    // with the first advert, so 1 also shows that closing after 3 s paid nothing later.
    n.net.advance(10);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(n.net.showing());
}

TEST(SimulatedAds, AShownAdvertCannotBeShownAgain) {
    Net n;
    std::shared_ptr<eng::InterstitialAd> ad;
    n.net.LoadInterstitial("unit", {}, [&](auto a, auto) { ad = a; });
    n.net.advance(1);
    int failed = 0;
    auto listening = ad->OnAdFullScreenContentFailed.Listen([&](eng::AdError) { ++failed; });
    ad->Show();
    n.net.advance(6);
    n.net.close();
    // The 6 s outlast the countdown, so the advert is already closed; this second Show() reports
    // through the failure event and puts nothing on screen.
    ad->Show();
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(n.net.showing());
}

// The desktop network's fill is its own chance: it does not follow the
// game's random sequence, which is the same on every unseeded run, so that
// one way through the game (a level opened by name) found no advert every
// single time. A seeded engine stays repeatable.
TEST(SimulatedAds, TheNetworksFillDoesNotFollowTheGamesRandomSequence) {
    auto fills = [](int gameDrawsFirst) {
        // Declared before the engine so the folder outlives it: locals are destroyed in reverse
        // order.
        test::TempDir dir;
        eng::EngineOptions o;
        o.headless = true;
        o.seeded = true;
        o.seed = 7;
        o.dataDir = dir.path();
        eng::Engine engine(test::gameDefinition(), o);
        auto* net = engine.service<eng::SimulatedAdNetwork>();
        EXPECT_NE(net, nullptr);
        // ASSERT_ macros need a function returning void, so this lambda leaves by hand on null.
        if (!net) return std::string();
        EXPECT_GT(net->config().failureRate, 0);
        for (int i = 0; i < gameDrawsFirst; ++i) (void)eng::Random::value();
        std::string got;
        for (int i = 0; i < 40; ++i)
            net->LoadRewarded("unit", {}, [&](auto ad, auto) { got += ad ? '+' : '-'; });
        net->advance(net->config().loadSeconds + 0.1);
        return got;
    };
    const std::string first = fills(0);
    ASSERT_EQ(first.size(), 40u);
    // Some loads fill and some do not, at the configured rate.
    EXPECT_NE(first.find('+'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    // Every run has seed 7, so a network drawing from the game's sequence would find it shifted by
    // these counts.
    for (int draws : {1, 2, 3, 5, 8}) EXPECT_EQ(fills(draws), first) << draws << " draws of the game first";
}
