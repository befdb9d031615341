/*
 * Shows simulated adverts in a test engine and checks what the panel tells the player and when its
 * close button works. Loading is hurried along by advancing the network's own clock; once an
 * advert is up, the tests step engine frames instead, so panel and network move on together.
 */
#include <gtest/gtest.h>

#include "engine/platform/AdOverlay.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestEngine.hpp"

namespace {

struct AdScene : ::testing::Test {
    test::TestEngine engine;
    eng::SimulatedAdNetwork& net = *engine->service<eng::SimulatedAdNetwork>();

    template <class AdT, class Load>
    std::shared_ptr<AdT> loaded(Load load) {
        std::shared_ptr<AdT> ad;
        for (int tries = 0; tries < 20 && !ad; ++tries) {  // the shipped network fails now and then
            (net.*load)("unit", eng::AdRequest{}, [&](std::shared_ptr<AdT> a, std::optional<eng::AdError>) { ad = a; });
            // A step just past the load time brings the answer within this try, while the local
            // captured by reference still exists. After 20 failures the result is null, which
            // callers must check.
            net.advance(net.config().loadSeconds + 0.1);
        }
        return ad;
    }
    eng::AdOverlay* overlay() { return engine.scene().FindObjectOfType<eng::AdOverlay>(); }
};

}  // namespace

TEST_F(AdScene, InterstitialPanelCountsDownThenCloses) {
    auto ad = loaded<eng::InterstitialAd>(&eng::SimulatedAdNetwork::LoadInterstitial);
    ASSERT_TRUE(ad);
    ad->Show();
    engine.frames(2);
    auto* o = overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->titleText->text, o->interstitialTitle);
    EXPECT_NE(o->countdownText->text.find(" s"), std::string::npos);
    EXPECT_FALSE(o->closeButton->interactable);
    // Seconds become frames at 60 a second, with two to spare: a wait of 5 s would give 302.
    engine.frames(int(net.config().interstitialCloseAfterSeconds * 60) + 2);
    EXPECT_TRUE(o->closeButton->interactable);
    EXPECT_EQ(o->countdownText->text, o->closeNowText);
    o->OnCloseClick();
    engine.frames(2);
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(AdScene, RewardedPanelClosedEarlyGivesNoReward) {
    auto ad = loaded<eng::RewardedAd>(&eng::SimulatedAdNetwork::LoadRewarded);
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->Show([&](eng::AdReward) { ++rewards; });
    engine.frames(30);
    auto* o = overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->titleText->text, o->rewardedTitle);
    EXPECT_TRUE(o->closeButton->interactable);
    o->OnCloseClick();
    // Runs past the full watching time after the close, so a reward merely delayed would still be
    // counted.
    engine.frames(int(net.config().rewardedSeconds * 60) + 5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(overlay(), nullptr);
}
