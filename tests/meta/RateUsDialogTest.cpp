/*
 * Drives the rate-us dialog against in-memory review and analytics services, then checks the web
 * link filter and the desktop review on their own. The fixture registers the in-memory services
 * before open() instantiates the dialog prefab, because the review request goes out as the dialog
 * starts. Time is stepped in frames, 60 to the second, so a test can look just before and just
 * after a timer ends. Results are read back from those services, from the USER_RATED preference
 * and from the dialog reference, which tests false once the object is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/Review.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/core/GameManager.hpp"
#include "game/ui/meta/RateUsDialog.hpp"
#include "support/TestEngine.hpp"

namespace {

const char* kStore = "https://play.google.com/store/apps/details?id=com.tamberlo.game";

class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GameManager state is static and outlives a test, so it is reset here and again in
        // TearDown.
        GameManager::Reset();
        GameManager::EnsureInitialized();
        // The fixture keeps its own pointer to the service, so a test can set failures before
        // open() and read the counters afterwards.
        review = std::make_shared<eng::MemoryReview>(kStore);
        engine->provide<eng::ReviewService>(review);
        analytics = std::make_shared<eng::MemoryAnalytics>();
        engine->provide<eng::AnalyticsService>(analytics);
    }
    void TearDown() override { GameManager::Reset(); }
    void open() {
        dialog = engine->scene().Instantiate(eng::PrefabRef{engine->assets().prefab("prefabs/ui/meta/RateUsDialog.json")});
        rate = dialog->GetComponent<RateUsDialog>();
        engine.frames(2);  // started, and the review request answered
    }
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 1.2 s is 72 frames.
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
    bool gone() const { return !dialog; }
    // The component goes away with the dialog, so rate is tested first; a removed dialog counts as
    // not showing the button.
    bool closeShown() const { return rate && rate->closeButton->activeSelf(); }
    // Keeps the order of the taps and any repeats. A Rate_Stars event without a first parameter,
    // or with one that is not an int64_t, throws and so fails the test.
    std::vector<int64_t> starsLogged() const {
        std::vector<int64_t> out;
        for (const auto& e : analytics->events)
            if (e.name == "Rate_Stars") out.push_back(std::get<int64_t>(e.parameters.at(0).value));
        return out;
    }
    // The default of 0 makes a missing key read as not rated.
    int userRated() { return eng::preferences(*engine).GetInt(PreferenceKeys::USER_RATED, 0); }

    test::TestEngine engine;
    std::shared_ptr<eng::MemoryReview> review;
    std::shared_ptr<eng::MemoryAnalytics> analytics;
    eng::Ref<eng::GameObject> dialog;
    eng::Ref<RateUsDialog> rate;
};

// The last tap decides, not the first or the highest: 4 then 2 starts no review, 1 then 4 does.
// The limit lies between 3 and 4 stars.
TEST_F(RateUsTest, StarsDecideWhetherTheReviewStarts) {
    struct Case {
        std::vector<int> taps;  // 0.5 s apart
        bool reviewed;
    };
    for (const auto& c : {Case{{4, 2}, false}, Case{{5}, true}, Case{{3}, false}, Case{{1, 4}, true}}) {
        // The cases share one fixture, so the rating, the events and the launch count of the case
        // before must be cleared.
        eng::preferences(*engine).SetInt(PreferenceKeys::USER_RATED, 0);
        analytics->events.clear();
        review->launches = 0;
        open();
        std::string name = "taps ending in " + std::to_string(c.taps.back());
        for (size_t i = 0; i < c.taps.size(); ++i) {
            if (i) seconds(0.5);
            rate->OnStarClick(c.taps[i]);
        }
        // The stars show the last tap.
        const eng::Ref<eng::Image>* stars[] = {&rate->Star1, &rate->Star2, &rate->Star3, &rate->Star4, &rate->Star5};
        // After a last tap of 2, indexes 0 and 1 must have the enabled sprite and 2 to 4 the
        // disabled one.
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ((*stars[s])->sprite.path(), s < c.taps.back() ? rate->starEnabled.path() : rate->starDisabled.path())
                << name << " star " << s + 1;
        // The countdown runs from the last tap and ends between 1.0 and 1.2 s after it. With taps
        // 0.5 s apart, one still running from the first tap would have ended by now.
        seconds(1.0);
        EXPECT_FALSE(rate->isHiddingStarted) << name << ": still counting after the last tap";
        seconds(0.2);
        EXPECT_TRUE(rate->isHiddingStarted) << name;
        seconds(1);
        EXPECT_TRUE(gone()) << name << ": the hide animation removes the dialog";
        EXPECT_EQ(review->launches, c.reviewed ? 1 : 0) << name;
        EXPECT_EQ(userRated(), c.reviewed ? 1 : 0) << name;
        // Taps that a later one replaces are logged too: 4 then 2 gives two events.
        std::vector<int64_t> logged(c.taps.begin(), c.taps.end());
        EXPECT_EQ(starsLogged(), logged) << name;
        EXPECT_TRUE(review->openedLinks.empty()) << name << ": the review worked, no store page";
    }
}

// The store page must open once per failure, not twice: a failed request has already opened it, so
// five stars add no second page. A failing launch matters only if a launch is tried, hence one
// page for 4 stars and none for 2.
TEST_F(RateUsTest, AFailingReviewServiceOpensTheStorePage) {
    struct Case {
        bool failRequest, failLaunch;
        int stars;
        size_t storePages;
    };
    for (auto c : {Case{true, false, 5, 1}, Case{false, true, 4, 1}, Case{true, false, 2, 1}, Case{false, true, 2, 0}}) {
        // Both switches must be set before open(), which already runs the frames in which the
        // request is answered.
        review->failRequest = c.failRequest;
        review->failLaunch = c.failLaunch;
        review->openedLinks.clear();
        eng::preferences(*engine).SetInt(PreferenceKeys::USER_RATED, 0);
        open();
        std::string name = std::string(c.failRequest ? "request" : "launch") + " fails, " + std::to_string(c.stars);
        // A failed request opens the store page at once, before any star.
        EXPECT_EQ(review->openedLinks.size(), c.failRequest ? 1u : 0u) << name;
        rate->OnStarClick(c.stars);
        seconds(1.5);
        ASSERT_EQ(review->openedLinks.size(), c.storePages) << name;
        if (c.storePages) {
            EXPECT_EQ(review->openedLinks[0], kStore);
        }
        EXPECT_EQ(userRated(), c.stars > 3 ? 1 : 0) << name << ": the player rated, whatever the service did";
        // Lets the hide animation finish before the next case opens its own dialog.
        seconds(1);
    }
}

TEST_F(RateUsTest, TheCloseButtonComesAfterThreeSecondsAndRatesNothing) {
    open();
    // open() has already run 2 frames, so the checks fall at frames 176 and 188, on either side of
    // the 180 that make three seconds.
    seconds(2.9);
    EXPECT_FALSE(closeShown());
    seconds(0.2);
    ASSERT_TRUE(closeShown());
    rate->OnCloseButtonClick();
    seconds(1);
    EXPECT_TRUE(gone());
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(review->launches, 0);
    EXPECT_EQ(userRated(), 0);
}

TEST_F(RateUsTest, TwoQuickTapsEarlyOnNeverShowTheCloseButton) {
    open();
    rate->OnStarClick(2);
    seconds(0.5);
    rate->OnStarClick(3);
    // Checked frame by frame, since a button shown briefly would escape a single check at the end.
    // The loop stops early once the dialog is gone.
    for (int f = 0; f < 3 * 60 && rate; ++f) {
        EXPECT_FALSE(closeShown()) << "frame " << f;
        engine.frames(1);
    }
    EXPECT_TRUE(gone());
}

TEST_F(RateUsTest, AReviewAnsweredAfterAStarTapIsStillLaunched) {
    // The request stays open until AnswerRequests(), here 0.3 s after the last tap and before the
    // countdown ends. Two taps above 3 must still give one launch.
    review->holdRequests = true;
    open();
    rate->OnStarClick(4);
    seconds(0.3);
    rate->OnStarClick(5);  // restarts the countdown while the request is open
    seconds(0.3);
    review->AnswerRequests();
    EXPECT_TRUE(rate->holdsReviewInfo());
    seconds(1.2);
    EXPECT_EQ(review->launches, 1);
    EXPECT_EQ(userRated(), 1);
}

TEST(WebLink, OnlyHttpAndHttpsLinksWithAHostAreOpened) {
    struct Case {
        const char* link;
        bool ok;
    };
    for (auto c : {Case{"https://play.google.com/store/apps/details?id=x", true}, Case{"HTTP://example.org", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"https://", false},
                   Case{"https:///path", false}, Case{"https://exa mple.org", false}, Case{"", false},
                   Case{"ftp://example.org", false}, Case{"https://example.org/\n--flag", false}})
        EXPECT_EQ(eng::isWebLink(c.link), c.ok) << c.link;
}

TEST(WebLink, TheDesktopReviewOpensOnlyAWebStorePage) {
    for (auto [link, opens] : {std::pair{kStore, true}, std::pair{"steam://run/1", false}}) {
        std::vector<std::string> opened;
        // Stands in for the browser: it records the URL and reports success, so a false result
        // must come from the link being refused before this call.
        eng::DesktopReview review(link, [&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        bool launched = false, ok = false;
        review.RequestReviewFlow([&](std::optional<eng::ReviewInfo> info) {
            // A failed ASSERT leaves only this lambda; launched then stays false and the later
            // check reports it.
            ASSERT_TRUE(info);
            review.LaunchReviewFlow(*info, [&](bool r) {
                launched = true;
                ok = r;
            });
        });
        review.Poll();
        EXPECT_FALSE(launched) << "the launch ends on a later poll";
        review.Poll();
        EXPECT_TRUE(launched);
        EXPECT_EQ(ok, opens) << link;
        EXPECT_EQ(opened.size(), opens ? 1u : 0u) << link;
    }
}

}  // namespace
